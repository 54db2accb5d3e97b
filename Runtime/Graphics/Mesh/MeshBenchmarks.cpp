#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
    const uint32_t kVertexCount = 65535;
    const int kSubMeshes = 3;

    // 65,535 positions in one float stream and three sub-meshes of triangles
    // that together reference every vertex.
    struct BoundsBench
    {
        BoundsBench()
        {
            mesh = CreateObjectFromCode<Mesh>();
            mesh->ResizeVertices(kVertexCount, 1u << kShaderChannelVertex);
            StrideIterator<Vector3f> it = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            for (uint32_t v = 0; v < kVertexCount; ++v)
                it[v] = Vector3f((float)(v % 251) - 125.0F, (float)(v % 97) * 0.5F, -(float)(v % 13));
            dynamic_array<uint8_t>& buffer = mesh->GetIndexBufferForWriting();
            dynamic_array<SubMesh>& subs = mesh->GetSubMeshesForWriting();
            subs.clear();
            const uint32_t perSubMesh = kVertexCount / kSubMeshes;  // 21,845, a multiple of 3 with the triangles below
            buffer.resize_uninitialized(2 * (size_t)kVertexCount);
            uint16_t* indices = reinterpret_cast<uint16_t*>(buffer.data());
            for (uint32_t i = 0; i < kVertexCount; ++i)
                indices[i] = (uint16_t)((i * 7919u) % kVertexCount);
            for (int s = 0; s < kSubMeshes; ++s)
            {
                SubMesh sub;
                sub.firstByte = 2 * s * perSubMesh;
                sub.indexCount = perSubMesh;
                subs.push_back(sub);
            }
        }
        ~BoundsBench() { DestroySingleObject(mesh); }

        Mesh* mesh;
    };

    BoundsBench& Bench()
    {
        static BoundsBench bench;
        return bench;
    }

    struct MinMax
    {
        Vector3f min = Vector3f(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity());
        Vector3f max = -min;
        void Add(const Vector3f& p)
        {
            min.x = std::min(min.x, p.x); min.y = std::min(min.y, p.y); min.z = std::min(min.z, p.z);
            max.x = std::max(max.x, p.x); max.y = std::max(max.y, p.y); max.z = std::max(max.z, p.z);
        }
    };
}

static void BM_RecalculateBounds(benchmark::State& state)
{
    Mesh& mesh = *Bench().mesh;
    for (auto _ : state)
    {
        mesh.RecalculateBounds();
        benchmark::DoNotOptimize(mesh.GetBounds());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_RecalculateBounds);

// The same work on plain arrays: one min/max walk over the positions, then
// one over each sub-mesh's indices.
static void BM_RecalculateBounds_Baseline(benchmark::State& state)
{
    Mesh& mesh = *Bench().mesh;
    std::vector<Vector3f> positions(kVertexCount);
    std::memcpy(positions.data(), mesh.GetVertexData().GetDataPtr(), sizeof(Vector3f) * kVertexCount);
    std::vector<uint16_t> indices(kVertexCount);
    std::memcpy(indices.data(), mesh.GetIndexBuffer().data(), 2 * (size_t)kVertexCount);
    const uint32_t perSubMesh = kVertexCount / kSubMeshes;
    AABB boxes[kSubMeshes + 1];
    for (auto _ : state)
    {
        MinMax all;
        for (const Vector3f& p : positions)
            all.Add(p);
        boxes[0] = AABB((all.max + all.min) * 0.5F, (all.max - all.min) * 0.5F);
        for (int s = 0; s < kSubMeshes; ++s)
        {
            MinMax sub;
            for (uint32_t i = s * perSubMesh; i < (s + 1) * perSubMesh; ++i)
                sub.Add(positions[indices[i]]);
            boxes[s + 1] = AABB((sub.max + sub.min) * 0.5F, (sub.max - sub.min) * 0.5F);
        }
        benchmark::DoNotOptimize(boxes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_RecalculateBounds_Baseline);
