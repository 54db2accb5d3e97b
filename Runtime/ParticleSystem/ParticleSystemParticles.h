#pragma once
// The live particles of one system as a structure of arrays: one channel per
// property, all of one length (the particle count). The optional channels
// exist only while a module needs them; switched off, they are never read.
// Written by the system's update job; read by its geometry jobs afterwards.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleCollisionEvents.h"

#include <cstdint>

class ParticleSystemParticles
{
public:
    enum { kMaxNumEmitAccumulators = 2 };

    ParticleSystemParticles();

    size_t array_size() const { return position.size(); }
    // Every present channel; new elements are not initialised.
    void array_reserve(size_t n);
    void array_resize(size_t n);
    void element_swap(size_t i, size_t j);
    void element_assign(size_t destination, size_t source);
    // Copies every particle of other to [offset, offset + other's count); this
    // storage must be long enough already. Collision events are not copied.
    void array_merge_preallocated(const ParticleSystemParticles& other, size_t offset, bool copyAxisOfRotation, bool copyEmitAccumulators);

    // Channel switches: each sizes its channels to the count and fills them.
    void SetUsesAxisOfRotation();        // (0, 1, 0)
    void SetUsesRotationalSpeed();       // all speed channels zeroed
    void SetUses3DRotation();            // x and y rotations zeroed (and their speeds)
    void SetUsesInitialVelocity();       // zero
    void SetUsesEmitAccumulator(int count);
    void SetUsesCollisionEvents(bool uses);   // off frees both event buffers
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> initialVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotationX;
    dynamic_array<float> rotationY;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeedX;
    dynamic_array<float> rotationalSpeedY;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;           // age in percent of the lifetime; dead above 100
    dynamic_array<float> invStartLifetime;   // 1 / start lifetime in seconds
    dynamic_array<float> emitAccumulator[kMaxNumEmitAccumulators];
    CollisionEvents collisionEvents;

    bool usesAxisOfRotation;
    bool usesRotationalSpeed;
    bool uses3DRotation;
    bool usesInitialVelocity;
    bool usesCollisionEvents;
    int numEmitAccumulators;
    int refCount;   // the system's reference and those of its geometry jobs

private:
    // Calls f on every present channel.
    template<class F>
    void ForEachChannel(F&& f);
};
