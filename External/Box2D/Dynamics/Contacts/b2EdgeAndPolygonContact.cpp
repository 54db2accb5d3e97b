#include "External/Box2D/Dynamics/Contacts/b2EdgeAndPolygonContact.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Common/b2BlockAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include <new>

b2Contact* b2EdgeAndPolygonContact::Create(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                         b2BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(sizeof(b2EdgeAndPolygonContact));
    return new (mem) b2EdgeAndPolygonContact(fixtureA, indexA, fixtureB, indexB);
}

void b2EdgeAndPolygonContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    ((b2EdgeAndPolygonContact*)contact)->~b2EdgeAndPolygonContact();
    allocator->Free(contact, sizeof(b2EdgeAndPolygonContact));
}

b2EdgeAndPolygonContact::b2EdgeAndPolygonContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB)
    : b2Contact(fixtureA, indexA, fixtureB, indexB)
{
    AssertMsg(m_fixtureA->GetType() == b2Shape::e_edge && m_fixtureB->GetType() == b2Shape::e_polygon,
              "b2EdgeAndPolygonContact: fixtures of the wrong shape types");
}

void b2EdgeAndPolygonContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    b2CollideEdgeAndPolygon(manifold, (b2EdgeShape*)m_fixtureA->GetShape(), xfA, (b2PolygonShape*)m_fixtureB->GetShape(), xfB);
}
