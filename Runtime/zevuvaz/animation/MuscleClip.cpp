#include "Runtime/zevuvaz/animation/MuscleClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "Runtime/zevuvaz/animation/MuscleClipInternal.h"

namespace zevuvaz
{
namespace animation
{
using math::float4;
using math::trsX;

namespace
{
// The seven rows at a clip time, as EvaluateClipAtIndex samples each curve,
// with the dense frames around the time found once for all of them.
trsX Sampled(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime, int32_t first)
{
    const Clip& clip = *constant.m_Clip;
    const uint32_t streamed = clip.m_StreamedClip.curveCount, dense = clip.m_DenseClip.m_CurveCount;
    const float *frame0 = nullptr, *frame1 = nullptr;
    float fraction = 0.0F;
    return AssembleRowTransform(constant, first, [&](int32_t curve, float) {
        uint32_t index = (uint32_t)curve;
        if (index < streamed)
            return SampleClipAtIndex(clip.m_StreamedClip, memory.m_StreamedClipCache, index, clipTime);
        index -= streamed;
        if (index >= dense)
            return SampleClipAtIndex(clip.m_ConstantClip, index - dense);
        if (clip.m_DenseClip.m_FrameCount < 1)
            return 0.0F;
        if (frame0 == nullptr)
            PrepareBlendValues(clip.m_DenseClip, clipTime, frame0, frame1, fraction);
        return frame0[index] + fraction * (frame1[index] - frame0[index]);
    });
}

trsX AtStart(const ClipMuscleConstant& constant, int32_t first)
{
    return AssembleRowTransform(constant, first, [&](int32_t curve, float absent) { return StartValue(constant, curve, absent); });
}
trsX AtStop(const ClipMuscleConstant& constant, int32_t first)
{
    return AssembleRowTransform(constant, first, [&](int32_t curve, float absent) {
        return (uint32_t)curve < constant.m_ValueArrayDeltaCount ? constant.m_ValueArrayDelta[curve].m_Stop : absent;
    });
}

bool HasCurves(const ClipMuscleConstant& constant, int32_t first)
{
    for (int32_t i = 0; i < kRowsPerTransform; ++i)
        if (constant.m_IndexArray[first + i] >= 0)
            return true;
    return false;
}
}

float ComputeClipTime(float normalizedTimeIn, float startTime, float stopTime, float cycleOffset, bool loop, float speed,
                      float& normalizedTimeOut, float& timeInt, bool negative)
{
    // The parts of the sum as modff gives them, without the library call:
    // truncation for |x| < 2^23, where a float can have a fraction.
    const float x = normalizedTimeIn + cycleOffset;
    const float whole = std::fabs(x) < 8388608.0F ? (float)(int32_t)x : x;
    const float frac = whole == x ? std::copysign(0.0F, x) : x - whole;
    timeInt = std::copysign(whole, x);
    float t = loop ? frac : std::min(std::max(normalizedTimeIn, 0.0F), 1.0F);
    if (loop && negative)
        t += 1.0F;
    if (std::signbit(speed))
        t = 1.0F - t;
    normalizedTimeOut = t;
    return startTime + (stopTime - startTime) * t;
}

ClipTimes ComputeClipTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input)
{
    ClipTimes times;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    const bool negative = input.m_Time < 0.0F;
    times.curClip = ComputeClipTime(input.m_Time, constant.m_StartTime, constant.m_StopTime, offset, constant.m_LoopTime,
                                    input.m_Speed, times.curNorm, times.curInt, negative);
    times.prevClip = ComputeClipTime(input.m_PreviousTime, constant.m_StartTime, constant.m_StopTime, offset,
                                     constant.m_LoopTime, input.m_Speed, times.prevNorm, times.prevInt, negative);
    return times;
}

float StepDeltaTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input)
{
    if (input.m_Speed == 0.0F)
        return 0.0F;
    return (input.m_Time - input.m_PreviousTime) * (constant.m_StopTime - constant.m_StartTime) / std::fabs(input.m_Speed);
}

trsX EvaluateMotion(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return Sampled(constant, memory, clipTime, kMotionRow);
}
trsX EvaluateRoot(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return Sampled(constant, memory, clipTime, kRootRow);
}
trsX EvaluateGoal(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime, int32_t goal)
{
    return Sampled(constant, memory, clipTime, kGoalRow + kRowsPerTransform * goal);
}
trsX GetMotionStartX(const ClipMuscleConstant& constant) { return AtStart(constant, kMotionRow); }
trsX GetMotionStopX(const ClipMuscleConstant& constant) { return AtStop(constant, kMotionRow); }
trsX GetRootStartX(const ClipMuscleConstant& constant) { return AtStart(constant, kRootRow); }
trsX GetRootStopX(const ClipMuscleConstant& constant) { return AtStop(constant, kRootRow); }
bool HasMotionCurves(const ClipMuscleConstant& constant) { return HasCurves(constant, kMotionRow); }
bool HasRootCurves(const ClipMuscleConstant& constant) { return HasCurves(constant, kRootRow); }

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    return constant.m_Clip.IsNull() ? 0 : GetClipCurveCount(*constant.m_Clip);
}

trsX xformPow(const trsX& x, int32_t n)
{
    trsX result;
    if (n < 1)
        return result;
    result = x;
    for (int32_t i = 1; i < n; ++i)
        result = xformMul(result, x);
    result.s = math::float4_one();
    return result;
}

trsX GetDeltaX(const trsX& x, const trsX& prevX, const trsX& startX, const trsX& stopX, int32_t loops)
{
    if (loops < 1)
        return xformInvMul(prevX, x);
    trsX path = xformInvMul(prevX, stopX);
    if (loops > 1)
        path = xformMul(path, xformPow(xformInvMul(startX, stopX), loops - 1));
    return xformMul(path, xformInvMul(startX, x));
}

float4 Twist(float4 q) { return math::normalize(float4(0.0F, q[1], 0.0F, q[3])); }

RootOffset ComputeRootOffset(const ClipMuscleConstant& constant, const trsX& start)
{
    RootOffset offset;
    offset.q = math::quatIdentity();
    if (constant.m_OrientationOffsetY != 0.0F)
    {
        const float kPi = 3.14159265F, kTwoPi = 6.2831853F;
        const float a = constant.m_OrientationOffsetY * 0.017453292F;
        const float wrapped = std::copysign(std::fmod(std::fabs(a) + kPi, kTwoPi) - kPi, a);
        const float h = std::clamp(wrapped * 0.5F, -1.5707954F, 1.5707954F);
        offset.q = math::normalize(float4(0.0F, math::tan(h), 0.0F, 1.0F));
    }
    offset.turns = constant.m_OrientationOffsetY != 0.0F;
    if (constant.m_KeepOriginalOrientation)
    {
        offset.q = math::normalize(math::quatMul(offset.q, math::quatConj(start.q)));
        offset.turns = true;
    }
    const float y = constant.m_KeepOriginalPositionY ? constant.m_Level - start.t[1] : constant.m_Level;
    offset.t = constant.m_KeepOriginalPositionXZ ? float4(-start.t[0], y, -start.t[2], 0.0F) : float4(0.0F, y, 0.0F, 0.0F);
    return offset;
}

void ApplyRootOffset(const RootOffset& offset, trsX& x)
{
    x.t += offset.t;
    if (offset.turns)
        x.q = math::normalize(math::quatMul(offset.q, x.q));
}

void ApplyLoopBlend(const ClipMuscleConstant& constant, const trsX& start, trsX& x)
{
    if (constant.m_LoopBlendOrientation)
        x.q = start.q;
    if (constant.m_LoopBlendPositionY)
        x.t = float4(x.t[0], start.t[1], x.t[2], x.t[3]);
    if (constant.m_LoopBlendPositionXZ)
        x.t = float4(start.t[0], x.t[1], start.t[2], x.t[3]);
}

trsX LoopDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const ClipTimes& times, const trsX& cur,
               const trsX& prev, const trsX& start, const trsX& stop)
{
    if (constant.m_LoopTime)
    {
        const float diff = times.curInt - times.prevInt;
        const bool backward = (diff < 0.0F) != (input.m_Speed < 0.0F);
        return GetDeltaX(cur, prev, backward ? stop : start, backward ? start : stop, (int32_t)std::fabs(diff));
    }
    if (input.m_PreviousTime == input.m_Time)
        return trsX();
    return xformInvMul(prev, cur);
}

void CanonicaliseDelta(const ClipMuscleConstant& constant, bool reduce, trsX& delta)
{
    const float w = delta.q[3] == 0.0F ? 0.000001F : delta.q[3];
    float4 r(delta.q[0] / w, delta.q[1] / w, delta.q[2] / w, 1.0F);
    if (reduce)
    {
        r = float4(0.0F, r[1], 0.0F, 1.0F);
        if (constant.m_LoopBlendPositionY)
            delta.t = float4(delta.t[0], 0.0F, delta.t[2], delta.t[3]);
        if (constant.m_LoopBlendPositionXZ)
            delta.t = float4(0.0F, delta.t[1], 0.0F, delta.t[3]);
        if (constant.m_LoopBlendOrientation)
            r = float4(0.0F, 0.0F, 0.0F, 1.0F);
    }
    delta.q = math::normalize(r);
}

void SetStepVelocities(MotionOutput& output, const trsX& delta)
{
    MotionOutputSetDeltaPosition(output, delta.t);
    MotionOutputSetDeltaRotation(output, delta.q);
}

void EvaluateClipRootMotionDeltaX(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                  ClipMemory& memory)
{
    output.m_Velocity = math::float4_zero();
    output.m_AngularVelocity = math::float4_zero();
    output.m_MotionX = trsX();
    const bool motion = HasMotionCurves(constant), root = HasRootCurves(constant);
    if (!motion && !root)
        return;

    const ClipTimes times = ComputeClipTimes(constant, input);
    trsX start, stop, prev, cur;
    if (motion)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        prev = EvaluateMotion(constant, memory, times.prevClip);
        cur = EvaluateMotion(constant, memory, times.curClip);
    }
    else
    {
        start = GetRootStartX(constant);
        stop = GetRootStopX(constant);
        prev = EvaluateRoot(constant, memory, times.prevClip);
        cur = EvaluateRoot(constant, memory, times.curClip);
        for (trsX* x : {&start, &stop, &prev, &cur})
            x->q = Twist(x->q);
        const RootOffset offset = ComputeRootOffset(constant, start);
        for (trsX* x : {&start, &stop, &prev, &cur})
            ApplyRootOffset(offset, *x);
        const trsX adjustedStart = start;
        for (trsX* x : {&start, &stop, &prev, &cur})
            ApplyLoopBlend(constant, adjustedStart, *x);
    }
    output.m_MotionX = cur;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;

    // The loop-blend reductions come with the yaw-only one: a clip moved by
    // its motion curves keeps its whole step.
    trsX delta = LoopDelta(constant, input, times, cur, prev, start, stop);
    CanonicaliseDelta(constant, root, delta);
    output.m_DeltaTime = StepDeltaTime(constant, input);
    SetStepVelocities(output, delta);
}

void EvaluateClipMusclePrevTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                ClipMemory& memory)
{
    const ClipTimes times = ComputeClipTimes(constant, input);
    output.m_PrevMotionX = EvaluateMotion(constant, memory, times.prevClip);
    output.m_PrevRootX = EvaluateRoot(constant, memory, times.prevClip);
    output.m_PrevLeftFootX = EvaluateGoal(constant, memory, times.prevClip, 0);
    output.m_PrevRightFootX = EvaluateGoal(constant, memory, times.prevClip, 1);
}
}
}
