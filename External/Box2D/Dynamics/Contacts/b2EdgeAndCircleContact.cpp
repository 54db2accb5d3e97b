#include "External/Box2D/Dynamics/Contacts/b2EdgeAndCircleContact.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Common/b2BlockAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include <new>

b2Contact* b2EdgeAndCircleContact::Create(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                         b2BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(sizeof(b2EdgeAndCircleContact));
    return new (mem) b2EdgeAndCircleContact(fixtureA, indexA, fixtureB, indexB);
}

void b2EdgeAndCircleContact::Destroy(b2Contact* contact, b2BlockAllocator* allocator)
{
    ((b2EdgeAndCircleContact*)contact)->~b2EdgeAndCircleContact();
    allocator->Free(contact, sizeof(b2EdgeAndCircleContact));
}

b2EdgeAndCircleContact::b2EdgeAndCircleContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB)
    : b2Contact(fixtureA, indexA, fixtureB, indexB)
{
    AssertMsg(m_fixtureA->GetType() == b2Shape::e_edge && m_fixtureB->GetType() == b2Shape::e_circle,
              "b2EdgeAndCircleContact: fixtures of the wrong shape types");
}

void b2EdgeAndCircleContact::Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB)
{
    b2CollideEdgeAndCircle(manifold, (b2EdgeShape*)m_fixtureA->GetShape(), xfA, (b2CircleShape*)m_fixtureB->GetShape(), xfB);
}
