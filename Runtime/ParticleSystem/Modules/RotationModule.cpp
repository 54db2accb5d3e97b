#include "Runtime/ParticleSystem/Modules/RotationModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

namespace
{
inline float Sign(uint32_t seed, float flipFraction)
{
    return flipFraction < GenerateRandom(seed + kRotationSignSeedOffset) ? 1.0F : -1.0F;
}

template<class Parameter>
void AddSpeeds(const MinMaxCurve& curve, dynamic_array<float>& channel, const Parameter& parameter, uint32_t seedOffset, float flipFraction,
               const ParticleSystemParticles& ps, size_t first, size_t end)
{
    DispatchCurveEvalMode(GetCurveEvalMode(curve), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const uint32_t seed = ps.randomSeed[i];
            channel[i] += Sign(seed, flipFraction) * Evaluate<kMode>(curve, parameter(ps, i), GenerateRandom(seed + seedOffset));
        }
    });
}

template<class Parameter>
void UpdateRotationSpeeds(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, bool separateAxes, const Parameter& parameter,
                          uint32_t seedOffset, float flipFraction, ParticleSystemParticles& ps, size_t first, size_t end)
{
    if (!ps.usesRotationalSpeed)
        return;
    if (separateAxes && ps.uses3DRotation)
    {
        AddSpeeds(x, ps.rotationalSpeedX, parameter, seedOffset, flipFraction, ps, first, end);
        AddSpeeds(y, ps.rotationalSpeedY, parameter, seedOffset, flipFraction, ps, first, end);
    }
    AddSpeeds(z, ps.rotationalSpeed, parameter, seedOffset, flipFraction, ps, first, end);
}

template<class TransferFunction>
void TransferRotationCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& curve, bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// The integral of one curve over each particle's age into its rotation channel.
template<class Curves>
void AddIntegratedRotation(Curves curves, dynamic_array<float>& channel, float flipFraction, const ParticleSystemParticles& ps)
{
    curves.Integrate();
    const size_t count = ps.array_size();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t seed = ps.randomSeed[i];
        const float r = GenerateRandom(seed + kRotationModuleSeedOffset);
        channel[i] += Sign(seed, flipFraction) * curves.EvaluateIntegrated(ps.lifetime[i] * 0.01F, r) / ps.invStartLifetime[i];
    }
}

void AddIntegratedRotation(const MinMaxCurve& curve, dynamic_array<float>& channel, float flipFraction, const ParticleSystemParticles& ps)
{
    if (curve.isOptimized)
    {
        AddIntegratedRotation(curve.polyCurves, channel, flipFraction, ps);
        return;
    }
    MinMaxPolyCurves curves;
    BuildCurves(curves, curve.maxCurve, curve.minCurve, curve.scalar, curve.minMaxState);
    AddIntegratedRotation(curves, channel, flipFraction, ps);
}
}

void RotationModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps, float flipFraction,
                            size_t first, size_t end) const
{
    UpdateRotationSpeeds(x, y, curve, separateAxes, LifetimeParameter(), kRotationModuleSeedOffset, flipFraction, ps, first, end);
}

void RotationModule::UpdateProcedural(const ParticleSystemState&, ParticleSystemParticles& ps, float flipFraction) const
{
    if (separateAxes && ps.uses3DRotation)
    {
        AddIntegratedRotation(x, ps.rotationX, flipFraction, ps);
        AddIntegratedRotation(y, ps.rotationY, flipFraction, ps);
    }
    AddIntegratedRotation(curve, ps.rotation, flipFraction, ps);
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps,
                                   float flipFraction, size_t first, size_t end) const
{
    UpdateRotationSpeeds(x, y, curve, separateAxes, SpeedParameter(range), kRotationBySpeedModuleSeedOffset, flipFraction, ps, first, end);
}

void RotationBySpeedModule::CheckConsistency() { KeepRangeUpperAboveLower(range); }

template<class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
}

template<class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(RotationModule)
INSTANTIATE_PARTICLE_TRANSFER(RotationBySpeedModule)
