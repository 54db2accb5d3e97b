#pragma once
// The base of the 3D joints (class 57, abstract): it holds the body of its
// own game object to a connected body (none: the world) through one joint of
// the physics kit (Platform/Physics3D), whose user data it is. The kit joint
// is made while the game object is active and both bodies have actors in the
// scene, in the pose the bodies have then; it breaks once the force or the
// torque it needs exceeds the break force or torque, and the contact dispatch
// then sends "OnJointBreak" and destroys the component.
//
// A joint follows its bodies: a Rigidbody tells the joints before its actor
// goes (re-creation, deactivation, destruction) and after a new one enters the
// scene, and the kit joint is dropped and made anew. A concrete joint makes
// the kit joint (`FixedJoint`: both bodies keep their relative pose).
//
// Without the kit (no physics object) no kit joint is made.
//
// Threads: main thread only, outside the kit's step.

#include <limits>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Rigidbody;

namespace Zuvev
{
class Joint : public Component
{
public:
    Joint(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Joint() override;

    // The body held to this one's; null holds it to the world.
    void SetConnectedBody(PPtr<Rigidbody> body);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    // Non-negative limits; infinity never breaks. A negative or NaN limit is
    // refused with an error.
    void SetBreakForce(float force);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakTorque(float torque);
    float GetBreakTorque() const { return m_BreakTorque; }

    // The force and torque the kit joint's constraint applied in the last
    // step (on this joint's body); zero without a kit joint.
    void GetCurrentForces(Vector3f& linearForce, Vector3f& torque) const;
    physx::PxFixedJoint* GetKitJoint() const { return m_KitJoint; }

    // The body's actor is about to go: every joint holding it drops its kit joint.
    static void RigidbodyActorWillBeReleased(const Rigidbody& body);
    // The body's actor is new in the scene: every joint of the body that wants
    // a kit joint and has none makes it.
    static void RigidbodyActorEnteredScene(const Rigidbody& body);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void Reset() override;
    // Negative or NaN limits load as infinity (never breaking).
    void CheckConsistency() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 57; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    PPtr<Rigidbody> m_ConnectedBody;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();

protected:
    // Makes the kit joint between the two actors (actor1 null: the world);
    // null when the kit refuses.
    virtual physx::PxFixedJoint* CreateKitJoint(physx::PxPhysics& physics, physx::PxRigidDynamic& actor0, physx::PxRigidDynamic* actor1) = 0;

private:
    // Drops the kit joint and makes it anew when the game object is active
    // and the bodies have their actors in the scene.
    void Create();
    void ReleaseKitJoint();
    void SetBreakLimit(float& limit, float value);
    void ApplyBreakLimits();
    bool Holds(const Rigidbody& body) const;

    ListNode<Joint> m_Node;
    physx::PxFixedJoint* m_KitJoint = nullptr;
    // The bodies the kit joint holds, valid while it exists.
    const Rigidbody* m_HeldBodies[2] = {nullptr, nullptr};
    // Active: the joint makes its kit joint once its bodies can have it.
    bool m_WantsKitJoint = false;
};

template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody");
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}

// The fixed joint (class 138): holds both bodies in the relative pose they
// had when it was made.
class FixedJoint : public Joint
{
public:
    FixedJoint(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 138; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

protected:
    physx::PxFixedJoint* CreateKitJoint(physx::PxPhysics& physics, physx::PxRigidDynamic& actor0, physx::PxRigidDynamic* actor1) override;
};

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Joint::Transfer(transfer);
}
} // namespace Zuvev

void RegisterClass_Joint();
void RegisterClass_FixedJoint();
