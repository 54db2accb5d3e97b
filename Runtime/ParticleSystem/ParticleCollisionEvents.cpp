#include "Runtime/ParticleSystem/ParticleCollisionEvents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <algorithm>

CollisionEvents::CollisionEvents() : m_Buffers{dynamic_array<ParticleCollisionEvent>(kMemParticles), dynamic_array<ParticleCollisionEvent>(kMemParticles)}, m_CurrentBuffer(0)
{
}

void CollisionEvents::AddEvent(const ParticleCollisionEvent& event)
{
    dynamic_array<ParticleCollisionEvent>& buffer = m_Buffers[m_CurrentBuffer];
    if (buffer.size() == buffer.capacity() && !buffer.reserve(buffer.capacity() == 0 ? 1 : buffer.capacity() * 2))
        return;
    *buffer.push_back() = event;
}

void CollisionEvents::SortCollisionEventThreadArray()
{
    dynamic_array<ParticleCollisionEvent>& buffer = m_Buffers[m_CurrentBuffer];
    std::sort(buffer.begin(), buffer.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.rigidBodyOrColliderInstanceID < b.rigidBodyOrColliderInstanceID;
    });
}

void CollisionEvents::SwapCollisionEventArrays()
{
    m_CurrentBuffer = (m_CurrentBuffer + 1) % 2;
    m_Buffers[m_CurrentBuffer] = dynamic_array<ParticleCollisionEvent>(kMemParticles);
}

void CollisionEvents::Clear()
{
    m_Buffers[0] = dynamic_array<ParticleCollisionEvent>(kMemParticles);
    m_Buffers[1] = dynamic_array<ParticleCollisionEvent>(kMemParticles);
}

namespace
{
// The system's game object, or null once the system is destroyed.
Zuvev::GameObject* LiveGameObject(int systemInstanceID)
{
    Zuvev::Component* system = static_cast<Zuvev::Component*>(Object::IDToPointer(systemInstanceID));
    return system != nullptr ? system->GetGameObjectPtr() : nullptr;
}
}

void CollisionEvents::SendCollisionEvents(Zuvev::Component& system)
{
    // Taken out before any script runs: this object may be freed or cleared by a receiver.
    dynamic_array<ParticleCollisionEvent> events(std::move(m_Buffers[(m_CurrentBuffer + 1) % 2]));
    if (events.size() == 0)
        return;
    const int systemInstanceID = system.GetInstanceID();
    int lastHandled = -1;
    for (size_t i = 0; i < events.size(); ++i)
    {
        const int otherID = events[i].rigidBodyOrColliderInstanceID;
        if (otherID == lastHandled)
            continue;
        Object* object = Object::IDToPointer(otherID);
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Zuvev::Component::GetClassIDStatic()))
            continue;
        Zuvev::GameObject* otherGameObject = static_cast<Zuvev::Component*>(object)->GetGameObjectPtr();
        if (otherGameObject == nullptr)
            continue;
        lastHandled = otherID;
        const int otherGameObjectID = otherGameObject->GetInstanceID();

        Zuvev::GameObject* systemGameObject = LiveGameObject(systemInstanceID);
        if (systemGameObject == nullptr)
            return;
        MessageData toSystem = MessageData::ObjectPtr(otherGameObject, Zuvev::GameObject::GetClassIDStatic());
        systemGameObject->SendMessageAny(kParticleCollisionEvent, toSystem);

        // Either side may be gone after a script ran.
        systemGameObject = LiveGameObject(systemInstanceID);
        if (systemGameObject == nullptr)
            return;
        otherGameObject = static_cast<Zuvev::GameObject*>(Object::IDToPointer(otherGameObjectID));
        if (otherGameObject == nullptr)
            continue;
        MessageData toOther = MessageData::ObjectPtr(systemGameObject, Zuvev::GameObject::GetClassIDStatic());
        otherGameObject->SendMessageAny(kParticleCollisionEvent, toOther);
    }
}
