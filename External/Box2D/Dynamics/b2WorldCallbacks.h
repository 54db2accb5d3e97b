#pragma once
// Call-back interfaces the engine implements: contact filter and listener, box
// query and ray cast. All are called on the main thread, inside the world's lock.

#include "External/Box2D/Common/b2Settings.h"

struct b2Vec2;
struct b2Manifold;
class b2Fixture;
class b2Contact;

// Impulses of one contact after the solve, one entry per manifold point.
struct b2ContactImpulse
{
    float normalImpulses[b2_maxManifoldPoints];
    float tangentImpulses[b2_maxManifoldPoints];
    int32 count;
};

class b2ContactFilter
{
public:
    virtual ~b2ContactFilter() {}
    // Default: a shared non-zero group decides by its sign, else category and mask bits.
    virtual bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB);
};

// Listener calls run inside the world's lock: a listener must not create or
// destroy bodies, fixtures or joints (such calls are refused).
class b2ContactListener
{
public:
    virtual ~b2ContactListener() {}
    virtual void BeginContact(b2Contact* contact) {}
    virtual void EndContact(b2Contact* contact) {}
    // oldManifold is the manifold from before the update.
    virtual void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {}
    virtual void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {}
};

class b2QueryCallback
{
public:
    virtual ~b2QueryCallback() {}
    // false stops the query.
    virtual bool ReportFixture(b2Fixture* fixture) = 0;
};

class b2RayCastCallback
{
public:
    virtual ~b2RayCastCallback() {}
    // 0 stops the cast, a positive value clips the ray to that fraction, a
    // negative value ignores this fixture.
    virtual float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) = 0;
};
