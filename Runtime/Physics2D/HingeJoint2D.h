#pragma once
// A pin between the two bodies with an optional motor and angle limits
// (class 233, over the solver's revolute joint). The reference angle
// measured at the first creation is kept through re-creations until the
// connected body changes or the component is destroyed.
//
// Threads: main thread only.

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class HingeJoint2D : public AnchoredJoint2D
{
public:
    HingeJoint2D(MemLabelIdentifier label, ObjectCreationMode mode);

    // Speed clamped to [-1000000, 1000000] (a non-finite one becomes 0),
    // maximum torque to [0, 1000000]; turns the motor on.
    void SetMotor(const JointMotor2D& motor);
    // Both angles clamped to [-1000000, 1000000], kept in their order; turns the limits on.
    void SetLimits(const JointAngleLimits2D& limits);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseLimits() const { return m_UseLimits; }

    void Cleanup(bool connectedBodyChanged) override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 233; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimits2D m_AngleLimits;

protected:
    void Create() override;

private:
    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0F;  // radians
};

template<class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

void RegisterClass_HingeJoint2D();
