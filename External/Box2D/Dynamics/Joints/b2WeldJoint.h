#pragma once
// Locks the relative position and angle of two bodies; the angle is soft (a
// spring) when the frequency is positive.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2WeldJointDef : public b2JointDef
{
    b2WeldJointDef()
    {
        type = e_weldJoint;
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        referenceAngle = 0.0f;
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
    }

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float referenceAngle;
    float frequencyHz;          // 0: rigid
    float dampingRatio;
};

class b2WeldJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

    float GetReferenceAngle() const { return m_referenceAngle; }

protected:
    friend class b2Joint;

    explicit b2WeldJoint(const b2WeldJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    float m_bias;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_referenceAngle;
    float m_gamma;
    b2Vec3 m_impulse;

    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Mat33 m_mass;
};
