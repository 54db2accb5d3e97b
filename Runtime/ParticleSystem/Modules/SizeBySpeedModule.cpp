#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t first, size_t end) const
{
    UpdateSizes(curve, SpeedParameter(range), kSizeBySpeedModuleSeedOffset, ps, sizes, first, end);
}

void SizeBySpeedModule::CheckConsistency() { KeepRangeLowerBelowUpper(range); }

template<class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(curve, "curve");
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(SizeBySpeedModule)
