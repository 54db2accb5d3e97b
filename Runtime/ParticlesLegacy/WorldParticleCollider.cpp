#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

WorldParticleCollider::WorldParticleCollider(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode), m_MinKillVelocity(0), m_BounceFactor(0), m_CollisionEnergyLoss(0), m_CollidesWith(0),
      m_SendCollisionMessage(false)
{
}

namespace
{
    // A component's game object, or null once the component is gone.
    Zuvev::GameObject* LiveGameObject(int componentInstanceID)
    {
        Object* object = Object::IDToPointer(componentInstanceID);
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Zuvev::Component::GetClassIDStatic()))
            return nullptr;
        return static_cast<Zuvev::Component*>(object)->GetGameObjectPtr();
    }

    // The transposed rotation part of m applied to v.
    Vector3f RotateBack(const Matrix4x4f& m, const Vector3f& v)
    {
        return Vector3f(Dot(m.GetAxisX(), v), Dot(m.GetAxisY(), v), Dot(m.GetAxisZ(), v));
    }
}

void WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime)
{
    IRaycast* raycast = GetRaycastInterface();
    if (raycast == nullptr)
        return;
    const float killSquared = m_MinKillVelocity * m_MinKillVelocity;
    const bool local = !info.worldSpace;
    Matrix4x4f localToWorld;
    if (local)
        localToWorld = GetComponentTransform().GetLocalToWorldMatrixNoScale();

    dynamic_array<int> hitColliders(kMemTempAlloc);
    for (size_t i = 0; i < particles.size();)
    {
        Particle& particle = particles[i];
        Vector3f step = particle.velocity * deltaTime;
        Vector3f origin = particle.position - step;
        if (local)
        {
            origin = localToWorld.MultiplyPoint3(origin);
            step = localToWorld.MultiplyVector3(step);
        }
        const float length = Magnitude(step);
        if (length < 0.00001F)
        {
            ++i;
            continue;
        }
        RaycastHit hit;
        if (!raycast->Raycast(Ray(origin, step / length), length + particle.size * 0.5F, (int)m_CollidesWith, 0, hit))
        {
            ++i;
            continue;
        }

        Vector3f velocity = local ? localToWorld.MultiplyVector3(particle.velocity) : particle.velocity;
        velocity = velocity * m_BounceFactor;
        velocity = velocity - hit.normal * (2.0F * Dot(velocity, hit.normal));
        Vector3f position = hit.point + hit.normal * (particle.size * 0.51F);
        if (local)
        {
            // The rotation without scale is orthonormal: its transpose inverts it.
            position = RotateBack(localToWorld, position - localToWorld.GetPosition());
            velocity = RotateBack(localToWorld, velocity);
        }
        particle.position = position;
        particle.velocity = velocity;

        if (m_SendCollisionMessage && hit.collider != nullptr)
            hitColliders.push_back(static_cast<Zuvev::Component*>(hit.collider)->GetInstanceID());

        particle.energy -= m_CollisionEnergyLoss;
        if (particle.energy <= 0.0F || SqrMagnitude(velocity) < killSquared)
        {
            KillLegacyParticle(particles, i);
            continue;
        }
        info.Encapsulate(position);
        ++i;
    }

    // Either side may be destroyed by a receiver: each is looked up again.
    const int selfID = GetInstanceID();
    for (size_t i = 0; i < hitColliders.size(); ++i)
    {
        Zuvev::GameObject* self = LiveGameObject(selfID);
        Zuvev::GameObject* other = LiveGameObject(hitColliders[i]);
        if (self == nullptr)
            return;
        if (other == nullptr)
            continue;
        MessageData toSelf = MessageData::ObjectPtr(other, Zuvev::GameObject::GetClassIDStatic());
        self->SendMessageAny(kParticleCollisionEvent, toSelf);
        self = LiveGameObject(selfID);
        other = LiveGameObject(hitColliders[i]);
        if (self == nullptr || other == nullptr)
            continue;
        MessageData toOther = MessageData::ObjectPtr(self, Zuvev::GameObject::GetClassIDStatic());
        other->SendMessageAny(kParticleCollisionEvent, toOther);
    }
}
