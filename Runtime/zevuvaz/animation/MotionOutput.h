#pragma once
// The root-motion half of what one animation node produces per step: the
// step's duration, velocities, the clip's motion transforms, the previous
// root and foot transforms, the target-matching transform and the gravity
// and pivot weights, with the blends mixers and layers combine them by and
// the delta getters and setters the avatar and the Animator read them with.
//
// Plain functions: no allocation, no logging, no failure. An output belongs
// to one evaluation at a time.

#include "Runtime/zevuvaz/human/Human.h"
#include "Runtime/zevuvaz/math/Transforms.h"

namespace zevuvaz
{
namespace animation
{
struct MotionOutput
{
    float m_DeltaTime = 0.0F;
    math::float4 m_Velocity;
    math::float4 m_AngularVelocity;  // axis × angle per second, w 0
    math::trsX m_PrevMotionX;
    math::trsX m_MotionX;
    math::trsX m_MotionStartX;
    math::trsX m_MotionStopX;
    math::trsX m_PrevRootX;
    math::trsX m_PrevLeftFootX;
    math::trsX m_PrevRightFootX;
    math::trsX m_TargetX;
    float m_GravityWeight = 0.0F;
    float m_PivotWeight = 0.0F;
    math::float4 m_FootSpeeds;  // left linear, left angular, right linear, right angular
};

void MotionOutputClear(MotionOutput& output);
void MotionOutputCopy(MotionOutput& out, const MotionOutput& in, bool motion, bool human, const human::HumanPoseMask& mask);
void MotionOutputBlendBegin(MotionOutput& output, bool motion, bool human);
void MotionOutputBlendNode(MotionOutput& out, const MotionOutput& in, float weight, bool motion, bool human,
                           const human::HumanPoseMask& mask);
void MotionOutputBlendEnd(MotionOutput& out, bool motion, bool human, const human::HumanPoseMask& mask, float weightSum);
void MotionAddOverrideLayer(MotionOutput& out, const MotionOutput& in, float weight, bool motion, bool human,
                            const human::HumanPoseMask& mask);

math::float4 MotionOutputGetDeltaPosition(const MotionOutput& output);
math::float4 MotionOutputGetDeltaRotation(const MotionOutput& output);
math::trsX MotionOutputGetDeltaTransform(const MotionOutput& output);
void MotionOutputSetDeltaPosition(MotionOutput& output, math::float4 delta);
// Reads q as the rotation with a non-negative scalar part.
void MotionOutputSetDeltaRotation(MotionOutput& output, math::float4 q);
void MotionOutputSetDeltaTransform(MotionOutput& output, const math::trsX& x);
}
}
