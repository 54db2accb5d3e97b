#pragma once
// Wakes a set of objects that arrived together (a scene, a batch of threaded
// reads, an activated hierarchy, the copies of an instantiation) in an order
// that lets each rely on the others: game managers, then assets, canvases,
// rect transforms, rigid bodies, 2D colliders, game objects with their other
// components, animators, and script behaviours last in their execution order.
//
// Threads: no lock of its own. Filled under the persistent manager's
// integration lock or on the main thread; the passes run on the main thread.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/dynamic_array.h"

class TypeTree;

class AwakeFromLoadQueue
{
public:
    struct Item
    {
        Object* object;      // used only to register the instance ID
        int instanceID;      // looked up again for every wake-up call, so a destroyed object is skipped
        ClassIDType classID;
    };

    enum { kMaxQueues = 10 };

    explicit AwakeFromLoadQueue(MemLabelIdentifier label);

    // How many items of a batch go to each queue, counted before the batch is added.
    struct QueueCounts
    {
        void Count(ClassIDType classID);
        unsigned counts[kMaxQueues] = {};
        ClassIDType lastClassID = -1;
        int lastQueueIndex = 0;
    };

    // Room for n items in queues 1 to 9.
    void Reserve(unsigned n);
    // Room for the counted items in each queue.
    void Reserve(const QueueCounts& counts);
    // The type tree, flag and mode are accepted and not stored.
    void Add(Object& object, const TypeTree* oldType = nullptr, bool didTypeTreeChange = false,
             AwakeFromLoadMode mode = kDefaultAwakeFromLoadInvalid);

    // Registers every item under one hold of the object-creation lock, so the
    // batch becomes visible to other threads at once.
    void RegisterObjectInstanceIDs();
    // For objects read by the persistent manager: each queue sorted by
    // instance ID, then AwakeFromLoad(3) on each live item.
    void PersistentManagerAwakeFromLoad();
    void PersistentManagerAwakeFromLoad(int queueIndex, AwakeFromLoadMode mode);
    // Queue by queue: behaviours sorted by execution order (higher instance ID
    // first among equals), the consistency pass when asked, then AwakeFromLoad.
    void AwakeFromLoad(AwakeFromLoadMode mode, bool checkConsistency);
    static void PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode);

    // The items of one queue (0: the game managers), in the order added.
    const dynamic_array<Item>& GetItemArray(int index) const { return m_ItemArrays[index]; }
    // The first game manager of the queue that is a T (or derives from it) and still exists, or null.
    template<class T>
    T* GetManagerFromQueue() const
    {
        for (const Item& item : m_ItemArrays[0])
        {
            if (!Object::IsDerivedFromClassID(item.classID, T::GetClassIDStatic()))
                continue;
            if (Object* object = Object::IDToPointer(item.instanceID))
                return static_cast<T*>(object);
        }
        return nullptr;
    }
    void ClearQueue(int index);
    void Clear();

    // The queue an object of the class goes to.
    static int DetermineQueueIndex(ClassIDType classID);

private:
    MemLabelIdentifier m_Label;
    dynamic_array<Item> m_ItemArrays[kMaxQueues];
    // The queue of the class last added: a batch holds long runs of one class,
    // and the class test walks the derivation table.
    ClassIDType m_LastClassID = -1;
    int m_LastQueueIndex = 0;
};

// The execution order of a behaviour's script; 0 for an object that is not a
// behaviour (class 114 or derived), has no script, or does not exist.
int GetScriptExecutionOrder(int instanceID);

// How the script layer answers the execution order of a behaviour's script
// (0 when it has none). Until it installs one, every behaviour counts as 0.
typedef int ScriptExecutionOrderFunction(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction* function);
