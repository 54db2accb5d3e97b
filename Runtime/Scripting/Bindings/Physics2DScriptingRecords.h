#pragma once
// The 2D physics' records as the engine writes them into script memory: the
// script side checks that its records have exactly these layouts.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// ZuvevEngine.RaycastHit2D.
struct ScriptingRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObjectPtr collider;
};

// ZuvevEngine.ContactPoint2D.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};

// The fields of a ZuvevEngine.Collision2D object after the object header.
struct ScriptingCollision2D
{
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingArrayPtr contacts;
    Vector2f relativeVelocity;
    bool enabled;
};
