#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"

CapsuleCollider::CapsuleCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

void CapsuleCollider::GetGlobalExtents(const Vector3f& extraScale, float& radius, float& cylinderHeight) const
{
    const Transform* transform = QueryComponentTransform();
    const Vector3f s = Scale(transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F), extraScale);
    const int axis = m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 1;
    const float h = std::max(std::fabs(m_Height * s[axis]), kMinExtent);
    const float r = m_Radius * std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    radius = std::max(r, kMinExtent);
    cylinderHeight = std::max(h - 2.0F * r, kMinExtent);
}

Quaternionf CapsuleCollider::GetLocalRotation() const
{
    switch (m_Direction)
    {
        case 1: return Quaternionf(0.0F, 0.0F, -0.70710677F, 0.70710677F);
        case 2: return Quaternionf(0.0F, 0.70710677F, 0.0F, 0.70710677F);
        default: return Quaternionf::identity();
    }
}

Matrix4x4f CapsuleCollider::CalculateTransform() const
{
    const Transform* transform = QueryComponentTransform();
    Matrix4x4f matrix;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() * GetLocalRotation() : GetLocalRotation();
    QuaternionToMatrix(rotation, matrix);
    matrix.SetPosition(transform != nullptr ? transform->TransformPoint(m_Center) : m_Center);
    return matrix;
}

physx::PxCapsuleGeometry CapsuleCollider::MakeGeometry() const
{
    float radius, cylinderHeight;
    GetGlobalExtents(Vector3f(1.0F, 1.0F, 1.0F), radius, cylinderHeight);
    return physx::PxCapsuleGeometry(radius, cylinderHeight * 0.5F);
}

void CapsuleCollider::Create(const Rigidbody* ignoreRigidbody) { FinalizeCreate(MakeGeometry(), ignoreRigidbody); }

void CapsuleCollider::SetHeight(float height)
{
    if (!IsFinite(height) || height == m_Height)
        return;
    m_Height = height;
    UpdateGeometry(MakeGeometry());
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!IsFinite(radius) || radius == m_Radius)
        return;
    m_Radius = radius;
    UpdateGeometry(MakeGeometry());
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction < 0 || direction > 2 || direction == m_Direction)
        return;
    m_Direction = direction;
    UpdateGeometry(MakeGeometry());
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (!IsFinite(center))
        return;
    m_Center = center;
    UpdateGeometry(MakeGeometry());
}

void CapsuleCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5F;
    m_Height = 2.0F;
    m_Direction = 1;
    m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

void CapsuleCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    if (m_Direction < 0 || m_Direction > 2)
        m_Direction = 1;
    if (!IsFinite(m_Radius))
        m_Radius = 0.5F;
    if (!IsFinite(m_Height))
        m_Height = 2.0F;
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

Object* CapsuleCollider::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<CapsuleCollider>(label, mode); }

void CapsuleCollider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "CapsuleCollider", (int)sizeof(CapsuleCollider), &CapsuleCollider::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

void RegisterClass_CapsuleCollider()
{
    RegisterInitializeClassCallback(CapsuleCollider::GetClassIDStatic(), &CapsuleCollider::RegisterClass, nullptr, nullptr, nullptr);
}
