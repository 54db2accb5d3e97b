#include "Runtime/Physics2D/HingeJoint2D.h"

#include <algorithm>

#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Physics2D/AnchoredJoint2DPrivate.h"

namespace
{
    const float kDegToRad = 0.017453292F;
}

HingeJoint2D::HingeJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

void HingeJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2RevoluteJointDef def;
    ConfigureAnchors(def.localAnchorA, def.localAnchorB);
    def.referenceAngle = ReferenceAngleForCreation(m_HasSavedReferenceAngle, m_SavedReferenceAngle, FetchBodyA(), FetchBodyB());
    def.enableLimit = m_UseLimits;
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegToRad;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegToRad;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegToRad;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    FinalizeCreateJoint(&def);
}

void HingeJoint2D::Cleanup(bool connectedBodyChanged)
{
    KeepReferenceAngle<b2RevoluteJoint>(m_Joint, connectedBodyChanged, m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    AnchoredJoint2D::Cleanup(connectedBodyChanged);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor(motor);
    m_UseMotor = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kDegToRad);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits.m_LowerAngle = ClampJointValue(limits.m_LowerAngle);
    m_AngleLimits.m_UpperAngle = ClampJointValue(limits.m_UpperAngle);
    m_UseLimits = true;
    if (b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(m_Joint))
    {
        joint->EnableLimit(true);
        joint->SetLimits(std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegToRad,
                         std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegToRad);
    }
}

void HingeJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Motor = ClampJointMotor(m_Motor);
    m_AngleLimits.m_LowerAngle = ClampJointValue(m_AngleLimits.m_LowerAngle);
    m_AngleLimits.m_UpperAngle = ClampJointValue(m_AngleLimits.m_UpperAngle);
}

void HingeJoint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    AnchoredJoint2D::AwakeFromLoad(mode);
    if ((mode & 16) == 0)
        return;
    PushAnimatedMotorAndLimits<b2RevoluteJoint>(*this, m_AngleLimits);
}

Object* HingeJoint2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<HingeJoint2D>(label, mode);
}

void HingeJoint2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(AnchoredJoint2D::GetClassIDStatic()) == nullptr)
        AnchoredJoint2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), AnchoredJoint2D::GetClassIDStatic(), "HingeJoint2D", (int)sizeof(HingeJoint2D), &HingeJoint2D::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void RegisterClass_HingeJoint2D()
{
    RegisterInitializeClassCallback(HingeJoint2D::GetClassIDStatic(), &HingeJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
