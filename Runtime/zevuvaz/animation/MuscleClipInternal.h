#pragma once
// The steps root motion and the humanoid clip evaluation share
// (MuscleClip.cpp); not for other callers.

#include "Runtime/zevuvaz/animation/MuscleClip.h"

namespace zevuvaz
{
namespace animation
{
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
