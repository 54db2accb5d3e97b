#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

template<class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferAxisCurves(transfer, x, y, z);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

template<class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(multiplier, "multiplier");
}

INSTANTIATE_PARTICLE_TRANSFER(ForceModule)
INSTANTIATE_PARTICLE_TRANSFER(ExternalForcesModule)
