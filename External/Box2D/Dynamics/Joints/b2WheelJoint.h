#pragma once
// Keeps a point of body B on a line through body A's anchor, with a spring
// along the line (it has no rest length: it drives the offset along the axis
// to 0) and a rotary motor. Used by the engine's wheel joint and by the rigid
// body's position locks (springless and motorless).

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2WheelJointDef : public b2JointDef
{
    b2WheelJointDef()
    {
        type = e_wheelJoint;
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        localAxisA.Set(1.0f, 0.0f);
        enableMotor = false;
        maxMotorTorque = 0.0f;
        motorSpeed = 0.0f;
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
    }

    // Bodies, both anchors from one world point and the axis in body A's frame.
    void Initialize(b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchor, const b2Vec2& axis);

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    b2Vec2 localAxisA;          // not normalized: its length scales the spring and line rows
    bool enableMotor;
    float maxMotorTorque;
    float motorSpeed;           // radians per second
    float frequencyHz;          // <= 0: no spring (the axis is free)
    float dampingRatio;
};

class b2WheelJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    // The motor's torque.
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

    const b2Vec2& GetLocalAnchorA() const { return m_localAnchorA; }
    const b2Vec2& GetLocalAnchorB() const { return m_localAnchorB; }
    const b2Vec2& GetLocalAxisA() const { return m_localXAxisA; }
    // Offset of anchor B from anchor A along the axis.
    float GetJointTranslation() const;
    // Relative angular speed, radians per second.
    float GetJointSpeed() const;

    bool IsMotorEnabled() const { return m_enableMotor; }
    void EnableMotor(bool flag);
    void SetMotorSpeed(float speed);
    float GetMotorSpeed() const { return m_motorSpeed; }
    void SetMaxMotorTorque(float torque);
    float GetMaxMotorTorque() const { return m_maxMotorTorque; }
    float GetMotorTorque(float inv_dt) const { return inv_dt * m_motorImpulse; }

    void SetSpringFrequencyHz(float hz) { m_frequencyHz = hz; }
    float GetSpringFrequencyHz() const { return m_frequencyHz; }
    void SetSpringDampingRatio(float ratio) { m_dampingRatio = ratio; }
    float GetSpringDampingRatio() const { return m_dampingRatio; }

protected:
    friend class b2Joint;

    explicit b2WheelJoint(const b2WheelJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_localXAxisA;
    b2Vec2 m_localYAxisA;

    float m_impulse;
    float m_motorImpulse;
    float m_springImpulse;

    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableMotor;


    b2Vec2 m_ax, m_ay;
    float m_sAx, m_sBx;
    float m_sAy, m_sBy;

    float m_mass;
    float m_motorMass;
    float m_springMass;

    float m_bias;
    float m_gamma;
};
