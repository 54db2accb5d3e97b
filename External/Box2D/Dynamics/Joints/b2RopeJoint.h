#pragma once
// Keeps two anchor points no farther apart than a maximum length; slack ropes
// apply nothing.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2RopeJointDef : public b2JointDef
{
    b2RopeJointDef()
    {
        type = e_ropeJoint;
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        maxLength = 0.0f;
    }

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float maxLength;
};

class b2RopeJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

    float GetMaxLength() const { return m_maxLength; }
    b2LimitState GetLimitState() const { return m_state; }

protected:
    friend class b2Joint;

    explicit b2RopeJoint(const b2RopeJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_maxLength;
    float m_length;
    float m_impulse;

    b2Vec2 m_u;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
    b2LimitState m_state;
};
