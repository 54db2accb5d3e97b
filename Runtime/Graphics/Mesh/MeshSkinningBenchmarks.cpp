// The deformation of a skinned mesh against the skinning kernel it dispatches
// to, called directly on the same data.

#include "Runtime/Graphics/Mesh/MeshSkinning.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
const int kVertexCount = 10000;
const int kBoneCount = 32;
const int kStride = 40;  // position, normal, tangent

struct SkinnedData
{
    SkinnedData() : source(size_t(kVertexCount) * kStride / 4), destination(source.size()), influences(kVertexCount), matrices(kBoneCount)
    {
        std::mt19937 rng(4);
        std::uniform_real_distribution<float> value(-2.0F, 2.0F);
        std::uniform_int_distribution<int32_t> bone(0, kBoneCount - 1);
        for (float& f : source)
            f = value(rng);
        for (BoneWeights4& w : influences)
            for (int b = 0; b < 4; ++b)
            {
                w.weight[b] = 0.25F;
                w.boneIndex[b] = bone(rng);
            }
        for (Matrix4x4f& m : matrices)
            for (int i = 0; i < 12; ++i)
                m[i] = value(rng);
    }
    std::vector<float> source, destination;
    std::vector<BoneWeights4> influences;
    std::vector<Matrix4x4f> matrices;
};

// The record both sides read: its bone matrices in the record's own block.
SkinMeshInfo* MakeRecord(SkinnedData& data)
{
    SkinMeshInfo* info = SkinMeshInfo::Allocate(kBoneCount, 0);
    info->freeAfterJob = false;
    std::memcpy(static_cast<void*>(info->cachedPose), data.matrices.data(), sizeof(Matrix4x4f) * kBoneCount);
    info->bonesPerVertex = 4;
    info->boneCount = kBoneCount;
    info->compactSkin = data.influences.data();
    info->vertexCount = kVertexCount;
    info->inVertices = data.source.data();
    info->outVertices = data.destination.data();
    info->inStride = info->outStride = kStride;
    info->skinNormals = info->skinTangents = true;
    info->normalOffset = 12;
    info->tangentOffset = 24;
    return info;
}

void BM_DeformSkinnedMesh4Bones(benchmark::State& state)
{
    SkinnedData data;
    SkinMeshInfo* info = MakeRecord(data);
    for (auto _ : state)
    {
        DeformSkinnedMesh(*info);
        benchmark::ClobberMemory();
    }
    SkinMeshInfo::Deallocate(info);
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_DeformSkinnedMesh4Bones);

void BM_DeformSkinnedMesh4Bones_Baseline(benchmark::State& state)
{
    SkinnedData data;
    SkinMeshInfo* info = MakeRecord(data);
    const float* begin = data.source.data();
    for (auto _ : state)
    {
        s_SkinVertices4Bones_Tangents_NEON(info->cachedPose, begin, begin + data.source.size(), data.influences.data(), data.destination.data());
        benchmark::ClobberMemory();
    }
    SkinMeshInfo::Deallocate(info);
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_DeformSkinnedMesh4Bones_Baseline);
}
