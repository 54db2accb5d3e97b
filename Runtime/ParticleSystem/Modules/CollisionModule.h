#pragma once
// Particle collisions with up to six planes or with the physics world. Each
// step of a system's update job finds a contact plane per particle (the
// planes, or one batched cast of the physics world through the module
// interfaces), reflects the particles that reach theirs with dampening and
// bounce, takes away lifetime, kills the too old and the too slow, fires the
// collision sub-emitters and, when asked, records a collision event for
// scripts. At reduced quality a cache of the planes found earlier serves the
// particles that the frame's ray budget leaves uncast.
//
// Threads: Allocate and FreeCache on the main thread; Cache and Update in the
// system's update job, which alone touches the plane cache. The world
// queries run on that worker while the main thread waits for the collision
// jobs, so the physics worlds neither step nor change meanwhile.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/PlaneColliderCache.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Utilities/BitField.h"

class Transform;
class ParticleSystemParticles;

// What the collision response asks of the system that owns the particles.
class ParticleCollisionHost
{
public:
    // The emission of every collision sub-emitter from particle i.
    virtual void EmitCollisionSubEmitters(ParticleSystemParticles& ps, size_t i) = 0;
    // Particle i dies: its death sub-emitters fire, the last particle moves
    // into slot i and count drops by one.
    virtual void KillParticle(ParticleSystemParticles& ps, size_t i, size_t& count) = 0;

protected:
    ~ParticleCollisionHost() {}
};

class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxNumPlanes = 6 };
    // Entries of the plane cache at most: a full cache is cleared before
    // the next insert, so that a system following the camera along an
    // endless world keeps bounded memory. The cache only saves casts.
    enum { kMaxPlaneCacheEntries = 4096 };

    CollisionModule();

    // dampen [0, 1], bounce [0, 2], lifetime loss [0, 1], radius scale at least 0.01.
    void CheckConsistency();
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly) { ResetSeed(readOnly); }
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { m_Random.Seed(GetModuleSeed(readOnly)); }
    Rand& GetRandom() { return m_Random; }

    // Main thread, before the update job: the world-space planes of the
    // resolving plane slots into the runtime state (plane mode).
    void Allocate(ParticleSystemState& state) const;
    // Start of the update job: in local simulation the planes move into the
    // emitter's space.
    void Cache(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state) const;
    // Main thread, at the end of every update.
    static void FreeCache(ParticleSystemState& state);
    // One step of dt on the particles [first, count) of ps, after they moved.
    void Update(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state, ParticleSystemParticles& ps, size_t first, float dt,
                ParticleCollisionHost& host);

    const PlaneColliderCache_dense_hashmap& GetPlaneCache() const { return m_PlaneCache; }

    DECLARE_SERIALIZE(CollisionModule)

    int type;            // 0 planes, 1 world
    int collisionMode;   // world collisions: 0 the 3D world, 1 the 2D world
    PPtr<Transform> planes[kMaxNumPlanes];
    MinMaxCurve m_Dampen;                 // share of the speed lost per collision
    MinMaxCurve m_Bounce;                 // factor on the normal speed after a collision
    MinMaxCurve m_EnergyLossOnCollision;  // share of the lifetime lost per collision
    float minKillSpeed;
    float radiusScale;
    BitField collidesWith;
    int maxCollisionShapes;
    int quality;         // 0 high, 1 medium, 2 low
    float voxelSize;
    bool collisionMessages;
    bool collidesWithDynamic;
    bool interiorCollisions;

private:
    Rand m_Random;
    PlaneColliderCache_dense_hashmap m_PlaneCache;   // used at quality 1 and 2
};
