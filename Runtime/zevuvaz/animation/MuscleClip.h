#pragma once
// Playing one ClipMuscleConstant: normalised time to clip time (loops,
// clamps, cycle offsets, reverse play), the motion, root and goal transforms
// of the clip's curves and their start and stop values, the delta between
// two clip times across loop boundaries, and the root motion of a step.
//
// Transform products here ignore scale: a·b = (a.t + a.q ⊗ b.t, a.q b.q, 1).
// Plain functions on their arguments: any thread, no allocation.

#include <cstdint>

#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"
#include "Runtime/zevuvaz/animation/MotionOutput.h"

namespace zevuvaz
{
namespace animation
{
// What a clip node hands the clip evaluation each step.
struct ClipMuscleInput
{
    float m_Time = 0.0F;          // normalised: 1 is one clip length
    float m_PreviousTime = 0.0F;
    int32_t m_TargetIndex = 0;    // target-matching body part, 0 to 5
    float m_TargetTime = 0.0F;    // normalised; exactly 1 takes the clip's stop values
    float m_Speed = 1.0F;         // negative plays backwards
    bool m_Mirror = false;
    float m_CycleOffset = 0.0F;   // added to the clip's own
};

// The clip time of a normalised time; timeInt receives the integer part of
// normalizedTimeIn + cycleOffset. negative: the caller's time is below 0 (a
// looping clip then reads one loop further on).
float ComputeClipTime(float normalizedTimeIn, float startTime, float stopTime, float cycleOffset, bool loop, float speed,
                      float& normalizedTimeOut, float& timeInt, bool negative);

math::trsX EvaluateMotion(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
math::trsX EvaluateRoot(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
math::trsX EvaluateGoal(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime, int32_t goal);
math::trsX GetMotionStartX(const ClipMuscleConstant& constant);
math::trsX GetMotionStopX(const ClipMuscleConstant& constant);
math::trsX GetRootStartX(const ClipMuscleConstant& constant);
math::trsX GetRootStopX(const ClipMuscleConstant& constant);
bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);

// The n-fold product x·…·x; the identity for n < 1.
math::trsX xformPow(const math::trsX& x, int32_t n);
// The motion from prevX to x with loops loop boundaries between them (start
// and stop exchanged by the caller for a backward step).
math::trsX GetDeltaX(const math::trsX& x, const math::trsX& prevX, const math::trsX& startX, const math::trsX& stopX,
                     int32_t loops);

// The root motion of a step of a clip without a humanoid pose.
void EvaluateClipRootMotionDeltaX(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                  ClipMemory& memory);
// The motion, root and feet at the previous time, for EvaluateClipMuscle.
void EvaluateClipMusclePrevTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                ClipMemory& memory);

// The human pose of a value array (one value per clip curve) or of the
// clip's start values (the constant's m_ValueArrayDelta), through the
// muscle-clip rows; a row without a curve
// reads 0, a Q.w row 1.
void GetHumanPose(const ClipMuscleConstant& constant, const float* values, human::HumanPose& pose);
void GetHumanPose(const ClipMuscleConstant& constant, const ValueDelta* values, human::HumanPose& pose);
// A humanoid clip's values at the current time as a pose in the character's
// motion frame, with the step's root motion, the previous feet in the motion
// frame, the foot speeds and the target-matching transform. Runs after
// EvaluateClipMusclePrevTime on the same output.
void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& output, human::HumanPose& pose, ClipMemory& memory);

// Scale-free products of the clip evaluation.
inline math::trsX xformMul(const math::trsX& a, const math::trsX& b)
{
    return math::trsX(a.t + math::quatMulVec(a.q, b.t), math::normalize(math::quatMul(a.q, b.q)), math::float4_one());
}
inline math::trsX xformInv(const math::trsX& a)
{
    const math::float4 c = math::quatConj(a.q);
    return math::trsX(math::quatMulVec(c, -a.t), c, math::float4_one());
}
inline math::trsX xformInvMul(const math::trsX& a, const math::trsX& b)
{
    const math::float4 c = math::quatConj(a.q);
    return math::trsX(math::quatMulVec(c, b.t - a.t), math::normalize(math::quatMul(c, b.q)), math::float4_one());
}
}
}
