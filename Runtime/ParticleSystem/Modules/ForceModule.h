#pragma once
// Force over lifetime and external forces: the stored settings. The
// accelerations they apply come with the particle system's update loop.

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false) {}

    Rand& GetRandom() { return m_Random; }

    DECLARE_SERIALIZE(ForceModule)

    MinMaxCurve x;   // units per second squared
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace;
    bool randomizePerFrame;   // new factors every step, from the module's own generator

private:
    Rand m_Random;   // seeded with 0, never reseeded
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0F) {}

    DECLARE_SERIALIZE(ExternalForcesModule)

    float multiplier;   // scale on every wind zone's strength
};
