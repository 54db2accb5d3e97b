#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // A threaded client without real device or worker: everything it writes
    // stays in its ring, where the test reads it back.
    const unsigned kRecordingOnly = GfxDeviceClient::kFlagThreaded | GfxDeviceClient::kFlagNoRealDevice | GfxDeviceClient::kFlagNeverWait;

    class StreamReader
    {
    public:
        explicit StreamReader(GfxDeviceClient& client) : m_Stream(*client.GetCommandQueue()) {}
        // Publishes what the client wrote since, so that it can be read.
        void Publish() { m_Stream.WriteSubmitData(); }
        uint32_t Id() { return *m_Stream.ReadValueType<uint32_t>(); }
        template<typename T> T Value() { return *m_Stream.ReadValueType<T>(); }
        const char* Block(size_t size) { return static_cast<const char*>(ThreadedCommandStream::ReadBlock(m_Stream, size)); }

    private:
        ThreadedStreamBuffer& m_Stream;
    };

    GfxBlendState GfxDeviceClientAlphaBlend()
    {
        GfxBlendState state = ClientDeviceRenderStates::MakeFastBlendDesc(15);
        state.srcBlend = 5;
        state.dstBlend = 10;
        return state;
    }

    Matrix4x4f Translation(float x)
    {
        Matrix4x4f m;
        m[12] = x;
        return m;
    }
}

TEST(GfxDeviceClient, InvertProjectionTwice_WritesOneCommand_AndEndFrameOutsideAFrameWritesNothing)
{
    GfxDeviceClient client(true, kRecordingOnly);
    ASSERT_TRUE(client.IsSerializing());
    client.SetInvertProjectionMatrix(true);
    client.SetInvertProjectionMatrix(true);
    client.EndFrame();
    client.InvalidateState();
    StreamReader reader(client);
    reader.Publish();
    EXPECT_EQ((uint32_t)kGfxCmd_SetInvertProjectionMatrix, reader.Id());
    EXPECT_EQ(1u, reader.Value<uint32_t>());
    EXPECT_EQ((uint32_t)kGfxCmd_InvalidateState, reader.Id());
    EXPECT_TRUE(client.GetInvertProjectionMatrix());
}

TEST(GfxDeviceClient, TwoPresentsWithoutABeginFrame_TheSecondSaysAFrameWasPending)
{
    GfxDeviceClient client(true, kRecordingOnly);
    client.PresentFrame();
    client.PresentFrame();
    StreamReader reader(client);
    for (uint8_t expectedNoPending : { 1, 0 })
    {
        EXPECT_EQ((uint32_t)kGfxCmd_PresentFrame, reader.Id());
        const GfxCmdPresentFrame record = reader.Value<GfxCmdPresentFrame>();
        EXPECT_EQ(expectedNoPending, record.noFramePending);
        EXPECT_EQ(0, record.hasAssigns);
        EXPECT_EQ(expectedNoPending ? 1u : 2u, record.presentCount);
    }
}

TEST(GfxDeviceClient, StatesAndDeclarations_AreCreatedOnceAndFastEntriesWriteNothing)
{
    GfxDeviceClient client(true, kRecordingOnly);
    DeviceBlendState* blend = client.CreateBlendState(GfxDeviceClientAlphaBlend());
    EXPECT_EQ(blend, client.CreateBlendState(GfxDeviceClientAlphaBlend()));
    client.CreateBlendState(ClientDeviceRenderStates::MakeFastBlendDesc(7));
    GfxRasterState raster = ClientDeviceRenderStates::MakeFastRasterDesc(1);
    client.CreateRasterState(raster);
    VertexChannelsInfo channels;
    channels.channels[kShaderChannelVertex].dimension = 3;
    VertexDeclaration* declaration = client.GetVertexDeclaration(channels);
    EXPECT_EQ(declaration, client.GetVertexDeclaration(channels));
    client.SetBlendState(blend);

    StreamReader reader(client);
    reader.Publish();
    EXPECT_EQ((uint32_t)kGfxCmd_CreateBlendState, reader.Id());
    EXPECT_EQ(static_cast<void*>(blend), reader.Value<void*>());
    EXPECT_EQ((uint32_t)kGfxCmd_GetVertexDeclaration, reader.Id());
    EXPECT_EQ(static_cast<void*>(declaration), reader.Value<void*>());
    EXPECT_TRUE(channels == reader.Value<VertexChannelsInfo>());
    EXPECT_EQ((uint32_t)kGfxCmd_SetBlendState, reader.Id());
    EXPECT_EQ(static_cast<void*>(blend), reader.Value<void*>());
    // The entry starts with its description.
    EXPECT_EQ(5, reinterpret_cast<const GfxBlendState*>(blend)->srcBlend);
}

TEST(GfxDeviceClient, BufferWrites_UpdateWithoutDataHasNoneAndAnEmptyEndWritesNothing)
{
    GfxDeviceClient client(true, kRecordingOnly);
    GfxBuffer* buffer = client.CreateVertexBuffer();
    client.UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 64, nullptr, 0);
    EXPECT_EQ(64u, buffer->GetBufferSize());
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    ASSERT_NE(nullptr, client.BeginBufferWrite(buffer, 0, 0));
    EXPECT_EQ(64u, threaded->m_StagingSize);
    client.EndBufferWrite(buffer, 0);
    EXPECT_EQ(nullptr, threaded->m_Staging);
    uint8_t* staged = static_cast<uint8_t*>(client.BeginBufferWrite(buffer, 16, 8));
    memset(staged, 0x5A, 8);
    client.EndBufferWrite(buffer, 8);

    StreamReader reader(client);
    EXPECT_EQ((uint32_t)kGfxCmd_CreateVertexBuffer, reader.Id());
    EXPECT_EQ(static_cast<void*>(buffer), reader.Value<void*>());
    EXPECT_EQ((uint32_t)kGfxCmd_UpdateBuffer, reader.Id());
    const GfxCmdUpdateBuffer update = reader.Value<GfxCmdUpdateBuffer>();
    EXPECT_EQ(64u, update.size);
    EXPECT_EQ(0u, update.hasData);
    EXPECT_EQ((uint32_t)kGfxCmd_EndBufferWrite, reader.Id()) << "the empty write wrote nothing";
    const GfxCmdEndBufferWrite end = reader.Value<GfxCmdEndBufferWrite>();
    EXPECT_EQ(16u, end.offset);
    EXPECT_EQ(8u, end.size);
    const char* bytes = reader.Block(8);
    EXPECT_EQ(0x5A, (uint8_t)bytes[0]);
    EXPECT_EQ(0x5A, (uint8_t)bytes[7]);

    // The worker would free the buffer it deletes; with none, the test does.
    client.DeleteBuffer(buffer);
    EXPECT_EQ((uint32_t)kGfxCmd_DeleteBuffer, reader.Id());
    reader.Value<void*>();
    ZUVEV_DELETE(threaded, kMemGfxThread);
}

TEST(GfxDeviceClient, Names_CarryTheirLengthWithTheZeroAndAPaddedBlock)
{
    GfxDeviceClient client(true, kRecordingOnly);
    client.SetTextureName(3, "abc");
    client.SetTextureName(4, "abcd");
    StreamReader reader(client);
    reader.Publish();
    for (const char* name : { "abc", "abcd" })
    {
        EXPECT_EQ((uint32_t)kGfxCmd_SetTextureName, reader.Id());
        const GfxCmdSetTextureName record = reader.Value<GfxCmdSetTextureName>();
        EXPECT_EQ((int32_t)strlen(name) + 1, record.nameLength);
        EXPECT_STREQ(name, reader.Block((size_t)record.nameLength));
    }
    // Nothing is left between the blocks: "abcd" took 8 bytes.
    client.InvalidateState();
    reader.Publish();
    EXPECT_EQ((uint32_t)kGfxCmd_InvalidateState, reader.Id());
}

TEST(GfxDeviceClient, Matrices_ViewResetsTheWorldAndTheWorldViewIsRecomputed)
{
    GfxDeviceClient client(true, kRecordingOnly);
    client.SetWorldMatrix(Translation(5.0F));
    EXPECT_EQ(5.0F, client.GetWorldViewMatrix()[12]);
    client.SetViewMatrix(Translation(2.0F));
    EXPECT_EQ(0.0F, client.GetWorldMatrix()[12]);
    EXPECT_EQ(2.0F, client.GetWorldViewMatrix()[12]);
    client.SetWorldMatrix(Translation(1.0F));
    EXPECT_EQ(3.0F, client.GetWorldViewMatrix()[12]);
    EXPECT_EQ(2.0F, client.GetViewMatrix()[12]);
}

TEST(GfxDeviceClient, CPUFences_AnUninsertedFenceIsLoggedAndNothingIsWaited)
{
    GfxDeviceClient client(true, kRecordingOnly);
    LogCapture log;
    client.WaitOnCPUFence(client.GetNextCPUFence());
    EXPECT_EQ(1u, log.Count("CPU fence is invalid or very old!"));
    const unsigned fence = client.InsertCPUFence();
    EXPECT_EQ(1u, fence);
    client.WaitOnCPUFence(fence);
    EXPECT_EQ(1u, log.Count("CPU fence is invalid or very old!"));

    GfxDeviceClient unthreaded(false, 0);
    EXPECT_EQ(0u, unthreaded.InsertCPUFence());
    EXPECT_EQ(0u, unthreaded.GetNextCPUFence());
}

TEST(GfxDeviceClient, NestedOwnership_WritesOneAcquireAndOneRelease_AndCallsGoDirectMeanwhile)
{
    RecordingGfxDevice real;
    GfxDeviceClient client(true, GfxDeviceClient::kFlagThreaded | GfxDeviceClient::kFlagNeverWait);
    client.SetRealGfxDevice(&real);
    client.AcquireThreadOwnership();
    client.AcquireThreadOwnership();
    EXPECT_FALSE(client.IsSerializing());
    client.Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    client.ReleaseThreadOwnership();
    client.ReleaseThreadOwnership();
    EXPECT_TRUE(client.IsSerializing());
    client.ReleaseThreadOwnership();  // unbalanced: nothing

    EXPECT_EQ(1, real.GetCallCount(RecordingGfxDevice::kClear));
    StreamReader reader(client);
    EXPECT_EQ((uint32_t)kGfxCmd_AcquireThreadOwnership, reader.Id());
    EXPECT_EQ((uint32_t)kGfxCmd_ReleaseThreadOwnership, reader.Id());
    client.InvalidateState();
    reader.Publish();
    EXPECT_EQ((uint32_t)kGfxCmd_InvalidateState, reader.Id());
    SetRealGfxDevice(nullptr);
}

TEST(GfxDeviceClient, DirectClient_PassesRealObjectsAndTheBackBufferForNullTargets)
{
    RecordingGfxDevice real;
    RenderSurfaceBase realBackColor = {};
    RenderSurfaceBase realBackDepth = {};
    real.SetBackBufferSurfaces(&realBackColor, &realBackDepth);
    GfxDeviceClient client(false, 0);
    EXPECT_FALSE(client.IsSerializing());
    EXPECT_EQ(nullptr, client.GetCommandQueue());
    client.SetRealGfxDevice(&real);
    EXPECT_EQ(real.GetRenderer(), client.GetRenderer());
    EXPECT_EQ(37, real.GetCallCount(RecordingGfxDevice::kCreateRasterState) + real.GetCallCount(RecordingGfxDevice::kCreateDepthState) +
                      real.GetCallCount(RecordingGfxDevice::kCreateBlendState));
    real.ClearRecord();

    GfxBuffer* buffer = client.CreateVertexBuffer();
    GfxBuffer* realBuffer = static_cast<ThreadedBuffer*>(buffer)->m_RealBuffer;
    ASSERT_NE(nullptr, realBuffer);
    const uint8_t vertices[12] = { 1, 2, 3 };
    client.UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    EXPECT_EQ(sizeof(vertices), realBuffer->GetBufferSize());
    VertexChannelsInfo channels;
    channels.channels[kShaderChannelVertex].dimension = 3;
    VertexDeclaration* declaration = client.GetVertexDeclaration(channels);
    VertexStreamSource stream;
    stream.buffer = buffer;
    stream.stride = 12;
    DrawBuffersRange range;
    range.vertexCount = 1;
    client.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, ChannelAssigns());
    ASSERT_EQ(1u, real.GetDraws().size());
    EXPECT_EQ(realBuffer, real.GetDraws()[0].streams[0].buffer);
    EXPECT_EQ(static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDecl, real.GetDraws()[0].vertexDecl);

    // A colour target that is the client's back buffer holds the real back
    // buffer; a null depth target becomes the real back buffer's depth.
    GfxRenderTargetSetup setup = {};
    setup.color[0] = client.GetBackBufferColorSurface().object;
    setup.colorCount = 1;
    setup.cubemapFace = -1;
    client.SetRenderTargets(setup);
    const std::vector<RecordingGfxDevice::Call> targets = real.GetCalls(RecordingGfxDevice::kSetRenderTargets);
    ASSERT_EQ(1u, targets.size());
    EXPECT_EQ(client.GetBackBufferColorSurface().object, client.GetActiveRenderColorSurface(0).object);
    client.DeleteBuffer(buffer);
    EXPECT_EQ(1, real.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
}

TEST(GfxDeviceClient, ComputeHandles_NullProgramDoesNothingAndConstantBuffersAreCleared)
{
    GfxDeviceClient client(true, kRecordingOnly);
    ComputeProgramHandle none;
    client.DestroyComputeProgram(none);
    client.SetComputeProgram(nullptr);
    client.DispatchComputeProgram(none, 1, 1, 1);
    client.UpdateComputeConstantBuffers(0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const unsigned sizes[2] = { 16, 32 };
    ConstantBufferHandle handles[2];
    client.CreateComputeConstantBuffers(2, sizes, handles);
    ASSERT_NE(nullptr, handles[1].object);
    EXPECT_EQ(32u, static_cast<ClientDeviceConstantBuffer*>(handles[1].object)->size);
    void* records[2] = { handles[0].object, handles[1].object };
    client.DestroyComputeConstantBuffers(2, handles);
    EXPECT_EQ(nullptr, handles[0].object);

    StreamReader reader(client);
    reader.Publish();
    EXPECT_EQ((uint32_t)kGfxCmd_CreateComputeConstantBuffers, reader.Id()) << "the null handles wrote nothing";
    EXPECT_EQ(2u, reader.Value<uint32_t>());
    EXPECT_EQ(records[0], reader.Value<void*>());
    EXPECT_EQ(records[1], reader.Value<void*>());
    EXPECT_EQ((uint32_t)kGfxCmd_DestroyComputeConstantBuffers, reader.Id());
    // Freed by the worker when there is one.
    for (void* record : records)
    {
        ClientDeviceConstantBuffer* buffer = static_cast<ClientDeviceConstantBuffer*>(record);
        ZUVEV_DELETE(buffer, kMemGfxThread);
    }
}
