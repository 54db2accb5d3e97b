#pragma once
// The 3D physics' collision conversion until the contact reports exist: a
// stored collision record becomes a script ZuvevEngine.Collision for a
// collision message (kind 100004).
//
// Threads: main thread.

#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"

class Collider;
class Rigidbody;

// One contact of a 3D collision as the integration stores it.
struct CollisionContact
{
    Vector3f point;
    Vector3f normal;
    int thisColliderInstanceID;
    int otherColliderInstanceID;
};

// A 3D collision as the integration hands it to a collision message (kind
// 100004).
struct CollisionReport
{
    Collider* colliders[2] = {nullptr, nullptr};
    Rigidbody* rigidbodies[2] = {nullptr, nullptr};
    std::vector<CollisionContact> contacts;
    Vector3f impulse = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f relativeVelocity = Vector3f(0.0F, 0.0F, 0.0F);
    // Which side receives the message: the first body gets the second's
    // objects, the stored relative velocity, negated normals and swapped
    // instance IDs; the second gets the first's objects, the negated relative
    // velocity and the stored normals and IDs.
    bool receiverIsFirstBody = true;
};

// A new ZuvevEngine.Collision filled from the report; null for null.
ScriptingObjectPtr ConvertContactToScripting(void* collision);

// Installs the collision conversion of kind 100004.
void RegisterPhysicsStandIn();
