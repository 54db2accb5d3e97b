#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
    const int kSprites = 64;
    const int kVertices = 16;
    const int kIndices = 42;  // 14 triangles
    const unsigned kChannelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

    // The output layout: position, colour, texture coordinates.
    struct OutVertex
    {
        Vector3f position;
        uint32_t color;
        Vector2f uv;
    };

    // 64 sprite meshes of 16 vertices, their matrices and colours, and the output memory.
    struct GeometryBench
    {
        GeometryBench() : vertices((size_t)kSprites * kVertices), indices((size_t)kSprites * kIndices)
        {
            for (int s = 0; s < kSprites; ++s)
            {
                SharedSpriteRenderData* mesh = ZUVEV_NEW(SharedSpriteRenderData, kMemSprites)();
                for (int v = 0; v < kVertices; ++v)
                    mesh->vertices.push_back(SpriteVertex{ Vector3f((float)(v % 4), (float)(v / 4), 0.0F), Vector2f(0.25F * (v % 4), 0.25F * (v / 4)) });
                for (int i = 0; i < kIndices; ++i)
                    mesh->indices.push_back((uint16_t)((i / 3 + i % 3) % kVertices));
                meshes.push_back(mesh);
                Matrix4x4f matrix;
                matrix.SetTRS(Vector3f((float)s, 2.0F * s, 0.0F), Quaternionf::identity(), Vector3f(1.5F, 0.5F, 1.0F));
                matrices.push_back(matrix);
                colors.push_back(ColorRGBAf(1.0F, 0.5F, 0.25F * (s % 4), 1.0F));
            }
        }
        ~GeometryBench()
        {
            for (SharedSpriteRenderData* mesh : meshes)
                mesh->Release(kMemSprites);
        }

        std::vector<SharedSpriteRenderData*> meshes;
        std::vector<Matrix4x4f> matrices;
        std::vector<ColorRGBAf> colors;
        std::vector<OutVertex> vertices;
        std::vector<uint16_t> indices;
    };
}

// One batching job of 64 sprites written into memory: the job record filled
// with references, matrices and colours as RenderMultiple fills it, then
// RenderGeometryJob, which converts the colours, transforms and releases.
static void BM_SpriteGeometryJob(benchmark::State& state)
{
    GeometryBench bench;
    for (auto _ : state)
    {
        SpriteRendererGeometryJob* job = static_cast<SpriteRendererGeometryJob*>(ZUVEV_MALLOC(kMemTempJobAlloc, sizeof(SpriteRendererGeometryJob)));
        new (&job->head) GeometryJobData();
        job->head.vertexData = bench.vertices.data();
        job->head.indexData = bench.indices.data();
        job->firstVertex = 0;
        job->count = kSprites;
        for (int s = 0; s < kSprites; ++s)
        {
            bench.meshes[(size_t)s]->AddRef();
            job->geometries[s] = bench.meshes[(size_t)s];
            job->colors[s] = bench.colors[(size_t)s];
            job->channelMasks[s] = kChannelMask;
            job->transforms[s] = bench.matrices[(size_t)s];
        }
        SpriteRenderer::RenderGeometryJob(job);
        benchmark::DoNotOptimize(bench.vertices.data());
        benchmark::DoNotOptimize(bench.indices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteGeometryJob);

// The same matrices and colours applied to the same vertices in a plain
// C++ loop, into the same layout, with the same indices offset.
static void BM_SpriteGeometryJob_Baseline(benchmark::State& state)
{
    GeometryBench bench;
    for (auto _ : state)
    {
        OutVertex* out = bench.vertices.data();
        uint16_t* indexOut = bench.indices.data();
        uint16_t firstVertex = 0;
        for (int s = 0; s < kSprites; ++s)
        {
            const Matrix4x4f& m = bench.matrices[(size_t)s];
            const uint32_t color = ColorRGBA32(bench.colors[(size_t)s]).GetPacked();
            const SharedSpriteRenderData& mesh = *bench.meshes[(size_t)s];
            for (const SpriteVertex& v : mesh.vertices)
            {
                out->position = m.MultiplyPoint3(v.pos);
                out->color = color;
                out->uv = v.uv;
                ++out;
            }
            for (uint16_t index : mesh.indices)
                *indexOut++ = (uint16_t)(index + firstVertex);
            firstVertex = (uint16_t)(firstVertex + mesh.vertices.size());
        }
        benchmark::DoNotOptimize(bench.vertices.data());
        benchmark::DoNotOptimize(bench.indices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteGeometryJob_Baseline);
