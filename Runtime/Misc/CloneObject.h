#pragma once
// Instantiation: an independent copy of an object. Cloning a game object or a
// component of one copies the whole hierarchy below that game object; each
// copy gets its source's serialized state through an in-memory stream, every
// reference into the copied set is redirected to the matching copy (references
// to anything else stay), the result is named "<name>(Clone)" and the copies
// are woken together. Any other object is copied alone.
//
// Threads: main thread. Production runs under the object-creation lock; the
// scripts the sources use are resolved (loaded if need be) before it is taken,
// so cloning never asks the persistent manager for anything while holding it.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/vector_map.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Transform;
namespace Zuvev { class GameObject; }

// Source instance ID to clone instance ID, sorted by source ID once produced.
typedef vector_map<int, int, std::less<int>, stl_allocator<std::pair<int, int>, kMemTempAlloc, 16> > TempRemapTable;

// Clones, names and wakes; returns the clone of source, null when a script
// woken with it destroyed it.
Object* CloneObject(Object& source);
// Clones, names, places the clone root at the world position and rotation, and
// wakes; null as above.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// The same without waking: the caller wakes the clones with
// AwakeAndActivateClonedObjects and the same table when it is done with them.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& remappedPtrs);

// Produces the island's clones and copies their state; returns the clone of source.
Object* CloneObjectImpl(Object* source, TempRemapTable& remappedPtrs);
void CollectAndProduceClonedIsland(Object& source, TempRemapTable& remappedPtrs);
// Wakes every clone of the table through one awake-from-load queue (mode 4).
void AwakeAndActivateClonedObjects(const TempRemapTable& remappedPtrs);
