#pragma once
// The contact of a circle (fixture A) and a circle (fixture B).

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"

class b2BlockAllocator;

class b2CircleContact : public b2Contact
{
public:
    static b2Contact* Create(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                             b2BlockAllocator* allocator);
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator);

    b2CircleContact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB);
    ~b2CircleContact() override {}

    void Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB) override;
};
