#include "Runtime/zevuvaz/human/HumanRetarget.h"

#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

namespace zevuvaz
{
namespace human
{
using math::float4;
using math::trsX;

namespace
{
// x ∘ (h × t, q, s).
inline trsX ToAvatar(const trsX& x, const trsX& v, float h)
{
    return math::mul(x, trsX(v.t * float4(h), v.q, v.s));
}

void FixTwist(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, int32_t boneA,
              int32_t boneB, float ratio)
{
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const int32_t a = human.m_BoneNodeIndex[boneA], b = human.m_BoneNodeIndex[boneB];
    const int32_t parent = skeleton.m_Nodes[a].m_Parent;
    if (parent >= 0)
        global.m_Transforms[parent].q = math::quatIdentity();
    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, global, b, a);
    const float4 localA = local.m_Transforms[a].q;
    const float4 globalB = global.m_Transforms[b].q;

    const float4 dof = skeleton::SkeletonGetDoF(skeleton, local, a);
    skeleton::SkeletonSetDoF(skeleton, local, dof * float4(ratio, 1.0F, 1.0F, 1.0F), a);
    skeleton::SkeletonAlign(skeleton, localA, local.m_Transforms[a].q, a);

    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, global, b, a);
    global.m_Transforms[b].q = globalB;
    skeleton::SkeletonPoseComputeLocalQ(skeleton, global, local, b, b);
}
}

bool HumanHasLimbBones(const Human& human)
{
    static const int32_t kRequired[] = {kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg,
                                        kLeftFoot, kRightFoot, kLeftUpperArm, kRightUpperArm, kLeftLowerArm,
                                        kRightLowerArm, kLeftHand, kRightHand};
    for (int32_t bone : kRequired)
        if (!HumanHasBone(human, bone))
            return false;
    return !human.m_HumanSkeleton.IsNull() && !human.m_ReferencePose.IsNull();
}

void RetargetTo(const Human& human, const HumanPose& poseA, const HumanPose* poseB, const trsX& x, HumanPose& out,
                skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
{
    if (!HumanHasLimbBones(human))
        return;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const float h = human.m_HumanScale;
    HumanPoseCopy(out, poseA, false);
    out.m_RootX = ToAvatar(x, poseA.m_RootX, h);
    const HumanPose& goals = poseB != nullptr ? *poseB : poseA;
    for (int32_t g = 0; g < kLastGoal; ++g)
    {
        trsX& goal = out.m_GoalArray[g].m_X;
        goal = ToAvatar(x, goals.m_GoalArray[g].m_X, h);
        if (g == kLeftFootGoal || g == kRightFootGoal)
        {
            const int32_t foot = human.m_BoneNodeIndex[g == kLeftFootGoal ? kLeftFoot : kRightFoot];
            const int32_t axes = skeleton.m_Nodes[foot].m_AxesIndex;
            const float length = axes >= 0 ? skeleton.m_Axes[axes].m_BoneLength : 0.0F;
            goal.t -= math::quatMulVec(goal.q, float4(goal.s.v[0] * length, 0.0F, 0.0F, 0.0F));
        }
    }

    skeleton::SkeletonPoseCopy(*human.m_ReferencePose, local);
    HumanPoseAdjustForMissingBones(human, out);
    Human2SkeletonPose(human, out, local);
    skeleton::SkeletonPoseComputeGlobal(skeleton, local, global);
    const trsX body = HumanComputeRootXform(human, global);
    const int32_t hips = human.m_BoneNodeIndex[kHips];
    const trsX& hipsGlobal = global.m_Transforms[hips];
    const float4 conj = math::quatConj(body.q);
    local.m_Transforms[hips] = trsX(math::quatMulVec(conj, hipsGlobal.t - body.t),
                                    math::normalize(math::quatMul(conj, hipsGlobal.q)), hipsGlobal.s);

    if (poseB != nullptr)
    {
        HumanPoseCopy(out, *poseB, true);
        HumanPoseAdjustForMissingBones(human, out);
        Human2SkeletonPose(human, out, local);
    }
    if (human.m_TDoFPresent)
        RetargetToTDoF(human, out, local, global);
    if (local.m_NodeCount > 0)
        local.m_Transforms[0] = out.m_RootX;
}

void RetargetToTDoF(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                    skeleton::SkeletonPose& global)
{
    if (!HumanHasLimbBones(human))
        return;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    for (int32_t i = 0; i < kLastTDoF; ++i)
    {
        const int32_t a = human.m_BoneNodeIndex[BoneFromTDoF(i)];
        const int32_t c = human.m_BoneNodeIndex[TDoF2BoneParent[i]];
        if (a < 0 || c < 0)
            continue;
        const int32_t parent = skeleton.m_Nodes[c].m_Parent;
        if (parent >= 0)
            global.m_Transforms[parent] = trsX();
        global.m_Transforms[c] = local.m_Transforms[c];
        skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, a, c);
        const trsX& parentX = global.m_Transforms[c];
        const float4 r = math::normalize(math::quatMul(parentX.q, skeleton::SkeletonPostRotation(skeleton, c)));
        const float4 offset = parentX.s * pose.m_TDoFArray[i] * float4(human.m_HumanScale);
        global.m_Transforms[a].t += math::quatMulVec(r, offset * float4(1.0F, 1.0F, 1.0F, 0.0F));
        skeleton::SkeletonPoseComputeLocal(skeleton, global, local, a, a);
    }
}

void TwistSolve(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
{
    if (!HumanHasLimbBones(human))
        return;
    const struct
    {
        int32_t a, b;
        float ratio;
    } kSteps[] = {
        {kLeftLowerArm, kLeftHand, human.m_ForearmTwist},     {kLeftUpperArm, kLeftLowerArm, human.m_UpperArmTwist},
        {kRightLowerArm, kRightHand, human.m_ForearmTwist},   {kRightUpperArm, kRightLowerArm, human.m_UpperArmTwist},
        {kLeftLowerLeg, kLeftFoot, human.m_LowerLegTwist},    {kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, human.m_LowerLegTwist},  {kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist},
    };
    for (const auto& step : kSteps)
        FixTwist(human, local, global, step.a, step.b, step.ratio);
}

void HumanFixTwist(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, int32_t boneA,
                   int32_t boneB, math::float1 ratio)
{
    if (!HumanHasLimbBones(human) || !HumanHasBone(human, boneA) || !HumanHasBone(human, boneB))
        return;
    FixTwist(human, local, global, boneA, boneB, ratio);
}
}
}
