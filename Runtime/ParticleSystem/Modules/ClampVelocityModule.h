#pragma once
// Limit velocity over lifetime: pulls each particle's total velocity back
// toward a limit curve, by magnitude or per axis, removing a share of the
// excess per 1/30 s. Changes only the persistent velocity. Update job.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), separateAxis(false), inWorldSpace(false), dampen(1.0F) {}

    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles, size_t first,
                size_t end, float dt) const;

    void CheckConsistency();

    DECLARE_SERIALIZE(ClampVelocityModule)

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool separateAxis;
    bool inWorldSpace;
    float dampen;   // share of the excess speed removed per 1/30 s, [0, 1]
};

const uint32_t kClampVelocityModuleSeedOffset = 0x13371337u;
