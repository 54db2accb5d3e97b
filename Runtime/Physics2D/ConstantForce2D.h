#pragma once
// Adds a fixed force, a force in the body's own axes and a torque (degrees,
// as everywhere at this boundary) to its game object's Rigidbody2D at every
// fixed update (class 247). Only a rigid body on the same game object counts:
// on a child of a body, or without one, it does nothing.
//
// Threads: main thread only.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class ConstantForce2D : public PhysicsUpdateBehaviour2D
{
public:
    ConstantForce2D(MemLabelIdentifier label, ObjectCreationMode mode);

    // Force, then relative force, then torque, all as forces.
    void FixedUpdate() override;

    const Vector2f& GetForce() const { return m_Force; }
    // A force that is not finite (from a script) becomes zero, as when loaded.
    void SetForce(const Vector2f& force);
    const Vector2f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector2f& force) { m_RelativeForce = force; }
    float GetTorque() const { return m_Torque; }
    void SetTorque(float torque) { m_Torque = torque; }

    void Reset() override;
    // A vector or torque that is not finite becomes zero.
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 247; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    Vector2f m_Force = Vector2f(0.0F, 0.0F);
    Vector2f m_RelativeForce = Vector2f(0.0F, 0.0F);
    float m_Torque = 0.0F;
};

template<class TransferFunction>
void ConstantForce2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
}

void RegisterClass_ConstantForce2D();
