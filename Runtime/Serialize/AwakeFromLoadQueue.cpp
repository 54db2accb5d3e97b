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
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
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
