#pragma once
// Colour over lifetime: a gradient value at each particle's normalized age
// multiplied into its colour in the output buffer of the render preparation.
// The gradient's optimized form is built once per call.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    // colors: one entry per particle, [first, end) multiplied in place.
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    DECLARE_SERIALIZE(ColorModule)

    MinMaxGradient gradient;
};

const uint32_t kColorModuleSeedOffset = 0x591BC05Cu;
