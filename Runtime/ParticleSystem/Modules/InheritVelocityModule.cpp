#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void InheritVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                                   size_t first, size_t end) const
{
    if (readOnly.moveWithTransform)
        return;
    const bool initial = m_Mode == kModeInitial;
    // A constant share of the birth velocity was given at the start; the
    // channel of birth velocities exists only for shares that vary.
    if (initial && (m_Curve.minMaxState == kMMCScalar || m_Curve.minMaxState == kMMCTwoConstants || !ps.usesInitialVelocity))
        return;
    DispatchCurveEvalMode(GetCurveEvalMode(m_Curve), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const float r = GenerateRandom(ps.randomSeed[i] + kInheritVelocityModuleSeedOffset);
            const float share = Evaluate<kMode>(m_Curve, ps.lifetime[i] * 0.01F, r);
            ps.animatedVelocity[i] += (initial ? ps.initialVelocity[i] : state.emitterVelocity) * share;
        }
    });
}

template<class TransferFunction>
void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Curve, "m_Curve");
    if (transfer.IsReading())
        m_Mode = m_Mode < kModeInitial ? kModeInitial : (m_Mode > kModeCurrent ? kModeCurrent : m_Mode);
}

INSTANTIATE_PARTICLE_TRANSFER(InheritVelocityModule)
