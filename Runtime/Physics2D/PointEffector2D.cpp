#include "Runtime/Physics2D/PointEffector2D.h"

#include <algorithm>
#include <cmath>

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    const float kMaxValue = 1000000.0F;
    const float kMinDistanceScale = 0.0001F;
    const float kEpsilon = 1.1920929e-7F;

    // A NaN (a script's, or stored) counts as 0.
    float Clamp(float value, float low, float high)
    {
        if (std::isnan(value))
            value = 0.0F;
        return value < low ? low : (value > high ? high : value);
    }

    b2Vec2 BoundsCentre(const b2Fixture& fixture, const b2Body& body, int32 childIndex)
    {
        b2AABB bounds;
        fixture.GetShape()->ComputeAABB(&bounds, body.GetTransform(), childIndex);
        return bounds.GetCenter();
    }

    // Damps one velocity component the way the solver's damping would.
    float Damped(float value, float drag, float timeStep)
    {
        return value * (1.0F / (1.0F + drag * timeStep));
    }
}

PointEffector2D::PointEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

void PointEffector2D::SetForceMagnitude(float magnitude)
{
    m_ForceMagnitude = Clamp(magnitude, -kMaxValue, kMaxValue);
}

void PointEffector2D::ContactUpdateCallback(float timeStep)
{
    // One draw serves every contact of the step.
    const float force = m_ForceMagnitude + m_ForceVariation * DrawRandom();
    for (const EffectorContact& contact : GetContacts())
    {
        b2Body& effectorBody = *contact.m_EffectorBody;
        b2Body& other = *contact.m_OtherBody;
        b2Vec2 source;
        if (m_ForceSource == kSourceCollider)
            source = BoundsCentre(*contact.m_EffectorFixture, effectorBody, contact.m_EffectorChildIndex);
        else if (effectorBody.GetType() != b2_staticBody)
            source = effectorBody.GetPosition();
        else
        {
            const Transform* transform = QueryComponentTransform();
            const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
            source.Set(position.x, position.y);
        }
        const b2Vec2 target = m_ForceTarget == kTargetCollider ? BoundsCentre(*contact.m_OtherFixture, other, contact.m_OtherChildIndex)
                                                               : other.GetWorldCenter();

        b2Vec2 direction = target - source;
        float length = direction.Length();
        // At the source itself the difference stays as it is: a negligible push.
        if (length < kEpsilon)
            length = 0.0F;
        else
            direction *= 1.0F / length;
        const float distance = std::max(length * m_DistanceScale, 1.0F);
        float scale = force;
        if (m_ForceMode == kForceInverseLinear)
            scale = force / distance;
        else if (m_ForceMode == kForceInverseSquared)
            scale = force / (distance * distance);
        const b2Vec2 applied = scale * direction;

        if (other.GetType() == b2_dynamicBody)
        {
            other.SetAwake(true);
            other.m_force += applied;
            other.m_torque += b2Cross(target - other.GetWorldCenter(), applied);
        }
        if (other.GetType() == b2_staticBody)
            continue;
        if (m_Drag > 0.0F)
        {
            const b2Vec2& velocity = other.GetLinearVelocity();
            const b2Vec2 damped(Damped(velocity.x, m_Drag, timeStep), Damped(velocity.y, m_Drag, timeStep));
            other.SetLinearVelocity(damped);
            if (damped.LengthSquared() != 0.0F)
                other.SetAwake(true);
        }
        if (m_AngularDrag > 0.0F && !other.IsFixedRotation())
        {
            const float damped = Damped(other.GetAngularVelocity(), m_AngularDrag, timeStep);
            other.SetAngularVelocity(damped);
            if (damped != 0.0F)
                other.SetAwake(true);
        }
    }
}

void PointEffector2D::Reset()
{
    Effector2D::Reset();
    m_ForceMagnitude = -10.0F;
    m_ForceVariation = 0.0F;
    m_DistanceScale = 1.0F;
    m_Drag = 0.0F;
    m_AngularDrag = 0.0F;
    m_ForceSource = kSourceRigidbody;
    m_ForceTarget = kTargetRigidbody;
    m_ForceMode = kForceConstant;
}

void PointEffector2D::CheckConsistency()
{
    Effector2D::CheckConsistency();
    m_ForceMagnitude = Clamp(m_ForceMagnitude, -kMaxValue, kMaxValue);
    m_ForceVariation = Clamp(m_ForceVariation, -kMaxValue, kMaxValue);
    m_DistanceScale = Clamp(m_DistanceScale, kMinDistanceScale, kMaxValue);
    m_Drag = Clamp(m_Drag, 0.0F, kMaxValue);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0F, kMaxValue);
    if (m_ForceSource > kSourceCollider)
        m_ForceSource = kSourceRigidbody;
    if (m_ForceTarget > kTargetCollider)
        m_ForceTarget = kTargetRigidbody;
    if (m_ForceMode > kForceInverseSquared)
        m_ForceMode = kForceInverseSquared;
}

Object* PointEffector2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PointEffector2D>(label, mode);
}

void PointEffector2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Effector2D::GetClassIDStatic()) == nullptr)
        Effector2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Effector2D::GetClassIDStatic(), "PointEffector2D", (int)sizeof(PointEffector2D), &PointEffector2D::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(PointEffector2D)

void RegisterClass_PointEffector2D()
{
    RegisterInitializeClassCallback(PointEffector2D::GetClassIDStatic(), &PointEffector2D::RegisterClass, nullptr, nullptr, nullptr);
}
