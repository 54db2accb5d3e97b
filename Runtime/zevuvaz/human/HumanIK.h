#pragma once
// Humanoid full-body IK and look-at. After retargeting, FullBodySolve turns
// spine, chest, neck, head and eyes toward the look-at target, bends and
// stretches each limb toward its goal position, then turns each hand and foot
// toward its goal rotation, handing the twist this causes to the lower limb
// segment.
//
// The poses are poses of the human's skeleton; the goal transforms are in the
// space of the global pose. A human lacking the Hips, Spine, Head or a limb
// bone is left alone (checked once per call).
//
// Free functions, no allocation, no lock: any thread.

#include "Runtime/zevuvaz/human/Human.h"

namespace zevuvaz
{
namespace human
{
// The global pose must hold the local pose's global transforms on entry; on
// return the local pose holds the result and the global pose is valid only
// along the chains last recomputed. scratch is a third pose of the skeleton.
void FullBodySolve(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                   skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
// The rotation about pivot that turns the gaze (from origin along -axis in
// frame) toward target, reduced by weight; applied on the left of the pivot
// bone's global rotation.
math::float4 GetLookAtDeltaQ(math::float4 pivot, math::float4 origin, math::float4 frame, math::float4 axis,
                             math::float4 target, math::float1 weight);
// Gives the goal bone the global rotation q and lets the limb's middle
// segment take the twist.
void ReachGoalRotation(const Human& human, math::float4 q, Goal goal, skeleton::SkeletonPose& local,
                       skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
void HumanFixEndDoF(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch,
                    int32_t middleBone, int32_t endBone, float thresholdDegrees, int32_t count);
}
}
