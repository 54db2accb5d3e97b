#include "Runtime/ParticleSystem/Modules/SizeModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t first, size_t end) const
{
    UpdateSizes(curve, LifetimeParameter(), kSizeModuleSeedOffset, ps, sizes, first, end);
}

template<class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(curve, "curve");
}

INSTANTIATE_PARTICLE_TRANSFER(SizeModule)
