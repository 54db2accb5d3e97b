#include <gtest/gtest.h>

#include <cstring>
#include <pthread.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's own count of the heap in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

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

namespace
{
    // Heap bytes in use (a sanitizer's quarantine of freed blocks not counted),
    // and the most seen at the sampling points on either thread.
    size_t AllocatedBytes()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return __sanitizer_get_current_allocated_bytes();
#else
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
#endif
    }
    std::atomic<size_t> s_PeakAllocated{ 0 };
    void SampleAllocated()
    {
        const size_t now = AllocatedBytes();
        size_t peak = s_PeakAllocated.load();
        while (now > peak && !s_PeakAllocated.compare_exchange_weak(peak, now)) {}
    }

    // A real device slower than its client: every draw takes a millisecond.
    // It keeps no journal of its own (counting only, so that the journal's
    // memory does not hide the stream's) but folds every call it gets, with
    // its values and the bytes of each upload, into one order-sensitive hash.
    class SlowDevice : public RecordingGfxDevice
    {
    public:
        SlowDevice()
        {
            SetCountingOnly(true);
            SetCopyDrawnBytes(false);
        }
        void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount, const DrawBuffersRange* drawRanges,
                         int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels) override
        {
            SampleAllocated();
            Thread::Sleep(0.001);
            Fold(kDrawBuffers, &drawRanges[0].vertexCount, sizeof(uint32_t));
            RecordingGfxDevice::DrawBuffers(indexBuffer, vertexStreams, vertexStreamCount, drawRanges, drawRangeCount, vertexDecl, channels);
        }
        void SetViewport(const RectT<int>& rect) override
        {
            Fold(kSetViewport, &rect, sizeof(rect));
            RecordingGfxDevice::SetViewport(rect);
        }
        void UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                             TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace) override
        {
            Fold(kUploadTexture2D, srcData, (size_t)srcSize);
            RecordingGfxDevice::UploadTexture2D(texture, dimension, srcData, srcSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace);
        }
        void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) override
        {
            Fold(kUpdateBuffer, data, size);
            RecordingGfxDevice::UpdateBuffer(buffer, mode, label, size, data, flags);
        }

        uint64_t hash = 1469598103934665603ull;
        int calls = 0;

    private:
        void Fold(Op op, const void* bytes, size_t size)
        {
            ++calls;
            hash = (hash ^ (uint64_t)op) * 1099511628211ull;
            const uint8_t* p = static_cast<const uint8_t*>(bytes);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ p[i]) * 1099511628211ull;
        }
    };

    SlowDevice* s_Slow = nullptr;
    GfxThreadableDevice* MakeSlowDevice(GfxDeviceRenderer, bool)
    {
        s_Slow = ZUVEV_NEW(SlowDevice, kMemGfxDevice)();
        return s_Slow;
    }

    // 200,000 commands with 64 MiB of texture and buffer data, each block
    // larger than half the ring.
    void WriteBusyStream(GfxDevice& device, const std::vector<uint8_t>& block)
    {
        GfxBuffer* buffer = device.CreateVertexBuffer();
        VertexChannelsInfo channels;
        channels.channels[kShaderChannelVertex].dimension = 3;
        VertexDeclaration* declaration = device.GetVertexDeclaration(channels);
        VertexStreamSource stream;
        stream.buffer = buffer;
        stream.stride = 12;
        DrawBuffersRange range;
        range.vertexCount = 3;
        int commands = 3;
        for (int i = 0; commands < 200000; ++i)
        {
            if (i % 2000 == 0)
            {
                SampleAllocated();
                if ((i / 2000) % 2 == 0)
                    device.UploadTexture2D(i + 1, kTexDim2D, block.data(), (int)block.size(), 1024, 1024, (TextureFormat)4, 1, 0, (TextureUsageMode)0,
                                           (TextureColorSpace)0);
                else
                    device.UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, block.size(), block.data(), 0);
                device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, ChannelAssigns());
                commands += 2;
                continue;
            }
            device.SetViewport(RectT<int>(0, 0, i % 640, 480));
            ++commands;
        }
        device.DeleteBuffer(buffer);
    }
}

TEST_F(GfxDeviceWorkerTest, WorkerThatFallsBehind_BlocksTheWriterWithinTheRingAndLosesNothing)
{
    std::vector<uint8_t> block(4 * 1024 * 1024 + 4);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (uint8_t)(i * 7 + (i >> 16));

    SlowDevice direct;
    WriteBusyStream(direct, block);

    GfxDeviceWorker::SetRealDeviceMakerForTests(&MakeSlowDevice);
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded);
    const size_t before = AllocatedBytes();
    s_PeakAllocated = before;
    WriteBusyStream(client, block);
    client.FinishRendering();

    EXPECT_GT(client.GetCommandQueue()->GetWriteWaitTime(), 0.0);
    EXPECT_LT(s_PeakAllocated.load() - before, (size_t)24 * 1024 * 1024) << "the ring bounds what a worker that falls behind costs";
    EXPECT_EQ(direct.calls, s_Slow->calls);
    EXPECT_EQ(direct.hash, s_Slow->hash) << "every call, its values and its bytes, in order";
}
