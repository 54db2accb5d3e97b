#pragma once
// Colour over lifetime and colour by speed: a gradient value multiplied into
// each particle's colour in the output buffer of the render preparation. The
// gradient's optimized form is built once per call.

#include "Runtime/Math/Vector2.h"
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

const uint32_t kColorModuleSeedOffset = 0x591BC05Cu;
const uint32_t kColorBySpeedModuleSeedOffset = 0x40EB95E4u;

// c × (g + 1) >> 8 per channel: white times g is g.
inline ColorRGBA32 MultiplyColors(ColorRGBA32 c, ColorRGBA32 g)
{
    return ColorRGBA32((uint8_t)((c.r * (g.r + 1)) >> 8), (uint8_t)((c.g * (g.g + 1)) >> 8), (uint8_t)((c.b * (g.b + 1)) >> 8),
                       (uint8_t)((c.a * (g.a + 1)) >> 8));
}
