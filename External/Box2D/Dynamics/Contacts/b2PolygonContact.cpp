#include "External/Box2D/Dynamics/Contacts/b2PolygonContact.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Common/b2BlockAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include <new>

b2Contact* b2PolygonContact::Create(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                         b2BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(sizeof(b2PolygonContact));
    return new (mem) b2PolygonContact(fixtureA, indexA, fixtureB, indexB);
}

void b2PolygonContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    ((b2PolygonContact*)contact)->~b2PolygonContact();
    allocator->Free(contact, sizeof(b2PolygonContact));
}

b2PolygonContact::b2PolygonContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB)
    : b2Contact(fixtureA, indexA, fixtureB, indexB)
{
    AssertMsg(m_fixtureA->GetType() == b2Shape::e_polygon && m_fixtureB->GetType() == b2Shape::e_polygon,
              "b2PolygonContact: fixtures of the wrong shape types");
}

void b2PolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    b2CollidePolygons(manifold, (b2PolygonShape*)m_fixtureA->GetShape(), xfA, (b2PolygonShape*)m_fixtureB->GetShape(), xfB);
}
