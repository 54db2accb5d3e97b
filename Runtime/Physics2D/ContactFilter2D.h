#pragma once
// The world's collision filter: whether two fixtures may start a contact.
// Two fixtures of colliders collide when a body of theirs is dynamic or one
// is a trigger, both colliders are enabled, the layer matrix lets their game
// objects' layers collide and the pair is not ignored. A fixture without a
// collider (made directly in the solver) gets the solver's own filter.
//
// Threads: main thread only (inside the world step).

#include "External/Box2D/Dynamics/b2WorldCallbacks.h"

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
