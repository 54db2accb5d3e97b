#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/InstanceID.h"

namespace
{
enum
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kGameManagerClassID = 9,
    kRigidbody2DClassID = 50,
    kCollider2DClassID = 53,
    kRigidbodyClassID = 54,
    kAnimatorClassID = 95,
    kMonoBehaviourClassID = 114,
    kUnregisteredQueueOneClassID = 156,
    kCanvasClassID = 223,
    kRectTransformClassID = 224,
    kBehaviourQueue = 9,
};

ScriptExecutionOrderFunction* gScriptExecutionOrder = nullptr;

bool SortBehaviourItemByExecutionOrderAndReverseInstanceID(const AwakeFromLoadQueue::Item& a, const AwakeFromLoadQueue::Item& b)
{
    const int orderA = GetScriptExecutionOrder(a.instanceID);
    const int orderB = GetScriptExecutionOrder(b.instanceID);
    if (orderA != orderB)
        return orderA < orderB;
    return a.instanceID > b.instanceID;
}

// Batches from the persistent manager usually arrive in creation order, which
// is ID order for a whole file; other callers may add in any order. When the
// IDs span little more than the batch, each item goes straight to its place;
// else (or with a repeated ID) a comparison sort.
void SortByInstanceID(dynamic_array<AwakeFromLoadQueue::Item>& items, MemLabelIdentifier label)
{
    typedef AwakeFromLoadQueue::Item Item;
    const auto byID = [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; };
    if (items.size() < 2 || std::is_sorted(items.begin(), items.end(), byID))
        return;
    int lowest = items[0].instanceID;
    int highest = lowest;
    for (const Item& item : items)
    {
        lowest = std::min(lowest, item.instanceID);
        highest = std::max(highest, item.instanceID);
    }
    const uint64_t span = (uint64_t)((int64_t)highest - (int64_t)lowest) + 1;
    if (span <= 4 * (uint64_t)items.size() + 64)
    {
        dynamic_array<uint32_t> slots(label);
        slots.resize_initialized((size_t)span, 0);
        bool repeated = false;
        for (size_t i = 0; i < items.size() && !repeated; ++i)
        {
            uint32_t& slot = slots[(size_t)((int64_t)items[i].instanceID - lowest)];
            repeated = slot != 0;
            slot = (uint32_t)i + 1;
        }
        if (!repeated)
        {
            dynamic_array<Item> sorted(label);
            sorted.reserve(items.size());
            for (uint32_t slot : slots)
                if (slot != 0)
                    sorted.push_back(items[slot - 1]);
            items.swap(sorted);
            return;
        }
    }
    std::sort(items.begin(), items.end(), byID);
}
}

int GetScriptExecutionOrder(int instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr || gScriptExecutionOrder == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), kMonoBehaviourClassID))
        return 0;
    return gScriptExecutionOrder(*object);
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction* function)
{
    gScriptExecutionOrder = function;
}

AwakeFromLoadQueue::AwakeFromLoadQueue(MemLabelIdentifier label)
    : m_Label(label),
      m_ItemArrays{ dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label),
                    dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label), dynamic_array<Item>(label),
                    dynamic_array<Item>(label), dynamic_array<Item>(label) }
{
}

int AwakeFromLoadQueue::DetermineQueueIndex(ClassIDType classID)
{
    if (classID == kAnimatorClassID)
        return 8;
    if (classID == kMonoBehaviourClassID)
        return 9;
    if (classID == kUnregisteredQueueOneClassID)
        return 1;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 5;
    if (Object::IsDerivedFromClassID(classID, kCollider2DClassID))
        return 6;
    if (classID == kGameObjectClassID)
        return 7;
    if (classID == kCanvasClassID)
        return 3;
    if (classID == kRectTransformClassID)
        return 4;
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return 7;
    if (Object::IsDerivedFromClassID(classID, kGameManagerClassID))
        return 0;
    return 2;
}

void AwakeFromLoadQueue::Reserve(unsigned n)
{
    for (int i = 1; i < kMaxQueues; ++i)
        m_ItemArrays[i].reserve(n);
}

void AwakeFromLoadQueue::QueueCounts::Count(ClassIDType classID)
{
    if (classID != lastClassID)
    {
        lastQueueIndex = DetermineQueueIndex(classID);
        lastClassID = classID;
    }
    ++counts[lastQueueIndex];
}

void AwakeFromLoadQueue::Reserve(const QueueCounts& counts)
{
    for (int i = 0; i < kMaxQueues; ++i)
        if (counts.counts[i] != 0)
            m_ItemArrays[i].reserve(m_ItemArrays[i].size() + counts.counts[i]);
}

void AwakeFromLoadQueue::Add(Object& object, const TypeTree*, bool, AwakeFromLoadMode)
{
    const ClassIDType classID = object.GetClassID();
    if (classID != m_LastClassID)
    {
        m_LastQueueIndex = DetermineQueueIndex(classID);
        m_LastClassID = classID;
    }
    m_ItemArrays[m_LastQueueIndex].push_back(Item{ &object, object.GetInstanceID(), classID });
}

void AwakeFromLoadQueue::RegisterObjectInstanceIDs()
{
    LockObjectCreation();
    for (const dynamic_array<Item>& items : m_ItemArrays)
        for (const Item& item : items)
            Object::RegisterInstanceIDNoLock(item.object);
    UnlockObjectCreation();
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad()
{
    for (int i = 0; i < kMaxQueues; ++i)
        PersistentManagerAwakeFromLoad(i, kDidLoadFromDisk);
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad(int queueIndex, AwakeFromLoadMode mode)
{
    dynamic_array<Item>& items = m_ItemArrays[queueIndex];
    SortByInstanceID(items, m_Label);
    for (const Item& item : items)
        if (Object* object = Object::IDToPointer(item.instanceID))
            object->AwakeFromLoad(mode);
}

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode, bool checkConsistency)
{
    for (int i = 0; i < kMaxQueues; ++i)
    {
        dynamic_array<Item>& items = m_ItemArrays[i];
        if (i == kBehaviourQueue)
            std::sort(items.begin(), items.end(), &SortBehaviourItemByExecutionOrderAndReverseInstanceID);
        if (checkConsistency)
            for (const Item& item : items)
                if (Object* object = Object::IDToPointer(item.instanceID))
                    object->CheckConsistency();
        for (const Item& item : items)
            if (Object* object = Object::IDToPointer(item.instanceID))
                object->AwakeFromLoad(mode);
    }
}

void AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode)
{
    object.AwakeFromLoad(mode);
}

void AwakeFromLoadQueue::ClearQueue(int index)
{
    m_ItemArrays[index] = dynamic_array<Item>(m_Label);
}

void AwakeFromLoadQueue::Clear()
{
    for (int i = 0; i < kMaxQueues; ++i)
        ClearQueue(i);
}
