#pragma once
// What the module updates share: the evaluation path of one or three curves
// chosen once per call and handed to a loop as a compile-time constant, the
// per-particle random factors, and the speed parameter of the by-speed modules.

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <type_traits>

template<ParticleSystemCurveEvalMode kMode>
using CurveEvalModeConstant = std::integral_constant<ParticleSystemCurveEvalMode, kMode>;

// Calls loop(CurveEvalModeConstant<mode>()) for the runtime mode.
template<class Loop>
inline void DispatchCurveEvalMode(ParticleSystemCurveEvalMode mode, Loop&& loop)
{
    switch (mode)
    {
        case kEMScalar: loop(CurveEvalModeConstant<kEMScalar>()); break;
        case kEMOptimized: loop(CurveEvalModeConstant<kEMOptimized>()); break;
        case kEMOptimizedMinMax: loop(CurveEvalModeConstant<kEMOptimizedMinMax>()); break;
        default: loop(CurveEvalModeConstant<kEMSlow>()); break;
    }
}

// One path for three curves: constant when all are, optimized when all are
// (random between two when all states are 2 or 3), else the keyframe path.
inline ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.minMaxState == kMMCScalar && y.minMaxState == kMMCScalar && z.minMaxState == kMMCScalar)
        return kEMScalar;
    if (!(x.isOptimized && y.isOptimized && z.isOptimized))
        return kEMSlow;
    auto twoValues = [](const MinMaxCurve& c) { return c.minMaxState == kMMCTwoCurves || c.minMaxState == kMMCTwoConstants; };
    return twoValues(x) && twoValues(y) && twoValues(z) ? kEMOptimizedMinMax : kEMOptimized;
}

// A curve's value for one axis when each axis takes its own form: the
// constants of state 3, the scalar of state 0, else the optimized or the
// keyframe evaluation.
inline float EvaluatePerAxis(const MinMaxCurve& curve, float t, float r)
{
    if (curve.minMaxState == kMMCTwoConstants)
        return (1.0F - r) * curve.GetMinConstant() + r * curve.GetMaxConstant();
    if (curve.minMaxState == kMMCScalar)
        return curve.scalar;
    if (curve.isOptimized)
        return (1.0F - r) * curve.polyCurves.min.Evaluate(t) + r * curve.polyCurves.max.Evaluate(t);
    return EvaluateSlow(curve, t, r);
}

// Three factors from one seed: x, y, z in draw order.
struct AxisFactors
{
    float x, y, z;
    explicit AxisFactors(uint32_t seed)
    {
        Rand rand(seed);
        x = rand.NextFloat();
        y = rand.NextFloat();
        z = rand.NextFloat();
    }
};

// The by-speed parameter: |velocity + animatedVelocity| mapped from range to [0, 1].
struct SpeedParameter
{
    float offset, scale;
    explicit SpeedParameter(const Vector2f& range) { CalculateInverseLerpOffsetScale(range, offset, scale); }
    float operator()(const ParticleSystemParticles& ps, size_t i) const
    {
        const float p = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]) * scale + offset;
        return p < 0.0F ? 0.0F : (p > 1.0F ? 1.0F : p);
    }
};

// The lifetime parameter: the normalized age.
struct LifetimeParameter
{
    float operator()(const ParticleSystemParticles& ps, size_t i) const { return ps.lifetime[i] * 0.01F; }
};

// Rows of the by-speed modules: the lower end moves down (colour, size) or
// the upper end up (rotation) to keep the range at least 0.001 wide.
inline void KeepRangeLowerBelowUpper(Vector2f& range) { range.x = range.x < range.y - 0.001F ? range.x : range.y - 0.001F; }
inline void KeepRangeUpperAboveLower(Vector2f& range) { range.y = range.y > range.x + 0.001F ? range.y : range.x + 0.001F; }
