#pragma once
// Resists relative linear and angular motion of two bodies up to a maximum
// force and a maximum torque (top-down friction).

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2FrictionJointDef : public b2JointDef
{
    b2FrictionJointDef()
    {
        type = e_frictionJoint;
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        maxForce = 0.0f;
        maxTorque = 0.0f;
    }

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float maxForce;
    float maxTorque;
};

class b2FrictionJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

protected:
    friend class b2Joint;

    explicit b2FrictionJoint(const b2FrictionJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;

    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Mat22 m_linearMass;
    float m_angularMass;
};
