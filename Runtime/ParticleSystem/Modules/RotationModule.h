#pragma once
// Rotation over lifetime: curve values at each particle's normalized age
// added to its rotational speeds every step (x, y and z with separate axes,
// else z alone), the direction flipped for the share of particles the
// initial module names; integrated in closed form on the procedural path.
// Update job.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false), separateAxes(false) {}

    // flipFraction: the initial module's randomizeRotationDirection.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
                float flipFraction, size_t first, size_t end) const;
    // Every particle: the integral of the curves over its age into its rotations.
    void UpdateProcedural(const ParticleSystemState& state, ParticleSystemParticles& particles, float flipFraction) const;

    DECLARE_SERIALIZE(RotationModule)

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;   // about z
    bool separateAxes;
};

const uint32_t kRotationModuleSeedOffset = 0x6AED452Eu;
