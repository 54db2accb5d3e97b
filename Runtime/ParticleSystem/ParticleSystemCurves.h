#pragma once
// The animated values of the particle modules: MinMaxCurve (a constant, a curve
// over normalized time, or a random blend of two constants or two curves) and
// MinMaxGradient (the same for colours), with the evaluation modes that module
// updates pick once per call and the per-particle random weights.
//
// Evaluation never writes a curve: keyframe curves are read through
// EvaluateWithoutCache, so any number of jobs may evaluate one value at once.
// Loading and the setters run on the main thread.

#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/PolynomialCurve.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

#include <cstdint>

// How one update evaluates one MinMaxCurve for a range of particles.
enum ParticleSystemCurveEvalMode
{
    kEMScalar = 0,             // state 0: the scalar, no per-particle work
    kEMOptimized = 1,          // optimized, state 1: the max polynomial
    kEMOptimizedMinMax = 2,    // optimized, states 2 and 3: both polynomials and a weight
    kEMSlow = 3,               // not optimized: keyframe evaluation
};

enum MinMaxCurveState
{
    kMMCScalar = 0,
    kMMCCurve = 1,
    kMMCTwoCurves = 2,
    kMMCTwoConstants = 3,
};

class MinMaxCurve
{
public:
    MinMaxCurve();

    // Rebuilds the optimized form from the curves, the scalar and the state
    // and stores whether it could be built. Every change of those calls it.
    void BuildCurves();
    void SetScalar(float value) { scalar = value; BuildCurves(); }

    short GetState() const { return minMaxState; }
    bool IsOptimized() const { return isOptimized; }
    // The range of the value over [0, 1] and of its single and double integrals.
    Vector2f FindMinMax() const;
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;
    // The two constants of state 3: the first key values × scalar; 0 for a keyless curve.
    float GetMinConstant() const { return minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value * scalar : 0.0F; }
    float GetMaxConstant() const { return maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value * scalar : 0.0F; }

    DECLARE_SERIALIZE(MinMaxCurve)

    MinMaxOptimizedPolyCurves polyCurves;
    float scalar;
    short minMaxState;   // a MinMaxCurveState; clamped to [0, 3] when read
    bool isOptimized;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

// The mode an update uses for one curve: constant first, then not optimized, then the state.
inline ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMMCScalar)
        return kEMScalar;
    if (!curve.isOptimized)
        return kEMSlow;
    return curve.minMaxState == kMMCCurve ? kEMOptimized : kEMOptimizedMinMax;
}

inline float EvaluateKeys(const AnimationCurve& curve, float t)
{
    float value = 0.0F;
    if (curve.GetKeyCount() > 0)
        curve.EvaluateWithoutCache(t, value);
    return value;
}

// The value at normalized time t with weight r, by any state and form.
inline float EvaluateSlow(const MinMaxCurve& curve, float t, float r)
{
    switch (curve.minMaxState)
    {
        case kMMCScalar: return curve.scalar;
        case kMMCCurve: return EvaluateKeys(curve.maxCurve, t) * curve.scalar;
        case kMMCTwoCurves:
            return r * EvaluateKeys(curve.maxCurve, t) * curve.scalar + (1.0F - r) * EvaluateKeys(curve.minCurve, t) * curve.scalar;
        default: return (1.0F - r) * curve.GetMinConstant() + r * curve.GetMaxConstant();
    }
}

// The value on a path chosen by GetCurveEvalMode (constant for a whole loop).
template<ParticleSystemCurveEvalMode kMode>
inline float Evaluate(const MinMaxCurve& curve, float t, float r)
{
    if constexpr (kMode == kEMScalar)
        return curve.scalar;
    else if constexpr (kMode == kEMOptimized)
        return curve.polyCurves.max.Evaluate(t);
    else if constexpr (kMode == kEMOptimizedMinMax)
        return (1.0F - r) * curve.polyCurves.min.Evaluate(t) + r * curve.polyCurves.max.Evaluate(t);
    else
        return EvaluateSlow(curve, t, r);
}

// The value with the mode chosen here: for single evaluations.
inline float Evaluate(const MinMaxCurve& curve, float t, float r = 1.0F)
{
    switch (GetCurveEvalMode(curve))
    {
        case kEMScalar: return curve.scalar;
        case kEMOptimized: return Evaluate<kEMOptimized>(curve, t, r);
        case kEMOptimizedMinMax:
            // State 3 blends the two constants, which its optimized form holds as flat curves.
            return Evaluate<kEMOptimizedMinMax>(curve, t, r);
        default: return EvaluateSlow(curve, t, r);
    }
}

// The per-particle random weight of a property: the first float draw of a
// generator seeded with the particle's seed plus the property's constant.
inline float GenerateRandom(uint32_t seed)
{
    Rand rand(seed);
    return rand.NextFloat();
}
inline uint32_t GenerateRandomUInt(uint32_t seed)
{
    Rand rand(seed);
    return rand.NextUInt();
}
// A raw draw as a weight in [0, 1], both ends included (Rand::NextFloat's conversion).
inline float RandomToFloat(uint32_t draw) { return (float)(draw & 0x7FFFFFu) * 1.19209304e-7F; }
// The 8-bit blend factor of colour values: bits 15 to 22 of a draw.
inline uint32_t RandomByte(uint32_t draw) { return (draw >> 15) & 0xFFu; }

enum MinMaxGradientState
{
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGRandomBetweenTwoColors = 2,
    kMMGRandomBetweenTwoGradients = 3,
};

struct OptimizedMinMaxGradient
{
    OptimizedGradient max;
    OptimizedGradient min;
};

class MinMaxGradient
{
public:
    MinMaxGradient();

    // The optimized form of maxGradient, and of minGradient in state 3.
    void InitializeOptimized(OptimizedMinMaxGradient& optimized) const;

    DECLARE_SERIALIZE(MinMaxGradient)

    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    short minMaxState;   // a MinMaxGradientState; clamped to [0, 3] when read
};

// Normalized time to the 16-bit gradient time: clamped, rounded.
inline uint32_t GradientTime(float t)
{
    if (!(t > 0.0F))
        return 0;
    if (t > 1.0F)
        return 65535;
    return (uint32_t)(t * 65535.0F + 0.5F);
}

// Per channel c0 + ((c1 − c0)·w >> 8), two channels at a time in 32-bit words.
inline ColorRGBA32 BlendColors(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t w)
{
    const uint32_t a = c0.GetPacked(), b = c1.GetPacked();
    const uint32_t rb = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * w) >> 8)) & 0x00FF00FFu;
    const uint32_t ga = ((a & 0xFF00FF00u) + (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8)) * w) & 0xFF00FF00u;
    return ColorRGBA32(rb | ga);
}

inline ColorRGBA32 EvaluateRandomGradient(const MinMaxGradient& gradient, float t, uint32_t w)
{
    const uint32_t time = GradientTime(t);
    return BlendColors(gradient.minGradient.EvaluateAtTime(time), gradient.maxGradient.EvaluateAtTime(time), w);
}
inline ColorRGBA32 EvaluateRandomGradient(const OptimizedMinMaxGradient& gradient, float t, uint32_t w)
{
    const uint32_t time = GradientTime(t);
    return BlendColors(gradient.min.Evaluate(time), gradient.max.Evaluate(time), w);
}

// The colour at normalized time t with the 8-bit weight w, by the state.
inline ColorRGBA32 Evaluate(const MinMaxGradient& gradient, float t, uint32_t w)
{
    switch (gradient.minMaxState)
    {
        case kMMGColor: return gradient.maxColor;
        case kMMGGradient: return gradient.maxGradient.EvaluateAtTime(GradientTime(t));
        case kMMGRandomBetweenTwoColors: return BlendColors(gradient.minColor, gradient.maxColor, w);
        default: return EvaluateRandomGradient(gradient, t, w);
    }
}
