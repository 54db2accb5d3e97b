#pragma once
// What the hinge and the slider share over their two solver joint kinds
// (both have a reference angle, a motor and a limit).

#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Physics2D/AnchoredJoint2D.h"

// The reference angle of a new solver joint: the kept one, else the angle of
// body B less that of body A as they are now.
inline float ReferenceAngleForCreation(bool hasSaved, float saved, const b2Body* bodyA, const b2Body* bodyB)
{
    if (hasSaved)
        return saved;
    return bodyA != nullptr && bodyB != nullptr ? bodyB->GetAngle() - bodyA->GetAngle() : 0.0F;
}

// Before the solver joint goes: a changed connected body forgets the angle,
// anything else keeps the joint's for its next creation.
template<class SolverJoint>
void KeepReferenceAngle(const b2Joint* joint, bool connectedBodyChanged, bool& hasSaved, float& saved)
{
    if (connectedBodyChanged)
        hasSaved = false;
    else if (joint != nullptr)
    {
        saved = static_cast<const SolverJoint*>(joint)->GetReferenceAngle();
        hasSaved = true;
    }
}

// Animated values reach the live solver joint through the setters, which
// clamp them; the motor and limit switches stay as they were.
template<class SolverJoint, class Joint, class Limits>
void PushAnimatedMotorAndLimits(Joint& joint, const Limits& limits)
{
    const bool useMotor = joint.m_UseMotor;
    const bool useLimits = joint.m_UseLimits;
    joint.SetMotor(joint.m_Motor);
    joint.SetLimits(limits);
    joint.m_UseMotor = useMotor;
    joint.m_UseLimits = useLimits;
    if (SolverJoint* solver = static_cast<SolverJoint*>(joint.GetJoint()))
    {
        solver->EnableMotor(useMotor);
        solver->EnableLimit(useLimits);
    }
}
