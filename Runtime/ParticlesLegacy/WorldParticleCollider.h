#pragma once
// The legacy particle model's world collider (class 76): casts each particle's
// step of the frame as a ray through the raycast interface, reflects and damps
// the velocity of a particle that hits, optionally sends
// "OnParticleCollision" to both game objects, and removes particles that lose
// their energy or their speed. Found by the emitter on its game object;
// nothing in the player creates or registers it.
//
// Threads: main thread only.

#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

class WorldParticleCollider : public Zuvev::Component
{
public:
    WorldParticleCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 76; }

    // The collision messages go out after the particle loop, so a receiver
    // that destroys the emitter never pulls the particles from under it.
    void UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime);

    // The fields the update reads, zero at construction.
    float m_MinKillVelocity;
    float m_BounceFactor;
    float m_CollisionEnergyLoss;
    uint32_t m_CollidesWith;
    bool m_SendCollisionMessage;
};
