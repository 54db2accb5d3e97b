#pragma once
// Size over lifetime and size by speed: a curve value (never below 0)
// multiplied into each particle's size in the output buffer of the render
// preparation.

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    // sizes: one entry per particle, [first, end) multiplied in place.
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t first, size_t end) const;

    DECLARE_SERIALIZE(SizeModule)

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false), range(0.0F, 1.0F) {}

    void Update(const ParticleSystemParticles& particles, float* sizes, size_t first, size_t end) const;
    void CheckConsistency();

    DECLARE_SERIALIZE(SizeBySpeedModule)

    MinMaxCurve curve;
    Vector2f range;
};

const uint32_t kSizeModuleSeedOffset = 0x8D2C8431u;
const uint32_t kSizeBySpeedModuleSeedOffset = 0xF3857F6Fu;
