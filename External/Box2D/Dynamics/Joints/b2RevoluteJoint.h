#pragma once
// Pins a point of body B to a point of body A, with an optional motor and an
// optional limit on the relative angle. Used by the engine's hinge joint.

#include "External/Box2D/Dynamics/Joints/b2Joint.h"

struct b2RevoluteJointDef : public b2JointDef
{
    b2RevoluteJointDef()
    {
        type = e_revoluteJoint;
        localAnchorA.Set(0.0f, 0.0f);
        localAnchorB.Set(0.0f, 0.0f);
        referenceAngle = 0.0f;
        enableLimit = false;
        lowerAngle = 0.0f;
        upperAngle = 0.0f;
        enableMotor = false;
        motorSpeed = 0.0f;
        maxMotorTorque = 0.0f;
    }

    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float referenceAngle;       // radians, angle of B minus angle of A at rest
    bool enableLimit;
    float lowerAngle;           // radians
    float upperAngle;           // radians
    bool enableMotor;
    float motorSpeed;           // radians per second
    float maxMotorTorque;
};

class b2RevoluteJoint : public b2Joint, private b2JointSolverBodies
{
public:
    b2Vec2 GetAnchorA() const override;
    b2Vec2 GetAnchorB() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    // The limit's torque only; the motor's is GetMotorTorque.
    float GetReactionTorque(float inv_dt) const override;
    void Dump() override;

    const b2Vec2& GetLocalAnchorA() const { return m_localAnchorA; }
    const b2Vec2& GetLocalAnchorB() const { return m_localAnchorB; }
    float GetReferenceAngle() const { return m_referenceAngle; }
    float GetJointAngle() const;
    float GetJointSpeed() const;

    bool IsLimitEnabled() const { return m_enableLimit; }
    void EnableLimit(bool flag);
    float GetLowerLimit() const { return m_lowerAngle; }
    float GetUpperLimit() const { return m_upperAngle; }
    // lower <= upper.
    void SetLimits(float lower, float upper);

    bool IsMotorEnabled() const { return m_enableMotor; }
    void EnableMotor(bool flag);
    void SetMotorSpeed(float speed);
    float GetMotorSpeed() const { return m_motorSpeed; }
    void SetMaxMotorTorque(float torque);
    float GetMaxMotorTorque() const { return m_maxMotorTorque; }
    float GetMotorTorque(float inv_dt) const { return inv_dt * m_motorImpulse; }

protected:
    friend class b2Joint;
    friend class b2GearJoint;

    explicit b2RevoluteJoint(const b2RevoluteJointDef* def);

    void InitVelocityConstraints(const b2SolverData& data) override;
    void SolveVelocityConstraints(const b2SolverData& data) override;
    bool SolvePositionConstraints(const b2SolverData& data) override;

    // The velocity iteration with the motor or the limit taking part.
    void SolveMotorAndLimitVelocity(const b2SolverData& data);
    // K.Solve22(b) with the step's inverted determinant.
    b2Vec2 SolvePointRows(const b2Vec2& b) const;

    b2Vec2 m_localAnchorA;
    b2Vec2 m_localAnchorB;
    b2Vec3 m_impulse;
    float m_motorImpulse;

    bool m_enableMotor;
    float m_maxMotorTorque;
    float m_motorSpeed;

    bool m_enableLimit;
    float m_referenceAngle;
    float m_lowerAngle;
    float m_upperAngle;

    b2Vec2 m_rA;
    b2Vec2 m_rB;
    b2Mat33 m_mass;
    float m_pointInvDet;
    float m_motorMass;
    b2LimitState m_limitState;
    // Set at init: neither the motor nor the limit takes part in this step, so
    // the velocity iterations solve the point rows alone.
    bool m_pointRowsOnly;
};
