#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

namespace
{
    // A threaded client without real device or worker: what it writes stays
    // in its ring, at the offsets the format gives.
    const unsigned kThreadedDynamicVBORecordingOnly = GfxDeviceClient::kFlagThreaded | GfxDeviceClient::kFlagNoRealDevice | GfxDeviceClient::kFlagNeverWait;

    template<typename T> T At(const GfxDeviceClient& client, size_t offset)
    {
        T value;
        memcpy(&value, client.GetCommandQueue()->GetBuffer() + offset, sizeof(T));
        return value;
    }

    // A real dynamic VBO that records what it is asked and answers chunks
    // from its own memory, or refuses them.
    class SpyDynamicVBO final : public DynamicVBO
    {
    public:
        bool GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle) override
        {
            calls.push_back("GetChunk " + std::to_string(stride) + " " + std::to_string(vertexCount) + " " + std::to_string(indexCount) + " " +
                            std::to_string((int)topology));
            if (refuse)
                return false;
            handle->vbPtr = vertices;
            handle->ibPtr = indices;
            return true;
        }
        void ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned actualVertices, unsigned actualIndices) override
        {
            calls.push_back("ReleaseChunk " + std::to_string(actualVertices) + " " + std::to_string(actualIndices));
        }
        void DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns&, unsigned availableChannels, VertexDeclaration* vertexDecl,
                       const DrawParams* params) override
        {
            calls.push_back("DrawChunk " + std::to_string(availableChannels) + (params != nullptr ? " params " + std::to_string(params->vertexCount) : ""));
            drawnDecl = vertexDecl;
        }
        void* AllocateVB(unsigned, DynamicVBOChunkHandle&) override { return nullptr; }
        void* AllocateIB(unsigned, DynamicVBOChunkHandle&) override { return nullptr; }
        void DrawChunkInternal(const DynamicVBOChunkHandle&, const ChannelAssigns&, unsigned, VertexDeclaration*, const DrawBuffersRange&, unsigned) override {}
        void ReleaseChunkInternal(const DynamicVBOChunkHandle&, unsigned, unsigned) override {}

        std::vector<std::string> calls;
        bool refuse = false;
        VertexDeclaration* drawnDecl = nullptr;
        uint8_t vertices[4096] = {};
        uint16_t indices[64] = {};
    };

    class SpyVBODevice final : public RecordingGfxDevice
    {
    public:
        DynamicVBO* CreateDynamicVBO() override { return ZUVEV_NEW(SpyDynamicVBO, kMemGfxDevice)(); }
        SpyDynamicVBO& Spy() { return static_cast<SpyDynamicVBO&>(GetDynamicVBO()); }
    };

    RecordingGfxDevice* s_ThreadedDynamicVBOReal = nullptr;
    GfxThreadableDevice* ThreadedDynamicVBOMakeRecordingDevice(GfxDeviceRenderer, bool)
    {
        s_ThreadedDynamicVBOReal = ZUVEV_NEW(RecordingGfxDevice, kMemGfxDevice)();
        return s_ThreadedDynamicVBOReal;
    }
    GfxThreadableDevice* MakeSpyDevice(GfxDeviceRenderer, bool)
    {
        s_ThreadedDynamicVBOReal = ZUVEV_NEW(SpyVBODevice, kMemGfxDevice)();
        return s_ThreadedDynamicVBOReal;
    }

    class ThreadedDynamicVBOTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            if (m_Client != nullptr)
                ZUVEV_DELETE(m_Client, kMemGfxDevice);
            GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
            SetRealGfxDevice(nullptr);
            SetGfxThreadingMode(kGfxThreadingModeDirect);
            s_ThreadedDynamicVBOReal = nullptr;
        }
        GfxDeviceClient& Make(unsigned flags, GfxDeviceWorker::RealDeviceMaker* maker)
        {
            GfxDeviceWorker::SetRealDeviceMakerForTests(maker);
            m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNone, flags));
            return *m_Client;
        }
        GfxDeviceClient* m_Client = nullptr;
    };

    VertexDeclaration* PositionDeclaration(GfxDevice& device)
    {
        VertexChannelsInfo channels;
        channels.channels[kShaderChannelVertex].dimension = 4;
        return device.GetVertexDeclaration(channels);
    }
}

TEST(ThreadedDynamicVBO, ReleaseAndDraw_WriteTheHandWorkedLayout_AndEmptyReleasesAndDrawsWriteNothing)
{
    GfxDeviceClient client(true, kThreadedDynamicVBORecordingOnly);
    DynamicVBO& vbo = client.GetDynamicVBO();
    ASSERT_NE(nullptr, dynamic_cast<ThreadedDynamicVBO*>(&vbo));
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(16, 100, 0, kPrimitiveTriangles, &handle));
    ASSERT_NE(nullptr, handle.vbPtr);
    EXPECT_EQ(nullptr, handle.ibPtr);
    EXPECT_NE(-1, handle.id);
    for (int i = 0; i < 1600; ++i)
        static_cast<uint8_t*>(handle.vbPtr)[i] = (uint8_t)(i * 7);
    vbo.ReleaseChunk(handle, 100, 0);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    VertexDeclaration* declaration = reinterpret_cast<VertexDeclaration*>(0x1234560);
    vbo.DrawChunk(handle, channels, 5, declaration);

    // The release: the id, 4 padding bytes, the 40-byte record, then the
    // 1600 vertex bytes streamed (length, one chunk, marker) and no indices.
    EXPECT_EQ((uint32_t)kGfxCmd_DynVBO_ReleaseChunk, At<uint32_t>(client, 0));
    EXPECT_EQ(16u, At<uint32_t>(client, 8));
    EXPECT_EQ(100u, At<uint32_t>(client, 12));
    EXPECT_EQ(0u, At<uint32_t>(client, 16));
    EXPECT_EQ((uint32_t)kPrimitiveTriangles, At<uint32_t>(client, 20));
    EXPECT_EQ(handle.id, At<DynamicVBOChunkHandle>(client, 24).id);
    EXPECT_EQ(handle.stamp, At<DynamicVBOChunkHandle>(client, 24).stamp);
    EXPECT_EQ(1600u, At<uint32_t>(client, 48));
    EXPECT_EQ((uint8_t)(1599 * 7), At<uint8_t>(client, 52 + 1599));
    EXPECT_EQ(1234u, At<uint32_t>(client, 1652));
    // The draw without parameters: what the release sent.
    EXPECT_EQ((uint32_t)kGfxCmd_DynVBO_DrawChunk, At<uint32_t>(client, 1656));
    const GfxCmdDynVBODrawChunk draw = At<GfxCmdDynVBODrawChunk>(client, 1664);
    EXPECT_EQ(0, memcmp(&channels, &draw.channels, sizeof(channels)));
    EXPECT_EQ(5u, draw.availableChannels);
    EXPECT_EQ(declaration, draw.vertexDecl);
    EXPECT_EQ(handle.id, draw.handle.id);
    const uint32_t expected[5] = { 16, 0, 100, 0, 0 };
    EXPECT_EQ(0, memcmp(expected, &draw.params, sizeof(expected)));
    EXPECT_EQ(0, draw.hasParams);

    // Indices asked for but none written: nothing sent. A draw whose
    // parameters hold no vertices: nothing sent. The next command follows.
    DynamicVBOChunkHandle indexed;
    ASSERT_TRUE(vbo.GetChunk(16, 4, 60, kPrimitiveTriangles, &indexed));
    ASSERT_NE(nullptr, indexed.ibPtr);
    vbo.ReleaseChunk(indexed, 4, 0);
    DynamicVBO::DrawParams none;
    none.stride = 16;
    none.indexCount = 6;
    vbo.DrawChunk(indexed, channels, 5, declaration, &none);
    vbo.DrawChunk(indexed, channels, 5, declaration);  // the release wrote no indices: vertex count 4, index count 0
    client.InvalidateState();
    EXPECT_EQ((uint32_t)kGfxCmd_DynVBO_DrawChunk, At<uint32_t>(client, 1760));
    const GfxCmdDynVBODrawChunk last = At<GfxCmdDynVBODrawChunk>(client, 1768);
    EXPECT_EQ(4u, last.params.vertexCount);
    EXPECT_EQ((uint32_t)kGfxCmd_InvalidateState, At<uint32_t>(client, 1864));
}

TEST(ThreadedDynamicVBO, ChunkSizes_AreTakenIn64Bits_AndRefusedPast2GiB)
{
    GfxDeviceClient client(true, kThreadedDynamicVBORecordingOnly);
    DynamicVBO& vbo = client.GetDynamicVBO();
    struct Case { unsigned stride, vertices, indices; };
    // Each wraps to a small size in 32 bits: 65536 x 65537, 2 x 0x80000001.
    const Case cases[] = { { 65536, 65537, 0 }, { 4, 16, 0x80000001u }, { 0x80000001u, 1, 0 } };
    for (const Case& c : cases)
    {
        DynamicVBOChunkHandle handle;
        EXPECT_FALSE(vbo.GetChunk(c.stride, c.vertices, c.indices, kPrimitiveTriangles, &handle)) << c.stride << " " << c.vertices;
        EXPECT_EQ(nullptr, handle.vbPtr);
        EXPECT_EQ(nullptr, handle.ibPtr);
        EXPECT_FALSE(vbo.GetLastChunkSucceeded());
        vbo.ReleaseChunk(handle, c.vertices, c.indices);  // a caller that ignores the answer sends nothing
    }
    client.InvalidateState();
    EXPECT_EQ((uint32_t)kGfxCmd_InvalidateState, At<uint32_t>(client, 0));
}

TEST_F(ThreadedDynamicVBOTest, ThroughTheWorker_TheRealVBODrawsTheBytesWritten_EvenAChunkLargerThanTheRing)
{
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded, &ThreadedDynamicVBOMakeRecordingDevice);
    ASSERT_NE(nullptr, s_ThreadedDynamicVBOReal);
    DynamicVBO& vbo = client.GetDynamicVBO();
    VertexDeclaration* declaration = PositionDeclaration(client);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);

    // 9 MiB of vertices, more than the 8 MiB ring holds, then an indexed quad.
    const unsigned stride = 16;
    const unsigned bigCount = 9 * 1024 * 1024 / stride;
    DynamicVBOChunkHandle big;
    ASSERT_TRUE(vbo.GetChunk(stride, bigCount, 0, kPrimitiveTriangles, &big));
    uint32_t* words = static_cast<uint32_t*>(big.vbPtr);
    for (unsigned i = 0; i < bigCount * stride / 4; ++i)
        words[i] = i * 2654435761u;
    vbo.ReleaseChunk(big, bigCount, 0);
    vbo.DrawChunk(big, channels, 1, declaration);

    DynamicVBOChunkHandle quad;
    ASSERT_TRUE(vbo.GetChunk(stride, 8, 12, kPrimitiveTriangles, &quad));
    for (unsigned i = 0; i < 8 * stride; ++i)
        static_cast<uint8_t*>(quad.vbPtr)[i] = (uint8_t)(200 + i);
    const uint16_t indices[6] = { 4, 5, 6, 4, 6, 7 };
    memcpy(quad.ibPtr, indices, sizeof(indices));
    vbo.ReleaseChunk(quad, 8, 6);  // fewer than asked: only what was written travels
    DynamicVBO::DrawParams params;
    params.stride = stride;
    params.vertexCount = 8;
    params.indexCount = 3;
    vbo.DrawChunk(quad, channels, 1, declaration, &params);
    client.FinishRendering();

    const std::vector<RecordingGfxDevice::Draw>& draws = s_ThreadedDynamicVBOReal->GetDraws();
    ASSERT_EQ(2u, draws.size());
    ASSERT_EQ((size_t)bigCount * stride, draws[0].vertexBytes.size());
    std::vector<uint32_t> expected(bigCount * stride / 4);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = (uint32_t)i * 2654435761u;
    EXPECT_EQ(0, memcmp(expected.data(), draws[0].vertexBytes.data(), draws[0].vertexBytes.size()));
    EXPECT_EQ(bigCount, draws[0].range.vertexCount);
    EXPECT_EQ(3u, draws[1].range.indexCount) << "the caller's parameters";
    EXPECT_EQ((std::vector<uint16_t>{ 4, 5, 6 }), draws[1].indices);
    ASSERT_GE(draws[1].vertexBytes.size(), 8u * stride);
    EXPECT_EQ((uint8_t)(200 + 4 * stride), draws[1].vertexBytes[4 * stride]);
}

TEST_F(ThreadedDynamicVBOTest, ARefusedRealChunk_DropsItsDataAndTheStreamStaysInStep)
{
    GfxDeviceClient& client = Make(GfxDeviceClient::kFlagThreaded, &MakeSpyDevice);
    ASSERT_NE(nullptr, s_ThreadedDynamicVBOReal);
    SpyVBODevice& real = static_cast<SpyVBODevice&>(*s_ThreadedDynamicVBOReal);
    client.AcquireThreadOwnership();
    real.Spy().refuse = true;  // the worker's VBO, made here while the worker waits
    client.ReleaseThreadOwnership();
    real.ClearRecord();
    DynamicVBO& vbo = client.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(12, 5000, 30, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 5000, 30);
    client.Clear(1, ColorRGBAf(0.5F, 0, 0, 1), 1.0F, 0);
    client.FinishRendering();
    EXPECT_EQ((std::vector<std::string>{ "GetChunk 12 5000 30 0" }), real.Spy().calls) << "refused: not released";
    EXPECT_EQ(1, real.GetCallCount(RecordingGfxDevice::kClear)) << "the command after the dropped data was read in its place";
}

TEST_F(ThreadedDynamicVBOTest, AClientThatDoesNotSerialize_CallsTheRealVBOWithTheCallersArguments)
{
    GfxDeviceClient& client = Make(0, &MakeSpyDevice);
    ASSERT_FALSE(client.IsSerializing());
    SpyVBODevice& real = static_cast<SpyVBODevice&>(*s_ThreadedDynamicVBOReal);
    DynamicVBO& vbo = client.GetDynamicVBO();
    VertexDeclaration* declaration = PositionDeclaration(client);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(20, 7, 9, kPrimitiveQuads, &handle));
    EXPECT_EQ(static_cast<void*>(real.Spy().vertices), handle.vbPtr) << "the real chunk's memory, no staging";
    vbo.ReleaseChunk(handle, 6, 3);
    DynamicVBO::DrawParams params;
    params.vertexCount = 2;
    vbo.DrawChunk(handle, ChannelAssigns(), 3, declaration, &params);
    vbo.DrawChunk(handle, ChannelAssigns(), 4, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "GetChunk 20 7 9 " + std::to_string((int)kPrimitiveQuads), "ReleaseChunk 6 3", "DrawChunk 3 params 2",
                                         "DrawChunk 4" }),
              real.Spy().calls);
    ASSERT_NE(nullptr, static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDecl);
    EXPECT_EQ(nullptr, real.Spy().drawnDecl);
    vbo.DrawChunk(handle, ChannelAssigns(), 4, declaration);
    EXPECT_EQ(static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDecl, real.Spy().drawnDecl) << "the declaration's link";
}

TEST(ThreadedDynamicVBO, ADrawOfNoVertices_SendsNothingButStillMarksTheTargetsDrawn)
{
    ClientDeviceRenderSurface* color = AllocClientRenderSurface(true);
    {
        GfxDeviceClient client(true, kThreadedDynamicVBORecordingOnly);
        client.BeginFrameStats();
        GfxRenderTargetSetup setup = {};
        setup.color[0] = color;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        client.SetRenderTargets(setup);
        ASSERT_NE((int)kClientSurfaceDrawn, color->state);
        DynamicVBO::DrawParams none;
        none.stride = 16;
        none.indexCount = 3;
        DynamicVBOChunkHandle handle;
        client.GetDynamicVBO().DrawChunk(handle, ChannelAssigns(), 1, nullptr, &none);
        EXPECT_EQ((int)kClientSurfaceDrawn, color->state);
        client.EndFrameStats();
    }
    FreeClientRenderSurface(color);
}
