#pragma once
// Keeps two anchor points at a fixed distance; soft (a spring) when the
// frequency is positive.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2DistanceJointDef : public b2JointDef
{
    b2DistanceJointDef()
    {
        type = e_distanceJoint;
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        length = 1.0f;
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
    }

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float length;
    float frequencyHz;          // 0: rigid
    float dampingRatio;
};

class b2DistanceJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

    float GetLength() const { return m_length; }

protected:
    friend class b2Joint;

    explicit b2DistanceJoint(const b2DistanceJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    float m_bias;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_gamma;
    float m_impulse;
    float m_length;

    b2Vec2 m_u;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
};
