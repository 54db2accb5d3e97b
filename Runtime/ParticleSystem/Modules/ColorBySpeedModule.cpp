#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void ColorBySpeedModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t first, size_t end) const
{
    UpdateColors(gradient, SpeedParameter(range), kColorBySpeedModuleSeedOffset, ps, colors, first, end);
}

void ColorBySpeedModule::CheckConsistency() { KeepRangeLowerBelowUpper(range); }

template<class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(gradient, "gradient");
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(ColorBySpeedModule)
