#pragma once
// The base of the joint components (class 230, abstract): it ties the rigid
// body of its own game object to a connected rigid body, or to the world's
// ground body when there is none, through at most one solver joint. The
// solver joint is created from the stored settings while the component is
// enabled on an active game object, destroyed when it is disabled or its
// bodies go, and re-created when its settings or bodies change. Finite break
// limits put the joint in the manager's break list: after a step whose
// reaction exceeds them it gets "OnJointBreak2D" and is destroyed.
//
// Angles and angular speeds are degrees here and radians in the solver.
//
// Threads: main thread only, never while the world steps.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class b2Body;
class b2Joint;
struct b2JointDef;

// Speed (degrees or units per second, by joint kind) and the largest force or torque.
struct JointMotor2D
{
    float m_MotorSpeed = 0.0F;
    float m_MaximumMotorForce = 10000.0F;
    DECLARE_SERIALIZE(JointMotor2D)
};

// Degrees.
struct JointAngleLimits2D
{
    float m_LowerAngle = 0.0F;
    float m_UpperAngle = 359.0F;
    DECLARE_SERIALIZE(JointAngleLimits2D)
};

struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0.0F;
    float m_UpperTranslation = 0.0F;
    DECLARE_SERIALIZE(JointTranslationLimits2D)
};

// The wheel's spring; the axis angle in degrees in the own body's frame.
struct JointSuspension2D
{
    float m_DampingRatio = 0.7F;
    float m_Frequency = 2.0F;  // Hz
    float m_Angle = 90.0F;
    void CheckConsistency();
    DECLARE_SERIALIZE(JointSuspension2D)
};

class Joint2D : public Behaviour
{
public:
    Joint2D(MemLabelIdentifier label, ObjectCreationMode mode);
    // Leaves the manager's break list.
    ~Joint2D() override;

    // Cleanup, then Create when enabled on an active game object.
    void ReCreate(bool connectedBodyChanged);
    // Destroys the solver joint (the hinge and slider keep its reference
    // angle first, unless the connected body changed).
    virtual void Cleanup(bool connectedBodyChanged);
    // Whether the connected body becomes the solver joint's first body.
    virtual bool SwapBodies() const { return false; }
    virtual bool UseConnectedBody() const { return true; }

    // Zero without a solver joint or for a time step below 0.0001.
    Vector2f GetReactionForce(float timeStep) const;
    // Signed.
    float GetReactionTorque(float timeStep) const;
    b2Joint* GetJoint() const { return m_Joint; }
    // The world was destroyed with the solver joint in it.
    void ForgetJointOfDestroyedWorld() { m_Joint = nullptr; }

    Rigidbody2D* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    bool GetCreatedInPlay() const { return m_CreatedInPlay; }
    ListNode<Joint2D>& GetBreakLimitsNode() { return m_BreakLimitsNode; }
    // Joins the manager's break list with finite limits, leaves it without.
    void AddBreakLimitsUpdate();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    // The break list is main-thread state: the joint leaves it here, before
    // its destructor runs on the batch-delete thread.
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 230; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_EnableCollision = false;
    float m_BreakForce;
    float m_BreakTorque;

protected:
    // Fills the kind's definition and hands it to FinalizeCreateJoint.
    virtual void Create() = 0;
    // Completes the definition (bodies, collide-connected, user data) and
    // creates the solver joint; refuses a joint on itself or without a
    // rigid body on its own game object, with a warning.
    void FinalizeCreateJoint(b2JointDef* def);
    // The body of the own game object's Rigidbody2D (made if missing); null without one.
    b2Body* FetchBodyA() const;
    // The connected rigid body's body, else the ground body.
    b2Body* FetchBodyB() const;
    // Whether the component and, when set, the connected body's game object are active.
    bool CanCreate() const;

    b2Joint* m_Joint = nullptr;
    bool m_CreatedInPlay = false;

private:
    int m_LastConnectedRigidBody = 0;
    ListNode<Joint2D> m_BreakLimitsNode;
};

template<class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(4);
    const TransferMetaFlags connectedFlags = (TransferMetaFlags)(UseConnectedBody() ? 2048 : 1);
    transfer.Transfer(m_EnableCollision, "m_EnableCollision", connectedFlags);
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody", connectedFlags);
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}

template<class TransferFunction>
void JointMotor2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
    transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
}

template<class TransferFunction>
void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_LowerAngle, "m_LowerAngle");
    transfer.Transfer(m_UpperAngle, "m_UpperAngle");
}

template<class TransferFunction>
void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
    transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
}

// Older records carry the axis as "m_LocalAxis" instead of the angle.
float SuspensionAngleFromLocalAxis(const Vector2f& axis);

template<class TransferFunction>
void JointSuspension2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_Angle, "m_Angle");
    if (transfer.IsSafeBinaryRead())
    {
        // Only a stored "m_LocalAxis" overwrites the marker.
        const float marker = -3.0e38F;
        Vector2f axis(marker, marker);
        transfer.Transfer(axis, "m_LocalAxis");
        if (axis.x != marker || axis.y != marker)
            m_Angle = SuspensionAngleFromLocalAxis(axis);
    }
}

void RegisterClass_Joint2D();

// A motor as the setters and loading keep it: a non-finite speed or force
// becomes 0, the speed is clamped to [-1000000, 1000000] and the force to [0, 1000000].
JointMotor2D ClampJointMotor(const JointMotor2D& motor);
// Clamped to [-1000000, 1000000], a non-finite value becoming 0.
float ClampJointValue(float value);
