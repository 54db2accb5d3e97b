#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

#include <limits>

namespace
{
void SetTwoKeys(AnimationCurve& curve, float value)
{
    curve.AddKey(AnimationCurve::Keyframe(0.0F, value));
    curve.AddKey(AnimationCurve::Keyframe(1.0F, value));
}

// A state from a file: anything outside [0, 3] is brought to the nearest end.
inline short ClampState(short state) { return state < 0 ? 0 : (state > 3 ? 3 : state); }
}

MinMaxCurve::MinMaxCurve() : scalar(1.0F), minMaxState(kMMCScalar), isOptimized(false)
{
    SetTwoKeys(maxCurve, 1.0F);
    SetTwoKeys(minCurve, 0.0F);
    ::BuildCurves(polyCurves, maxCurve, minCurve, scalar, minMaxState);
}

void MinMaxCurve::BuildCurves() { isOptimized = ::BuildCurves(polyCurves, maxCurve, minCurve, scalar, minMaxState); }

Vector2f MinMaxCurve::FindMinMax() const
{
    Vector2f range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    CalculateCurveRangesValue(range, maxCurve);
    if (minMaxState == kMMCTwoCurves || minMaxState == kMMCTwoConstants)
        CalculateCurveRangesValue(range, minCurve);
    range.x *= scalar;
    range.y *= scalar;
    return range;
}

namespace
{
// The range of the integral (once or twice) of a curve's polynomial form: a
// copy of the optimized one, or the segmented one built for the purpose.
template<bool kDouble>
Vector2f IntegratedRange(const MinMaxCurve& curve)
{
    auto range = [](auto integrated) {
        if constexpr (kDouble)
        {
            integrated.DoubleIntegrate();
            return integrated.FindMinMaxDoubleIntegrated();
        }
        else
        {
            integrated.Integrate();
            return integrated.FindMinMaxIntegrated();
        }
    };
    if (curve.isOptimized)
        return range(curve.polyCurves);
    MinMaxPolyCurves segmented;
    ::BuildCurves(segmented, curve.maxCurve, curve.minCurve, curve.scalar, curve.minMaxState);
    return range(segmented);
}
}

Vector2f MinMaxCurve::FindMinMaxIntegrated() const { return IntegratedRange<false>(*this); }
Vector2f MinMaxCurve::FindMinMaxDoubleIntegrated() const { return IntegratedRange<true>(*this); }

template<class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar", 4);
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState", 2);
    transfer.Align();
    if (transfer.IsReading())
    {
        minMaxState = ClampState(minMaxState);
        BuildCurves();
    }
}

MinMaxGradient::MinMaxGradient()
    : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kMMGColor)
{
}

void MinMaxGradient::InitializeOptimized(OptimizedMinMaxGradient& optimized) const
{
    maxGradient.InitializeOptimized(optimized.max);
    if (minMaxState == kMMGRandomBetweenTwoGradients)
        minGradient.InitializeOptimized(optimized.min);
}

template<class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if (transfer.IsReading())
        minMaxState = ClampState(minMaxState);
}

#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"
INSTANTIATE_PARTICLE_TRANSFER(MinMaxCurve)
INSTANTIATE_PARTICLE_TRANSFER(MinMaxGradient)
