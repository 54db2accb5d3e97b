#pragma once
// The humanoid pose model: the pose records (body transform, four limb goals,
// look-at, 52 body muscles, 20 finger muscles per hand, seven translation
// offsets), the 66-bit body mask, the human description an avatar provides,
// the pose arithmetic layers and blend trees use, muscles turned into a
// skeleton pose, the correction for missing bones and the body transform of
// a skeleton pose.
//
// Free functions, no allocation, no lock: any thread.

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/zevuvaz/human/HumanNames.h"
#include "Runtime/zevuvaz/skeleton/Skeleton.h"

namespace zevuvaz
{
// A fixed set of bits, bit n in word n / 32 at position n % 32.
template<uint32_t N>
struct bitset
{
    enum { kWords = (N + 31) / 32 };
    uint32_t m_Words[kWords] = {};

    bool test(uint32_t bit) const { return bit < N && (m_Words[bit / 32] >> (bit % 32) & 1U) != 0; }
    void set(uint32_t bit, bool value = true)
    {
        if (bit >= N)
            return;
        const uint32_t flag = 1U << (bit % 32);
        m_Words[bit / 32] = value ? m_Words[bit / 32] | flag : m_Words[bit / 32] & ~flag;
    }
    bool operator==(const bitset& other) const
    {
        for (uint32_t i = 0; i < kWords; ++i)
            if (m_Words[i] != other.m_Words[i])
                return false;
        return true;
    }
};

namespace hand
{
enum
{
    s_DoFCount = kLastFinger * kLastFingerDoF,  // 20 finger muscles per hand
    s_PhalangeCount = kLastFinger * kLastPhalange,
};

struct HandPose
{
    math::trsX m_GrabX;
    float m_DoFArray[s_DoFCount] = {};
    float m_Override = 0.0F;
    float m_CloseOpen = 0.0F;
    float m_InOut = 0.0F;
    float m_Grab = 0.0F;
};

// The hand rig of an avatar: the skeleton node of each phalange, finger
// major (thumb proximal, intermediate, distal, then index...), -1 absent.
struct Hand
{
    int32_t m_PhalangeNodeIndex[s_PhalangeCount];
};

// Copies the finger muscles only.
void HandPoseCopy(const HandPose& source, HandPose& destination);
void Hand2SkeletonPose(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                       skeleton::SkeletonPose& local);
}

namespace human
{
enum Bones
{
    kHips = 0, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kChest,
    kNeck, kHead, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm,
    kLeftHand, kRightHand, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw,
};

enum Goal
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal,
};

enum
{
    kMaskRootIndex = 0,
    kMaskDoFStartIndex = 1,
    kMaskGoalStartIndex = kMaskDoFStartIndex + kLastDoF,  // 53
    kMaskLeftHand = kMaskGoalStartIndex + kLastGoal,      // 57
    kMaskRightHand,                                       // 58
    kMaskTDoFStartIndex,                                  // 59
    kLastMaskIndex = kMaskTDoFStartIndex + kLastTDoF,     // 66
};
typedef bitset<kLastMaskIndex> HumanPoseMask;

HumanPoseMask FullBodyMask();
bool MaskHasLeftFootGoal(const HumanPoseMask& mask);
bool MaskHasRightFootGoal(const HumanPoseMask& mask);

struct HumanGoal
{
    math::trsX m_X;
    float m_WeightT = 0.0F;
    float m_WeightR = 0.0F;
    math::float4 m_HintT;
    float m_HintWeightT = 0.0F;
};

struct HumanPose
{
    math::trsX m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;  // clamp, body, head, eyes
    HumanGoal m_GoalArray[kLastGoal];
    hand::HandPose m_LeftHandPose;
    hand::HandPose m_RightHandPose;
    float m_DoFArray[kLastDoF] = {};
    math::float4 m_TDoFArray[kLastTDoF];
};

// The human description of an avatar.
struct Human
{
    math::trsX m_ReferenceBodyX;  // its rotation is the neutral body orientation
    OffsetPtr<skeleton::Skeleton> m_HumanSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_ReferencePose;
    OffsetPtr<hand::Hand> m_LeftHandRig;
    OffsetPtr<hand::Hand> m_RightHandRig;
    int32_t m_BoneNodeIndex[kLastBone];  // -1 for a bone the avatar lacks
    float m_BoneMass[kLastBone];
    float m_HumanScale;
    float m_UpperArmTwist;
    float m_ForearmTwist;
    float m_UpperLegTwist;
    float m_LowerLegTwist;
    float m_ArmStretch;
    float m_LegStretch;
    float m_FeetSpacing;
    bool m_LeftHandPresent;
    bool m_RightHandPresent;
    bool m_TDoFPresent;
};

// The muscle on the z, y and x component of each bone's DoF, -1 for none.
extern const int32_t Bone2DoF[kLastBone][3];
// The parent bone of each translation offset's bone.
extern const int32_t TDoF2BoneParent[kLastTDoF];

bool HumanHasBone(const Human& human, int32_t bone);

void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, int32_t bone);
void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local);
void HumanPoseAdjustForMissingBones(const Human& human, HumanPose& pose);

math::float4 HumanComputeBoneMassCenter(const Human& human, const skeleton::SkeletonPose& global, int32_t bone);
math::float4 HumanComputeOrientation(const Human& human, const skeleton::SkeletonPose& global);
// Mass-weighted centre of the present bones (the Hips position when no
// present bone has mass) and the body orientation.
math::trsX HumanComputeRootXform(const Human& human, const skeleton::SkeletonPose& global);
math::float4 HumanGetHintPosition(const Human& human, const skeleton::SkeletonPose& global, Goal goal);
math::float4 HumanGetGoalOrientationOffset(Goal goal);

void HumanPoseClear(HumanPose& pose);
void HumanPoseClear(HumanPose& pose, const HumanPoseMask& mask);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly = false);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& out, const HumanPose& in, float weight);
// Mirrors pose in place; source is not read (callers pass the pose twice).
void HumanPoseMirror(HumanPose& pose, const HumanPose& source);
void HumanPoseBlendBegin(HumanPose& accumulator);
void HumanPoseBlendNode(HumanPose& accumulator, const HumanPose& pose, float weight);
void HumanPoseBlendEnd(HumanPose& accumulator, float weightSum);
void HumanPoseAddOverrideLayer(HumanPose& base, const HumanPose& layer, float weight, const HumanPoseMask& mask);
void HumanPoseAddAdditiveLayer(HumanPose& base, const HumanPose& layer, float weight, const HumanPoseMask& mask);
}
}
