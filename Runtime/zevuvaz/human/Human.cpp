#include "Runtime/zevuvaz/human/Human.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

namespace zevuvaz
{
using math::float4;
using math::trsX;

namespace hand
{
namespace
{
// Per phalange the finger DoF on its z and y component (-1 none).
const int32_t kPhalange2DoF[kLastPhalange][2] = {{0, 1}, {2, -1}, {3, -1}};
}

void HandPoseCopy(const HandPose& source, HandPose& destination)
{
    std::copy(source.m_DoFArray, source.m_DoFArray + s_DoFCount, destination.m_DoFArray);
}

void Hand2SkeletonPose(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                       skeleton::SkeletonPose& local)
{
    for (int32_t finger = 0; finger < kLastFinger; ++finger)
        for (int32_t phalange = 0; phalange < kLastPhalange; ++phalange)
        {
            const int32_t node = hand.m_PhalangeNodeIndex[finger * kLastPhalange + phalange];
            if (node < 0)
                continue;
            const int32_t z = kPhalange2DoF[phalange][0], y = kPhalange2DoF[phalange][1];
            const float4 dof(0.0F, y >= 0 ? pose.m_DoFArray[finger * kLastFingerDoF + y] : 0.0F,
                             pose.m_DoFArray[finger * kLastFingerDoF + z], 0.0F);
            skeleton::SkeletonSetDoF(skeleton, local, dof, node);
        }
}
}

namespace human
{
const int32_t Bone2DoF[kLastBone][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1},
    {0, 1, 2},    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38},
    {45, 46, 47}, {39, -1, 40}, {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1},
    {12, 13, -1}, {14, 15, -1}, {16, 17, -1},
};

const int32_t TDoF2BoneParent[kLastTDoF] = {kHips, kSpine, kChest, kHips, kHips, kChest, kChest};

namespace
{
const float kBodyDoFMirror[6] = {1, -1, -1, 1, -1, -1};
const float kHeadDoFMirror[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
const float4 kXYZ(1.0F, 1.0F, 1.0F, 0.0F);

// A bone the human lacks reads as the Hips (the root node without them), so
// that a malformed human gives a wrong body transform rather than a wild read.
inline float4 Position(const Human& human, const skeleton::SkeletonPose& global, int32_t bone)
{
    int32_t node = human.m_BoneNodeIndex[bone];
    if (node < 0)
        node = std::max(human.m_BoneNodeIndex[kHips], 0);
    return global.m_Transforms[node].t * kXYZ;
}
inline float4 Mid(float4 a, float4 b) { return (a + b) * float4(0.5F); }

inline trsX WeightX(const trsX& x, float w)
{
    return trsX(x.t * float4(w), math::normalize(float4(w * x.q.v[0], w * x.q.v[1], w * x.q.v[2], x.q.v[3])),
                math::float4_one());
}

inline float4 BlendQ(float4 base, float4 layer, float w)
{
    if (math::dot(base, layer) < 0.0F)
        layer = -layer;
    return math::normalize(base + (layer - base) * float4(w));
}

// The value groups of a pose, each with its mask bit: muscles, finger
// muscles, T-DoF components.
template<class F>
void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, const HumanPoseMask* mask, F f)
{
    for (int i = 0; i < kLastDoF; ++i)
        if (mask == nullptr || mask->test(kMaskDoFStartIndex + i))
            out.m_DoFArray[i] = f(a.m_DoFArray[i], b.m_DoFArray[i]);
    if (mask == nullptr || mask->test(kMaskLeftHand))
        for (int i = 0; i < hand::s_DoFCount; ++i)
            out.m_LeftHandPose.m_DoFArray[i] = f(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
    if (mask == nullptr || mask->test(kMaskRightHand))
        for (int i = 0; i < hand::s_DoFCount; ++i)
            out.m_RightHandPose.m_DoFArray[i] = f(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    for (int i = 0; i < kLastTDoF; ++i)
        if (mask == nullptr || mask->test(kMaskTDoFStartIndex + i))
            for (int c = 0; c < 4; ++c)
                out.m_TDoFArray[i].v[c] = f(a.m_TDoFArray[i].v[c], b.m_TDoFArray[i].v[c]);
}

// The root and goal transforms, each with its mask bit.
template<class F>
void ForEachTransform(HumanPose& out, const HumanPose& a, const HumanPose& b, const HumanPoseMask* mask, F f)
{
    if (mask == nullptr || mask->test(kMaskRootIndex))
        out.m_RootX = f(a.m_RootX, b.m_RootX);
    for (int g = 0; g < kLastGoal; ++g)
        if (mask == nullptr || mask->test(kMaskGoalStartIndex + g))
            out.m_GoalArray[g].m_X = f(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
}

template<class F>
void ForEachTransformOf(HumanPose& pose, F f)
{
    f(pose.m_RootX);
    for (int g = 0; g < kLastGoal; ++g)
        f(pose.m_GoalArray[g].m_X);
}
}

HumanPoseMask FullBodyMask()
{
    HumanPoseMask mask;
    for (uint32_t i = 0; i < kLastMaskIndex; ++i)
        mask.set(i);
    return mask;
}
bool MaskHasLeftFootGoal(const HumanPoseMask& mask) { return mask.test(kMaskGoalStartIndex + (uint32_t)kLeftFootGoal); }
bool MaskHasRightFootGoal(const HumanPoseMask& mask) { return mask.test(kMaskGoalStartIndex + (uint32_t)kRightFootGoal); }

bool HumanHasBone(const Human& human, int32_t bone) { return human.m_BoneNodeIndex[bone] >= 0; }

void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, int32_t bone)
{
    const int32_t node = human.m_BoneNodeIndex[bone];
    if (bone <= kHips || bone >= kLastBone || node < 0)
        return;
    const int32_t* dof = Bone2DoF[bone];
    const float4 values(dof[2] >= 0 ? pose.m_DoFArray[dof[2]] : 0.0F, dof[1] >= 0 ? pose.m_DoFArray[dof[1]] : 0.0F,
                        dof[0] >= 0 ? pose.m_DoFArray[dof[0]] : 0.0F, 0.0F);
    skeleton::SkeletonSetDoF(*human.m_HumanSkeleton, local, values, node);
}

void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local)
{
    for (int32_t bone = 1; bone < kLastBone; ++bone)
        Human2SkeletonPose(human, pose, local, bone);
    if (human.m_LeftHandPresent && !human.m_LeftHandRig.IsNull())
        hand::Hand2SkeletonPose(*human.m_LeftHandRig, *human.m_HumanSkeleton, pose.m_LeftHandPose, local);
    if (human.m_RightHandPresent && !human.m_RightHandRig.IsNull())
        hand::Hand2SkeletonPose(*human.m_RightHandRig, *human.m_HumanSkeleton, pose.m_RightHandPose, local);
}

void HumanPoseAdjustForMissingBones(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    auto fold = [m](int to, int from, float k) {
        m[to] += k * m[from];
        m[from] = 0.0F;
    };
    if (!HumanHasBone(human, kNeck))
        for (int i = 0; i < 3; ++i)
            fold(9 + i, 6 + i, 1.0F);
    if (!HumanHasBone(human, kChest))
        for (int i = 0; i < 3; ++i)
            fold(0 + i, 3 + i, 1.0F);
    if (!HumanHasBone(human, kLeftShoulder))
    {
        fold(36, 34, 0.15F);
        fold(37, 35, 0.28125F);
    }
    if (!HumanHasBone(human, kRightShoulder))
    {
        fold(45, 43, 0.15F);
        fold(46, 44, 0.28125F);
    }
}

float4 HumanComputeBoneMassCenter(const Human& human, const skeleton::SkeletonPose& global, int32_t bone)
{
    auto p = [&](int32_t b) { return Position(human, global, b); };
    switch (bone)
    {
    case kHips:
        return (p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * float4(0.33333334F);
    case kLeftUpperLeg: return Mid(p(kLeftUpperLeg), p(kLeftLowerLeg));
    case kRightUpperLeg: return Mid(p(kRightUpperLeg), p(kRightLowerLeg));
    case kLeftLowerLeg: return Mid(p(kLeftLowerLeg), p(kLeftFoot));
    case kRightLowerLeg: return Mid(p(kRightLowerLeg), p(kRightFoot));
    case kSpine:
        if (HumanHasBone(human, kChest))
            return Mid(p(kSpine), p(kChest));
        return p(kSpine) * float4(0.1F) + (p(kLeftUpperArm) + p(kRightUpperArm)) * float4(0.45F);
    case kChest:
        if (HumanHasBone(human, kNeck) && HumanHasBone(human, kLeftShoulder) && HumanHasBone(human, kRightShoulder))
            return (p(kChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * float4(0.25F);
        return (p(kChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * float4(0.33333334F);
    case kNeck: return Mid(p(kNeck), p(kHead));
    case kLeftShoulder: return Mid(p(kLeftShoulder), p(kLeftUpperArm));
    case kRightShoulder: return Mid(p(kRightShoulder), p(kRightUpperArm));
    case kLeftUpperArm: return Mid(p(kLeftUpperArm), p(kLeftLowerArm));
    case kRightUpperArm: return Mid(p(kRightUpperArm), p(kRightLowerArm));
    case kLeftLowerArm: return Mid(p(kLeftUpperArm), p(kLeftHand));  // the left side's own rule
    case kRightLowerArm: return Mid(p(kRightLowerArm), p(kRightHand));
    default: return p(bone);
    }
}

float4 HumanComputeOrientation(const Human& human, const skeleton::SkeletonPose& global)
{
    const float4 leftLeg = Position(human, global, kLeftUpperLeg), rightLeg = Position(human, global, kRightUpperLeg);
    const float4 leftArm = Position(human, global, kLeftUpperArm), rightArm = Position(human, global, kRightUpperArm);
    const float4 up = math::normalize(Mid(leftArm, rightArm) - Mid(leftLeg, rightLeg));
    const float4 side = math::normalize((rightLeg - leftLeg) + (rightArm - leftArm));
    const float4 z = math::normalize(math::cross(side, up));
    const float4 x = math::cross(up, z);
    const float4 frame = math::quatFromMatrixColumns(x, up, z);
    return math::normalize(math::quatMul(frame, math::quatConj(human.m_ReferenceBodyX.q)));
}

trsX HumanComputeRootXform(const Human& human, const skeleton::SkeletonPose& global)
{
    float4 sum = math::float4_zero();
    float mass = 0.0F;
    for (int32_t bone = 0; bone < kLastBone; ++bone)
        if (HumanHasBone(human, bone) && human.m_BoneMass[bone] != 0.0F)
        {
            sum += HumanComputeBoneMassCenter(human, global, bone) * float4(human.m_BoneMass[bone]);
            mass += human.m_BoneMass[bone];
        }
    const float4 t = mass != 0.0F ? sum / float4(mass) : Position(human, global, kHips);
    return trsX(t, HumanComputeOrientation(human, global), math::float4_one());
}

float4 HumanGetHintPosition(const Human& human, const skeleton::SkeletonPose& global, Goal goal)
{
    const HumanGoalInfo& info = s_HumanGoalInfo[goal];
    const float4 middle = Position(human, global, info.m_MidIndex);
    const int32_t node = human.m_BoneNodeIndex[info.m_Index];
    if (goal == kLeftHandGoal || goal == kRightHandGoal || node < 0)
        return middle;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const float4 d = math::normalize(math::quatMul(global.m_Transforms[node].q, skeleton::SkeletonPostRotation(skeleton, node)));
    const float x = d.v[0], y = d.v[1], z = d.v[2], w = d.v[3];
    const float4 yAxis(2.0F * (x * y - w * z), 2.0F * (y * y + w * w) - 1.0F, 2.0F * (y * z + w * x), 0.0F);
    return middle - yAxis * float4(0.25F * human.m_HumanScale);
}

float4 HumanGetGoalOrientationOffset(Goal goal)
{
    static const float4 kOffsets[kLastGoal] = {
        float4(0.5F, -0.5F, 0.5F, 0.5F), float4(0.5F, -0.5F, 0.5F, 0.5F), float4(0.707107F, 0.0F, 0.707107F, 0.0F),
        float4(0.0F, 0.707107F, 0.0F, 0.707107F)};
    return kOffsets[goal];
}

void HumanPoseClear(HumanPose& pose)
{
    ForEachTransformOf(pose, [](trsX& x) { x = trsX(); });
    ForEachValue(pose, pose, pose, nullptr, [](float, float) { return 0.0F; });
}

void HumanPoseClear(HumanPose& pose, const HumanPoseMask& mask)
{
    HumanPoseMask clear;
    for (uint32_t i = 0; i < kLastMaskIndex; ++i)
        clear.set(i, !mask.test(i));
    ForEachTransform(pose, pose, pose, &clear, [](const trsX&, const trsX&) { return trsX(); });
    ForEachValue(pose, pose, pose, &clear, [](float, float) { return 0.0F; });
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
        ForEachTransform(destination, source, source, nullptr, [](const trsX& x, const trsX&) { return x; });
    ForEachValue(destination, source, source, nullptr, [](float v, float) { return v; });
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (mask == FullBodyMask())
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    ForEachTransform(destination, source, source, nullptr, [](const trsX& x, const trsX&) { return x; });
    ForEachValue(destination, source, source, nullptr, [](float v, float) { return v; });
    HumanPoseClear(destination, mask);
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachTransform(out, a, b, nullptr, [](const trsX& x, const trsX& y) { return math::mul(x, y); });
    ForEachValue(out, a, b, nullptr, [](float x, float y) { return x + y; });
}

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachTransform(out, a, b, nullptr, [](const trsX& x, const trsX& y) {
        const float4 conj = math::quatConj(y.q);
        return trsX(math::quatMulVec(conj, x.t - y.t), math::normalize(math::quatMul(conj, x.q)), math::float4_one());
    });
    ForEachValue(out, a, b, nullptr, [](float x, float y) { return x - y; });
}

void HumanPoseWeight(HumanPose& out, const HumanPose& in, float weight)
{
    ForEachTransform(out, in, in, nullptr, [weight](const trsX& x, const trsX&) { return WeightX(x, weight); });
    ForEachValue(out, in, in, nullptr, [weight](float v, float) { return v * weight; });
}

void HumanPoseMirror(HumanPose& pose, const HumanPose&)
{
    float* m = pose.m_DoFArray;
    for (int i = 0; i < 6; ++i)
        m[i] *= kBodyDoFMirror[i];
    for (int i = 0; i < 12; ++i)
        m[6 + i] *= kHeadDoFMirror[i];
    std::swap_ranges(m + 18, m + 26, m + 26);
    std::swap_ranges(m + 34, m + 43, m + 43);

    std::swap(pose.m_GoalArray[kLeftFootGoal].m_X, pose.m_GoalArray[kRightFootGoal].m_X);
    std::swap(pose.m_GoalArray[kLeftHandGoal].m_X, pose.m_GoalArray[kRightHandGoal].m_X);
    auto mirror = [](trsX& x) {
        x.t.v[0] = -x.t.v[0];
        x.q = float4(x.q.v[0], -x.q.v[1], -x.q.v[2], x.q.v[3]);
    };
    for (int g = 0; g < kLastGoal; ++g)
    {
        trsX& x = pose.m_GoalArray[g].m_X;
        mirror(x);
        const float4 offset = g < kLeftHandGoal ? float4(0.0F, 1.0F, 0.0F, 0.0F) : float4(0.0F, 0.0F, 1.0F, 0.0F);
        x.q = math::normalize(math::quatMul(x.q, offset));
    }
    mirror(pose.m_RootX);
    std::swap_ranges(pose.m_LeftHandPose.m_DoFArray, pose.m_LeftHandPose.m_DoFArray + hand::s_DoFCount,
                     pose.m_RightHandPose.m_DoFArray);
    for (float4& t : pose.m_TDoFArray)
        t.v[0] = -t.v[0];
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}

void HumanPoseBlendBegin(HumanPose& accumulator)
{
    ForEachTransformOf(accumulator,
                       [](trsX& x) { x = trsX(math::float4_zero(), math::float4_zero(), math::float4_one()); });
    ForEachValue(accumulator, accumulator, accumulator, nullptr, [](float, float) { return 0.0F; });
}

void HumanPoseBlendNode(HumanPose& accumulator, const HumanPose& pose, float weight)
{
    const float4 w(weight);
    ForEachTransform(accumulator, accumulator, pose, nullptr, [w](const trsX& sum, const trsX& x) {
        const float4 q = math::dot(sum.q, x.q) < 0.0F ? -x.q : x.q;
        return trsX(sum.t + x.t * w, sum.q + q * w, sum.s);
    });
    ForEachValue(accumulator, accumulator, pose, nullptr, [weight](float sum, float v) { return sum + weight * v; });
}

void HumanPoseBlendEnd(HumanPose& accumulator, float weightSum)
{
    const float m = std::clamp(1.0F - weightSum, 0.0F, 1.0F);
    ForEachTransformOf(accumulator, [m](trsX& x) { x.q = math::normalize(x.q + float4(0.0F, 0.0F, 0.0F, m)); });
}

void HumanPoseAddOverrideLayer(HumanPose& base, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0F))
        return;
    if (weight >= 1.0F)
    {
        ForEachTransform(base, layer, layer, &mask, [](const trsX& x, const trsX&) { return x; });
        ForEachValue(base, layer, layer, &mask, [](float v, float) { return v; });
        return;
    }
    const float4 w(weight);
    ForEachTransform(base, base, layer, &mask, [w, weight](const trsX& b, const trsX& l) {
        return trsX(b.t + (l.t - b.t) * w, BlendQ(b.q, l.q, weight), b.s + (l.s - b.s) * w);
    });
    ForEachValue(base, base, layer, &mask, [weight](float b, float l) { return (1.0F - weight) * b + weight * l; });
}

void HumanPoseAddAdditiveLayer(HumanPose& base, const HumanPose& layer, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0F))
        return;
    const float4 w(weight);
    ForEachTransform(base, base, layer, &mask, [w, weight](const trsX& b, const trsX& l) {
        const float4 r = math::normalize(float4(weight * l.q.v[0], weight * l.q.v[1], weight * l.q.v[2], l.q.v[3]));
        return trsX(b.t + math::quatMulVec(b.q, l.t * w * b.s), math::normalize(math::quatMul(b.q, r)), b.s);
    });
    ForEachValue(base, base, layer, &mask, [weight](float b, float l) { return b + weight * l; });
}
}
}
