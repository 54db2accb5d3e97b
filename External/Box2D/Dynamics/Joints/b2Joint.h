#pragma once
// Base of the solver joints: a constraint between two bodies, solved with the
// contacts by the island solver in three phases (prepare and warm start, velocity
// iterations, position iterations). Joints are created and destroyed through the
// world and allocated from its block allocator.

#include "External/Box2D/Common/b2Math.h"

class b2Body;
class b2Joint;
class b2BlockAllocator;
struct b2SolverData;

enum b2JointType
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_gearJoint = 6,
    e_wheelJoint = 7,
    e_weldJoint = 8,
    e_frictionJoint = 9,
    e_ropeJoint = 10,
    e_motorJoint = 11
};

enum b2LimitState
{
    e_inactiveLimit = 0,
    e_atLowerLimit = 1,
    e_atUpperLimit = 2,
    e_equalLimits = 3
};

// One end of a joint, linked into its body's joint list; owned by the joint.
struct b2JointEdge
{
    b2Body* other;
    b2Joint* joint;
    b2JointEdge* prev;
    b2JointEdge* next;
};

// The common head of every joint definition.
struct b2JointDef
{
    b2JointDef() : type(e_unknownJoint), userData(nullptr), bodyA(nullptr), bodyB(nullptr), collideConnected(false) {}

    b2JointType type;
    void* userData;             // the engine's joint component
    b2Body* bodyA;
    b2Body* bodyB;
    bool collideConnected;
};

// What a two-body joint's solver reads of its bodies, cached at the start of
// every step (island indices, centres of mass, inverse masses and inertias).
struct b2JointSolverBodies
{
    void CacheSolverBodies(const b2Body* bodyA, const b2Body* bodyB);

    int32 m_indexA;
    int32 m_indexB;
    b2Vec2 m_localCenterA;
    b2Vec2 m_localCenterB;
    float m_invMassA;
    float m_invMassB;
    float m_invIA;
    float m_invIB;
};

class b2Joint
{
public:
    b2JointType GetType() const { return m_type; }
    b2Body* GetBodyA() { return m_bodyA; }
    b2Body* GetBodyB() { return m_bodyB; }
    b2Joint* GetNext() { return m_next; }
    const b2Joint* GetNext() const { return m_next; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    bool GetCollideConnected() const { return m_collideConnected; }
    // False when either body is inactive.
    bool IsActive() const;

    // World anchor points on the two bodies.
    virtual b2Vec2 GetAnchorA() const = 0;
    virtual b2Vec2 GetAnchorB() const = 0;
    // The last step's constraint force and torque on body B (impulse times inv_dt).
    virtual b2Vec2 GetReactionForce(float inv_dt) const = 0;
    virtual float GetReactionTorque(float inv_dt) const = 0;
    // Writes the definition as source lines through b2Log.
    virtual void Dump();
    virtual void ShiftOrigin(const b2Vec2& newOrigin) { (void)newOrigin; }

protected:
    friend class b2World;
    friend class b2Body;
    friend class b2Island;
    friend class b2GearJoint;

    // Null for a type outside 1..11 (nothing is allocated).
    static b2Joint* Create(const b2JointDef* def, b2BlockAllocator* allocator);
    static void Destroy(b2Joint* joint, b2BlockAllocator* allocator);
    template<typename Joint, typename Def>
    static b2Joint* Construct(const b2JointDef* def, b2BlockAllocator* allocator);

    explicit b2Joint(const b2JointDef* def);
    virtual ~b2Joint() {}

    virtual void InitVelocityConstraints(const b2SolverData& data) = 0;
    virtual void SolveVelocityConstraints(const b2SolverData& data) = 0;
    // True when the joint's position errors are within the slops.
    virtual bool SolvePositionConstraints(const b2SolverData& data) = 0;

public:
    b2JointType m_type;
    b2Joint* m_prev;
    b2Joint* m_next;
    b2JointEdge m_edgeA;
    b2JointEdge m_edgeB;
    b2Body* m_bodyA;
    b2Body* m_bodyB;
    int32 m_index;
    bool m_islandFlag;
    bool m_collideConnected;
    void* m_userData;
};
