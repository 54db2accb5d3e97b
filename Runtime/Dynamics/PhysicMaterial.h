#pragma once
// The surface of 3D colliders (class 134, a named asset): dynamic and static
// friction, bounciness, and how each combines with the other surface's (the
// kit's combine-mode numbers: 0 average, 1 min, 2 multiply, 3 max). It builds
// a kit material of its own on load; the physics manager copies the one it
// names onto the kit's default material.
//
// Threads: main thread only.

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class PhysicMaterial : public NamedObject
{
public:
    PhysicMaterial(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    // Writes the values into the given kit material, else into the
    // material's own; nothing without either. Bounciness is clamped to 0..1;
    // a stored combine mode outside 0..3 is taken as 0 (average).
    void InitPxMaterial(physx::PxMaterial* target = nullptr) const;
    // InitPxMaterial on the kit's default material (the physics object's first).
    void CopyMaterialToDefault() const;
    // Releases the material's own kit material (around a scene re-creation
    // and at physics shutdown).
    void ReleasePxMaterial();
    physx::PxMaterial* GetPxMaterial() const { return m_PxMaterial; }

    // Dynamic and static friction 0.6, bounciness 0, both modes average.
    void Reset() override;
    // Makes the own kit material when the kit exists, and writes the values.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 134; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    float m_DynamicFriction = 0.6F;
    float m_StaticFriction = 0.6F;
    float m_Bounciness = 0.0F;
    int m_FrictionCombine = 0;
    int m_BounceCombine = 0;

private:
    physx::PxMaterial* m_PxMaterial = nullptr;
};

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
}

void RegisterClass_PhysicMaterial();
