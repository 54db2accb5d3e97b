#pragma once
// Rotation by speed: curve values at each particle's speed, mapped from range
// to [0, 1], added to its rotational speeds every step, flipped for the same
// particles as rotation over lifetime. No procedural form. Update job.

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false), separateAxes(false), range(0.0F, 1.0F) {}

    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
                float flipFraction, size_t first, size_t end) const;
    void CheckConsistency();

    DECLARE_SERIALIZE(RotationBySpeedModule)

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes;
    Vector2f range;
};

const uint32_t kRotationBySpeedModuleSeedOffset = 0xDEC4AEA1u;
