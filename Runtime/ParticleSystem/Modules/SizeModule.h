#pragma once
// Size over lifetime: a curve value at each particle's normalized age (never
// below 0) multiplied into its size in the output buffer of the render
// preparation.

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

const uint32_t kSizeModuleSeedOffset = 0x8D2C8431u;
