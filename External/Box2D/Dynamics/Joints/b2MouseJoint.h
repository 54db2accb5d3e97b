#pragma once
// Drags an anchor of body B towards a target point with a soft spring and a
// force limit; body A is not touched. The frequency never falls below 0.0001 Hz.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2MouseJointDef : public b2JointDef
{
    b2MouseJointDef()
    {
        type = e_mouseJoint;
        target.SetZero();
        localAnchorB.SetZero();
        maxForce = 0.0f;
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
    }

    b2Vec2 target;              // world point
    b2Vec2 localAnchorB;
    float maxForce;
    float frequencyHz;
    float dampingRatio;
};

class b2MouseJoint : public b2Joint
{
public:
    // Anchor A is the target.
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;
    void ShiftOrigin(const b2Vec2& newOrigin) override;

    // Wakes body B when the target changes.
    void SetTarget(const b2Vec2& target);
    const b2Vec2& GetTarget() const { return m_targetA; }

protected:
    friend class b2Joint;

    explicit b2MouseJoint(const b2MouseJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_localAnchorB;
    b2Vec2 m_targetA;
    float m_frequencyHz;
    float m_dampingRatio;
    float m_beta;
    b2Vec2 m_impulse;
    float m_maxForce;
    float m_gamma;

    int32 m_indexB;
    b2Vec2 m_rB;
    b2Vec2 m_localCenterB;
    float m_invMassB;
    float m_invIB;
    b2Mat22 m_mass;
    b2Vec2 m_C;
};
