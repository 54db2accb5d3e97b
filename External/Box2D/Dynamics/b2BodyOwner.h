#pragma once
// What a body needs of the component that owns it (the engine's rigid body):
// the owner decides the body's mass, and may override its inertia and centre of
// mass. The engine installs a resolver that maps a body's user data to its owner;
// bodies without an owner keep the mass their shapes give.

#include "External/Box2D/Common/b2Math.h"

class b2BodyOwner
{
public:
    // True when the owner takes its mass from the shapes.
    virtual bool GetUseAutoMass() const = 0;
    // The owner's stored mass.
    virtual float GetMass() const = 0;
    // Automatic mass writes the shapes' (clamped) total back into the owner.
    virtual void SetComputedMass(float mass) = 0;
    // True, with the value, when the owner has a custom inertia.
    virtual bool GetCustomInertia(float* inertia) const = 0;
    // True, with the point in body space, when the owner has a custom centre of mass.
    virtual bool GetCustomCenterOfMass(b2Vec2* center) const = 0;
    // Re-applies the owner's freeze constraints after the mass changed.
    virtual void UpdateConstraints(bool removeOnly) = 0;

protected:
    ~b2BodyOwner() {}
};

// Maps a body's user data to its owner; null user data never reaches it.
typedef b2BodyOwner* (*b2BodyOwnerResolver)(void* userData);

// Installed once by the engine at start-up; null removes it.
void b2SetBodyOwnerResolver(b2BodyOwnerResolver resolver);
b2BodyOwner* b2ResolveBodyOwner(void* userData);
