#include "Runtime/Graphics/Mesh/MeshSkinning.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/MeshBlendShaping.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector3.h"

#include <algorithm>
#include <cstring>

namespace
{
// A vertex stream's stride is one byte.
const int kMaxVertexStride = 255;
// Room for the largest vertex plus the over-read of a 16-byte load of its last channel.
const int kLocalVertexBytes = 272;
static_assert(kLocalVertexBytes % 16 == 0 && kLocalVertexBytes >= kMaxVertexStride + 16, "local vertex buffer");

// Copies count vertices between two strides (min of the two bytes each).
void CopyVertices(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, int count)
{
    if (sourceStride == destinationStride)
    {
        std::memcpy(destination, source, size_t(count) * size_t(sourceStride));
        return;
    }
    const size_t bytes = size_t(std::min(sourceStride, destinationStride));
    for (int i = 0; i < count; ++i)
        std::memcpy(destination + size_t(i) * destinationStride, source + size_t(i) * sourceStride, bytes);
}

// ---- the generic routine

template<int Bones> struct Influence;

template<> struct Influence<1>
{
    typedef int32_t Record;
    static void Blend(const Matrix4x4f* matrices, const Record& record, float* out)
    {
        std::memcpy(out, matrices[record].GetPtr(), 64);
    }
};

template<> struct Influence<2>
{
    typedef BoneWeights2 Record;
    static void Blend(const Matrix4x4f* matrices, const Record& record, float* out)
    {
        const float* m0 = matrices[record.boneIndex[0]].GetPtr();
        const float* m1 = matrices[record.boneIndex[1]].GetPtr();
        for (int i = 0; i < 16; ++i)
            out[i] = m0[i] * record.weight[0] + m1[i] * record.weight[1];
    }
};

template<> struct Influence<4>
{
    typedef BoneWeights4 Record;
    static void Blend(const Matrix4x4f* matrices, const Record& record, float* out)
    {
        const float* m0 = matrices[record.boneIndex[0]].GetPtr();
        const float* m1 = matrices[record.boneIndex[1]].GetPtr();
        const float* m2 = matrices[record.boneIndex[2]].GetPtr();
        const float* m3 = matrices[record.boneIndex[3]].GetPtr();
        for (int i = 0; i < 16; ++i)
            out[i] = m0[i] * record.weight[0] + m1[i] * record.weight[1] + m2[i] * record.weight[2] + m3[i] * record.weight[3];
    }
};

// One 16-byte load and store per channel: the three results and, in the
// fourth float, what the source holds there (the tangent's w for tangents).
template<bool Point>
inline void TransformChannel(const float* m, const uint8_t* source, uint8_t* destination)
{
    float v[4], r[4];
    std::memcpy(v, source, 16);
    for (int row = 0; row < 3; ++row)
    {
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2];
        if (Point)
            r[row] += m[12 + row];
    }
    r[3] = v[3];
    std::memcpy(destination, r, 16);
}

template<int Bones, bool Normals, bool Tangents>
inline void SkinVertexGeneric(const float* blended, const uint8_t* source, uint8_t* destination, uint32_t normalOffset, uint32_t tangentOffset)
{
    TransformChannel<true>(blended, source, destination);
    if (Normals)
        TransformChannel<false>(blended, source + normalOffset, destination + normalOffset);
    if (Tangents)
        TransformChannel<false>(blended, source + tangentOffset, destination + tangentOffset);
}

// Every vertex but the last straight from source to destination; the 16-byte
// accesses of the last one could pass the buffers' ends, so it goes through
// two local vertices.
template<int Bones, bool Normals, bool Tangents>
void SkinGenericMathLib(const SkinMeshInfo& info, const uint8_t* source, uint8_t* destination)
{
    typedef Influence<Bones> In;
    const typename In::Record* influences = static_cast<const typename In::Record*>(info.compactSkin);
    const int count = info.vertexCount;
    float blended[16];
    for (int i = 0; i + 1 < count; ++i)
    {
        In::Blend(info.cachedPose, influences[i], blended);
        SkinVertexGeneric<Bones, Normals, Tangents>(blended, source + size_t(i) * info.inStride, destination + size_t(i) * info.outStride,
                                                    info.normalOffset, info.tangentOffset);
    }

    const int last = count - 1;
    alignas(16) uint8_t localSource[kLocalVertexBytes] = {};
    alignas(16) uint8_t localDestination[kLocalVertexBytes] = {};
    std::memcpy(localSource, source + size_t(last) * info.inStride, size_t(info.inStride));
    std::memcpy(localDestination, destination + size_t(last) * info.outStride, size_t(info.outStride));
    In::Blend(info.cachedPose, influences[last], blended);
    SkinVertexGeneric<Bones, Normals, Tangents>(blended, localSource, localDestination, info.normalOffset, info.tangentOffset);
    std::memcpy(destination + size_t(last) * info.outStride, localDestination, size_t(info.outStride));
}

template<int Bones>
void SkinGenericByAttributes(const SkinMeshInfo& info, const uint8_t* source, uint8_t* destination)
{
    if (!info.skinNormals)
        SkinGenericMathLib<Bones, false, false>(info, source, destination);
    else if (info.skinTangents)
        SkinGenericMathLib<Bones, true, true>(info, source, destination);
    else
        SkinGenericMathLib<Bones, true, false>(info, source, destination);
}

// Whether every channel the generic routine reads or writes lies inside both strides.
bool FitsGenericLayout(const SkinMeshInfo& info)
{
    const int smallest = std::min(info.inStride, info.outStride);
    if (info.inStride > kMaxVertexStride || info.outStride > kMaxVertexStride || smallest < 12)
        return false;
    if (info.skinNormals && uint64_t(info.normalOffset) + 12 > uint64_t(smallest))
        return false;
    if (info.skinNormals && info.skinTangents && uint64_t(info.tangentOffset) + 16 > uint64_t(smallest))
        return false;
    return true;
}

// ---- the vector kernels

typedef void (*SkinKernel)(const Matrix4x4f*, const void*, const void*, const void*, void*);

// [bones 1, 2, 4][no normals, normals, normals and tangents]
const SkinKernel kKernels[3][3] = {
    {s_SkinVertices_NoNormals_NEON, s_SkinVertices_NEON, s_SkinVertices_Tangents_NEON},
    {s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_NEON, s_SkinVertices2Bones_Tangents_NEON},
    {s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_NEON, s_SkinVertices4Bones_Tangents_NEON},
};

bool SkinWithKernels(const SkinMeshInfo& info, const void* source, void* destination)
{
    if (info.skinTangents && !info.skinNormals)
        return false;
    const int attributes = !info.skinNormals ? 0 : (info.skinTangents ? 2 : 1);
    const int packedStride = attributes == 0 ? 12 : (attributes == 1 ? 24 : 40);
    // The kernels assume the packed layout in source and destination alike.
    if (info.inStride != packedStride || info.outStride != packedStride)
        return false;
    if (attributes == 2 && (info.normalOffset != 12 || info.tangentOffset != 24))
        return false;
    if (attributes == 1 && info.normalOffset != 12)
        return false;

    int row;
    switch (info.bonesPerVertex)
    {
    case 1: row = 0; break;
    case 2: row = 1; break;
    case 4: row = 2; break;
    default: return true;
    }
    if (info.vertexCount <= 0)
        return true;
    const uint8_t* begin = static_cast<const uint8_t*>(source);
    kKernels[row][attributes](info.cachedPose, begin, begin + size_t(info.vertexCount) * size_t(packedStride), info.compactSkin, destination);
    return true;
}

void SkinWithGeneric(const SkinMeshInfo& info, const void* source, void* destination)
{
    if (info.vertexCount <= 0)
        return;
    if (!FitsGenericLayout(info))
    {
        AssertMsg(false, "Skinning record whose channels do not fit its strides");
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    switch (info.bonesPerVertex)
    {
    case 1: SkinGenericByAttributes<1>(info, in, out); break;
    case 2: SkinGenericByAttributes<2>(info, in, out); break;
    case 4: SkinGenericByAttributes<4>(info, in, out); break;
    default: break;
    }
}

void SkinBones(const SkinMeshInfo& info, const void* source, void* destination)
{
    if (!SkinWithKernels(info, source, destination))
        SkinWithGeneric(info, source, destination);
}
}

bool SkinMeshOptimizedMobile(SkinMeshInfo& info)
{
    return SkinWithKernels(info, info.inVertices, info.outVertices);
}

void SkinMeshMathLib(SkinMeshInfo& info)
{
    SkinWithGeneric(info, info.inVertices, info.outVertices);
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    SyncFence(info.fence);
    if (info.outVertices == nullptr)
        return;

    const bool hasBones = info.boneCount > 0;
    const bool hasShapes = info.blendshapeCount > 0 && info.blendshapes != nullptr && info.blendshapeWeights != nullptr;
    const int count = std::max(info.vertexCount, 0);
    const uint8_t* source = static_cast<const uint8_t*>(info.inVertices);
    uint8_t* destination = static_cast<uint8_t*>(info.outVertices);

    if (!hasBones && !hasShapes)
    {
        CopyVertices(source, info.inStride, destination, info.outStride, count);
        // The cloth case: positions by the single matrix's 3x3 part.
        if (info.cachedPose != nullptr)
            TransformPoints3x3(*info.cachedPose, reinterpret_cast<const Vector3f*>(source), size_t(info.inStride),
                               reinterpret_cast<Vector3f*>(destination), size_t(info.outStride), count);
        return;
    }

    uint8_t* blended = nullptr;
    if (hasShapes)
    {
        blended = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, std::max<size_t>(size_t(count) * size_t(info.inStride), 16), 16));
        if (blended == nullptr)
            return;
        ApplyBlendShapes(info, blended);
        if (!hasBones)
            CopyVertices(blended, info.inStride, destination, info.outStride, count);
    }
    if (hasBones)
        SkinBones(info, blended != nullptr ? blended : source, destination);
    ZUVEV_FREE(kMemTempAlloc, blended);
}

void DeformSkinnedMeshJob(SkinMeshInfo* info)
{
    if (info->geometryJobData.vertexData != nullptr)
        info->outVertices = info->geometryJobData.vertexData;
    DeformSkinnedMesh(*info);
    if (info->freeAfterJob)
        SkinMeshInfo::Deallocate(info);
}
