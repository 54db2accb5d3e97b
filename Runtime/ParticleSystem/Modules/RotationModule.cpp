#include "Runtime/ParticleSystem/Modules/RotationModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

namespace
{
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
        channel[i] += RotationSign(seed, flipFraction) * curves.EvaluateIntegrated(ps.lifetime[i] * 0.01F, r) / ps.invStartLifetime[i];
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

template<class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
}

INSTANTIATE_PARTICLE_TRANSFER(RotationModule)
