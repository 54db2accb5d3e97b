#pragma once
// The collisions a particle system's update job records for scripts, in two
// buffers: the job appends to the current one, the main thread then swaps
// and sends the other as "OnParticleCollision" messages.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"

namespace Zuvev
{
    class Component;
}

// One recorded collision, in world space.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
    int rigidBodyOrColliderInstanceID;   // decides who receives the message
};

class CollisionEvents
{
public:
    CollisionEvents();

    // Update job: appends to the current buffer, doubling its capacity.
    void AddEvent(const ParticleCollisionEvent& event);
    // Update job, after the collisions: orders the current buffer by receiver.
    void SortCollisionEventThreadArray();
    // Main thread, jobs complete: the buffer just written becomes the one to
    // send, and the new current buffer is freed.
    void SwapCollisionEventArrays();
    // Main thread: one message pair per distinct receiver of the buffer to
    // send, to the system's game object and to the receiver's. The buffer is
    // taken out first, and sending stops as soon as the system no longer
    // exists, so a script may destroy the system or switch its events off
    // from inside the message.
    void SendCollisionEvents(Zuvev::Component& system);
    void Clear();

    const dynamic_array<ParticleCollisionEvent>& GetCurrentBuffer() const { return m_Buffers[m_CurrentBuffer]; }
    const dynamic_array<ParticleCollisionEvent>& GetBufferToSend() const { return m_Buffers[(m_CurrentBuffer + 1) % 2]; }

private:
    dynamic_array<ParticleCollisionEvent> m_Buffers[2];
    int m_CurrentBuffer;
};
