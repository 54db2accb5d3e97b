#pragma once
// What the module updates share: the evaluation path of one or three curves
// chosen once per call and handed to a loop as a compile-time constant, the
// per-particle random factors, the lifetime and speed parameters, and the
// loops that the over-lifetime and by-speed twins of the colour, size and
// rotation modules run with their own parameter and seed.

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

// c × (g + 1) >> 8 per channel: white times g is g.
inline ColorRGBA32 MultiplyColors(ColorRGBA32 c, ColorRGBA32 g)
{
    return ColorRGBA32((uint8_t)((c.r * (g.r + 1)) >> 8), (uint8_t)((c.g * (g.g + 1)) >> 8), (uint8_t)((c.b * (g.b + 1)) >> 8),
                       (uint8_t)((c.a * (g.a + 1)) >> 8));
}

// The gradient value at each particle's parameter, multiplied into colors.
template<class Parameter>
inline void UpdateColors(const MinMaxGradient& gradient, const Parameter& parameter, uint32_t seedOffset, const ParticleSystemParticles& ps,
                  ColorRGBA32* colors, size_t first, size_t end)
{
    OptimizedMinMaxGradient optimized;
    gradient.InitializeOptimized(optimized);
    auto factor = [&](size_t i) { return RandomByte(GenerateRandomUInt(ps.randomSeed[i] + seedOffset)); };
    if (gradient.minMaxState == kMMGRandomBetweenTwoGradients)
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], EvaluateRandomGradient(optimized, parameter(ps, i), factor(i)));
    }
    else if (gradient.minMaxState == kMMGGradient)
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], optimized.max.Evaluate(GradientTime(parameter(ps, i))));
    }
    else
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], Evaluate(gradient, parameter(ps, i), factor(i)));
    }
}

// The curve value at each particle's parameter (never below 0), multiplied into sizes.
template<class Parameter>
inline void UpdateSizes(const MinMaxCurve& curve, const Parameter& parameter, uint32_t seedOffset, const ParticleSystemParticles& ps, float* sizes,
                 size_t first, size_t end)
{
    DispatchCurveEvalMode(GetCurveEvalMode(curve), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const float value = Evaluate<kMode>(curve, parameter(ps, i), GenerateRandom(ps.randomSeed[i] + seedOffset));
            sizes[i] *= value > 0.0F ? value : 0.0F;
        }
    });
}

// Both rotation modules flip the same particles: one sign seed.
const uint32_t kRotationSignSeedOffset = 0xFF2BB1A4u;

// +1, or -1 for the share flipFraction of particles (the same under both rotation modules).
inline float RotationSign(uint32_t seed, float flipFraction)
{
    return flipFraction < GenerateRandom(seed + kRotationSignSeedOffset) ? 1.0F : -1.0F;
}

template<class Parameter>
inline void AddRotationSpeeds(const MinMaxCurve& curve, dynamic_array<float>& channel, const Parameter& parameter, uint32_t seedOffset, float flipFraction,
               const ParticleSystemParticles& ps, size_t first, size_t end)
{
    DispatchCurveEvalMode(GetCurveEvalMode(curve), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const uint32_t seed = ps.randomSeed[i];
            channel[i] += RotationSign(seed, flipFraction) * Evaluate<kMode>(curve, parameter(ps, i), GenerateRandom(seed + seedOffset));
        }
    });
}

// The curves (x and y too with separate axes) added to the rotational speeds, flipped per particle.
template<class Parameter>
inline void UpdateRotationSpeeds(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, bool separateAxes, const Parameter& parameter,
                          uint32_t seedOffset, float flipFraction, ParticleSystemParticles& ps, size_t first, size_t end)
{
    if (!ps.usesRotationalSpeed)
        return;
    if (separateAxes && ps.uses3DRotation)
    {
        AddRotationSpeeds(x, ps.rotationalSpeedX, parameter, seedOffset, flipFraction, ps, first, end);
        AddRotationSpeeds(y, ps.rotationalSpeedY, parameter, seedOffset, flipFraction, ps, first, end);
    }
    AddRotationSpeeds(z, ps.rotationalSpeed, parameter, seedOffset, flipFraction, ps, first, end);
}

// The stored curves of both rotation modules.
template<class TransferFunction>
inline void TransferRotationCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& curve, bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// Rows of the by-speed modules: the lower end moves down (colour, size) or
// the upper end up (rotation) to keep the range at least 0.001 wide.
inline void KeepRangeLowerBelowUpper(Vector2f& range) { range.x = range.x < range.y - 0.001F ? range.x : range.y - 0.001F; }
inline void KeepRangeUpperAboveLower(Vector2f& range) { range.y = range.y > range.x + 0.001F ? range.y : range.x + 0.001F; }
