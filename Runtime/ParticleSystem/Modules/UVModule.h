#pragma once
// Texture sheet animation: the stored settings (frame curve over the
// lifetime, tiles, whole sheet or one row, cycles). The per-particle sheet
// position comes with the render preparation of the particle system.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(0), rowIndex(0), cycles(1.0F), randomRow(true) {}

    // Whole cycles of at least 1, tiles of at least 1, the row inside the sheet.
    void CheckConsistency();

    DECLARE_SERIALIZE(UVModule)

    MinMaxCurve frameOverTime;   // position in the sheet or row, [0, 1]
    int tilesX;
    int tilesY;
    int animationType;           // 0 whole sheet, 1 single row
    int rowIndex;
    float cycles;
    bool randomRow;
};
