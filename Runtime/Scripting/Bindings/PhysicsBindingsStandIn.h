#pragma once
// The 3D physics' internal calls and script conversion until the 3D physics
// integration exists: the queries answer from hits and overlaps a test
// configures, the component calls read and write the fields of the body
// and collider (Runtime/Dynamics), and the
// last query is recorded with the arguments the script passed. The query
// rules are the integration's: the direction is normalised, and one not
// longer than 1e-5 hits nothing (Raycast nulls the hit's collider first);
// only colliders on a layer of the mask within the distance are hit, and
// triggers by the trigger interaction (0: while queries hit triggers, 1:
// never, 2: always); hits come nearest first.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"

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

// A collider every query hits, distance units along it.
struct PhysicsStandInHit
{
    PPtr<Collider> collider;
    Vector3f point = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f normal = Vector3f(0.0F, 0.0F, 0.0F);
    uint32_t faceIndex = 0;
    float distance = 0.0F;
    Vector2f barycentric = Vector2f(0.0F, 0.0F);
};

// A query's arguments as the script passed them (unused ones zero).
struct PhysicsStandInQuery
{
    std::string name;
    Vector3f origin = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f point2 = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f direction = Vector3f(0.0F, 0.0F, 0.0F);
    float radius = 0.0F;
    float maxDistance = 0.0F;
    int layerMask = 0;
    int queryTriggerInteraction = 0;
};

struct PhysicsStandIn
{
    std::vector<PhysicsStandInHit> hits;
    // What OverlapSphere finds (filtered by mask and triggers).
    std::vector<PPtr<Collider>> overlapping;
    // The physics settings' switch for triggers.
    bool queriesHitTriggers = true;

    int queryCount = 0;
    PhysicsStandInQuery lastQuery;

    void Reset() { *this = PhysicsStandIn(); }
};
PhysicsStandIn& GetPhysicsStandIn();

// Installs the collision conversion of kind 100004 and empties the stand-in.
void RegisterPhysicsStandIn();
