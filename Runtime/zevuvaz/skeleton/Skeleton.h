#pragma once
// Skeletons and skeleton poses: the plain transform layer under humanoid and
// generic animation.
//
// A Skeleton is a read-only blob listing the nodes of a hierarchy parent
// before child, node 0 the only root, each with a 32-bit ID (the CRC-32 of
// its path) and, for muscled joints, a JointAxes record. A SkeletonPoseT
// holds one transform per node, local (relative to the parent) or global
// (relative to the skeleton root).
//
// The degree-of-freedom conversions and the two-bone solvers that read the
// joint axes live in SkeletonDoF.h.
//
// Free functions; none allocates but the create functions, none locks: any
// thread. Every function but SkeletonIsValid relies on a valid skeleton
// (CreateSkeleton makes only valid ones; a reader of a stored blob checks it
// with SkeletonIsValid first).

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/zevuvaz/math/Transforms.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

namespace zevuvaz
{
namespace skeleton
{
struct SkeletonNode
{
    int32_t m_Parent;     // -1 for the root
    int32_t m_AxesIndex;  // into Skeleton::m_Axes, -1 without muscles
};

enum AxesType
{
    kAxesTangent = 0,  // also any value outside 1 to 3
    kAxesSwingTwist = 1,
    kAxesTwistSwing = 2,
    kAxesEuler = 3,
};

// The frame, limits and combination of a muscled joint's three muscles.
struct JointAxes
{
    math::float4 m_PreRotation;   // muscle frame in the node's parent space
    math::float4 m_PostRotation;  // muscle frame in the node's own space
    math::float4 m_Sign;          // a negative x, y or z reverses that muscle
    math::float4 m_MinLimit;      // radians, normally <= 0
    math::float4 m_MaxLimit;      // radians, normally >= 0
    float m_BoneLength;
    int32_t m_AxesType;
};

struct Skeleton
{
    uint32_t m_NodeCount;
    OffsetPtr<SkeletonNode> m_Nodes;
    OffsetPtr<uint32_t> m_NodeIDs;
    uint32_t m_AxesCount;
    OffsetPtr<JointAxes> m_Axes;
};

template<class T>
struct SkeletonPoseT
{
    uint32_t m_NodeCount;
    OffsetPtr<T> m_Transforms;
};
typedef SkeletonPoseT<math::trsX> SkeletonPose;
typedef SkeletonPoseT<math::affineX> SkeletonPoseAffine;

// True when node 0 is the only root, every other parent comes before its
// child, every axes index is -1 or names a record, and the arrays exist.
bool SkeletonIsValid(const Skeleton& skeleton);

// A skeleton with copies of the given arrays (axesIndices null: no node has
// axes), or null when they break the rules of SkeletonIsValid or memory runs
// out. Released with DestroySkeleton through the same allocator.
Skeleton* CreateSkeleton(uint32_t nodeCount, const int32_t* parents, const uint32_t* ids, const int32_t* axesIndices,
                         uint32_t axesCount, const JointAxes* axes, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);

// A pose of the skeleton's node count, every transform the identity; a null
// array for 0 nodes. Null when memory runs out.
template<class T>
SkeletonPoseT<T>* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
template<class T>
void DestroySkeletonPose(SkeletonPoseT<T>* pose, memory::Allocator& allocator);

// Copies the first min(source, destination) transforms.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPoseAffine& destination);
// destination[index[i]] = source[i] for i < count; entries below 0 (nodes
// SkeletonBuildIndexArray did not match) or past the destination are skipped.
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index);
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPoseAffine& destination, uint32_t count, const int32_t* index);

// The whole pose, in node order: global[0] = local[0], global[i] =
// global[parent] ∘ local[i].
template<class T>
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPoseT<T>& local, SkeletonPoseT<T>& global);
// One chain: recomputes the ancestors of index up to stopIndex (or the root)
// first, then index. The global of stopIndex's parent must be current.
template<class T>
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPoseT<T>& local, SkeletonPoseT<T>& global,
                               int32_t index, int32_t stopIndex);
// Walks up from index: local[i] = global[parent]⁻¹ ∘ global[i], ending after
// stopIndex or at the root (whose local is its global).
template<class T>
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPoseT<T>& global, SkeletonPoseT<T>& local,
                              int32_t index, int32_t stopIndex);
// The chain forms for rotations only; translations and scales are untouched.
void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t index, int32_t stopIndex);
void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               int32_t index, int32_t stopIndex);

// The first node with the ID, or -1.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// out[i] (source node count entries): the destination node with source node
// i's ID, or -1.
void SkeletonBuildIndexArray(int32_t* out, const Skeleton& source, const Skeleton& destination);
// out[j] (destination node count entries): the highest source node mapped
// onto j by index, or -1.
void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination);
}
}

namespace math
{
// parent⁻¹ ∘ global (a zero parent scale component gives non-finite values).
trsX invMul(const trsX& parent, const trsX& global);
// parent ∘ child and parent⁻¹ ∘ global of affine transforms; a parent whose
// |determinant| is below 1e-6 counts as the identity in the inverse.
affineX mul(const affineX& parent, const affineX& child);
affineX invMul(const affineX& parent, const affineX& global);
}
