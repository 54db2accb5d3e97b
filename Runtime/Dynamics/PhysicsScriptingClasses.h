#pragma once
// The script classes the 3D physics fills from native records, in the
// namespace "ZuvevEngine" of "ZuvevEngine.dll", and the conversion of query
// hits into script hit records. The table is built on first use and
// registered as a module table of the common scripting classes, so that it
// is cleared and built again when the script assemblies reload.
//
// Threads: main thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct PhysicsScriptingClasses
{
    ScriptingClassPtr clothSphereColliderPair = nullptr;
    // Required: its absence is logged by the lookup.
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    // Required.
    ScriptingClassPtr controllerColliderHit = nullptr;
    ScriptingClassPtr raycastHit = nullptr;
};

// The current table, built on first call (a missing class is null).
const PhysicsScriptingClasses& GetPhysicsScriptingClasses();
// Builds the table (again, in place, when one exists).
void InitializePhysicsScriptingClasses();
// Frees the table; the next use builds it again.
void CleanupPhysicsScriptingClasses();

// A new script array of RaycastHit, one element per hit in order: the
// record copied with its collider replaced by the collider's script object.
// An empty vector gives an empty array.
ScriptingArrayPtr ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits);
