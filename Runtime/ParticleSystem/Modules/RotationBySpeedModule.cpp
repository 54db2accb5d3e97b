#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps,
                                   float flipFraction, size_t first, size_t end) const
{
    UpdateRotationSpeeds(x, y, curve, separateAxes, SpeedParameter(range), kRotationBySpeedModuleSeedOffset, flipFraction, ps, first, end);
}

void RotationBySpeedModule::CheckConsistency() { KeepRangeUpperAboveLower(range); }

template<class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(RotationBySpeedModule)
