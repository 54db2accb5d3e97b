#include "Runtime/Physics2D/WheelJoint2D.h"

#include <cmath>

#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"

namespace
{
    const float kWheelJoint2DDegToRad = 0.017453292F;
    const float kPi = 3.1415927F;
}

WheelJoint2D::WheelJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

void WheelJoint2D::Create()
{
    // A wheel never hangs on the ground body.
    if (GetConnectedBody() == nullptr || !CanCreate())
        return;
    b2WheelJointDef def;
    ScaledAnchors(def.localAnchorA, def.localAnchorB);
    const float turns = m_Suspension.m_Angle / 360.0F;
    const float axis = (turns + turns) * kPi;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kWheelJoint2DDegToRad;
    def.frequencyHz = m_Suspension.m_Frequency;
    def.dampingRatio = m_Suspension.m_DampingRatio;
    FinalizeCreateJoint(&def);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor(motor);
    m_UseMotor = true;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed * kWheelJoint2DDegToRad);
        joint->SetMaxMotorTorque(m_Motor.m_MaximumMotorForce);
    }
}

void WheelJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Motor = ClampJointMotor(m_Motor);
    m_Suspension.CheckConsistency();
}

void WheelJoint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    AnchoredJoint2D::AwakeFromLoad(mode);
    if ((mode & 16) == 0)
        return;
    // The animated motor reaches the live joint; its switch stays as it is.
    const bool useMotor = m_UseMotor;
    SetMotor(m_Motor);
    m_UseMotor = useMotor;
    if (b2WheelJoint* joint = static_cast<b2WheelJoint*>(m_Joint))
        joint->EnableMotor(useMotor);
}

Object* WheelJoint2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<WheelJoint2D>(label, mode);
}

void WheelJoint2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(AnchoredJoint2D::GetClassIDStatic()) == nullptr)
        AnchoredJoint2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), AnchoredJoint2D::GetClassIDStatic(), "WheelJoint2D", (int)sizeof(WheelJoint2D), &WheelJoint2D::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void RegisterClass_WheelJoint2D()
{
    RegisterInitializeClassCallback(WheelJoint2D::GetClassIDStatic(), &WheelJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
