#pragma once
// Shared by the collision tests and benchmarks: a host that removes killed
// particles as the particle system does (the last one moves into the slot)
// and has no sub-emitters.

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

class RemovingCollisionHost : public ParticleCollisionHost
{
public:
    void EmitCollisionSubEmitters(ParticleSystemParticles&, size_t) override {}
    void KillParticle(ParticleSystemParticles& ps, size_t i, size_t& count) override
    {
        ps.element_assign(i, count - 1);
        --count;
    }
};
