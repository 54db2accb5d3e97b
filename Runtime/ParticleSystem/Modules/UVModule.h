#pragma once
// Texture sheet animation: the stored settings (frame curve over the
// lifetime, tiles, whole sheet or one row, cycles) and the per-particle sheet
// position in [0, 1) the geometry jobs turn into a frame and a blend
// fraction. Runs in a system's render preparation (a geometry job) and
// writes only the given range of the buffer.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include <cstddef>

class ParticleSystemParticles;

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(0), rowIndex(0), cycles(1.0F), randomRow(true) {}

    // Whole cycles of at least 1, tiles of at least 1, the row inside the sheet.
    void CheckConsistency();

    DECLARE_SERIALIZE(UVModule)

    // The sheet position of each particle in [first, end): the frame curve
    // over the lifetime, cycles times, over the whole sheet or along one row
    // (fixed, or drawn per particle and kept inside the sheet).
    void Update(const ParticleSystemParticles& particles, float* sheetPositions, size_t first, size_t end) const;

    MinMaxCurve frameOverTime;   // position in the sheet or row, [0, 1]
    int tilesX;
    int tilesY;
    int animationType;           // 0 whole sheet, 1 single row
    int rowIndex;
    float cycles;
    bool randomRow;
};
