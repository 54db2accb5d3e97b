#pragma once
// Velocity over lifetime: three curves (x, y, z) added to each particle's
// animated velocity every step, or integrated in closed form on the procedural
// path. Runs in the system's update job; reads settings, writes channels.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false) {}

    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles, size_t first,
                size_t end) const;
    // Every particle: the integral of the curves over its age into its
    // position, the curves' value at its age into its animated velocity.
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles) const;
    // The box of displacements over a lifetime up to maxLifetime; matrix: the
    // system's world-to-local matrix, used for world-space curves.
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& matrix, float maxLifetime) const;

    DECLARE_SERIALIZE(VelocityModule)

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace;
};

// The per-particle seed constant of the module's factors.
const uint32_t kVelocityModuleSeedOffset = 0xE0FBD834u;
