#pragma once
// A sliding axis between the two bodies with their relative angle locked,
// an optional motor and translation limits (class 234, over the solver's
// prismatic joint). With auto-angle the axis points from the anchor to the
// connected anchor at the first creation. Speeds are units per second.
//
// Threads: main thread only.

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class SliderJoint2D : public AnchoredJoint2D
{
public:
    SliderJoint2D(MemLabelIdentifier label, ObjectCreationMode mode);

    // Speed clamped to [-1000000, 1000000] (a non-finite one becomes 0),
    // maximum force to [0, 1000000]; turns the motor on.
    void SetMotor(const JointMotor2D& motor);
    // Clamped to [-1000000, 1000000], the upper raised to at least the lower; turns the limits on.
    void SetLimits(const JointTranslationLimits2D& limits);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    float GetAngle() const { return m_Angle; }

    void Cleanup(bool connectedBodyChanged) override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 234; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    bool m_AutoConfigureAngle = true;
    float m_Angle = 0.0F;  // degrees, in the own body's frame
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;

protected:
    void Create() override;

private:
    // The axis from the two anchors' world points.
    void ConfigureAngle(const b2Vec2& localAnchorA, const b2Vec2& localAnchorB);

    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0F;  // radians
};

template<class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_AutoConfigureAngle, "m_AutoConfigureAngle");
    transfer.Align();
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    if (transfer.IsVersionSmallerOrEqual(1))
        m_Angle += -90.0F;
    else if (transfer.IsVersionSmallerOrEqual(3))
    {
        m_AutoConfigureAngle = false;
        m_Motor.m_MotorSpeed *= 0.017453292F;
    }
}

void RegisterClass_SliderJoint2D();
