#pragma once
// Muscle degrees of freedom of a skeleton's joints and the two-bone limb
// solvers.
//
// A DoF vector holds up to three muscle values, nominally in [-1, 1]: x the
// twist about the bone (the muscle frame's X axis), y and z the two swings;
// w is unused and reads back as 0. A joint's JointAxes record gives the frame
// the muscles act in, the limits that scale them and how the axes combine.
//
// The two-bone functions take node indices top, middle and end (each an
// ancestor of the next), read positions from the global pose, which must be
// current for the three on entry, and write the local pose of the nodes they
// turn.
//
// Free functions, no allocation, no lock: any thread.

#include "Runtime/zevuvaz/skeleton/Skeleton.h"

namespace zevuvaz
{
namespace skeleton
{
// The muscle frame of a node's joint axes; the identity for a node without.
inline math::float4 SkeletonPreRotation(const Skeleton& skeleton, int32_t index)
{
    const int32_t axes = skeleton.m_Nodes[index].m_AxesIndex;
    return axes >= 0 ? skeleton.m_Axes[axes].m_PreRotation : math::quatIdentity();
}
inline math::float4 SkeletonPostRotation(const Skeleton& skeleton, int32_t index)
{
    const int32_t axes = skeleton.m_Nodes[index].m_AxesIndex;
    return axes >= 0 ? skeleton.m_Axes[axes].m_PostRotation : math::quatIdentity();
}

// Sets the local rotation of node index from the DoF; translation and scale
// are untouched.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, math::float4 dof, int32_t index);
math::float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t index);
// Swings rotation q by the shortest arc so that its bone axis matches that of
// reference (no twist about the axis is added); q stays as it is for a node
// without axes.
void SkeletonAlign(const Skeleton& skeleton, math::float4 reference, math::float4& q, int32_t index);

// Stretches both segments (the local translations of middle and end) by up to
// 1 + threshold as the goal moves from (1 - threshold) to (1 + threshold)
// times the limb's reach. The global pose is not updated.
void Skeleton2BoneAdjustLength(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, math::float4 goal,
                               math::float1 threshold, SkeletonPose& local, const SkeletonPose& global);
// Bends the middle joint and turns the top so that the end reaches toward the
// goal, by weight (clamped to [0, 1]). Segments that are collinear bend about
// the middle's muscle-frame Z axis; a limb with no usable bend axis or a zero
// segment keeps its rotations. Callers recompute globals afterwards.
void Skeleton2BoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, math::float4 goal,
                     float weight, SkeletonPose& local, SkeletonPose& global);
// Swings the limb about its top-to-end axis toward the hint's side; a limb
// whose middle lies within minimumBendRatio of its length from that axis is
// left alone, and the swing fades in over one more such distance.
void Skeleton2BoneAdjustHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, math::float4 hint,
                             float weight, SkeletonPose& local, SkeletonPose& global, float minimumBendRatio);
}
}
