#pragma once
// Retargeting a humanoid pose onto one avatar's skeleton, and twist
// distribution along its limbs.
//
// RetargetTo turns a HumanPose into a local pose of the human's skeleton: the
// muscles become joint rotations, the body transform places the Hips, the
// goals move into avatar space and the translation offsets move seven bones.
// TwistSolve runs once the pose is final and hands part of each limb
// segment's twist to the next segment.
//
// The skeleton poses are poses of the human's skeleton. The global pose is
// scratch space: callers recompute global transforms before reading them.
// A human lacking the Hips or any bone of the four limbs (upper and lower
// legs, feet, upper and lower arms, hands) is left alone: every operation
// checks once per call and then does nothing.
//
// Free functions, no allocation, no lock: any thread.

#include "Runtime/zevuvaz/human/Human.h"

namespace zevuvaz
{
namespace human
{
// The Hips and every limb bone are present.
bool HumanHasLimbBones(const Human& human);

// Pose A places the body; pose B (may be null) gives the goals and limb
// muscles when present. x is the avatar-space transform.
void RetargetTo(const Human& human, const HumanPose& poseA, const HumanPose* poseB, const math::trsX& x,
                HumanPose& out, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
// Offsets each T-DoF's bone in its parent bone's muscle frame.
void RetargetToTDoF(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                    skeleton::SkeletonPose& global);
void TwistSolve(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
// Keeps ratio × bone A's twist in A and moves the rest into B, which keeps
// its orientation in space.
void HumanFixTwist(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, int32_t boneA,
                   int32_t boneB, math::float1 ratio);
}
}
