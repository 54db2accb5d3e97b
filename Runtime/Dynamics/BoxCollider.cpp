#include "Runtime/Dynamics/BoxCollider.h"

#include <algorithm>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"

BoxCollider::BoxCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

physx::PxBoxGeometry BoxCollider::GetGlobalExtents() const
{
    const Transform* transform = QueryComponentTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F);
    const Vector3f half = Abs(Scale(m_Size, scale)) * 0.5F;
    return physx::PxBoxGeometry(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent));
}

void BoxCollider::Create(const Rigidbody* ignoreRigidbody) { FinalizeCreate(GetGlobalExtents(), ignoreRigidbody); }

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!IsFinite(size))
        return;
    m_Size = size;
    UpdateGeometry(GetGlobalExtents());
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (!IsFinite(center))
        return;
    m_Center = center;
    UpdateGeometry(GetGlobalExtents());
}

void BoxCollider::Reset()
{
    Collider::Reset();
    m_Size = Vector3f(1.0F, 1.0F, 1.0F);
    m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

void BoxCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    if (!IsFinite(m_Size))
        m_Size = Vector3f(1.0F, 1.0F, 1.0F);
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

Object* BoxCollider::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<BoxCollider>(label, mode); }

void BoxCollider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "BoxCollider", (int)sizeof(BoxCollider), &BoxCollider::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

void RegisterClass_BoxCollider()
{
    RegisterInitializeClassCallback(BoxCollider::GetClassIDStatic(), &BoxCollider::RegisterClass, nullptr, nullptr, nullptr);
}
