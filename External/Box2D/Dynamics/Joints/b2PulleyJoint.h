#pragma once
// Hangs two bodies from two ground anchors: length A + ratio x length B stays
// constant.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2PulleyJointDef : public b2JointDef
{
    b2PulleyJointDef()
    {
        type = e_pulleyJoint;
        groundAnchorA.SetZero();
        groundAnchorB.SetZero();
        localAnchorA.SetZero();
        localAnchorB.SetZero();
        lengthA = 0.0f;
        lengthB = 0.0f;
        ratio = 1.0f;
    }

    b2Vec2 groundAnchorA;       // world points
    b2Vec2 groundAnchorB;
    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float lengthA;
    float lengthB;
    float ratio;
};

class b2PulleyJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;
    void ShiftOrigin(const b2Vec2& newOrigin) override;

    b2Vec2 GetGroundAnchorA() const { return m_groundAnchorA; }
    b2Vec2 GetGroundAnchorB() const { return m_groundAnchorB; }
    float GetRatio() const { return m_ratio; }
    // Current distances of the anchors from their ground anchors.
    float GetCurrentLengthA() const;
    float GetCurrentLengthB() const;

protected:
    friend class b2Joint;

    explicit b2PulleyJoint(const b2PulleyJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    b2Vec2 m_groundAnchorA;
    b2Vec2 m_groundAnchorB;
    float m_lengthA;
    float m_lengthB;
    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    float m_constant;
    float m_ratio;
    float m_impulse;

    b2Vec2 m_uA;
    b2Vec2 m_uB;
    b2Vec2 m_rA;
    b2Vec2 m_rB;
    float m_mass;
};
