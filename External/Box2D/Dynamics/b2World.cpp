#include "External/Box2D/Dynamics/b2World.h"

#include <cstring>
#include <new>

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/Joints/b2Joint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Logging/LogAssert.h"

b2World::b2World(const b2Vec2& gravity)
{
    m_bodyList = nullptr;
    m_jointList = nullptr;
    m_bodyCount = 0;
    m_jointCount = 0;

    m_gravity = gravity;

    m_flags = e_clearForces;
    m_inv_dt0 = 0.0f;

    m_contactManager.m_allocator = &m_blockAllocator;

    memset(&m_profile, 0, sizeof(m_profile));
}

b2World::~b2World()
{
    // Shapes may hold heap memory (chain vertices) and proxy arrays of large
    // chains come from the heap: release both; everything else goes with the
    // block allocator's chunks.
    b2Body* b = m_bodyList;
    while (b)
    {
        b2Body* bNext = b->m_next;
        b2Fixture* f = b->m_fixtureList;
        while (f)
        {
            b2Fixture* fNext = f->m_next;
            f->m_proxyCount = 0;
            f->Destroy(&m_blockAllocator);
            f = fNext;
        }
        b = bNext;
    }
}

b2Body* b2World::CreateBody(const b2BodyDef* def)
{
    if (IsLocked())
        return nullptr;

    void* mem = m_blockAllocator.Allocate(sizeof(b2Body));
    b2Body* b = new (mem) b2Body(def, this);

    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList)
        m_bodyList->m_prev = b;
    m_bodyList = b;
    ++m_bodyCount;

    return b;
}

void b2World::DestroyBody(b2Body* b)
{
    if (IsLocked())
        return;
    if (b == nullptr || b->m_world != this || m_bodyCount <= 0)
    {
        AssertMsg(false, "b2World::DestroyBody: the body does not belong to this world");
        return;
    }

    // Joints are destroyed through the joint solver's DestroyJoint, which this
    // world does not have yet: no joint can be attached.
    AssertMsg(b->m_jointList == nullptr, "b2World::DestroyBody: the body still has joints");

    b2ContactEdge* ce = b->m_contactList;
    while (ce)
    {
        b2ContactEdge* ce0 = ce;
        ce = ce->next;
        m_contactManager.Destroy(ce0->contact);
    }
    b->m_contactList = nullptr;

    b2Fixture* f = b->m_fixtureList;
    while (f)
    {
        b2Fixture* f0 = f;
        f = f->m_next;

        f0->DestroyProxies(&m_contactManager.m_broadPhase);
        f0->Destroy(&m_blockAllocator);
        f0->~b2Fixture();
        m_blockAllocator.Free(f0, sizeof(b2Fixture));

        b->m_fixtureList = f;
        b->m_fixtureCount -= 1;
    }
    b->m_fixtureList = nullptr;
    b->m_fixtureCount = 0;

    if (b->m_prev)
        b->m_prev->m_next = b->m_next;
    if (b->m_next)
        b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList)
        m_bodyList = b->m_next;

    --m_bodyCount;
    b->~b2Body();
    m_blockAllocator.Free(b, sizeof(b2Body));
}
