#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

#include <cmath>

void UVModule::CheckConsistency()
{
    animationType = animationType < 0 ? 0 : (animationType > 1 ? 1 : animationType);
    tilesX = tilesX < 1 ? 1 : tilesX;
    tilesY = tilesY < 1 ? 1 : tilesY;
    // Truncated toward zero; a NaN or anything below one becomes one.
    const float whole = std::trunc(cycles);
    cycles = whole >= 1.0F ? whole : 1.0F;
    rowIndex = rowIndex < 0 ? 0 : (rowIndex > tilesY - 1 ? tilesY - 1 : rowIndex);
    float& scalar = frameOverTime.scalar;
    scalar = !(scalar >= 0.0F) ? 0.0F : (scalar > 1.0F ? 1.0F : scalar);
    frameOverTime.BuildCurves();
}

template<class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

INSTANTIATE_PARTICLE_TRANSFER(UVModule)
