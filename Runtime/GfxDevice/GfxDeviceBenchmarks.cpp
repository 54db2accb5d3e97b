// Dynamic batching against the bare transforms it makes, and dynamic-VBO
// chunks against the same bytes written and drawn at offsets kept by hand,
// both on the recording device counting only (no drawn bytes copied).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/BatchRendering.h"

namespace
{
    const int kMeshes = 500;
    const int kMeshVertices = 24;
    const int kMeshIndices = 36;
    const unsigned kMeshStride = 32;  // position, normal, two texture coordinates
    const unsigned kMeshChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);

    struct BatchScene
    {
        std::vector<float> vertices;
        std::vector<uint16_t> indices;
        std::vector<Matrix4x4f> matrices;
        VertexBufferData data;

        BatchScene()
        {
            vertices.resize(kMeshVertices * kMeshStride / 4);
            for (size_t i = 0; i < vertices.size(); ++i)
                vertices[i] = (float)(i % 7) * 0.25F;
            for (int i = 0; i < kMeshIndices; ++i)
                indices.push_back((uint16_t)(i % kMeshVertices));
            for (int m = 0; m < kMeshes; ++m)
            {
                Matrix4x4f matrix;
                matrix.SetTranslate(Vector3f((float)m, (float)(m % 10), 0.0F));
                matrices.push_back(matrix);
            }
            ChannelInfo* channels = data.channels.channels;
            channels[kShaderChannelVertex].dimension = 3;
            channels[kShaderChannelNormal].offset = 12;
            channels[kShaderChannelNormal].dimension = 3;
            channels[kShaderChannelTexCoord0].offset = 24;
            channels[kShaderChannelTexCoord0].dimension = 2;
            data.streams[0].stride = (uint8_t)kMeshStride;
            data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
            data.vertexCount = kMeshVertices;
        }
    };

    void NextFrame(GfxDevice& device)
    {
        DynamicVBO::NextFrame();
        device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
    }

    void CountingOnly(RecordingGfxDevice& device)
    {
        device.SetCountingOnly(true);
        device.SetCopyDrawnBytes(false);
    }
}

static void BM_DynamicBatching(benchmark::State& state)
{
    BatchScene scene;
    RecordingGfxDevice device;
    CountingOnly(device);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    for (auto _ : state)
    {
        device.BeginDynamicBatching(channels, kMeshChannels, kMeshStride, nullptr, kMeshes * kMeshVertices, kMeshes * kMeshIndices, kPrimitiveTriangles);
        for (int m = 0; m < kMeshes; ++m)
            device.DynamicBatchMesh(scene.matrices[m], scene.data, 0, kMeshVertices, scene.indices.data(), kMeshIndices, kGfxTransformVerticesNone);
        device.EndDynamicBatching(kNoScaleTransform);
        NextFrame(device);
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_DynamicBatching);

static void BM_DynamicBatching_Baseline(benchmark::State& state)
{
    BatchScene scene;
    std::vector<uint8_t> vertexBlock((size_t)kMeshes * kMeshVertices * kMeshStride);
    std::vector<uint16_t> indexBlock((size_t)kMeshes * kMeshIndices + 2);
    for (auto _ : state)
    {
        uint8_t* vertexWrite = vertexBlock.data();
        uint16_t* indexWrite = indexBlock.data();
        size_t vertexCount = 0;
        for (int m = 0; m < kMeshes; ++m)
        {
            indexWrite += TransformIndices(indexWrite, scene.indices.data(), 0, kMeshIndices, 0, vertexCount, false);
            const size_t written = TransformVertices(vertexWrite, scene.matrices[m], scene.data, 0, kMeshVertices, kMeshChannels, kGfxTransformVerticesNone);
            vertexWrite += written * kMeshStride;
            vertexCount += written;
        }
        benchmark::DoNotOptimize(vertexBlock.data());
        benchmark::DoNotOptimize(indexBlock.data());
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_DynamicBatching_Baseline);

namespace
{
    const int kChunks = 4000;
    const unsigned kChunkStride = 24;
    const unsigned kChunkVertices = 4;
    const unsigned kChunkIndices = 6;

    void FillChunk(void* vertices, uint16_t* indices, int chunk)
    {
        float* v = static_cast<float*>(vertices);
        for (unsigned i = 0; i < kChunkVertices * kChunkStride / 4; ++i)
            v[i] = (float)(chunk + (int)i);
        const uint16_t quad[kChunkIndices] = { 0, 1, 2, 0, 2, 3 };
        std::memcpy(indices, quad, sizeof(quad));
    }
}

static void BM_DynamicVBOChunks(benchmark::State& state)
{
    RecordingGfxDevice device;
    CountingOnly(device);
    device.SetDynamicVBOMode(kGfxBufferModeCircular, 1048576, 65536);
    DynamicVBO& vbo = device.GetDynamicVBO();
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    for (auto _ : state)
    {
        for (int c = 0; c < kChunks; ++c)
        {
            DynamicVBOChunkHandle handle;
            if (!vbo.GetChunk(kChunkStride, kChunkVertices, kChunkIndices, kPrimitiveTriangles, &handle))
                continue;
            FillChunk(handle.vbPtr, handle.ibPtr, c);
            vbo.ReleaseChunk(handle, kChunkVertices, kChunkIndices);
            vbo.DrawChunk(handle, channels, 1, nullptr);
        }
        NextFrame(device);
    }
    state.SetItemsProcessed(state.iterations() * kChunks);
}
BENCHMARK(BM_DynamicVBOChunks);

static void BM_DynamicVBOChunks_Baseline(benchmark::State& state)
{
    RecordingGfxDevice device;
    CountingOnly(device);
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    GfxBuffer* indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(vertexBuffer, kGfxBufferModeCircular, kGfxBufferLabelInternal, 1048576, nullptr, 0);
    device.UpdateBuffer(indexBuffer, kGfxBufferModeCircular, kGfxBufferLabelInternal, 65536, nullptr, 0);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    const size_t vertexBytes = kChunkVertices * kChunkStride;
    const size_t indexBytes = kChunkIndices * 2;
    for (auto _ : state)
    {
        size_t vertexOffset = 0;
        size_t indexOffset = 0;
        for (int c = 0; c < kChunks; ++c)
        {
            void* vertices = device.BeginBufferWrite(vertexBuffer, vertexOffset, vertexBytes);
            uint16_t* indices = static_cast<uint16_t*>(device.BeginBufferWrite(indexBuffer, indexOffset, indexBytes));
            FillChunk(vertices, indices, c);
            device.EndBufferWrite(vertexBuffer, vertexBytes);
            device.EndBufferWrite(indexBuffer, indexBytes);
            VertexStreamSource stream;
            stream.buffer = vertexBuffer;
            stream.stride = kChunkStride;
            DrawBuffersRange range;
            range.topology = kPrimitiveTriangles;
            range.firstIndexByte = (uint32_t)indexOffset;
            range.indexCount = kChunkIndices;
            range.baseVertex = (uint32_t)(vertexOffset / kChunkStride);
            range.vertexCount = kChunkVertices;
            device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, nullptr, channels);
            vertexOffset += vertexBytes;
            indexOffset += indexBytes;
        }
    }
    device.DeleteBuffer(vertexBuffer);
    device.DeleteBuffer(indexBuffer);
    state.SetItemsProcessed(state.iterations() * kChunks);
}
BENCHMARK(BM_DynamicVBOChunks_Baseline);
