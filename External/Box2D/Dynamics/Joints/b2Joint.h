#pragma once
// The joint base as far as bodies and contacts need it: the joint links of the
// two bodies and whether the connected bodies may collide.

#include "External/Box2D/Common/b2Math.h"

class b2Body;
class b2Joint;

// One end of a joint, linked into its body's joint list; owned by the joint.
struct b2JointEdge
{
    b2Body* other;
    b2Joint* joint;
    b2JointEdge* prev;
    b2JointEdge* next;
};

class b2Joint
{
public:
    b2Body* GetBodyA() { return m_bodyA; }
    b2Body* GetBodyB() { return m_bodyB; }
    b2Joint* GetNext() { return m_next; }
    bool GetCollideConnected() const { return m_collideConnected; }

protected:
    virtual ~b2Joint() {}

public:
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
