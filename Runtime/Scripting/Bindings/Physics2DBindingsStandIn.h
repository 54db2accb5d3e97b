#pragma once
// The 2D physics' internal calls until the 2D physics is complete: the ray
// queries answer from hits a test (or the player) configures, the body and collider calls go to the rigid body and the
// colliders (Runtime/Physics2D), the force and effector calls read and write
// the plain fields of their stand-ins (Runtime/Misc/ComponentStandIns.h),
// and every call is recorded. The query rules are the 2D physics' own: the direction is
// normalised, a distance of +infinity becomes 100000 (and Raycast then
// reports the fraction times 100000), a minimum depth of -infinity becomes
// the lowest finite float, the depth range is reordered when min >= max,
// only colliders on a layer of the mask, with their object's z in the depth
// range, and (for triggers) while queries hit triggers are hit, hits are
// sorted by fraction, and a miss leaves Raycast's record untouched.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// A collider every ray hits, distance units from its origin (within the
// query's distance and filters).
struct Physics2DStandInHit
{
    PPtr<Collider2D> collider;
    Vector2f centroid = Vector2f(0.0F, 0.0F);
    Vector2f point = Vector2f(0.0F, 0.0F);
    Vector2f normal = Vector2f(0.0F, 0.0F);
    float distance = 0.0F;
};

// A query's arguments as the script passed them.
struct Physics2DStandInQuery
{
    Vector2f origin = Vector2f(0.0F, 0.0F);
    Vector2f direction = Vector2f(0.0F, 0.0F);
    float distance = 0.0F;
    int layerMask = 0;
    float minDepth = 0.0F;
    float maxDepth = 0.0F;
};

struct Physics2DStandIn
{
    std::vector<Physics2DStandInHit> hits;
    // The 2D settings' switch for triggers.
    bool queriesHitTriggers = true;

    int queryCount = 0;
    Physics2DStandInQuery lastQuery;
    // The component calls in order, "Rigidbody2D.AddTorque(2.5, 0)".
    std::vector<std::string> calls;

    void Reset() { *this = Physics2DStandIn(); }
};
Physics2DStandIn& GetPhysics2DStandIn();

// Empties the stand-in (RegisterComponentStandIns gives the classes their rows).
void RegisterPhysics2DStandIn();
