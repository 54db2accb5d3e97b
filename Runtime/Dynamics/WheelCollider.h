#pragma once
// The wheel collider (class 146): makes its game object a wheel of the
// vehicle its attached Rigidbody holds, a no-drive vehicle of the kit of at
// most 20 wheels (Platform/Physics3D). Each wheel's suspension ray starts at
// its centre and reaches down the suspension distance and its radius along
// the wheel transform's down axis; its spring (spring, damper, target
// position) pushes the body at the force point, carrying the wheel's share
// of the body's mass (its sprung mass) at the target position. No motor,
// brake, steering or tyre friction: the wheels hold their body on its
// springs. The wheel's own shape is a sphere for queries only, so that the
// springs, not the sphere, meet the ground.
//
// Threads: main thread only, outside the kit's step.

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class WheelCollider : public Collider
{
public:
    // The suspension spring: force per metre, damping per metre per second,
    // and the rest position as a fraction of the suspension distance.
    struct JointSpring
    {
        float spring = 35000.0F;
        float damper = 4500.0F;
        float targetPosition = 0.5F;
        DECLARE_SERIALIZE(JointSpring)
    };

    WheelCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    // |radius × the lossy world scale's y|, at least 1e-5.
    float GetGlobalRadius() const;
    // |suspension distance × the lossy world scale's y|, at least 1e-5.
    float GetGlobalSuspensionDistance() const;
    // Force point distance × |the lossy world scale's y| (no lower bound).
    float GetGlobalForceAppPointDistance() const;
    // The wheel's centre offset and force points (from the body's centre of
    // mass, in its frame) into its slot of the vehicle.
    void ComputeWheelCentreOfMassOffset(physx::PxVehicleWheels& vehicle);
    // Every enabled wheel's geometry and sprung mass for the body's mass
    // distribution (an equal share each when the balance asks a spring to pull).
    static void UpdateVehicleSpringCMOffsetsAndMasses(Rigidbody& body, physx::PxVehicleWheels& vehicle, float mass);
    // The wheel's slot in its vehicle; -1 without one.
    int GetWheelIndex() const { return m_WheelIndex; }

    // Makes the shape (on the nearest body other than ignoreRigidbody) and
    // takes a slot of that body's vehicle.
    void Create(const Rigidbody* ignoreRigidbody) override;
    void SetEnabled(bool enabled) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void Reset() override;
    // Values that are not finite go back to the defaults.
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 146; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    Vector3f m_Center = Vector3f(0.0F, 0.0F, 0.0F);
    float m_Radius = 0.5F;
    JointSpring m_SuspensionSpring;
    float m_SuspensionDistance = 0.3F;
    float m_ForceAppPointDistance = 0.0F;
    float m_Mass = 20.0F;

protected:
    Vector3f GetLocalCenter() const override { return m_Center; }

private:
    float LossyScaleY() const;
    void JoinVehicle(Rigidbody& body);
    // Gives the slot back; the body's vehicle goes with its last wheel.
    void LeaveVehicle();

    int m_WheelIndex = -1;
};

template<class TransferFunction>
void WheelCollider::JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring");
    transfer.Transfer(damper, "damper");
    transfer.Transfer(targetPosition, "targetPosition");
}

template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring");
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance");
    transfer.Transfer(m_ForceAppPointDistance, "m_ForceAppPointDistance");
    transfer.Transfer(m_Mass, "m_Mass");
}

void RegisterClass_WheelCollider();
