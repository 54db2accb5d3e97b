#pragma once
// Drives body B towards a target offset (position and angle) from body A with a
// limited force and torque.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2MotorJointDef : public b2JointDef
{
    b2MotorJointDef()
    {
        type = e_motorJoint;
        linearOffset.SetZero();
        angularOffset = 0.0f;
        maxForce = 0.0f;
        maxTorque = 0.0f;
        correctionFactor = 0.0f;
    }

    b2Vec2 linearOffset;        // in body A's frame
    float angularOffset;        // radians
    float maxForce;
    float maxTorque;
    float correctionFactor;     // in [0, 1]: the share of the error corrected per step
};

class b2MotorJoint : public b2Joint, private b2JointSolverBodies
{
public:
    // Both anchors are the bodies' origins.
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

protected:
    friend class b2Joint;

    explicit b2MotorJoint(const b2MotorJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_linearOffset;
    float m_angularOffset;
    b2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;
    float m_correctionFactor;

    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Vec2 m_linearError;
    float m_angularError;
    b2Mat22 m_linearMass;
    float m_angularMass;
};
