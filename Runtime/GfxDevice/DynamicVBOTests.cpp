#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Jobs/JobQueue.h"

namespace
{
    typedef RecordingGfxDevice Rec;

    // The (buffer, offset) of the last BeginBufferWrite.
    std::pair<double, double> LastWrite(const Rec& device)
    {
        const std::vector<Rec::Call> writes = device.GetCalls(Rec::kBeginBufferWrite);
        return writes.empty() ? std::make_pair(0.0, -1.0) : std::make_pair(writes.back().args[0], writes.back().args[1]);
    }

    void NextFrame(GfxDevice& device)
    {
        DynamicVBO::NextFrame();
        device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
    }
}

TEST(DynamicVBO, Handles_ExpireWithTheirFrame_AndMinusOneIsNeverValid)
{
    Rec device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    EXPECT_FALSE(vbo.IsRenderThreadVBO());
    DynamicVBOChunkHandle first, second;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &first));
    vbo.ReleaseChunk(first, 3, 0);
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &second));
    vbo.ReleaseChunk(second, 3, 0);
    EXPECT_EQ(first.id + 1, second.id);
    EXPECT_TRUE(vbo.IsHandleValid(second));
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &second));
    EXPECT_EQ(first.id + 1, second.id) << "a valid handle keeps its chunk";
    vbo.ReleaseChunk(second, 3, 0);

    NextFrame(device);
    EXPECT_FALSE(vbo.IsHandleValid(second));
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &second));
    EXPECT_EQ(0, second.id) << "a fresh ID of the new frame";
    EXPECT_EQ((int32_t)DynamicVBO::GetFrameIndex(), second.stamp);
    vbo.ReleaseChunk(second, 3, 0);

    DynamicVBOChunkHandle none;
    none.stamp = kDynamicVBORenderThreadStamp;
    EXPECT_FALSE(vbo.IsHandleValid(none));
    std::thread([&] {
        GenericDynamicVBO renderThread(device, kGfxBufferModeCircular, 0, 0);
        EXPECT_TRUE(renderThread.IsRenderThreadVBO());
        EXPECT_FALSE(renderThread.IsHandleValid(none)) << "ID -1 even on a render-thread VBO";
        DynamicVBOChunkHandle stale = second;
        stale.stamp = 12345;
        EXPECT_TRUE(renderThread.IsHandleValid(stale)) << "render-thread chunks never expire";
    }).join();
}

TEST(DynamicVBO, CircularMode_AlignsChunksToTheirStride_MovesOnWhenFull_AndRestartsEachFrame)
{
    Rec device;
    device.SetDynamicVBOMode(kGfxBufferModeCircular, 256, 64);
    DynamicVBO& vbo = device.GetDynamicVBO();
    ChannelAssigns channels;
    DynamicVBOChunkHandle a, b, c, d;
    ASSERT_TRUE(vbo.GetChunk(20, 3, 0, kPrimitiveTriangles, &a));
    const std::pair<double, double> firstWrite = LastWrite(device);
    EXPECT_EQ(0.0, firstWrite.second);
    vbo.ReleaseChunk(a, 3, 0);
    ASSERT_TRUE(vbo.GetChunk(24, 2, 0, kPrimitiveLines, &b));
    EXPECT_EQ(firstWrite.first, LastWrite(device).first);
    EXPECT_EQ(72.0, LastWrite(device).second) << "60 rounded up to the stride 24";
    vbo.ReleaseChunk(b, 2, 0);
    vbo.DrawChunk(b, channels, 1, nullptr);
    ASSERT_EQ(1u, device.GetDraws().size());
    EXPECT_EQ(3u, device.GetDraws()[0].range.firstVertex);
    EXPECT_EQ(24u, device.GetDraws()[0].streams[0].stride);

    // 120 used of 256: a chunk of exactly the rest does not fit.
    ASSERT_TRUE(vbo.GetChunk(8, 17, 0, kPrimitiveTriangles, &c));
    EXPECT_NE(firstWrite.first, LastWrite(device).first);
    EXPECT_EQ(0.0, LastWrite(device).second);
    vbo.ReleaseChunk(c, 17, 0);

    NextFrame(device);
    ASSERT_TRUE(vbo.GetChunk(20, 3, 0, kPrimitiveTriangles, &d));
    EXPECT_EQ(firstWrite, LastWrite(device)) << "the next frame starts at buffer 0";
    vbo.ReleaseChunk(d, 3, 0);
    EXPECT_EQ(2, device.GetCallCount(Rec::kCreateVertexBuffer));
}

TEST(DynamicVBO, DynamicMode_GivesEachChunkABufferOfItsExactSize)
{
    Rec device;
    device.SetDynamicVBOMode(kGfxBufferModeDynamic, 0, 0);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle a, b, c;
    ASSERT_TRUE(vbo.GetChunk(20, 3, 0, kPrimitiveTriangles, &a));
    vbo.ReleaseChunk(a, 3, 0);
    ASSERT_TRUE(vbo.GetChunk(24, 2, 0, kPrimitiveTriangles, &b));
    vbo.ReleaseChunk(b, 2, 0);
    const GenericDynamicVBO& generic = static_cast<const GenericDynamicVBO&>(vbo);
    ASSERT_EQ(2u, generic.GetVertexBufferCount());
    EXPECT_EQ(60u, generic.GetVertexBuffer(0)->GetBufferSize());
    EXPECT_EQ(48u, generic.GetVertexBuffer(1)->GetBufferSize());
    NextFrame(device);
    // The frame swap sets the index to 0 and every allocation moves on by one.
    ASSERT_TRUE(vbo.GetChunk(4, 5, 0, kPrimitiveTriangles, &c));
    vbo.ReleaseChunk(c, 5, 0);
    EXPECT_EQ(2u, generic.GetVertexBufferCount());
    EXPECT_EQ(20u, generic.GetVertexBuffer(1)->GetBufferSize()) << "re-created smaller too";
}

TEST(DynamicVBO, Quads_DrawAsTriangleLists_IndexedOrGenerated_AndAnEmptyQuadChunkDrawsNothing)
{
    Rec device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    ChannelAssigns channels;
    DynamicVBOChunkHandle indexed;
    ASSERT_TRUE(vbo.GetChunk(12, 8, 8, kPrimitiveQuads, &indexed));
    const uint16_t quads[8] = { 3, 2, 1, 0, 7, 6, 5, 4 };
    std::memcpy(indexed.ibPtr, quads, sizeof(quads));
    vbo.ReleaseChunk(indexed, 8, 8);
    vbo.DrawChunk(indexed, channels, 1, nullptr);
    ASSERT_EQ(1u, device.GetDraws().size());
    EXPECT_EQ(kPrimitiveTriangles, device.GetDraws()[0].range.topology);
    EXPECT_EQ((std::vector<uint16_t>{ 3, 2, 1, 3, 1, 0, 7, 6, 5, 7, 5, 4 }), device.GetDraws()[0].indices);

    DynamicVBOChunkHandle generated;
    ASSERT_TRUE(vbo.GetChunk(12, 8, 0, kPrimitiveQuads, &generated));
    vbo.ReleaseChunk(generated, 8, 0);
    vbo.DrawChunk(generated, channels, 1, nullptr);
    ASSERT_EQ(2u, device.GetDraws().size());
    EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }), device.GetDraws()[1].indices);

    DynamicVBOChunkHandle empty;
    ASSERT_TRUE(vbo.GetChunk(12, 4, 4, kPrimitiveQuads, &empty));
    vbo.ReleaseChunk(empty, 4, 0);
    vbo.DrawChunk(empty, channels, 1, nullptr);
    EXPECT_EQ(2u, device.GetDraws().size());

    uint16_t out[8] = {};
    EXPECT_EQ(out + 6, TranslateQuadIndexBufferToTriangleList(out, quads, 7)) << "count 7 is one quad";
}

TEST(DynamicVBO, GetChunk_FailsWhenASizeWrapsPast32Bits)
{
    Rec device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    EXPECT_FALSE(vbo.GetChunk(0x10000, 0x10000, 0, kPrimitiveTriangles, &handle));
    EXPECT_EQ(nullptr, handle.vbPtr);
    EXPECT_FALSE(vbo.GetChunk(4, 1, 0x80000000u, kPrimitiveTriangles, &handle));
    EXPECT_EQ(nullptr, handle.ibPtr);
    EXPECT_FALSE(vbo.GetLastChunkSucceeded());
    EXPECT_TRUE(vbo.GetChunk(4, 1, 3, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 1, 3);
}

namespace
{
    struct RegionJob
    {
        GeometryJobData head;
        uint8_t value;
        uint32_t stride;
    };

    // Fills its vertices and indices with its own value; a null pointer writes nothing.
    void FillRegion(GeometryJobData* data)
    {
        RegionJob* job = reinterpret_cast<RegionJob*>(data);
        if (data->vertexData != nullptr)
            std::memset(data->vertexData, job->value, (size_t)data->vertexAmount * job->stride);
        for (uint32_t i = 0; data->indexData != nullptr && i < data->indexAmount; ++i)
            data->indexData[i] = job->value;
    }

    struct GeometryJobs : ::testing::TestWithParam<int>
    {
        void SetUp() override
        {
            if (GetParam() > 0)
            {
                systeminfo::SetProcessorCountOverride(GetParam() + 1);
                CreateJobSystem();
            }
        }
        void TearDown() override
        {
            if (GetParam() > 0)
            {
                DestroyJobSystem();
                systeminfo::SetProcessorCountOverride(0);
            }
        }
    };
}

TEST_P(GeometryJobs, DynamicVBOJobs_ShareTheLeastCommonStride_AndEachWritesExactlyItsRegion)
{
    Rec device;
    // Strides 12 and 8: 2 vertices of 12 bytes, then 3 of 8 from byte 24; 4 and 2 indices.
    RegionJob jobs[2] = { { {}, 0x11, 12 }, { {}, 0x22, 8 } };
    GeometryJobInstruction instructions[2];
    instructions[0].fence = device.GetGeometryJobIDs().CreateID();
    instructions[0].data = &jobs[0].head;
    instructions[0].stride = 12;
    instructions[0].vertexCount = 2;
    instructions[0].indexCount = 4;
    instructions[1].fence = instructions[0].fence;
    instructions[1].data = &jobs[1].head;
    instructions[1].stride = 8;
    instructions[1].vertexCount = 3;
    instructions[1].indexCount = 2;
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobsInternal(&FillRegion, instructions, 2, kPrimitiveTriangles, &chunk);
    ASSERT_NE(nullptr, chunk.vbPtr);
    EXPECT_EQ(24u, device.GetDynamicVBO().HandleToChunk(chunk, false)->stride);
    EXPECT_EQ(2u, device.GetDynamicVBO().HandleToChunk(chunk, false)->vertexCount) << "48 bytes of stride 24";
    const uint8_t* vertices = static_cast<const uint8_t*>(chunk.vbPtr);
    device.PutGeometryJobFence(instructions[0].fence);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(i < 24 ? 0x11 : 0x22, vertices[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i < 4 ? 0x11 : 0x22, chunk.ibPtr[i]) << i;
    EXPECT_EQ(2, device.GetCallCount(Rec::kEndBufferWrite)) << "the batch's chunk is released once";

    device.ClearRecord();
    device.PutGeometryJobFence(instructions[0].fence);
    EXPECT_EQ(0, device.GetCallCount(Rec::kEndBufferWrite)) << "a fence put twice does nothing";
}

TEST_P(GeometryJobs, ARefusedChunk_HandsEveryJobNullPointers_AndReleasesNothing)
{
    Rec device;
    RegionJob job = { {}, 0x33, 12 };
    job.head.vertexData = &job;  // overwritten with null
    GeometryJobInstruction instruction;
    instruction.fence = device.GetGeometryJobIDs().CreateID();
    instruction.data = &job.head;
    instruction.stride = 12;
    instruction.vertexCount = 0x20000000u;  // 6 GiB of vertices
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobsInternal(&FillRegion, &instruction, 1, kPrimitiveTriangles, &chunk);
    device.PutGeometryJobFence(instruction.fence);
    EXPECT_EQ(nullptr, job.head.vertexData);
    EXPECT_EQ(nullptr, job.head.indexData);
    EXPECT_EQ(0, device.GetCallCount(Rec::kEndBufferWrite));
}

TEST_P(GeometryJobs, BufferJobs_WriteTheirMappedRanges_ClosedWhenTheFenceIsPut)
{
    Rec device;
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(vertexBuffer, kGfxBufferModeDynamic, kGfxBufferLabelInternal, 64, nullptr, 0);
    RegionJob jobs[3] = { { {}, 1, 1 }, { {}, 2, 1 }, { {}, 3, 1 } };
    GeometryJobInstruction instructions[3];
    for (int i = 0; i < 3; ++i)
    {
        instructions[i].fence = device.GetGeometryJobIDs().CreateID();
        instructions[i].data = &jobs[i].head;
        instructions[i].vertexBuffer = vertexBuffer;
        instructions[i].vertexOffset = 16 * i;
        instructions[i].vertexSize = 16;
    }
    device.ScheduleGeometryJobsInternal(&FillRegion, instructions, 3);
    for (const GeometryJobInstruction& instruction : instructions)
        device.PutGeometryJobFence(instruction.fence);
    const std::vector<uint8_t>& data = static_cast<Rec::Buffer*>(vertexBuffer)->data;
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(i < 48 ? i / 16 + 1 : 0, data[i]) << i;
    EXPECT_EQ(3, device.GetCallCount(Rec::kEndBufferWrite));
    device.EndGeometryJobFrame();
    EXPECT_EQ(3, device.GetCallCount(Rec::kEndBufferWrite));
    device.DeleteBuffer(vertexBuffer);
}

INSTANTIATE_TEST_SUITE_P(Workers, GeometryJobs, ::testing::Values(0, 4));
