#pragma once
// The steps root motion and the humanoid clip evaluation share
// (MuscleClip.cpp); not for other callers.

#include "Runtime/zevuvaz/animation/MuscleClip.h"

namespace zevuvaz
{
namespace animation
{
enum
{
    kMotionRow = 0,
    kRootRow = 7,
    kGoalRow = 14,
    kRowsPerTransform = 7,  // T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w
    kDoFRow = 42,
    kLeftHandRow = 94,
    kRightHandRow = 114,
    kTDoFRow = 134,
};

// Rows first to first + 6 as a transform (scale 1, rotation normalised);
// read (curve, absent) gives a curve's value, a row without a curve gives
// absent: 0, or 1 for Q.w.
template<typename Read>
math::trsX AssembleRowTransform(const ClipMuscleConstant& constant, int32_t first, Read read)
{
    float v[kRowsPerTransform];
    for (int32_t i = 0; i < kRowsPerTransform; ++i)
    {
        const float absent = i == kRowsPerTransform - 1 ? 1.0F : 0.0F;
        const int32_t curve = constant.m_IndexArray[first + i];
        v[i] = curve >= 0 ? read(curve, absent) : absent;
    }
    return math::trsX(math::float4(v[0], v[1], v[2], 0.0F), math::normalize(math::float4(v[3], v[4], v[5], v[6])),
                      math::float4_one());
}

// A curve's value at the clip's start; absent past the stored values.
inline float StartValue(const ClipMuscleConstant& constant, int32_t curve, float absent)
{
    return (uint32_t)curve < constant.m_ValueArrayDeltaCount ? constant.m_ValueArrayDelta[curve].m_Start : absent;
}

// The current and previous normalised times of a step, their integer parts
// and their clip times.
struct ClipTimes
{
    float curNorm, curInt, curClip;
    float prevNorm, prevInt, prevClip;
};
ClipTimes ComputeClipTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input);
// The real time a step covers, 0 at speed 0.
float StepDeltaTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input);

// The rotation's part about +Y.
math::float4 Twist(math::float4 q);

// The clip's orientation offset and level as one rotation and translation.
struct RootOffset
{
    math::float4 q;
    math::float4 t;
    bool turns;  // false: q is the identity
};
RootOffset ComputeRootOffset(const ClipMuscleConstant& constant, const math::trsX& start);
void ApplyRootOffset(const RootOffset& offset, math::trsX& x);
// The bake-into-pose flags: the start's rotation, height or ground position.
void ApplyLoopBlend(const ClipMuscleConstant& constant, const math::trsX& start, math::trsX& x);

// The step from prev to cur across the loop boundaries between the two times.
math::trsX LoopDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const ClipTimes& times,
                     const math::trsX& cur, const math::trsX& prev, const math::trsX& start, const math::trsX& stop);
// Divides the rotation by its scalar part; reduce: keep yaw only and apply
// the bake-into-pose flags.
void CanonicaliseDelta(const ClipMuscleConstant& constant, bool reduce, math::trsX& delta);
void SetStepVelocities(MotionOutput& output, const math::trsX& delta);
}
}
