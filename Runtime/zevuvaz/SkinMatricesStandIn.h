#pragma once
// What the skinned mesh renderer asks of the animation module until it
// exists: the skin-matrix task record, the function that computes it, the
// translation of bone path hashes into skeleton indices, and the fence of
// an animator's global-space skeleton pose.
//
// With no animation module there is no task function (null), no animator
// has a skeleton (PathHashesToIndices fails unless a test installs an
// answer) and no pose job ever runs: the pose fence is one fence shared by
// every animator, only ever holding the skin-matrix tasks chained on it.
//
// Threads: the function and the answer are set on the main thread before
// the first frame; a task runs on a worker (or on the main thread for poses).

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"

namespace Zuvev { class Component; }
class SharedMeshData;

// One computation of a renderer's bone matrices from an animator's skeleton.
struct alignas(16) CalculateSkinMatricesTask
{
    Zuvev::Component* animator;       // the Animator (class 95)
    const uint16_t* skeletonIndices;  // one per bone
    uint32_t rootIndex;               // skeleton index of the renderer's transform
    uint32_t boneCount;
    // Holds the bind poses while the task runs; null unless they are needed.
    SharedMeshData* sharedMeshData;
    // Global-space poses only (last row 0, 0, 0, 1); otherwise skin matrices
    // relative to the renderer's root with the bind poses applied.
    bool posesOnly;
    Matrix4x4f* outMatrices;
};

typedef void CalculateAnimatorSkinMatricesFunc(CalculateSkinMatricesTask* task);
// Installed by the animation module; null in this player.
inline CalculateAnimatorSkinMatricesFunc* gCalculateAnimatorSkinMatricesFunc = nullptr;

namespace ZevuvazAnimation
{
    typedef bool PathHashesToIndicesFunc(const Zuvev::Component& animator, const uint32_t* hashes, int count, uint16_t* outIndices);
    // The answer PathHashesToIndices gives; null (no skeleton) in this player.
    inline PathHashesToIndicesFunc*& PathHashesToIndicesAnswer()
    {
        static PathHashesToIndicesFunc* answer = nullptr;
        return answer;
    }

    // The skeleton index of each path hash; false when one is not in the skeleton.
    inline bool PathHashesToIndices(const Zuvev::Component& animator, const uint32_t* hashes, int count, uint16_t* outIndices)
    {
        PathHashesToIndicesFunc* answer = PathHashesToIndicesAnswer();
        return answer != nullptr && answer(animator, hashes, count, outIndices);
    }

    // Jobs that read the animator's global-space pose depend on it; jobs
    // that write the pose replace it.
    inline JobFence& GetReadWriteGlobalSpaceSkeletonPoseFence(Zuvev::Component& /*animator*/)
    {
        static JobFence fence;
        return fence;
    }
}
