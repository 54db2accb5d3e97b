#include "Runtime/Physics2D/ConstantForce2D.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
    const float kConstantForce2DDegToRad = 0.017453292F;

    void ConstantForce2DZeroUnlessFinite(Vector2f& value)
    {
        if (!IsFinite(value.x) || !IsFinite(value.y))
            value = Vector2f(0.0F, 0.0F);
    }
}

ConstantForce2D::ConstantForce2D(MemLabelIdentifier label, ObjectCreationMode mode) : PhysicsUpdateBehaviour2D(label, mode) {}

void ConstantForce2D::FixedUpdate()
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    Rigidbody2D* rigidbody = gameObject != nullptr ? gameObject->QueryComponentExactType<Rigidbody2D>() : nullptr;
    if (rigidbody == nullptr)
        return;
    rigidbody->AddForce(m_Force, kForceMode2DForce);
    rigidbody->AddRelativeForce(m_RelativeForce, kForceMode2DForce);
    rigidbody->AddTorque(m_Torque * kConstantForce2DDegToRad, kForceMode2DForce);
}

void ConstantForce2D::SetForce(const Vector2f& force)
{
    m_Force = force;
    ConstantForce2DZeroUnlessFinite(m_Force);
}

void ConstantForce2D::Reset()
{
    PhysicsUpdateBehaviour2D::Reset();
    m_Force = Vector2f(0.0F, 0.0F);
    m_RelativeForce = Vector2f(0.0F, 0.0F);
    m_Torque = 0.0F;
}

void ConstantForce2D::CheckConsistency()
{
    PhysicsUpdateBehaviour2D::CheckConsistency();
    ConstantForce2DZeroUnlessFinite(m_Force);
    ConstantForce2DZeroUnlessFinite(m_RelativeForce);
    if (!IsFinite(m_Torque))
        m_Torque = 0.0F;
}

Object* ConstantForce2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<ConstantForce2D>(label, mode);
}

void ConstantForce2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(PhysicsUpdateBehaviour2D::GetClassIDStatic()) == nullptr)
        PhysicsUpdateBehaviour2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), PhysicsUpdateBehaviour2D::GetClassIDStatic(), "ConstantForce2D", (int)sizeof(ConstantForce2D),
                          &ConstantForce2D::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce2D)

void RegisterClass_ConstantForce2D()
{
    RegisterInitializeClassCallback(ConstantForce2D::GetClassIDStatic(), &ConstantForce2D::RegisterClass, nullptr, nullptr, nullptr);
}
