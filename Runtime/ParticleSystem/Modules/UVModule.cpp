#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

#include <algorithm>
#include <cstdint>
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

namespace
{
    const uint32_t kFrameSeed = 0x13740583u;
    const uint32_t kRowSeed = 0xAF502044u;

    float Frac(float x) { return x - std::floor(x); }

    // The particle's frame value: the curve at its normalized age with its own weight.
    float FrameValue(const MinMaxCurve& curve, const ParticleSystemParticles& ps, size_t i)
    {
        return EvaluatePerAxis(curve, ps.lifetime[i] * 0.01F, GenerateRandom(ps.randomSeed[i] + kFrameSeed));
    }
}

void UVModule::Update(const ParticleSystemParticles& ps, float* sheet, size_t first, size_t end) const
{
    if (animationType == 0)
    {
        for (size_t i = first; i < end; ++i)
            sheet[i] = Frac(FrameValue(frameOverTime, ps, i) * cycles);
        return;
    }
    if (animationType != 1)
        return;
    // The product in 64 bits: loaded tile counts are unbounded above.
    const int64_t tiles = (int64_t)tilesX * (int64_t)tilesY;
    const float rowHeight = (float)tilesX / (float)tiles;
    const float fixedRow = std::floor((float)tilesY * (rowHeight * (float)rowIndex));
    for (size_t i = first; i < end; ++i)
    {
        float row = fixedRow;
        if (randomRow)
            // A weight of exactly 1 would name the row past the last.
            row = std::min(std::floor(GenerateRandom(ps.randomSeed[i] + kRowSeed) * (float)tilesY), (float)(tilesY - 1));
        const float start = rowHeight * row;
        const float c = Frac(FrameValue(frameOverTime, ps, i) * cycles);
        sheet[i] = (1.0F - c) * start + c * (start + rowHeight);
    }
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
