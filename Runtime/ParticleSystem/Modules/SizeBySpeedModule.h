#pragma once
// Size by speed: a curve value at each particle's speed, mapped from range to
// [0, 1] (never below 0), multiplied into its size in the output buffer of the
// render preparation.

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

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

const uint32_t kSizeBySpeedModuleSeedOffset = 0xF3857F6Fu;
