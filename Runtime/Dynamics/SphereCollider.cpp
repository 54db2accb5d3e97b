#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"

SphereCollider::SphereCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

float SphereCollider::GetScaledRadius(const Vector3f& extraScale) const
{
    const Transform* transform = QueryComponentTransform();
    const Vector3f s = Abs(Scale(transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F), extraScale));
    return std::max(std::fabs(m_Radius * std::max(s.x, std::max(s.y, s.z))), kMinExtent);
}

Vector3f SphereCollider::GetGlobalCenter() const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

void SphereCollider::Create(const Rigidbody* ignoreRigidbody) { FinalizeCreate(physx::PxSphereGeometry(GetScaledRadius()), ignoreRigidbody); }

void SphereCollider::SetRadius(float radius)
{
    if (!IsFinite(radius))
        return;
    m_Radius = radius;
    UpdateGeometry(physx::PxSphereGeometry(GetScaledRadius()));
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (!IsFinite(center))
        return;
    m_Center = center;
    UpdateGeometry(physx::PxSphereGeometry(GetScaledRadius()));
}

void SphereCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5F;
    m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

void SphereCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    if (!IsFinite(m_Radius))
        m_Radius = 0.5F;
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

Object* SphereCollider::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<SphereCollider>(label, mode); }

void SphereCollider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "SphereCollider", (int)sizeof(SphereCollider), &SphereCollider::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

void RegisterClass_SphereCollider()
{
    RegisterInitializeClassCallback(SphereCollider::GetClassIDStatic(), &SphereCollider::RegisterClass, nullptr, nullptr, nullptr);
}
