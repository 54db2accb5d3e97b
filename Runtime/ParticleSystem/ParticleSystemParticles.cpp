#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <algorithm>
#include <cstring>
#include <utility>

ParticleSystemParticles::ParticleSystemParticles()
    : position(kMemParticles), velocity(kMemParticles), animatedVelocity(kMemParticles), initialVelocity(kMemParticles),
      axisOfRotation(kMemParticles), rotationX(kMemParticles), rotationY(kMemParticles), rotation(kMemParticles),
      rotationalSpeedX(kMemParticles), rotationalSpeedY(kMemParticles), rotationalSpeed(kMemParticles), size(kMemParticles),
      color(kMemParticles), randomSeed(kMemParticles), lifetime(kMemParticles), invStartLifetime(kMemParticles),
      emitAccumulator{dynamic_array<float>(kMemParticles), dynamic_array<float>(kMemParticles)},
      usesAxisOfRotation(false), usesRotationalSpeed(false), uses3DRotation(false), usesInitialVelocity(false),
      usesCollisionEvents(false), numEmitAccumulators(0), refCount(1)
{
}

template<class F>
void ParticleSystemParticles::ForEachChannel(F&& f)
{
    f(position);
    f(velocity);
    f(animatedVelocity);
    if (usesInitialVelocity)
        f(initialVelocity);
    if (usesAxisOfRotation)
        f(axisOfRotation);
    if (uses3DRotation)
    {
        f(rotationX);
        f(rotationY);
    }
    f(rotation);
    if (usesRotationalSpeed)
    {
        if (uses3DRotation)
        {
            f(rotationalSpeedX);
            f(rotationalSpeedY);
        }
        f(rotationalSpeed);
    }
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(invStartLifetime);
    for (int i = 0; i < numEmitAccumulators; ++i)
        f(emitAccumulator[i]);
}

void ParticleSystemParticles::array_reserve(size_t n)
{
    ForEachChannel([n](auto& channel) { channel.reserve(n); });
}

void ParticleSystemParticles::array_resize(size_t n)
{
    ForEachChannel([n](auto& channel) { channel.resize_uninitialized(n); });
}

void ParticleSystemParticles::element_swap(size_t i, size_t j)
{
    ForEachChannel([i, j](auto& channel) { std::swap(channel[i], channel[j]); });
}

void ParticleSystemParticles::element_assign(size_t destination, size_t source)
{
    ForEachChannel([destination, source](auto& channel) { channel[destination] = channel[source]; });
}

namespace
{
template<class T>
void CopyInto(dynamic_array<T>& destination, const dynamic_array<T>& source, size_t offset, size_t count)
{
    if (count > 0)
        std::memcpy(destination.data() + offset, source.data(), count * sizeof(T));
}
}

void ParticleSystemParticles::array_merge_preallocated(const ParticleSystemParticles& other, size_t offset, bool copyAxisOfRotation,
                                                       bool copyEmitAccumulators)
{
    const size_t count = other.array_size();
    Assert(offset + count <= array_size());
    CopyInto(position, other.position, offset, count);
    CopyInto(velocity, other.velocity, offset, count);
    CopyInto(animatedVelocity, other.animatedVelocity, offset, count);
    CopyInto(rotation, other.rotation, offset, count);
    CopyInto(size, other.size, offset, count);
    CopyInto(color, other.color, offset, count);
    CopyInto(randomSeed, other.randomSeed, offset, count);
    CopyInto(lifetime, other.lifetime, offset, count);
    CopyInto(invStartLifetime, other.invStartLifetime, offset, count);
    if (uses3DRotation)
    {
        CopyInto(rotationX, other.rotationX, offset, count);
        CopyInto(rotationY, other.rotationY, offset, count);
    }
    if (usesRotationalSpeed)
    {
        CopyInto(rotationalSpeed, other.rotationalSpeed, offset, count);
        if (uses3DRotation)
        {
            CopyInto(rotationalSpeedX, other.rotationalSpeedX, offset, count);
            CopyInto(rotationalSpeedY, other.rotationalSpeedY, offset, count);
        }
    }
    if (usesInitialVelocity)
        CopyInto(initialVelocity, other.initialVelocity, offset, count);
    if (copyAxisOfRotation)
        CopyInto(axisOfRotation, other.axisOfRotation, offset, count);
    if (copyEmitAccumulators)
        for (int i = 0; i < numEmitAccumulators; ++i)
            CopyInto(emitAccumulator[i], other.emitAccumulator[i], offset, count);
}

void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.resize_initialized(array_size(), Vector3f(0.0F, 1.0F, 0.0F));
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), Vector3f(0.0F, 1.0F, 0.0F));
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    usesRotationalSpeed = true;
    const size_t count = array_size();
    rotationalSpeed.resize_initialized(count, 0.0F);
    std::fill(rotationalSpeed.begin(), rotationalSpeed.end(), 0.0F);
    if (uses3DRotation)
    {
        rotationalSpeedX.resize_initialized(count, 0.0F);
        rotationalSpeedY.resize_initialized(count, 0.0F);
        std::fill(rotationalSpeedX.begin(), rotationalSpeedX.end(), 0.0F);
        std::fill(rotationalSpeedY.begin(), rotationalSpeedY.end(), 0.0F);
    }
}

void ParticleSystemParticles::SetUses3DRotation()
{
    uses3DRotation = true;
    const size_t count = array_size();
    rotationX.resize_initialized(count, 0.0F);
    rotationY.resize_initialized(count, 0.0F);
    std::fill(rotationX.begin(), rotationX.end(), 0.0F);
    std::fill(rotationY.begin(), rotationY.end(), 0.0F);
    if (usesRotationalSpeed)
        SetUsesRotationalSpeed();
}

void ParticleSystemParticles::SetUsesInitialVelocity()
{
    usesInitialVelocity = true;
    initialVelocity.resize_initialized(array_size(), Vector3f(0.0F, 0.0F, 0.0F));
    std::fill(initialVelocity.begin(), initialVelocity.end(), Vector3f(0.0F, 0.0F, 0.0F));
}

void ParticleSystemParticles::SetUsesEmitAccumulator(int count)
{
    count = count < 0 ? 0 : (count > kMaxNumEmitAccumulators ? kMaxNumEmitAccumulators : count);
    for (int i = numEmitAccumulators; i < count; ++i)
    {
        emitAccumulator[i].resize_initialized(array_size(), 0.0F);
        std::fill(emitAccumulator[i].begin(), emitAccumulator[i].end(), 0.0F);
    }
    numEmitAccumulators = count;
}

void ParticleSystemParticles::SetUsesCollisionEvents(bool uses)
{
    if (uses == usesCollisionEvents)
        return;
    usesCollisionEvents = uses;
    if (!uses)
        collisionEvents.Clear();
}
