#pragma once
// Force over lifetime (an acceleration from three curves on the particles'
// velocity, stepped or in closed form) and external forces (the wind of the
// scene's wind zones, read once per update into a flat cache).
//
// Threads: Allocate and FreeCache on the main thread; Cache and the updates
// in the system's update job. The wind zones must not change while particle
// jobs run.

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;
struct MinMaxAABB;

// Added to a particle's seed for its three force factors.
const uint32_t kForceModuleSeedOffset = 0x12460F3Bu;

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false) {}

    // One step of dt on the particles [first, end): velocity += acceleration × dt.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps, size_t first,
                size_t end, float dt);
    // Every particle at its age from its start: the integrated gain in
    // velocity and the doubly integrated displacement.
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps) const;
    // The displacement range over a life of at most maxLifetime, in the
    // system's space (matrix: its world-to-local matrix).
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& matrix, float maxLifetime) const;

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

// One wind zone as an update of a system sees it.
struct ParticleSystemExternalForcesCacheEntry
{
    Vector3f position;   // world space
    Vector3f forward;    // the zone's z axis with its scale
    int32_t mode;        // 0 directional, 1 spherical
    float radius;
    float strength;      // with the pulse at this update's time
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0F) {}

    // Main thread, before the job: room for one entry per listed wind zone.
    void Allocate(ParticleSystemState& state) const;
    // Start of the job: the zones' positions, axes and pulsed strengths.
    void Cache(ParticleSystemState& state) const;
    // Main thread, at the end of every update.
    static void FreeCache(ParticleSystemState& state);
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps, size_t first,
                size_t end, float dt) const;

    DECLARE_SERIALIZE(ExternalForcesModule)

    float multiplier;   // scale on every wind zone's strength
};
