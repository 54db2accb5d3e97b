#pragma once
// Colour by speed: a gradient value at each particle's speed, mapped from
// range to [0, 1], multiplied into its colour in the output buffer of the
// render preparation.

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false), range(0.0F, 1.0F) {}

    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t first, size_t end) const;
    void CheckConsistency();

    DECLARE_SERIALIZE(ColorBySpeedModule)

    MinMaxGradient gradient;
    Vector2f range;   // speeds mapped to gradient times 0 and 1
};

const uint32_t kColorBySpeedModuleSeedOffset = 0x40EB95E4u;
