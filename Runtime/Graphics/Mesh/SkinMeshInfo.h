#pragma once
// One CPU deformation of a skinned mesh: where the source vertices are, where
// the result goes, the bone matrices and influences, and the blend-shape
// weights. Filled on the main thread and read by exactly one job (or used
// directly); the bone matrices and weights live in the same allocation, just
// past the record.

#include <cstdint>

#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"

struct BlendShapeData;
class GfxBuffer;
class SharedMeshData;

// 64-byte aligned so that the bone matrices that follow it start on a cache line.
struct alignas(64) SkinMeshInfo
{
    // Filled by the device when the record runs as a geometry job; a mapped
    // vertex pointer replaces outVertices.
    GeometryJobData geometryJobData;

    uint32_t bonesPerVertex;    // 1, 2 or 4
    // Per vertex: one int32 bone index (1 bone), BoneWeights2 (2), BoneWeights4 (4).
    const void* compactSkin;
    int boneCount;

    const void* inVertices;     // stream 0 of the mesh
    void* outVertices;
    int inStride;               // bytes; at most 255, as a vertex stream's stride
    int outStride;
    uint32_t normalOffset;      // bytes inside a vertex, the same in source and destination
    uint32_t tangentOffset;
    bool skinNormals;
    bool skinTangents;
    int vertexCount;

    // boneCount matrices; without bones a single matrix (or null) whose upper
    // 3x3 is applied to the positions.
    Matrix4x4f* cachedPose;
    float* blendshapeWeights;   // blendshapeCount weights, channel by channel
    int blendshapeCount;
    const BlendShapeData* blendshapes;

    JobFence fence;             // the job that computes cachedPose, if any
    bool freeAfterJob;          // set by Allocate: DeformSkinnedMeshJob frees the record
    bool skinOnGPU;
    GfxBuffer* gpuSkinSourceBuffer;
    // One reference held while a job may read the mesh; released by Deallocate.
    SharedMeshData* sharedMeshData;

    // One zeroed record with room for boneCount matrices and blendShapeCount
    // weights ("TempJobAlloc", 64-byte aligned), freeAfterJob set. With both
    // counts 0 there is room for one matrix.
    static SkinMeshInfo* Allocate(int boneCount, int blendShapeCount);
    // Waits for the fence, drops the mesh data reference and frees the record;
    // null is ignored.
    static void Deallocate(SkinMeshInfo* info);
};
