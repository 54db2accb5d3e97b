#pragma once
// Test-only: objects that record when they are checked and woken, and a
// persistent test class with the kinds of fields loading cares about (a
// name, an array, a reference and an immediate reference).

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

// What happened to which object, in order.
struct WakeEvent
{
    enum Kind { kCheck, kAwake, kAwakeThreaded };
    Kind kind;
    int classID;
    int instanceID;
    int mode;
    bool onLoadingThread = false;  // not compared
    bool operator==(const WakeEvent& other) const
    {
        return kind == other.kind && classID == other.classID && instanceID == other.instanceID && mode == other.mode;
    }
};

inline std::vector<WakeEvent>& WakeLog()
{
    static std::vector<WakeEvent> log;
    return log;
}

// Set by a test on the thread it loads with.
inline bool& IsTestLoadingThread()
{
    static thread_local bool loading = false;
    return loading;
}

// Off for benchmarks, which wake many objects.
inline bool& IsWakeLogEnabled()
{
    static bool enabled = true;
    return enabled;
}

// Records from any thread (the loading thread wakes threaded, the main thread wakes).
inline void RecordWake(WakeEvent::Kind kind, int classID, int instanceID, int mode)
{
    if (!IsWakeLogEnabled())
        return;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    WakeEvent event{ kind, classID, instanceID, mode };
    event.onLoadingThread = IsTestLoadingThread();
    WakeLog().push_back(event);
}

// An object of any class ID that records its checks and wake-ups. Made
// outside the registry, so any ID of the class table can be used.
template<int ClassID>
class WakeRecorder : public EditorExtension
{
public:
    WakeRecorder(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetClassIDVirtualInternal() const override { return ClassID; }
    void CheckConsistency() override { WakeLog().push_back(WakeEvent{ WakeEvent::kCheck, ClassID, GetInstanceID(), 0 }); }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { WakeLog().push_back(WakeEvent{ WakeEvent::kAwake, ClassID, GetInstanceID(), mode }); }

    // Registered under a new run-time ID.
    static Object* Make() { return Object::AllocateAndAssignInstanceID(ProduceObject<WakeRecorder>(kMemBaseObject, kCreateObjectFromNonMainThread)); }
    // Registered under the given ID, as a loaded object would be.
    static Object* MakeWithID(int instanceID)
    {
        WakeRecorder* object = static_cast<WakeRecorder*>(ProduceObject<WakeRecorder>(kMemBaseObject, kCreateObjectFromNonMainThread));
        object->SetInstanceID(instanceID);
        LockObjectCreation();
        Object::RegisterInstanceIDNoLock(object);
        UnlockObjectCreation();
        return object;
    }
};

// Class IDs of the test classes: free rows below the registry's limit.
enum
{
    kPersistentTestObjectClassID = 290,
    kDereferencingTestObjectClassID = 291,
    kUnproducibleTestObjectClassID = 292,
    kBehaviourTestObjectClassID = 293,
};

// A game-object-like record: a name, values, a plain and an immediate reference.
class PersistentTestObject : public EditorExtension
{
public:
    PersistentTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    static int GetClassIDStatic() { return kPersistentTestObjectClassID; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { RecordWake(WakeEvent::kAwake, GetClassIDStatic(), GetInstanceID(), mode); }
    void AwakeFromLoadThreaded() override { RecordWake(WakeEvent::kAwakeThreaded, GetClassIDStatic(), GetInstanceID(), 0); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<PersistentTestObject>(label, mode); }
    DECLARE_OBJECT_SERIALIZE()

    ZuvevStr m_Name;
    dynamic_array<int32_t> m_Values{ kMemBaseObject };
    std::vector<int32_t> Values() const { return std::vector<int32_t>(m_Values.begin(), m_Values.end()); }
    PPtr<Object> m_Reference;
    ImmediatePtr<Object> m_Immediate;
};

template<class TransferFunction>
void PersistentTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_Immediate, "m_Immediate");
}

// Dereferences its reference while it is being read, as a careless
// constructor of a script class would.
class DereferencingTestObject : public EditorExtension
{
public:
    DereferencingTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    static int GetClassIDStatic() { return kDereferencingTestObjectClassID; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<DereferencingTestObject>(label, mode); }
    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Reference;
    int32_t m_After = 0;
    Object* m_SeenWhileReading = nullptr;
    bool m_Dereferenced = false;
};

template<class TransferFunction>
void DereferencingTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Reference, "m_Reference");
    if (transfer.IsReading() && !m_Reference.IsNull())
    {
        m_SeenWhileReading = m_Reference;
        m_Dereferenced = true;
    }
    transfer.Transfer(m_After, "m_After");
}

// A class whose objects can be written but that the registry cannot produce.
class UnproducibleTestObject : public EditorExtension
{
public:
    UnproducibleTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    static int GetClassIDStatic() { return kUnproducibleTestObjectClassID; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
};

template<class TransferFunction>
void UnproducibleTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
}

// A script component (derived from class 114) with one field.
class BehaviourTestObject : public EditorExtension
{
public:
    BehaviourTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    static int GetClassIDStatic() { return kBehaviourTestObjectClassID; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<BehaviourTestObject>(label, mode); }
    DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
};

template<class TransferFunction>
void BehaviourTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
}

// The class registry with the test classes; call from SetUp. The class
// table is registered first; the test classes join it and the derivation
// table is built again.
inline void EnsurePersistentTestClassesRegistered()
{
    EnsureAllClassesRegistered();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Object::RegisterClass(kPersistentTestObjectClassID, 18, "PersistentTestObject", (int)sizeof(PersistentTestObject),
                          &PersistentTestObject::PRODUCE, false, false);
    Object::RegisterClass(kDereferencingTestObjectClassID, 18, "DereferencingTestObject", (int)sizeof(DereferencingTestObject),
                          &DereferencingTestObject::PRODUCE, false, false);
    Object::RegisterClass(kUnproducibleTestObjectClassID, 18, "UnproducibleTestObject", (int)sizeof(UnproducibleTestObject), nullptr,
                          false, false);
    Object::RegisterClass(kBehaviourTestObjectClassID, 114, "BehaviourTestObject", (int)sizeof(BehaviourTestObject),
                          &BehaviourTestObject::PRODUCE, false, false);
    Object::InitializeAllClasses();
}

// For TearDown: unloads what the manager loaded. A test's new manager hands
// out the same instance IDs again, and would find the objects of the last one
// still registered under them, already loaded and woken.
inline void UnloadObjectsLoadedBy(PersistentManager& manager)
{
    for (int id = 2; id <= manager.GetHighestMemoryID() && id > 0; id += 2)
        UnloadObject(Object::IDToPointer(id));
}

// A test class object made outside the file system, registered under a new run-time ID.
template<class T>
T* MakeRegistered()
{
    return static_cast<T*>(Object::AllocateAndAssignInstanceID(ProduceObject<T>(kMemBaseObject, kCreateObjectDefault)));
}
