#pragma once
// The base class of every engine object that can be serialized, referenced by
// instance ID or reached from scripts, and the class registry: one run-time
// type record per persistent class ID, production by class ID, name lookups
// and the constant-time derivation test.
//
// Threads: objects are created, looked up and destroyed on the main thread.
// The loading thread produces objects with kCreateObjectFromNonMainThread and
// hands them over; the registry is written at start-up and shutdown only and
// read from any thread in between.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The transfer kinds of serialization; Object only names them in its redirects.
template<bool kSwap> class StreamedBinaryWrite;
template<bool kSwap> class StreamedBinaryRead;
class RemapPPtrTransfer;
class ProxyTransfer;
class SafeBinaryRead;

enum ObjectCreationMode
{
    kCreateObjectDefault = 0,               // produce and register under the object-creation lock
    kCreateObjectFromNonMainThread = 1,     // produce without registering (the caller registers later)
    kCreateObjectDefaultNoLock = 2,         // register without locking: the caller holds the lock
};

enum AwakeFromLoadMode
{
    kDidLoadFromDisk = 3,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8,
    kAnimationAwakeFromLoad = 16,  // animated values were written into the object
    kDefaultAwakeFromLoad = 0,
    kDefaultAwakeFromLoadInvalid = -1,
};

typedef int ClassIDType;

class Object
{
public:
    typedef Object* FactoryFunction(MemLabelIdentifier label, ObjectCreationMode mode);

    // The run-time record of a registered class.
    struct RTTI
    {
        RTTI* base;                 // null for Object and when the base was not registered first
        FactoryFunction* factory;   // null: the class cannot be produced
        int classID;
        const char* className;      // static text
        int size;
        bool isAbstract;
        bool auxiliaryFlag;         // stored for the class's own use
        bool isDeprecated;
    };

    enum { kMaxClassID = 327 };

    Object(MemLabelIdentifier label, ObjectCreationMode mode);

    // Virtual operations, in slot order. Derived classes override them; the base does nothing.
    virtual ~Object();
    virtual void MainThreadCleanup();
    virtual void AwakeFromLoad(AwakeFromLoadMode mode);
    virtual void AwakeFromLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void SmartReset();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool ShouldIgnoreInGarbageDependencyTracking();
    // Writes the low 6 bits of flags into the hide-flag bits.
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeMemorySize() const;
    // Every registered class answers its own class ID.
    virtual int GetClassIDVirtualInternal() const;
    // Non-null: takes a strong handle on the script object. Null: detaches the
    // cached wrapper from this object and frees its handle.
    virtual void SetCachedScriptingObject(ScriptingObjectPtr object);
    virtual bool GetNeedsPerObjectTypeTree() const;
    virtual void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer);
    virtual void VirtualRedirectTransfer(RemapPPtrTransfer& transfer);
    virtual void VirtualRedirectTransfer(ProxyTransfer& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer);
    virtual void VirtualRedirectTransfer(SafeBinaryRead& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryWrite<true>& transfer);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static int GetClassIDStatic() { return 0; }

    int GetInstanceID() const { return m_InstanceID; }
    // The class ID written when the object entered the instance-ID map.
    ClassIDType GetClassID() const { return (ClassIDType)(m_Bits >> kClassIDShift); }
    MemLabelIdentifier GetMemoryLabel() const { return (MemLabelIdentifier)(m_Bits & kMemLabelMask); }
    int GetHideFlags() const { return (int)((m_Bits >> kHideFlagsShift) & 0x3F); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // Clears the scratch mark that animation binding sets on transforms.
    void ClearTransformTemporaryFlag() { m_Bits &= ~kTransformTemporaryBit; }
    void SetTransformTemporaryFlag() { m_Bits |= kTransformTemporaryBit; }
    bool GetTransformTemporaryFlag() const { return (m_Bits & kTransformTemporaryBit) != 0; }
    const char* GetClassName() const { return ClassIDToString(GetClassID()); }

    // Read without the object-creation lock, under which a wrapper is stored:
    // atomic, so a wrapper seen here is complete.
    ScriptingObjectPtr GetCachedScriptingObject() const { return __atomic_load_n(&m_CachedScriptingObject, __ATOMIC_ACQUIRE); }
    uint64_t GetScriptingObjectHandle() const { return m_ScriptingObjectHandle; }

    // The object's event list; callbacks receive this object as sender.
    void AddEvent(EventCallback callback, void* userData);
    void RemoveEvent(EventCallback callback, void* userData);
    bool HasEvent(EventCallback callback, void* userData) const;
    void InvokeEvent(int eventCode);
    EventEntry* GetEventList() const { return m_EventIndex; }

    // Class registry.
    static void RegisterClass();  // Object itself: ID 0, no base, abstract, no factory
    // The first registration of an ID wins; a later one changes nothing.
    static void RegisterClass(int classID, int baseClassID, const char* name, int size,
                              FactoryFunction* factory, bool isAbstract, bool auxiliaryFlag);
    static RTTI* ClassIDToRTTI(int classID);
    // The empty string for an ID that is not registered.
    static const char* ClassIDToString(int classID);
    // -1 when no class has exactly that name (case matters).
    static int StringToClassID(const char* name);
    static int StringToClassID(const std::string& name);
    // 0 for Object, for classes without a base record and for unregistered IDs.
    static int GetSuperClassID(int classID);
    static void MarkDeprecated(int classID);
    // Appends every registered class that is the base or derives from it, in
    // ascending ID order; abstract classes skipped when onlyNonAbstract.
    static void FindAllDerivedClasses(int baseClassID, dynamic_array<int>& derived, bool onlyNonAbstract);

    // A class derives from itself. IDs outside 0..kMaxClassID-1 (as read from
    // a damaged file) answer false, as does everything before InitializeAllClasses.
    static bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
    {
        const uint32_t max = (uint32_t)ms_MaxClassID;
        if ((uint32_t)derivedClassID >= max || (uint32_t)baseClassID >= max)
            return false;
        const uint32_t bit = (uint32_t)derivedClassID * max + (uint32_t)baseClassID;
        return ((ms_IsDerivedFromBitMap[bit >> 5] >> (bit & 31)) & 1u) != 0;
    }

    // Null for an unregistered class or one without factory; the instance ID 0
    // gives the object a new run-time ID.
    static Object* Produce(int classID, int instanceID, MemLabelIdentifier label, ObjectCreationMode mode);

    // Start-up and shutdown passes over the class callbacks, in ascending class-ID order.
    static void InitializeAllClasses();
    static void CallInitializeClass();
    static void CallPostInitializeClass();
    static void CleanupAllClasses();

    // Instance IDs (see InstanceID.h for the free functions).
    static Object* AllocateAndAssignInstanceID(Object* object);
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    // Keeps an existing entry for the same ID; refuses 0 and the reserved IDs -1 and -2.
    static void InsertObjectInMap(Object* object);
    // Lowers the run-time IDs below -10000 once the global managers are loaded.
    static void DoneLoadingManagers();
    // The object registered under the ID, or null. No lock, no loading; one
    // hash-table probe sequence, inline because every PPtr dereference runs it.
    static Object* IDToPointer(int instanceID)
    {
        if (ms_IDToPointer == nullptr || !IsRegistrableInstanceID(instanceID))
            return nullptr;
        InstanceIdToObjectPtrHashMap::const_iterator found = ms_IDToPointer->find(instanceID);
        return found != ms_IDToPointer->end() ? found->second : nullptr;
    }
    static void CheckInstanceIDsLoaded(int* instanceIDs, int count);
    static void FindObjectsOfType(int classID, dynamic_array<Object*>& result, bool sortByInstanceID = false);
    static void FindInstanceIDsOfType(int classID, dynamic_array<int>& result, bool sortByInstanceID = false);

    static void StaticInitialize();
    static void StaticDestroy();

    // The instance-ID map; null outside static start-up and shutdown.
    static InstanceIdToObjectPtrHashMap* ms_IDToPointer;

    static int ms_MaxClassID;
    static const uint32_t* ms_IsDerivedFromBitMap;

protected:
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

private:
    friend void delete_object_internal_step1(Object* object);

    enum : uint32_t
    {
        kMemLabelMask = 0xFFFu,
        kTransformTemporaryBit = 1u << 13,
        kHideFlagsShift = 14,
        kHideFlagsMask = 0x3Fu << kHideFlagsShift,
        kPersistentBit = 1u << 20,
        kClassIDShift = 21,
        kClassIDMask = 0x7FFu << kClassIDShift,
    };

    void SetClassIDBitsFromVirtual();

    int m_InstanceID;
    uint32_t m_Bits;
    EventEntry* m_EventIndex;
    uint64_t m_ScriptingObjectHandle;
    ScriptingObjectPtr m_CachedScriptingObject;
};

// The four class callbacks of one class ID (any may be null).
typedef void RegisterClassCallback();
struct RegisterClassCallbackStruct
{
    RegisterClassCallback* registerClass;
    RegisterClassCallback* initClass;
    RegisterClassCallback* postInitClass;
    RegisterClassCallback* cleanupClass;
};

// Stores a class's callbacks; a second set for the same ID logs an error and replaces the first.
void RegisterInitializeClassCallback(int classID, RegisterClassCallback* registerClass, RegisterClassCallback* initClass,
                                     RegisterClassCallback* postInitClass, RegisterClassCallback* cleanupClass);
// The callbacks stored for a class ID; null when none are (or after CleanupAllClasses).
const RegisterClassCallbackStruct* GetRegisterClassCallbacks(int classID);

// Allocates and constructs T under the label (alignment 16) for the class's factory.
template<typename T>
Object* ProduceObject(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ZUVEV_NEW_ALIGNED(T, label, 16)(label, mode);
}

// An object that engine code makes and hands out itself (a sprite a script
// asks for, a built-in texture): constructed under the label, given its
// instance ID, reset to defaults and awakened with the mode. Main thread.
template<typename T>
T* CreateObjectFromCode(AwakeFromLoadMode mode = kInstantiateOrCreateFromCodeAwakeFromLoad, MemLabelIdentifier label = kMemBaseObject)
{
    T* object = ZUVEV_NEW_ALIGNED(T, label, 16)(label, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(object);
    object->Reset();
    object->AwakeFromLoad(mode);
    return object;
}
