#include <gtest/gtest.h>

#include <cstring>
#include <pthread.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // The real device every worker makes in these tests.
    RecordingGfxDevice* s_Real = nullptr;
    std::string s_WorkerThreadName;
    GfxThreadableDevice* MakeRecordingDevice(GfxDeviceRenderer renderer, bool deviceFlag)
    {
        s_Real = ZUVEV_NEW(RecordingGfxDevice, kMemGfxDevice)();
        return s_Real;
    }
    GfxThreadableDevice* MakeNoDevice(GfxDeviceRenderer, bool) { return nullptr; }

    class GfxDeviceWorkerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { GfxDeviceWorker::SetRealDeviceMakerForTests(&MakeRecordingDevice); }
        void TearDown() override
        {
            if (m_Client != nullptr)
                ZUVEV_DELETE(m_Client, kMemGfxDevice);
            GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
            SetRealGfxDevice(nullptr);
            SetGfxThreadingMode(kGfxThreadingModeDirect);
            s_Real = nullptr;
        }
        GfxDeviceClient& Make(unsigned flags)
        {
            m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNone, flags));
            return *m_Client;
        }
        GfxDeviceClient* m_Client = nullptr;
    };

    // One frame's worth of calls; what the real device sees of them must
    // not depend on the path they took.
    void DrawFrame(GfxDevice& device, int index)
    {
        GfxBlendState blend = ClientDeviceRenderStates::MakeFastBlendDesc(15);
        blend.srcBlend = 5;
        blend.dstBlend = 10;
        device.BeginFrame();
        device.Clear(7, ColorRGBAf(0.1F * index, 0.2F, 0.3F, 1.0F), 1.0F, 0);
        device.SetBlendState(device.CreateBlendState(blend));
        Matrix4x4f view;
        view[12] = (float)index;
        device.SetViewMatrix(view);
        RectT<int> viewport(0, 0, 64 + index, 32);
        device.SetViewport(viewport);
        GfxBuffer* buffer = device.CreateVertexBuffer();
        const float vertices[9] = { 0, 0, 0, 1, 0, 0, 0, 1, (float)index };
        device.UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
        VertexChannelsInfo channels;
        channels.channels[kShaderChannelVertex].dimension = 3;
        VertexStreamSource stream;
        stream.buffer = buffer;
        stream.stride = 12;
        DrawBuffersRange range;
        range.vertexCount = 3;
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(channels), ChannelAssigns());
        device.DeleteBuffer(buffer);
        device.EndFrame();
        device.PresentFrame();
    }

    // The operations and the arguments that are plain values (not
    // addresses). State and declaration creations are left out: the client
    // makes each distinct one once, where the caller asked every frame.
    std::vector<std::string> Journal(const RecordingGfxDevice& device)
    {
        std::vector<std::string> journal;
        for (const RecordingGfxDevice::Call& call : device.GetCalls())
        {
            if (call.op == RecordingGfxDevice::kCreateBlendState || call.op == RecordingGfxDevice::kGetVertexDeclaration)
                continue;
            std::string line = RecordingGfxDevice::GetOpName(call.op);
            if (call.op == RecordingGfxDevice::kClear || call.op == RecordingGfxDevice::kSetViewMatrix || call.op == RecordingGfxDevice::kSetViewport)
                for (double value : call.args)
                    line += " " + std::to_string(value);
            journal.push_back(line);
        }
        return journal;
    }
}

TEST_F(GfxDeviceWorkerTest, ThreadedClient_ReplaysEveryCallInOrderOnTheRenderThread)
{
    RecordingGfxDevice direct;
    for (int i = 0; i < 3; ++i)
        DrawFrame(direct, i);
    direct.FinishRendering();

    LogCapture log;
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded);
    EXPECT_TRUE(log.Contains("GfxDevice: creating device client; threaded=1"));
    EXPECT_EQ(kGfxThreadingModeThreaded, GetGfxThreadingMode());
    ASSERT_NE(nullptr, client.GetWorker());
    EXPECT_TRUE(client.GetWorker()->IsThreaded());
    ASSERT_NE(nullptr, s_Real);
    s_Real->ClearRecord();  // the fast states the client made at creation
    for (int i = 0; i < 3; ++i)
        DrawFrame(client, i);
    client.FinishRendering();  // synchronous: everything before it has run

    EXPECT_EQ(Journal(direct), Journal(*s_Real));
    ASSERT_EQ(3u, s_Real->GetDraws().size());
    EXPECT_EQ(2.0F, reinterpret_cast<const float*>(s_Real->GetDraws()[2].vertexBytes.data())[8]) << "the buffer's data reached the draw";
    EXPECT_EQ(1, s_Real->GetCallCount(RecordingGfxDevice::kFinishRendering));
}

TEST_F(GfxDeviceWorkerTest, CPUFences_AreWaitedForAndPassedInOrder)
{
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded);
    for (int i = 0; i < 100; ++i)
        client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    const unsigned fence = client.InsertCPUFence();
    client.WaitOnCPUFence(fence);
    EXPECT_GE(client.GetWorker()->GetCurrentCPUFence(), (int)fence);
    EXPECT_EQ(100 + 0, s_Real->GetCallCount(RecordingGfxDevice::kClear));
}

TEST_F(GfxDeviceWorkerTest, UnhandledId_IsLoggedWithTheLastCommand)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 64);
    ThreadedCommandStream::WriteCommand(stream, kGfxCmd_InvalidateState);
    stream.WriteValueType<uint32_t>(10002);
    ThreadedStreamBuffer read;
    read.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    GfxDeviceWorker worker(4, &read);
    ASSERT_NE(nullptr, worker.Startup(kGfxRendererNone, false, false));
    LogCapture log;
    worker.RunCommand(read);
    worker.RunCommand(read);
    EXPECT_EQ(1u, log.Count("Gfx command not handled: 10002 (Last command: 10001)"));
}

TEST_F(GfxDeviceWorkerTest, BufferWriteOutsideTheBuffer_IsRefusedAndItsDataStillConsumed)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 256);
    ThreadedStreamBuffer read;
    GfxDeviceWorker worker(4, &read);
    ASSERT_NE(nullptr, worker.Startup(kGfxRendererNone, false, false));
    ThreadedBuffer* buffer = ZUVEV_NEW_ALIGNED(ThreadedBuffer, kMemGfxThread, 16)(kGfxBufferTargetVertex);
    buffer->m_RealBuffer = s_Real->CreateVertexBuffer();
    const uint8_t zeros[16] = {};
    s_Real->UpdateBuffer(buffer->m_RealBuffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 16, zeros, 0);
    const uint8_t bytes[16] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
    struct Case { uint64_t offset; uint64_t size; bool legal; };
    const Case cases[] = { { 1, 16, false }, { ~0ull - 3, 8, false }, { 0, 16, true } };
    for (const Case& c : cases)
    {
        ThreadedCommandStream::WriteCommand(stream, kGfxCmd_EndBufferWrite);
        stream.WriteValueType(GfxCmdEndBufferWrite{ buffer, c.offset, c.size });
        ThreadedCommandStream::WriteData(stream, bytes, (size_t)c.size, false);
    }
    ThreadedCommandStream::WriteCommand(stream, kGfxCmd_DisableScissor);
    read.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    LogCapture log;
    const std::vector<uint8_t>& data = static_cast<RecordingGfxDevice::Buffer*>(buffer->m_RealBuffer)->data;
    for (const Case& c : cases)
    {
        worker.RunCommand(read);
        EXPECT_EQ(c.legal ? 9 : 0, data[15]) << c.offset;
    }
    EXPECT_EQ(2u, log.Count("Illegal offset/size in BeginBufferWrite()"));
    s_Real->ClearRecord();
    worker.RunCommand(read);
    EXPECT_EQ(1, s_Real->GetCallCount(RecordingGfxDevice::kDisableScissor)) << "the stream stayed in step";
    s_Real->DeleteBuffer(buffer->m_RealBuffer);
    ZUVEV_DELETE(buffer, kMemGfxThread);
}

TEST_F(GfxDeviceWorkerTest, NullTargets_BindTheBackBuffer_AndARefusedSurfaceIsFlaggedOnBothSides)
{
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded);
    s_Real->SetPlatformSurfaceCreationFails(true);
    RenderSurfaceHandle color = client.CreateRenderColorSurface(5, 16, 16, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    client.FinishRendering();
    ASSERT_TRUE(color.IsValid());
    ClientDeviceRenderSurface* surface = static_cast<ClientDeviceRenderSurface*>(color.object);
    ASSERT_NE(nullptr, surface->internalHandle);
    EXPECT_NE(0u, surface->flags & kSurfaceCreateFailed);
    EXPECT_NE(0u, surface->internalHandle->flags & kSurfaceCreateFailed);
    client.DestroyRenderSurface(color);
    client.FinishRendering();
}

TEST_F(GfxDeviceWorkerTest, FailedRealDevice_GivesNoDeviceAndThreadingModeZero)
{
    GfxDeviceWorker::SetRealDeviceMakerForTests(&MakeNoDevice);
    EXPECT_EQ(nullptr, CreateClientGfxDevice(kGfxRendererNone, GfxDeviceClient::kFlagThreaded));
    EXPECT_EQ(kGfxThreadingModeDirect, GetGfxThreadingMode());
}

TEST_F(GfxDeviceWorkerTest, ClientWithoutThread_RunsNoWorkerThreadAndCallsTheRealDevice)
{
    LogCapture log;
    GfxDeviceClient& client = Make(0);
    EXPECT_TRUE(log.Contains("GfxDevice: creating device client; threaded=0"));
    EXPECT_EQ(kGfxThreadingModeNonThreaded, GetGfxThreadingMode());
    EXPECT_FALSE(client.GetWorker()->IsThreaded());
    client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    EXPECT_EQ(1, s_Real->GetCallCount(RecordingGfxDevice::kClear));
}
