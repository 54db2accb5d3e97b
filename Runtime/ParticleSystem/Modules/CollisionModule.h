#pragma once
// Particle collisions with up to six planes or with the physics world: the
// stored settings and the module's generator. The collision steps come with
// the particle system's update loop.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Utilities/BitField.h"

class Transform;

class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxNumPlanes = 6 };

    CollisionModule();

    // dampen [0, 1], bounce [0, 2], lifetime loss [0, 1], radius scale at least 0.01.
    void CheckConsistency();
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly) { ResetSeed(readOnly); }
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { m_Random.Seed(GetModuleSeed(readOnly)); }
    Rand& GetRandom() { return m_Random; }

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
};
