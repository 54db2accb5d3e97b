#include "Runtime/zevuvaz/human/HumanIK.h"

#include <algorithm>
#include <cmath>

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
const float4 kHumanIKXYZ(1.0F, 1.0F, 1.0F, 0.0F);
const float kPi = 3.14159265F;

bool Usable(float4 q)
{
    const float n = math::dot(q, q);
    return std::isfinite(n) && n > 1e-12F;
}

// Turns node's global rotation by delta (on the left) and recomputes its local rotation.
void Turn(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
          int32_t node, float4 delta)
{
    if (!Usable(delta))
        return;
    math::trsX& x = global.m_Transforms[node];
    x.q = math::normalize(math::quatMul(delta, x.q));
    skeleton::SkeletonPoseComputeLocal(skeleton, global, local, node, node);
}

struct LookAt
{
    const Human& human;
    const skeleton::Skeleton& skeleton;
    skeleton::SkeletonPose& global;
    int32_t head;
    float4 eyeOffset;  // the eyes' mean local translation in the reference pose
    bool eyes;

    float4 Frame() const
    {
        return math::normalize(math::quatMul(global.m_Transforms[head].q, skeleton::SkeletonPostRotation(skeleton, head)));
    }
    float4 EyePoint() const
    {
        const trsX& x = global.m_Transforms[head];
        return eyes ? (x.t + math::quatMulVec(x.q, x.s * eyeOffset)) * kHumanIKXYZ : x.t * kHumanIKXYZ;
    }
};

bool HasIKBones(const Human& human)
{
    return HumanHasLimbBones(human) && HumanHasBone(human, kSpine) && HumanHasBone(human, kHead);
}
}

float4 GetLookAtDeltaQ(float4 pivot, float4 origin, float4 frame, float4 axis, float4 target, math::float1 weight)
{
    const float d = math::length((target - origin) * kHumanIKXYZ);
    const float4 gaze = (origin - math::quatMulVec(frame, axis * kHumanIKXYZ * float4(d))) * kHumanIKXYZ;
    const float4 r = math::normalize(math::quatArc(gaze - pivot * kHumanIKXYZ, (target - pivot) * kHumanIKXYZ));
    const float w = weight;
    return math::normalize(float4(w * r.v[0], w * r.v[1], w * r.v[2], r.v[3]));
}

void FullBodySolve(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                   skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch)
{
    if (!HasIKBones(human))
        return;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const int32_t* node = human.m_BoneNodeIndex;
    const int32_t hips = node[kHips], spine = node[kSpine], chest = node[kChest], neck = node[kNeck];
    const int32_t head = node[kHead];
    const float4 weights = math::min(math::max(pose.m_LookAtWeight, math::float4_zero()), math::float4_one());
    const float wClamp = weights.v[0], wBody = weights.v[1], wHead = weights.v[2], wEyes = weights.v[3];

    LookAt look{human, skeleton, global, head, math::float4_zero(), false};
    if (HumanHasBone(human, kLeftEye) && HumanHasBone(human, kRightEye))
    {
        const skeleton::SkeletonPose& reference = *human.m_ReferencePose;
        look.eyeOffset = (reference.m_Transforms[node[kLeftEye]].t + reference.m_Transforms[node[kRightEye]].t) *
                         float4(0.5F) * kHumanIKXYZ;
        look.eyes = true;
    }
    float4 target = pose.m_LookAtPosition * kHumanIKXYZ;
    const float4 up(0.0F, 1.0F, 0.0F, 0.0F);

    if (wClamp > 0.0F)
    {
        const float4 eye = look.EyePoint();
        const float4 d = target - eye;
        const float4 l = math::quatMulVec(look.Frame(), float4(0.0F, -math::length(d), 0.0F, 0.0F));
        float4 r = math::quatArc(l, d);
        if (Usable(r))
        {
            r = math::normalize(r);
            if (r.v[3] < 0.0F)
                r = -r;
            const float c = math::cos((1.0F - wClamp) * 180.0F * (kPi / 180.0F) * 0.5F);
            if (c > r.v[3])
            {
                const float k = (c - r.v[3]) / c;
                r = float4(r.v[0] * (1.0F - k), r.v[1] * (1.0F - k), r.v[2] * (1.0F - k), c + (1.0F - c) * k);
                target = (eye + math::quatMulVec(r, l)) * kHumanIKXYZ;
            }
        }
    }

    if (wBody > 0.0F)
    {
        const bool hasChest = chest >= 0;
        Turn(skeleton, local, global, spine,
             GetLookAtDeltaQ(global.m_Transforms[spine].t, global.m_Transforms[head].t, look.Frame(), up, target,
                             math::float1(hasChest ? wBody * 0.5F : wBody)));
        if (hasChest)
        {
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, head, spine);
            Turn(skeleton, local, global, chest,
                 GetLookAtDeltaQ(global.m_Transforms[chest].t, global.m_Transforms[head].t, look.Frame(), up, target,
                                 math::float1(wBody)));
        }
    }

    if (wHead > 0.0F)
    {
        skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, head, spine);
        if (neck >= 0)
        {
            Turn(skeleton, local, global, neck,
                 GetLookAtDeltaQ(global.m_Transforms[neck].t, look.EyePoint(), look.Frame(), up, target,
                                 math::float1(wHead * 0.5F)));
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, head, head);
        }
        for (int pass = 0; pass < 3; ++pass)
        {
            Turn(skeleton, local, global, head,
                 GetLookAtDeltaQ(global.m_Transforms[head].t, look.EyePoint(), look.Frame(), up, target,
                                 math::float1(wHead * wHead)));
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, head, head);
        }
    }

    if (wEyes > 0.0F)
        for (int32_t bone : {(int32_t)kLeftEye, (int32_t)kRightEye})
        {
            const int32_t eye = node[bone];
            if (eye < 0)
                continue;
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, eye, spine);
            const trsX& x = global.m_Transforms[eye];
            const float4 frame = math::normalize(math::quatMul(x.q, skeleton::SkeletonPostRotation(skeleton, eye)));
            Turn(skeleton, local, global, eye,
                 GetLookAtDeltaQ(x.t, x.t, frame, float4(-1.0F, 0.0F, 0.0F, 0.0F), target, math::float1(wEyes)));
        }

    for (int32_t g = 0; g < kLastGoal; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        const HumanGoalInfo& info = s_HumanGoalInfo[g];
        const int32_t top = node[info.m_TopIndex], middle = node[info.m_MidIndex], end = node[info.m_EndIndex];
        if (goal.m_WeightT > 0.0F)
        {
            const float w = std::min(goal.m_WeightT, 1.0F);
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, end, hips);
            const float4 endPosition = global.m_Transforms[end].t * kHumanIKXYZ;
            const float4 wanted = endPosition + (goal.m_X.t * kHumanIKXYZ - endPosition) * float4(w);
            const float stretch = g < kLeftHandGoal ? human.m_LegStretch : human.m_ArmStretch;
            skeleton::Skeleton2BoneAdjustLength(skeleton, top, middle, end, wanted, math::float1(w * stretch), local,
                                                global);
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, end, top);
            skeleton::Skeleton2BoneIK(skeleton, top, middle, end, goal.m_X.t * kHumanIKXYZ, w, local, global);
        }
        if (goal.m_HintWeightT > 0.0F)
        {
            skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, end, top);
            skeleton::Skeleton2BoneAdjustHint(skeleton, top, middle, end, goal.m_HintT, std::min(goal.m_HintWeightT, 1.0F),
                                              local, global, 0.05F);
        }
    }

    for (int32_t g = 0; g < kLastGoal; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightR > 0.0F))
            continue;
        const float w = std::min(goal.m_WeightR, 1.0F);
        const int32_t end = node[s_HumanGoalInfo[g].m_EndIndex];
        const int32_t goalNode = node[s_HumanGoalInfo[g].m_Index];
        skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, end, hips);
        const float4 post = skeleton::SkeletonPostRotation(skeleton, goalNode);
        const float4 c = math::normalize(math::quatMul(global.m_Transforms[goalNode].q, post));
        float4 wanted = goal.m_X.q;
        if (math::dot(wanted, c) < 0.0F)
            wanted = -wanted;
        const float4 q = math::normalize(c + (wanted - c) * float4(w));
        ReachGoalRotation(human, math::normalize(math::quatMul(q, math::quatConj(post))), (Goal)g, local, global,
                          scratch);
    }
}

void ReachGoalRotation(const Human& human, float4 q, Goal goal, skeleton::SkeletonPose& local,
                       skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch)
{
    if (!HasIKBones(human))
        return;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const HumanGoalInfo& info = s_HumanGoalInfo[goal];
    const int32_t n = human.m_BoneNodeIndex[info.m_Index];
    const int32_t parent = skeleton.m_Nodes[n].m_Parent;
    const float4 parentQ = parent >= 0 ? global.m_Transforms[parent].q : math::quatIdentity();
    local.m_Transforms[n].q = math::normalize(math::quatMul(math::quatConj(parentQ), q));
    HumanFixEndDoF(human, local, scratch, info.m_MidIndex, info.m_EndIndex, 0.05F, 1);
}

void HumanFixEndDoF(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch,
                    int32_t middleBone, int32_t endBone, float thresholdDegrees, int32_t count)
{
    if (!HasIKBones(human) || !HumanHasBone(human, middleBone) || !HumanHasBone(human, endBone))
        return;
    const skeleton::Skeleton& skeleton = *human.m_HumanSkeleton;
    const int32_t m = human.m_BoneNodeIndex[middleBone], e = human.m_BoneNodeIndex[endBone];
    math::trsX* l = local.m_Transforms.Get();
    math::trsX* s = scratch.m_Transforms.Get();
    const int32_t parent = skeleton.m_Nodes[m].m_Parent;
    if (parent >= 0)
        s[parent].q = math::quatIdentity();
    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
    const float4 u = s[e].q;
    const float4 middleQ = l[m].q;
    const float4 preE = skeleton::SkeletonPreRotation(skeleton, e), postE = skeleton::SkeletonPostRotation(skeleton, e);
    const float4 neutralM = math::normalize(math::quatMul(skeleton::SkeletonPreRotation(skeleton, m), math::quatConj(skeleton::SkeletonPostRotation(skeleton, m))));
    const float4 neutralE = math::normalize(math::quatMul(preE, math::quatConj(postE)));
    if (count < 1)
        return;
    float previous = 0.0F;
    for (int32_t i = 0; i < count; ++i)
    {
        const float4 d = math::normalize(math::quatMul(math::quatMul(math::quatConj(preE), l[e].q), postE));
        const float w = d.v[3] == 0.0F ? 1e-6F : d.v[3];
        const float tx = d.v[0] / w, ty = d.v[1] / w, tz = d.v[2] / w;
        const float alpha = std::fabs(2.0F * std::atan(tx)) * 57.29578F;
        const float k = 1.0F / (1.0F + tx * tx);
        const float y = (ty - tz * tx) * k, z = (tz + ty * tx) * k;
        if (alpha < thresholdDegrees || (i >= 2 && alpha > previous))
            break;
        previous = alpha;
        if (i == 0)
        {
            l[m].q = neutralM;
            l[e].q = neutralE;
            skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
        }
        else
        {
            l[e].q = math::normalize(math::quatMul(math::quatMul(preE, math::normalize(float4(0.0F, y, z, 1.0F))),
                                                   math::quatConj(postE)));
            skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, e);
        }
        l[m].q = math::normalize(math::quatMul(math::quatMul(u, math::quatConj(s[e].q)), l[m].q));
        skeleton::SkeletonAlign(skeleton, middleQ, l[m].q, m);
        skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
        s[e].q = u;
        skeleton::SkeletonPoseComputeLocalQ(skeleton, scratch, local, e, e);
    }
}
}
}
