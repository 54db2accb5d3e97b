#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/zevuvaz/animation/MuscleClip.h"
#include "Runtime/zevuvaz/animation/MuscleClipInternal.h"

namespace zevuvaz
{
namespace animation
{
using human::HumanPose;
using math::float4;
using math::trsX;

namespace
{
template<typename Read>
void ReadHumanPose(const ClipMuscleConstant& constant, Read read, HumanPose& pose)
{
    auto row = [&](int32_t r) {
        const int32_t curve = constant.m_IndexArray[r];
        return curve >= 0 ? read(curve, 0.0F) : 0.0F;
    };
    pose.m_RootX = AssembleRowTransform(constant, kRootRow, read);
    for (int32_t g = 0; g < human::kLastGoal; ++g)
    {
        const trsX x = AssembleRowTransform(constant, kGoalRow + kRowsPerTransform * g, read);
        pose.m_GoalArray[g].m_X.t = x.t;
        pose.m_GoalArray[g].m_X.q = x.q;
    }
    for (int32_t i = 0; i < human::kLastDoF; ++i)
        pose.m_DoFArray[i] = row(kDoFRow + i);
    for (int32_t i = 0; i < hand::s_DoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = row(kLeftHandRow + i);
        pose.m_RightHandPose.m_DoFArray[i] = row(kRightHandRow + i);
    }
    for (int32_t k = 0; k < human::kLastTDoF; ++k)
        pose.m_TDoFArray[k] = float4(row(kTDoFRow + 3 * k), row(kTDoFRow + 3 * k + 1), row(kTDoFRow + 3 * k + 2), 0.0F);
}

// The product and inverse with scale.
trsX MulScaled(const trsX& a, const trsX& b) { return math::mul(a, b); }
trsX InvScaled(const trsX& a)
{
    const float4 c = math::quatConj(a.q);
    const float4 inverseScale = math::float4_one() / a.s;
    return trsX(inverseScale * math::quatMulVec(c, -a.t), c, inverseScale);
}

// A fraction of a transform, as the human pose weights one.
trsX Fraction(const trsX& x, float f)
{
    return trsX(float4(f) * x.t, math::normalize(float4(f * x.q[0], f * x.q[1], f * x.q[2], x.q[3])), math::float4_one());
}

// The motion frame of a body transform: its position and its turn about +Y.
trsX GroundFrame(const trsX& x) { return trsX(x.t, Twist(x.q), math::float4_one()); }

float4 WithY(float4 v, float y) { return float4(v[0], y, v[2], v[3]); }

// (x, y, z, w) as seen in the mirror of the YZ plane.
float4 MirrorQuat(float4 q) { return float4(q[0], -q[1], -q[2], q[3]); }
void MirrorX(trsX& x)
{
    x.t = float4(-x.t[0], x.t[1], x.t[2], x.t[3]);
    x.q = MirrorQuat(x.q);
}

// Linear and angular speed of a foot from prev to cur over dt.
void FootSpeed(const trsX& prev, const trsX& cur, float dt, float& linear, float& angular)
{
    const float4 d = cur.t - prev.t;
    linear = std::sqrt(math::dot3(d, d)) / dt;
    const float4 r = math::quatMul(math::quatConj(prev.q), cur.q);
    const float w = r[3] == 0.0F ? 0.000001F : r[3];
    const float4 a(2.0F * std::atan(r[0] / w), 2.0F * std::atan(r[1] / w), 2.0F * std::atan(r[2] / w), 0.0F);
    angular = std::fabs(std::sqrt(math::dot3(a, a))) / dt;
}
}

void GetHumanPose(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    ReadHumanPose(constant, [values](int32_t curve, float) { return values[curve]; }, pose);
}

void GetHumanPose(const ClipMuscleConstant& constant, const ValueDelta* values, HumanPose& pose)
{
    ReadHumanPose(
        constant,
        [&](int32_t curve, float absent) {
            return (uint32_t)curve < constant.m_ValueArrayDeltaCount ? values[curve].m_Start : absent;
        },
        pose);
}

void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    const ClipTimes times = ComputeClipTimes(constant, input);
    const bool mirror = constant.m_Mirror != input.m_Mirror;
    const bool motion = HasMotionCurves(constant);
    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;

    GetHumanPose(constant, values, pose);
    trsX root = pose.m_RootX;  // the body in clip space; the goals are relative to it
    trsX goals[human::kLastGoal];
    for (int32_t g = 0; g < human::kLastGoal; ++g)
        goals[g] = pose.m_GoalArray[g].m_X;

    // Motion frames.
    const trsX startFull = constant.m_StartX;
    const trsX stopFull = MulScaled(constant.m_StartX, InvScaled(constant.m_DeltaPose.m_RootX));
    trsX start, stop, prev, cur;
    if (motion)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        prev = output.m_PrevMotionX;
        // The values are the clip at the current time: no second sampling.
        cur = AssembleRowTransform(constant, kMotionRow, [values](int32_t curve, float) { return values[curve]; });
    }
    else
    {
        start = GroundFrame(startFull);
        stop = GroundFrame(stopFull);
        prev = GroundFrame(output.m_PrevRootX);
        cur = GroundFrame(root);
    }

    // The target, sampled before the frames are adjusted.
    const bool targetAtStop = input.m_TargetTime == 1.0F;
    float targetNorm = 1.0F, targetInt = times.curInt;
    float targetClipTime = constant.m_StopTime;
    if (!targetAtStop)
        targetClipTime = ComputeClipTime(input.m_TargetTime, constant.m_StartTime, constant.m_StopTime,
                                         constant.m_CycleOffset + input.m_CycleOffset, constant.m_LoopTime, input.m_Speed,
                                         targetNorm, targetInt, input.m_TargetTime < 0.0F);
    int32_t targetGoal = std::clamp(input.m_TargetIndex, 0, 5) - 2;
    if (mirror && targetGoal >= 0)
        targetGoal ^= 1;
    trsX targetRoot, targetMotion, targetFeet[2];
    const trsX stopFeet[2] = {
        MulScaled(MulScaled(stopFull, constant.m_LeftFootStartX), InvScaled(constant.m_DeltaPose.m_GoalArray[0].m_X)),
        MulScaled(MulScaled(stopFull, constant.m_RightFootStartX), InvScaled(constant.m_DeltaPose.m_GoalArray[1].m_X))};
    if (targetAtStop)
    {
        targetRoot = stopFull;
        targetMotion = stop;
        targetFeet[0] = stopFeet[0];
        targetFeet[1] = stopFeet[1];
    }
    else
    {
        // Only what the target and the height from the feet read is sampled.
        const bool needsRoot = !motion || input.m_TargetIndex >= 1;
        if (needsRoot)
            targetRoot = EvaluateRoot(constant, memory, targetClipTime);
        if (!motion && constant.m_HeightFromFeet)
        {
            targetFeet[0] = xformMul(targetRoot, EvaluateGoal(constant, memory, targetClipTime, 0));
            targetFeet[1] = xformMul(targetRoot, EvaluateGoal(constant, memory, targetClipTime, 1));
        }
        targetMotion = motion ? EvaluateMotion(constant, memory, targetClipTime) : GroundFrame(targetRoot);
    }
    const trsX targetGoalX =
        targetGoal >= 0 ? xformMul(targetRoot, EvaluateGoal(constant, memory, targetClipTime, targetGoal)) : trsX();

    if (!motion)
    {
        if (constant.m_HeightFromFeet)
        {
            auto lowest = [](trsX& frame, const trsX& left, const trsX& right) {
                frame.t = WithY(frame.t, std::min(frame.t[1], std::min(left.t[1], right.t[1])));
            };
            lowest(start, xformMul(constant.m_StartX, constant.m_LeftFootStartX),
                   xformMul(constant.m_StartX, constant.m_RightFootStartX));
            lowest(stop, stopFeet[0], stopFeet[1]);
            lowest(prev, xformMul(output.m_PrevRootX, output.m_PrevLeftFootX),
                   xformMul(output.m_PrevRootX, output.m_PrevRightFootX));
            lowest(cur, xformMul(root, goals[0]), xformMul(root, goals[1]));
            targetMotion.t = WithY(targetMotion.t, std::min(targetMotion.t[1], std::max(targetFeet[0].t[1], targetFeet[1].t[1])));
        }
        const RootOffset offset = ComputeRootOffset(constant, start);
        for (trsX* x : {&start, &stop, &prev, &cur, &targetMotion})
            ApplyRootOffset(offset, *x);
        const trsX adjustedStart = start;
        for (trsX* x : {&start, &stop, &prev, &cur, &targetMotion})
            ApplyLoopBlend(constant, adjustedStart, *x);
        output.m_PivotWeight = constant.m_LoopBlendPositionXZ ? 0.0F : 1.0F;
    }

    trsX prevRoot = output.m_PrevRootX;
    if (loopBlend)
    {
        const HumanPose& delta = constant.m_DeltaPose;
        const float f = times.curNorm;
        for (int32_t i = 0; i < human::kLastDoF; ++i)
            pose.m_DoFArray[i] += f * delta.m_DoFArray[i];
        for (int32_t i = 0; i < hand::s_DoFCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] += f * delta.m_LeftHandPose.m_DoFArray[i];
            pose.m_RightHandPose.m_DoFArray[i] += f * delta.m_RightHandPose.m_DoFArray[i];
        }
        for (int32_t k = 0; k < human::kLastTDoF; ++k)
            pose.m_TDoFArray[k] += float4(f) * float4(delta.m_TDoFArray[k][0], delta.m_TDoFArray[k][1], delta.m_TDoFArray[k][2], 0.0F);

        const trsX loop = xformMul(xformMul(xformInv(constant.m_StartX), xformMul(stop, xformInv(start))), constant.m_StartX);
        const trsX mismatch = xformMul(delta.m_RootX, loop);
        root = xformMul(root, Fraction(mismatch, f));
        for (int32_t g = 0; g < human::kLastGoal; ++g)
            goals[g].q = math::normalize(math::quatMul(goals[g].q, Fraction(delta.m_GoalArray[g].m_X, f).q));
        prevRoot = xformMul(prevRoot, Fraction(mismatch, times.prevNorm));
        targetMotion = xformMul(targetMotion, xformPow(xformInvMul(start, stop), (int32_t)(targetInt - times.curInt)));
    }

    // The pose in the motion frame.
    const trsX rootInMotion = xformInvMul(cur, root);
    pose.m_RootX = rootInMotion;
    for (int32_t g = 0; g < human::kLastGoal; ++g)
    {
        const float4 scale = pose.m_GoalArray[g].m_X.s;
        pose.m_GoalArray[g].m_X = xformMul(rootInMotion, goals[g]);
        pose.m_GoalArray[g].m_X.s = scale;
    }
    output.m_PrevLeftFootX = xformMul(xformInvMul(prev, prevRoot), output.m_PrevLeftFootX);
    output.m_PrevRightFootX = xformMul(xformInvMul(prev, prevRoot), output.m_PrevRightFootX);

    const int32_t targetIndex = std::clamp(input.m_TargetIndex, 0, 5);
    output.m_TargetX = xformInvMul(cur, targetIndex == 0 ? targetMotion : targetIndex == 1 ? targetRoot : targetGoalX);

    trsX delta = LoopDelta(constant, input, times, cur, prev, start, stop);
    CanonicaliseDelta(constant, !motion, delta);

    output.m_MotionX = cur;
    output.m_DeltaTime = StepDeltaTime(constant, input);

    // Foot speeds: the previous feet carried into the current frame against the pose's feet.
    float4 speeds = math::float4_zero();
    if (output.m_DeltaTime != 0.0F)
    {
        const trsX back = xformInv(delta);
        float s[4];
        FootSpeed(xformMul(back, output.m_PrevLeftFootX), pose.m_GoalArray[0].m_X, output.m_DeltaTime, s[0], s[1]);
        FootSpeed(xformMul(back, output.m_PrevRightFootX), pose.m_GoalArray[1].m_X, output.m_DeltaTime, s[2], s[3]);
        speeds = float4(s[0], s[1], s[2], s[3]);
    }

    if (mirror)
    {
        human::HumanPoseMirror(pose, pose);
        auto mirrorFoot = [](trsX& x) {
            x.t = float4(-x.t[0], x.t[1], x.t[2], x.t[3]);
            x.q = float4(x.q[2], x.q[3], x.q[0], x.q[1]);
        };
        std::swap(output.m_PrevLeftFootX, output.m_PrevRightFootX);
        mirrorFoot(output.m_PrevLeftFootX);
        mirrorFoot(output.m_PrevRightFootX);
        MirrorX(output.m_TargetX);
        if (targetIndex >= 2)
            output.m_TargetX.q = math::quatMul(output.m_TargetX.q,
                                               targetIndex < 4 ? float4(0.0F, 1.0F, 0.0F, 0.0F) : float4(0.0F, 0.0F, 1.0F, 0.0F));
        MirrorX(delta);
        speeds = float4(speeds[2], speeds[3], speeds[0], speeds[1]);
    }
    output.m_FootSpeeds = speeds;
    SetStepVelocities(output, delta);
}
}
}
