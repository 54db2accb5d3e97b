#pragma once
// A point of the connected body held on a line through the own body's
// anchor, with a spring suspension along the line and an optional rotary
// motor (class 235, over the solver's wheel joint). It always needs a
// connected body and never configures its anchors itself.
//
// Threads: main thread only.

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class WheelJoint2D : public AnchoredJoint2D
{
public:
    WheelJoint2D(MemLabelIdentifier label, ObjectCreationMode mode);

    // Speed (degrees per second) clamped to [-1000000, 1000000] (a
    // non-finite one becomes 0), maximum torque to [0, 1000000]; turns the motor on.
    void SetMotor(const JointMotor2D& motor);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    bool GetUseMotor() const { return m_UseMotor; }

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 235; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;

protected:
    void Create() override;
};

template<class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

void RegisterClass_WheelJoint2D();
