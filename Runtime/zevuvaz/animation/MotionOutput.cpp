#include "Runtime/zevuvaz/animation/MotionOutput.h"

#include <algorithm>
#include <cmath>

namespace zevuvaz
{
namespace animation
{
using math::float4;
using math::trsX;

namespace
{
// Which parts of an output an operation touches.
struct Processed
{
    bool root, motion, human, humanRoot, leftFoot, rightFoot;

    Processed(bool m, bool h, const human::HumanPoseMask& mask)
        : root(m || (h && mask.test(human::kMaskRootIndex))), motion(m), human(h),
          humanRoot(h && mask.test(human::kMaskRootIndex)), leftFoot(h && human::MaskHasLeftFootGoal(mask)),
          rightFoot(h && human::MaskHasRightFootGoal(mask))
    {
    }

    // Calls f on every processed transform of out with the matching one of in.
    template<typename F>
    void ForEachTransform(MotionOutput& out, const MotionOutput& in, F f) const
    {
        if (motion)
        {
            f(out.m_MotionX, in.m_MotionX);
            f(out.m_MotionStartX, in.m_MotionStartX);
            f(out.m_MotionStopX, in.m_MotionStopX);
        }
        if (humanRoot)
        {
            f(out.m_PrevRootX, in.m_PrevRootX);
            f(out.m_TargetX, in.m_TargetX);
        }
        if (leftFoot)
            f(out.m_PrevLeftFootX, in.m_PrevLeftFootX);
        if (rightFoot)
            f(out.m_PrevRightFootX, in.m_PrevRightFootX);
    }
};

// The seven transforms from m_MotionX to m_TargetX set to x.
void SetTransforms(MotionOutput& output, const trsX& x)
{
    output.m_MotionX = output.m_MotionStartX = output.m_MotionStopX = x;
    output.m_PrevRootX = output.m_PrevLeftFootX = output.m_PrevRightFootX = output.m_TargetX = x;
}

float4 Lerp(float4 a, float4 b, float w) { return a + float4(w) * (b - a); }
float Lerp(float a, float b, float w) { return a + w * (b - a); }
// b, negated when it lies in the other hemisphere from a.
float4 SameHemisphere(float4 a, float4 b) { return std::signbit(math::dot(a, b)) ? -b : b; }
}

void MotionOutputClear(MotionOutput& output)
{
    output.m_DeltaTime = 0.0F;
    output.m_Velocity = math::float4_zero();
    output.m_AngularVelocity = math::float4_zero();
    output.m_GravityWeight = 0.0F;
    output.m_PivotWeight = 0.0F;
    SetTransforms(output, trsX());
}

void MotionOutputCopy(MotionOutput& out, const MotionOutput& in, bool motion, bool human, const human::HumanPoseMask& mask)
{
    const Processed p(motion, human, mask);
    if (p.root)
    {
        out.m_Velocity = in.m_Velocity;
        out.m_AngularVelocity = in.m_AngularVelocity;
        out.m_GravityWeight = in.m_GravityWeight;
    }
    p.ForEachTransform(out, in, [](trsX& o, const trsX& i) { o = i; });
    if (p.human)
    {
        out.m_PivotWeight = in.m_PivotWeight;
        out.m_FootSpeeds = in.m_FootSpeeds;
    }
}

void MotionOutputBlendBegin(MotionOutput& output, bool, bool)
{
    output.m_Velocity = math::float4_zero();
    output.m_AngularVelocity = math::float4_zero();
    output.m_GravityWeight = 0.0F;
    output.m_PivotWeight = 0.0F;
    output.m_FootSpeeds = math::float4_zero();
    SetTransforms(output, trsX(math::float4_zero(), math::float4_zero(), math::float4_one()));
}

void MotionOutputBlendNode(MotionOutput& out, const MotionOutput& in, float weight, bool motion, bool human,
                           const human::HumanPoseMask& mask)
{
    const Processed p(motion, human, mask);
    const float4 w(weight);
    if (p.root)
    {
        out.m_Velocity += w * in.m_Velocity;
        out.m_AngularVelocity += w * in.m_AngularVelocity;
        out.m_GravityWeight += weight * in.m_GravityWeight;
    }
    p.ForEachTransform(out, in, [w](trsX& o, const trsX& i) {
        o.t += w * i.t;
        o.q += w * SameHemisphere(o.q, i.q);
    });
    if (p.human)
    {
        out.m_PivotWeight += weight * in.m_PivotWeight;
        out.m_FootSpeeds = math::max(out.m_FootSpeeds, in.m_FootSpeeds);
    }
}

void MotionOutputBlendEnd(MotionOutput& out, bool motion, bool human, const human::HumanPoseMask& mask, float weightSum)
{
    const Processed p(motion, human, mask);
    if (p.root && weightSum > 0.0F)
        out.m_GravityWeight /= weightSum;
    const float4 pad(0.0F, 0.0F, 0.0F, std::clamp(1.0F - weightSum, 0.0F, 1.0F));
    p.ForEachTransform(out, out, [pad](trsX& o, const trsX&) { o.q = math::normalize(o.q + pad); });
    if (p.human && weightSum > 0.0F)
        out.m_PivotWeight /= weightSum;
}

void MotionAddOverrideLayer(MotionOutput& out, const MotionOutput& in, float weight, bool motion, bool human,
                            const human::HumanPoseMask& mask)
{
    if (!(weight < 1.0F))
    {
        MotionOutputCopy(out, in, motion, human, mask);
        return;
    }
    const Processed p(motion, human, mask);
    if (p.root)
    {
        out.m_Velocity = Lerp(out.m_Velocity, in.m_Velocity, weight);
        out.m_AngularVelocity = Lerp(out.m_AngularVelocity, in.m_AngularVelocity, weight);
        out.m_GravityWeight = Lerp(out.m_GravityWeight, in.m_GravityWeight, weight);
    }
    p.ForEachTransform(out, in, [weight](trsX& o, const trsX& i) {
        o.t = Lerp(o.t, i.t, weight);
        o.s = Lerp(o.s, i.s, weight);
        o.q = math::normalize(Lerp(o.q, SameHemisphere(o.q, i.q), weight));
    });
    if (p.human)
    {
        out.m_PivotWeight = Lerp(out.m_PivotWeight, in.m_PivotWeight, weight);
        out.m_FootSpeeds = math::max(out.m_FootSpeeds, in.m_FootSpeeds);
    }
}

float4 MotionOutputGetDeltaPosition(const MotionOutput& output) { return output.m_Velocity * float4(output.m_DeltaTime); }

float4 MotionOutputGetDeltaRotation(const MotionOutput& output)
{
    const float4 v = output.m_AngularVelocity * float4(output.m_DeltaTime);
    const float angle = std::sqrt(math::dot3(v, v));
    if (!(angle > 0.0F))
        return math::quatIdentity();
    const float s = math::sin(angle * 0.5F) / angle;
    return float4(v[0] * s, v[1] * s, v[2] * s, math::cos(angle * 0.5F));
}

trsX MotionOutputGetDeltaTransform(const MotionOutput& output)
{
    return trsX(MotionOutputGetDeltaPosition(output), MotionOutputGetDeltaRotation(output), math::float4_one());
}

void MotionOutputSetDeltaPosition(MotionOutput& output, float4 delta)
{
    output.m_Velocity = output.m_DeltaTime != 0.0F ? delta / float4(output.m_DeltaTime) : math::float4_zero();
}

void MotionOutputSetDeltaRotation(MotionOutput& output, float4 q)
{
    const float4 n = math::normalize(q);
    // Rounding can put the length of a unit quaternion's vector part just
    // above 1, where the square root below would give NaN.
    const float s = std::clamp(std::sqrt(math::dot3(n, n)), 0.0F, 1.0F);
    if (!(s > 0.0F) || output.m_DeltaTime == 0.0F)
    {
        output.m_AngularVelocity = math::float4_zero();
        return;
    }
    const float acosS = (1.57046F - 0.202755F * s + 0.0472596F * s * s) * std::sqrt(1.0F - s);
    const float angle = 2.0F * (1.5707964F - acosS);
    const float k = angle / s / output.m_DeltaTime;
    output.m_AngularVelocity = float4(n[0] * k, n[1] * k, n[2] * k, 0.0F);
}

void MotionOutputSetDeltaTransform(MotionOutput& output, const trsX& x)
{
    MotionOutputSetDeltaPosition(output, x.t);
    MotionOutputSetDeltaRotation(output, x.q);
}
}
}
