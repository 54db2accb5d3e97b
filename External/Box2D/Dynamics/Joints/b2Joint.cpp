#include "External/Box2D/Dynamics/Joints/b2Joint.h"

#include <new>

#include "External/Box2D/Common/b2BlockAllocator.h"
#include "External/Box2D/Dynamics/Joints/b2DistanceJoint.h"
#include "External/Box2D/Dynamics/Joints/b2FrictionJoint.h"
#include "External/Box2D/Dynamics/Joints/b2GearJoint.h"
#include "External/Box2D/Dynamics/Joints/b2MotorJoint.h"
#include "External/Box2D/Dynamics/Joints/b2MouseJoint.h"
#include "External/Box2D/Dynamics/Joints/b2PrismaticJoint.h"
#include "External/Box2D/Dynamics/Joints/b2PulleyJoint.h"
#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Dynamics/Joints/b2RopeJoint.h"
#include "External/Box2D/Dynamics/Joints/b2WeldJoint.h"
#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool IsGearable(const b2Joint* joint)
{
    return joint != nullptr && (joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint);
}
}

b2Joint* b2Joint::Create(const b2JointDef* def, b2BlockAllocator* allocator)
{
    if (def->type == e_gearJoint)
    {
        const b2GearJointDef* gearDef = static_cast<const b2GearJointDef*>(def);
        if (!IsGearable(gearDef->joint1) || !IsGearable(gearDef->joint2))
        {
            ErrorString("b2Joint::Create: a gear joint needs two revolute or prismatic joints");
            return nullptr;
        }
    }

    switch (def->type)
    {
        case e_revoluteJoint: return Construct<b2RevoluteJoint, b2RevoluteJointDef>(def, allocator);
        case e_prismaticJoint: return Construct<b2PrismaticJoint, b2PrismaticJointDef>(def, allocator);
        case e_distanceJoint: return Construct<b2DistanceJoint, b2DistanceJointDef>(def, allocator);
        case e_pulleyJoint: return Construct<b2PulleyJoint, b2PulleyJointDef>(def, allocator);
        case e_mouseJoint: return Construct<b2MouseJoint, b2MouseJointDef>(def, allocator);
        case e_gearJoint: return Construct<b2GearJoint, b2GearJointDef>(def, allocator);
        case e_wheelJoint: return Construct<b2WheelJoint, b2WheelJointDef>(def, allocator);
        case e_weldJoint: return Construct<b2WeldJoint, b2WeldJointDef>(def, allocator);
        case e_frictionJoint: return Construct<b2FrictionJoint, b2FrictionJointDef>(def, allocator);
        case e_ropeJoint: return Construct<b2RopeJoint, b2RopeJointDef>(def, allocator);
        case e_motorJoint: return Construct<b2MotorJoint, b2MotorJointDef>(def, allocator);
        default: return nullptr;
    }
}

void b2Joint::Destroy(b2Joint* joint, b2BlockAllocator* allocator)
{
    int32 size = 0;
    switch (joint->m_type)
    {
        case e_revoluteJoint: size = sizeof(b2RevoluteJoint); break;
        case e_prismaticJoint: size = sizeof(b2PrismaticJoint); break;
        case e_distanceJoint: size = sizeof(b2DistanceJoint); break;
        case e_pulleyJoint: size = sizeof(b2PulleyJoint); break;
        case e_mouseJoint: size = sizeof(b2MouseJoint); break;
        case e_gearJoint: size = sizeof(b2GearJoint); break;
        case e_wheelJoint: size = sizeof(b2WheelJoint); break;
        case e_weldJoint: size = sizeof(b2WeldJoint); break;
        case e_frictionJoint: size = sizeof(b2FrictionJoint); break;
        case e_ropeJoint: size = sizeof(b2RopeJoint); break;
        case e_motorJoint: size = sizeof(b2MotorJoint); break;
        default: AssertMsg(false, "b2Joint::Destroy: unknown joint type"); return;
    }
    joint->~b2Joint();
    allocator->Free(joint, size);
}

template<typename Joint, typename Def>
b2Joint* b2Joint::Construct(const b2JointDef* def, b2BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(sizeof(Joint));
    return new (mem) Joint(static_cast<const Def*>(def));
}

b2Joint::b2Joint(const b2JointDef* def)
{
    m_type = def->type;
    m_prev = nullptr;
    m_next = nullptr;
    m_bodyA = def->bodyA;
    m_bodyB = def->bodyB;
    m_index = 0;
    m_collideConnected = def->collideConnected;
    m_islandFlag = false;
    m_userData = def->userData;

    m_edgeA = { nullptr, nullptr, nullptr, nullptr };
    m_edgeB = { nullptr, nullptr, nullptr, nullptr };
}

bool b2Joint::IsActive() const
{
    return m_bodyA->IsActive() && m_bodyB->IsActive();
}

void b2Joint::Dump()
{
    b2Log("// Dump is not supported for this joint type.\n");
}

void b2JointSolverBodies::CacheSolverBodies(const b2Body* bodyA, const b2Body* bodyB)
{
    m_indexA = bodyA->m_islandIndex;
    m_indexB = bodyB->m_islandIndex;
    m_localCenterA = bodyA->m_sweep.localCenter;
    m_localCenterB = bodyB->m_sweep.localCenter;
    m_invMassA = bodyA->m_invMass;
    m_invMassB = bodyB->m_invMass;
    m_invIA = bodyA->m_invI;
    m_invIB = bodyB->m_invI;
}
