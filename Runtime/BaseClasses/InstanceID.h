#pragma once
// Instance IDs: the 32-bit names of live objects. Positive even IDs belong to
// objects of serialized files (handed out by the persistent manager), negative
// even IDs to objects created at run time; 0 is no object, and -1 and -2 are
// the instance-ID map's empty and deleted keys, never handed out.
//
// Threads: the main thread creates, looks up and destroys objects. The
// object-creation lock guards insertion into and removal from the map and
// run-time ID allocation for callers that may race the loading thread; the
// functions below say whether they take it.

#include <cstdint>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/stl_allocator.h"

class Object;

// Robert Jenkins' 32-bit integer mix of the ID.
struct InstanceIDHashFunctor
{
    size_t operator()(int instanceID) const
    {
        uint32_t a = (uint32_t)instanceID;
        a = (a + 0x7ED55D16u) + (a << 12);
        a = (a ^ 0xC761C23Cu) ^ (a >> 19);
        a = (a + 0x165667B1u) + (a << 5);
        a = (a + 0xD3A2646Cu) ^ (a << 9);
        a = (a + 0xFD7046C5u) + (a << 3);
        a = (a ^ 0xB55A4F09u) ^ (a >> 16);
        return a;
    }
};

enum
{
    kInstanceIDMapEmptyKey = -1,
    kInstanceIDMapDeletedKey = -2,
    kInstanceIDMapInitialBuckets = 131072,
};

// 0 names no object; -1 and -2 are the map's own keys: none of them is ever registered.
inline bool IsRegistrableInstanceID(int instanceID)
{
    return (uint32_t)instanceID + 2u > 2u;
}

typedef google::dense_hash_map<int, Object*, InstanceIDHashFunctor, std::equal_to<int>,
                               stl_allocator<std::pair<const int, Object*>, kMemSTL> > InstanceIdToObjectPtrHashMap;

// The map itself is Object::ms_IDToPointer.

// The next run-time ID, without the lock.
int AllocateNextLowestInstanceID();

// The object-creation lock (recursive).
void LockObjectCreation();
void UnlockObjectCreation();

// True when the ID is registered with an object, else the persistent
// manager's answer whether the ID is an object present in its file.
bool IsObjectAvailable(int instanceID);
// Flag clear: the PPtr resolution (may load). Flag set: the map under the
// lock, then the object the loading thread produced but has not handed over yet.
Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int instanceID, bool includePartiallyLoaded);

// The PPtr resolution: null for 0, else the registered object, else the file
// object the persistent manager loads (null for run-time IDs).
Object* InstanceIDToObject(int instanceID);

// Loads a file object on the main thread; null for IDs of 0 or below and
// without a persistent manager.
Object* ReadObjectFromPersistentManager(int instanceID);
// threaded: the empty object for the ID, made on the loading thread; otherwise
// the normal PPtr resolution.
Object* PreallocateObjectFromPersistentManager(int instanceID, bool threaded);

// Tells the persistent manager to forget a persistent object first, then runs
// the deletion steps under the lock. Null does nothing.
void DestroySingleObject(Object* object);
// The deletion steps under the lock; the persistent manager is not told. Null does nothing.
void UnloadObject(Object* object);
// Forgets the ID's file mapping (the file is left alone) and unloads the
// object when it is loaded; never loads it.
void DestroyWithoutLoadingButDontDestroyFromFile(int instanceID);
// The deletion steps without locking, for callers that hold the lock. Null does nothing.
void delete_object_internal(Object* object);
// The two halves of delete_object_internal, for deletion split across threads.
// Step 1, main thread, under the lock: the destroy event, removal from the
// instance-ID map, MainThreadCleanup, instance ID 0, script object detached.
// After it nothing can reach the object.
void delete_object_internal_step1(Object* object);
// Step 2, any thread, no lock: the destructor, and the memory freed under the
// object's label.
void delete_object_internal_step2(Object* object);

// Set while immediate destruction must be deferred (physics and animation callbacks).
void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Ascending signed order, for sorting by instance ID.
bool CompareInstanceID(const Object* lhs, const Object* rhs);
