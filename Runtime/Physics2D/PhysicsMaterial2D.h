#pragma once
// The surface of 2D colliders: a friction coefficient and a bounciness
// (class 62). A collider names one; one that names none takes the settings'
// default material, else friction 0.4 and bounciness 0. Colliders read the
// values when they build their fixtures; the material sends no notification
// when it changes.
//
// Threads: main thread only.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class PhysicsMaterial2D : public NamedObject
{
public:
    PhysicsMaterial2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }

    // Friction 0.4, bounciness 0.
    void Reset() override;
    // Both into [0, 100000].
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 62; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    float m_Friction = 0.4F;
    float m_Bounciness = 0.0F;
};

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction", 2048);
    transfer.Transfer(m_Bounciness, "bounciness", 2048);
}

void RegisterClass_PhysicsMaterial2D();
