#include "Runtime/BaseClasses/InstanceID.h"

#include <algorithm>
#include <atomic>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentManagerSeam.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
    // Run-time IDs count down from here by 2: the first one is -12.
    int gLowestInstanceID = -10;
    Mutex gCreateObjectMutex;
    bool gDisableImmediateDestruction = false;

    // Erasures since the map last dropped its erased markers (an upper bound:
    // an insertion may reuse a marked bucket), and the bucket count then.
    std::atomic<size_t> gErasedSinceRebuild(0);
    size_t gBucketsAtRebuild = 0;

    // The map counts erased markers as used buckets when it decides to grow,
    // and with shrinking off its rule then doubles the table whenever the
    // markers force a rebuild: load and unload cycles would grow it without
    // bound although few objects live. So before the markers and the live
    // entries reach its growth threshold (half full), at 45%, the entries move
    // to a fresh table of the same bucket count, which has no markers.
    void DropErasedMarkersBeforeInsert(InstanceIdToObjectPtrHashMap& map)
    {
        const size_t buckets = map.bucket_count();
        if (buckets != gBucketsAtRebuild)
        {
            gBucketsAtRebuild = buckets;  // the map rebuilt itself
            gErasedSinceRebuild.store(0, std::memory_order_relaxed);
            return;
        }
        // Only when markers make up an eighth of the table, so that a rebuild
        // costs its buckets' worth of work once per that many erasures.
        const size_t erased = gErasedSinceRebuild.load(std::memory_order_relaxed);
        if (erased * 8 < buckets || (map.size() + erased + 1) * 20 < buckets * 9)
            return;
        InstanceIdToObjectPtrHashMap fresh(buckets / 2 - 1);
        fresh.set_empty_key(kInstanceIDMapEmptyKey);
        fresh.set_deleted_key(kInstanceIDMapDeletedKey);
        fresh.min_load_factor(0.0f);
        for (InstanceIdToObjectPtrHashMap::const_iterator it = map.begin(); it != map.end(); ++it)
            fresh.insert(*it);
        map.swap(fresh);
        gBucketsAtRebuild = map.bucket_count();
        gErasedSinceRebuild.store(0, std::memory_order_relaxed);
    }
}

InstanceIdToObjectPtrHashMap* Object::ms_IDToPointer = nullptr;

void Object::StaticInitialize()
{
    if (Object::ms_IDToPointer != nullptr)
        return;
    // The library sizes the table for a count of items at half load: one item
    // fewer than half the buckets gives exactly the initial bucket count.
    Object::ms_IDToPointer = ZUVEV_NEW(InstanceIdToObjectPtrHashMap, kMemBaseObject)(kInstanceIDMapInitialBuckets / 2 - 1);
    Object::ms_IDToPointer->set_empty_key(kInstanceIDMapEmptyKey);
    Object::ms_IDToPointer->set_deleted_key(kInstanceIDMapDeletedKey);
    // The map keeps its buckets when objects go: unloading a scene or a file
    // would otherwise shrink it on the next insertion (the library shrinks below
    // a fifth full), and the next load would rebuild it through every size up.
    // It still grows by the library's rule (see DropErasedMarkersBeforeInsert).
    Object::ms_IDToPointer->min_load_factor(0.0f);
    gBucketsAtRebuild = Object::ms_IDToPointer->bucket_count();
    gErasedSinceRebuild.store(0, std::memory_order_relaxed);
}

void Object::StaticDestroy()
{
    ZUVEV_DELETE(Object::ms_IDToPointer, kMemBaseObject);
}

int AllocateNextLowestInstanceID()
{
    gLowestInstanceID -= 2;
    return gLowestInstanceID;
}

void LockObjectCreation()
{
    gCreateObjectMutex.Lock();
}

void UnlockObjectCreation()
{
    gCreateObjectMutex.Unlock();
}

// Removes the map's entry for the ID when it is this object's. Lock held.
static void EraseOwnEntry(Object* object, int instanceID)
{
    if (Object::ms_IDToPointer == nullptr || !IsRegistrableInstanceID(instanceID))
        return;
    InstanceIdToObjectPtrHashMap::iterator found = Object::ms_IDToPointer->find(instanceID);
    if (found != Object::ms_IDToPointer->end() && found->second == object)
    {
        Object::ms_IDToPointer->erase(found);
        gErasedSinceRebuild.fetch_add(1, std::memory_order_relaxed);
    }
}

Object* Object::AllocateAndAssignInstanceID(Object* object)
{
    if (object == nullptr)
        return nullptr;
    Mutex::AutoLock lock(gCreateObjectMutex);
    // An object that already has an entry loses it first: a stale entry would
    // hand every later search this object after it is freed.
    const int previousID = object->m_InstanceID;
    EraseOwnEntry(object, previousID);
    object->m_InstanceID = AllocateNextLowestInstanceID();
    object->SetClassIDBitsFromVirtual();
    InsertObjectInMap(object);
    return object;
}

void Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    InsertObjectInMap(object);
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    object->SetClassIDBitsFromVirtual();
    InsertObjectInMap(object);
}

void Object::InsertObjectInMap(Object* object)
{
    if (Object::ms_IDToPointer == nullptr || object == nullptr)
        return;
    if (!IsRegistrableInstanceID(object->GetInstanceID()))
    {
        DebugStringToFile("Object::InsertObjectInMap: the instance ID is 0 or reserved; the object is not registered", 0, __FILE__, __LINE__, kError);
        return;
    }
    DropErasedMarkersBeforeInsert(*Object::ms_IDToPointer);
    Object::ms_IDToPointer->insert(std::make_pair(object->GetInstanceID(), object));
}

void Object::DoneLoadingManagers()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    if (gLowestInstanceID > -10000)
        gLowestInstanceID = -10000;
}

void Object::CheckInstanceIDsLoaded(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

bool CompareInstanceID(const Object* lhs, const Object* rhs)
{
    return lhs->GetInstanceID() < rhs->GetInstanceID();
}

void Object::FindObjectsOfType(int classID, dynamic_array<Object*>& result, bool sortByInstanceID)
{
    if (Object::ms_IDToPointer != nullptr)
    {
        for (InstanceIdToObjectPtrHashMap::const_iterator it = Object::ms_IDToPointer->begin(); it != Object::ms_IDToPointer->end(); ++it)
        {
            if (it->second != nullptr && IsDerivedFromClassID(it->second->GetClassID(), classID))
                result.push_back(it->second);
        }
    }
    if (sortByInstanceID)
        std::sort(result.begin(), result.end(), CompareInstanceID);
}

void Object::FindInstanceIDsOfType(int classID, dynamic_array<int>& result, bool sortByInstanceID)
{
    if (Object::ms_IDToPointer != nullptr)
    {
        for (InstanceIdToObjectPtrHashMap::const_iterator it = Object::ms_IDToPointer->begin(); it != Object::ms_IDToPointer->end(); ++it)
        {
            if (it->second != nullptr && IsDerivedFromClassID(it->second->GetClassID(), classID))
                result.push_back(it->first);
        }
    }
    if (sortByInstanceID)
        std::sort(result.begin(), result.end());
}

bool IsObjectAvailable(int instanceID)
{
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr && instanceID != 0 && manager->IsObjectAvailable(instanceID);
}

Object* ReadObjectFromPersistentManager(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->ReadObject(instanceID, kDefaultAwakeFromLoadInvalid) : nullptr;
}

Object* InstanceIDToObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* PreallocateObjectFromPersistentManager(int instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->PreallocateObjectThreaded(instanceID) : nullptr;
}

Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int instanceID, bool includePartiallyLoaded)
{
    if (!includePartiallyLoaded)
        return InstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    {
        Mutex::AutoLock lock(gCreateObjectMutex);
        if (Object* object = Object::IDToPointer(instanceID))
            return object;
    }
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->GetPartiallyLoadedObject(instanceID) : nullptr;
}

void delete_object_internal_step1(Object* object)
{
    if (object == nullptr)
        return;

    if (object->m_EventIndex != nullptr)
    {
        EventManager& events = GetEventManager();
        events.InvokeEvent(object->m_EventIndex, object, kWillDestroyEvent);
        // Re-read the head: a callback may have removed entries.
        events.RemoveEvent(object->m_EventIndex);
        object->m_EventIndex = nullptr;
    }

    // Only this object's own entry goes: an unregistered object that shares an
    // ID with a registered one must not unregister the other.
    const int instanceID = object->GetInstanceID();
    EraseOwnEntry(object, instanceID);

    object->MainThreadCleanup();
    object->m_InstanceID = 0;

    if (object->m_CachedScriptingObject != nullptr)
    {
        Scripting::SetInstanceIDOnScriptingWrapper(object->m_CachedScriptingObject, 0);
        object->SetCachedScriptingObject(nullptr);
    }
}

void delete_object_internal_step2(Object* object)
{
    if (object == nullptr)
        return;
    const MemLabelIdentifier label = object->GetMemoryLabel();
    object->~Object();
    free_alloc_internal(object, label);
}

void delete_object_internal(Object* object)
{
    delete_object_internal_step1(object);
    delete_object_internal_step2(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    Mutex::AutoLock lock(gCreateObjectMutex);
    delete_object_internal(object);
}

void UnloadObject(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(gCreateObjectMutex);
    delete_object_internal(object);
}

void DestroyWithoutLoadingButDontDestroyFromFile(int instanceID)
{
    if (instanceID == 0)
        return;
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->MakeObjectUnpersistent(instanceID, 0);
    UnloadObject(Object::IDToPointer(instanceID));
}

void SetDisableImmediateDestruction(bool disable)
{
    gDisableImmediateDestruction = disable;
}

bool GetDisableImmediateDestruction()
{
    return gDisableImmediateDestruction;
}
