#include "Runtime/ParticleSystem/Modules/ColorModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void ColorModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t first, size_t end) const
{
    UpdateColors(gradient, LifetimeParameter(), kColorModuleSeedOffset, ps, colors, first, end);
}

template<class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(gradient, "gradient");
}

INSTANTIATE_PARTICLE_TRANSFER(ColorModule)
