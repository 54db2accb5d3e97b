#pragma once
// Inherit velocity: a curve-scaled share of the emitter's velocity, the one
// a particle was born with (mode 0) or the current one (mode 1), added to
// the animated velocity of world-space particles. Update job.

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class InheritVelocityModule : public ParticleSystemModule
{
public:
    enum { kModeInitial = 0, kModeCurrent = 1 };

    InheritVelocityModule() : ParticleSystemModule(false), m_Mode(kModeInitial) {}

    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles, size_t first,
                size_t end) const;

    DECLARE_SERIALIZE(InheritVelocityModule)

    int m_Mode;   // kModeInitial or kModeCurrent; a stored value outside them is clamped when read
    MinMaxCurve m_Curve;
};

const uint32_t kInheritVelocityModuleSeedOffset = 0x0033E627u;
