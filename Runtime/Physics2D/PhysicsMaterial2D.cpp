#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

PhysicsMaterial2D::PhysicsMaterial2D(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

PhysicsMaterial2D::~PhysicsMaterial2D() {}

void PhysicsMaterial2D::Reset()
{
    NamedObject::Reset();
    m_Friction = 0.4F;
    m_Bounciness = 0.0F;
}

void PhysicsMaterial2D::CheckConsistency()
{
    NamedObject::CheckConsistency();
    const float kMaxValue = 100000.0F;
    m_Friction = m_Friction >= 0.0F ? std::min(m_Friction, kMaxValue) : 0.0F;
    m_Bounciness = m_Bounciness >= 0.0F ? std::min(m_Bounciness, kMaxValue) : 0.0F;
}

Object* PhysicsMaterial2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PhysicsMaterial2D>(label, mode);
}

void PhysicsMaterial2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "PhysicsMaterial2D", (int)sizeof(PhysicsMaterial2D),
                          &PhysicsMaterial2D::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void RegisterClass_PhysicsMaterial2D()
{
    RegisterInitializeClassCallback(PhysicsMaterial2D::GetClassIDStatic(), &PhysicsMaterial2D::RegisterClass, nullptr, nullptr, nullptr);
}
