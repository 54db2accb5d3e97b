#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

#include <new>

static_assert(sizeof(SkinMeshInfo) % 64 == 0, "the bone matrices start on a 64-byte boundary");

SkinMeshInfo* SkinMeshInfo::Allocate(int boneCount, int blendShapeCount)
{
    boneCount = boneCount < 0 ? 0 : boneCount;
    blendShapeCount = blendShapeCount < 0 ? 0 : blendShapeCount;
    const int matrixRoom = boneCount == 0 && blendShapeCount == 0 ? 1 : boneCount;
    const size_t size = sizeof(SkinMeshInfo) + size_t(matrixRoom) * sizeof(Matrix4x4f) + size_t(blendShapeCount) * sizeof(float);
    void* block = ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, size, 64);
    if (block == nullptr)
        return nullptr;
    SkinMeshInfo* info = new (block) SkinMeshInfo();  // value-initialised: all zero
    uint8_t* tail = static_cast<uint8_t*>(block) + sizeof(SkinMeshInfo);
    info->freeAfterJob = true;
    if (matrixRoom > 0)
        info->cachedPose = reinterpret_cast<Matrix4x4f*>(tail);
    if (blendShapeCount > 0)
        info->blendshapeWeights = reinterpret_cast<float*>(tail + size_t(matrixRoom) * sizeof(Matrix4x4f));
    return info;
}

void SkinMeshInfo::Deallocate(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    SyncFence(info->fence);
    if (info->sharedMeshData != nullptr)
        info->sharedMeshData->Release(kMemVertexData);
    info->~SkinMeshInfo();
    ZUVEV_FREE(kMemTempJobAlloc, info);
}
