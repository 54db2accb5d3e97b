#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"

PhysicsUpdateBehaviour2D::PhysicsUpdateBehaviour2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_FixedUpdateNode(this)
{
}

PhysicsUpdateBehaviour2D::~PhysicsUpdateBehaviour2D() {}

void PhysicsUpdateBehaviour2D::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0);
}

void PhysicsUpdateBehaviour2D::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

void PhysicsUpdateBehaviour2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "PhysicsUpdateBehaviour2D", (int)sizeof(PhysicsUpdateBehaviour2D), nullptr,
                          true, false);
}

void RegisterClass_PhysicsUpdateBehaviour2D()
{
    RegisterInitializeClassCallback(PhysicsUpdateBehaviour2D::GetClassIDStatic(), &PhysicsUpdateBehaviour2D::RegisterClass, nullptr, nullptr, nullptr);
}
