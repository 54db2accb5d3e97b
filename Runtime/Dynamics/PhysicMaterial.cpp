#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/Dynamics/PhysicsManager.h"

namespace
{
physx::PxCombineMode::Enum CombineMode(int stored)
{
    return stored >= 0 && stored <= 3 ? physx::PxCombineMode::Enum(stored) : physx::PxCombineMode::eAVERAGE;
}
} // namespace

PhysicMaterial::PhysicMaterial(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

PhysicMaterial::~PhysicMaterial() { ReleasePxMaterial(); }

void PhysicMaterial::InitPxMaterial(physx::PxMaterial* target) const
{
    if (target == nullptr)
        target = m_PxMaterial;
    if (target == nullptr)
        return;
    target->setDynamicFriction(m_DynamicFriction);
    target->setStaticFriction(m_StaticFriction);
    target->setRestitution(m_Bounciness < 0.0F ? 0.0F : m_Bounciness > 1.0F ? 1.0F : m_Bounciness);
    target->setFrictionCombineMode(CombineMode(m_FrictionCombine));
    target->setRestitutionCombineMode(CombineMode(m_BounceCombine));
}

void PhysicMaterial::CopyMaterialToDefault() const
{
    physx::PxPhysics* physics = GetDynamicsSDK();
    physx::PxMaterial* defaultMaterial = nullptr;
    if (physics != nullptr && physics->getMaterials(&defaultMaterial, 1) == 1)
        InitPxMaterial(defaultMaterial);
}

void PhysicMaterial::ReleasePxMaterial()
{
    // The kit releases its materials with the physics object.
    if (m_PxMaterial != nullptr && GetDynamicsSDK() != nullptr)
        m_PxMaterial->release();
    m_PxMaterial = nullptr;
}

void PhysicMaterial::Reset()
{
    NamedObject::Reset();
    m_DynamicFriction = 0.6F;
    m_StaticFriction = 0.6F;
    m_Bounciness = 0.0F;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
}

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    physx::PxPhysics* physics = GetDynamicsSDK();
    if (physics == nullptr)
        return;
    if (m_PxMaterial == nullptr)
        m_PxMaterial = physics->createMaterial(m_StaticFriction, m_DynamicFriction, 0.0F);
    InitPxMaterial();
}

Object* PhysicMaterial::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PhysicMaterial>(label, mode);
}

void PhysicMaterial::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "PhysicMaterial", (int)sizeof(PhysicMaterial),
                          &PhysicMaterial::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

void RegisterClass_PhysicMaterial()
{
    RegisterInitializeClassCallback(PhysicMaterial::GetClassIDStatic(), &PhysicMaterial::RegisterClass, nullptr, nullptr, nullptr);
}
