#include "Runtime/Physics2D/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

#include "External/Box2D/Dynamics/Joints/b2PrismaticJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Physics2D/AnchoredJoint2DPrivate.h"

namespace
{
    const float kSliderJoint2DDegToRad = 0.017453292F;
    const float kSliderJoint2DRadToDeg = 57.29578F;
}

SliderJoint2D::SliderJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

void SliderJoint2D::ConfigureAngle(const b2Vec2& localAnchorA, const b2Vec2& localAnchorB)
{
    const b2Body* bodyA = FetchBodyA();
    const b2Body* bodyB = FetchBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    const b2Vec2 a = b2Mul(bodyA->GetTransform(), localAnchorA);
    const b2Vec2 b = b2Mul(bodyB->GetTransform(), localAnchorB);
    m_Angle = ClampJointValue(std::atan2(b.y - a.y, b.x - a.x) * kSliderJoint2DRadToDeg);
}

void SliderJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2PrismaticJointDef def;
    ConfigureAnchors(def.localAnchorA, def.localAnchorB);
    if (m_AutoConfigureAngle && !m_CreatedInPlay)
        ConfigureAngle(def.localAnchorA, def.localAnchorB);
    const float axis = m_Angle * kSliderJoint2DDegToRad;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
    def.referenceAngle = ReferenceAngleForCreation(m_HasSavedReferenceAngle, m_SavedReferenceAngle, FetchBodyA(), FetchBodyB());
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = std::min(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.upperTranslation = std::max(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed;
    FinalizeCreateJoint(&def);
}

void SliderJoint2D::Cleanup(bool connectedBodyChanged)
{
    KeepReferenceAngle<b2PrismaticJoint>(m_Joint, connectedBodyChanged, m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    AnchoredJoint2D::Cleanup(connectedBodyChanged);
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor(motor);
    m_UseMotor = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
    {
        joint->EnableMotor(true);
        joint->SetMotorSpeed(m_Motor.m_MotorSpeed);
        joint->SetMaxMotorForce(m_Motor.m_MaximumMotorForce);
    }
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits.m_LowerTranslation = ClampJointValue(limits.m_LowerTranslation);
    m_TranslationLimits.m_UpperTranslation = std::max(ClampJointValue(limits.m_UpperTranslation), m_TranslationLimits.m_LowerTranslation);
    m_UseLimits = true;
    if (b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(m_Joint))
    {
        joint->EnableLimit(true);
        joint->SetLimits(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    }
}

void SliderJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    // A new slider works out its axis from its two anchors.
    m_AutoConfigureConnectedAnchor = false;
    m_AutoConfigureAngle = true;
    m_Angle = 0.0F;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    m_Motor = ClampJointMotor(m_Motor);
    m_TranslationLimits.m_LowerTranslation = ClampJointValue(m_TranslationLimits.m_LowerTranslation);
    m_TranslationLimits.m_UpperTranslation = std::max(ClampJointValue(m_TranslationLimits.m_UpperTranslation), m_TranslationLimits.m_LowerTranslation);
    m_Angle = ClampJointValue(m_Angle);
}

void SliderJoint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    AnchoredJoint2D::AwakeFromLoad(mode);
    if ((mode & 16) == 0)
        return;
    PushAnimatedMotorAndLimits<b2PrismaticJoint>(*this, m_TranslationLimits);
}

Object* SliderJoint2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<SliderJoint2D>(label, mode);
}

void SliderJoint2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(AnchoredJoint2D::GetClassIDStatic()) == nullptr)
        AnchoredJoint2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), AnchoredJoint2D::GetClassIDStatic(), "SliderJoint2D", (int)sizeof(SliderJoint2D), &SliderJoint2D::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void RegisterClass_SliderJoint2D()
{
    RegisterInitializeClassCallback(SliderJoint2D::GetClassIDStatic(), &SliderJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
