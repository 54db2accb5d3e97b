#pragma once
// The 3D physics' records as the engine writes them into script memory: the
// script side checks that its records have exactly these layouts.

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// ZuvevEngine.RaycastHit.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int faceIndex; // -1 when the shape is not a triangle mesh
    float distance;
    Vector2f barycentric;
    ScriptingObjectPtr collider;
};

// ZuvevEngine.ContactPoint.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    int thisColliderInstanceID;
    int otherColliderInstanceID;
};

// The fields of a ZuvevEngine.Collision object after the object header.
struct ScriptingCollision
{
    Vector3f impulse;
    Vector3f relativeVelocity;
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingArrayPtr contacts;
};

// The fields of a ZuvevEngine.ControllerColliderHit object after the object header.
struct ScriptingControllerColliderHit
{
    ScriptingObjectPtr controller;
    ScriptingObjectPtr collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
    int push;
};
