#pragma once
// Rotation over lifetime and rotation by speed: curve values added to the
// particles' rotational speeds every step (x, y and z with separate axes,
// else z alone), the direction flipped for the share of particles the
// initial module names. Over lifetime also integrates in closed form on the
// procedural path. Update job.

#include "Runtime/Math/Vector2.h"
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

// Both modules flip the same particles: one sign seed.
const uint32_t kRotationSignSeedOffset = 0xFF2BB1A4u;
const uint32_t kRotationModuleSeedOffset = 0x6AED452Eu;
const uint32_t kRotationBySpeedModuleSeedOffset = 0xDEC4AEA1u;
