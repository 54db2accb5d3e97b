#include "Runtime/PreloadManager/LoadOperation.h"

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    const uint32_t kUnlimitedQueueBytes = 0xFFFFFFFFu;
    const uint32_t kObjectQueueBlockSize = 4096;
    const uint32_t kAsyncUploadQueueBlockSize = 12288;  // raised to 16384

    enum
    {
        kMaterialClassID = 21,
        kTextureClassID = 27,
        kMeshClassID = 43,
        kAnimationClipClassID = 74,
        kSpriteClassID = 213,
    };

    int WholeMillisecondsSince(uint64_t start)
    {
        return (int)(TimeToNanoseconds(GetMonotonicTicks() - start) / 1000000);
    }
}

// ---------------------------------------------------------------- class tests

bool IsTimeSlicableAssetAndHasNoDependencies(int classID)
{
    return Object::IsDerivedFromClassID(classID, kAnimationClipClassID) || Object::IsDerivedFromClassID(classID, kTextureClassID) ||
           Object::IsDerivedFromClassID(classID, kMeshClassID);
}

bool IsTimeslicableAsset(int classID)
{
    return Object::IsDerivedFromClassID(classID, kMaterialClassID) || Object::IsDerivedFromClassID(classID, kSpriteClassID) ||
           IsTimeSlicableAssetAndHasNoDependencies(classID);
}

// ---------------------------------------------------------------- TimeSliceAwakeFromLoadQueue

TimeSliceAwakeFromLoadQueue::TimeSliceAwakeFromLoadQueue()
    : m_ObjectQueue(kUnlimitedQueueBytes, kObjectQueueBlockSize, kMemSerialization),
      m_AsyncUploadQueue(kUnlimitedQueueBytes, kAsyncUploadQueueBlockSize, kMemSerialization)
{
}

void TimeSliceAwakeFromLoadQueue::FreeBlocks()
{
    m_ObjectQueue.FreeBlocks();
    m_AsyncUploadQueue.FreeBlocks();
}

bool TimeSliceAwakeFromLoadQueue::IntegrateTimeSliced(int budgetMs)
{
    if (IsEmpty())
        return true;
    PersistentManager& manager = GetPersistentManager();
    const uint64_t start = GetMonotonicTicks();
    while (WholeMillisecondsSince(start) < budgetMs)
    {
        int instanceID;
        const void* element = m_ObjectQueue.Peek(sizeof(instanceID));
        if (element == nullptr)
            break;
        if (!manager.TryLockIntegrationMutex())
            return false;
        std::memcpy(&instanceID, element, sizeof(instanceID));
        manager.IntegrateObjectAndUnlockIntegrationMutexInternal(instanceID);
        m_ObjectQueue.Consume(sizeof(instanceID));
    }
    while (WholeMillisecondsSince(start) < budgetMs)
    {
        AsyncUploadRecord record;
        const void* element = m_AsyncUploadQueue.Peek(sizeof(record));
        if (element == nullptr)
            break;
        std::memcpy(&record, element, sizeof(record));
        if (!AsyncUploadManager::HasCompleted(record.fence) || !manager.TryLockIntegrationMutex())
            return false;
        manager.IntegrateObjectAndUnlockIntegrationMutexInternal(record.instanceID);
        m_AsyncUploadQueue.Consume(sizeof(record));
    }
    return IsEmpty();
}

void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object& object, void* userData)
{
    TimeSliceAwakeFromLoadQueue& queue = *static_cast<TimeSliceAwakeFromLoadQueue*>(userData);
    const AsyncFence fence = GetAsyncUploadManager().GetAsyncFence(&object);
    if (fence.value != 0)
        queue.AddAsyncUpload(fence, object.GetInstanceID());
    else if (IsTimeSlicableAssetAndHasNoDependencies(object.GetClassID()))
        queue.AddObject(object.GetInstanceID());
}

void ExtractTimeSliceAwakeFromLoadQueue(TimeSliceAwakeFromLoadQueue& queue)
{
    dynamic_array<int> ids(kMemTempAlloc);
    GetPersistentManager().GetActivationQueueInstanceIDs(ids);
    for (int instanceID : ids)
        queue.AddObject(instanceID);
}

// ---------------------------------------------------------------- LoadOperation

LoadOperation::LoadOperation() = default;

void LoadOperation::Perform()
{
    if (ISubstanceSystem* substance = GetSubstanceSystemPtr())
        substance->IncrementLoadCounter();

    LoadProgress progress(&m_Progress, 0.9F);
    progress.totalItems = (float)m_InstanceIDs.size();
    progress.callbacks.push_back(LoadProgress::CallbackData{ &AddToTimeSliceAwakeFromLoadQueueProgressCallback, &m_TimeSliceAwakeQueue });

    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    manager.LoadObjectsThreaded(m_InstanceIDs.data(), (int)m_InstanceIDs.size(), progress);
    ExtractTimeSliceAwakeFromLoadQueue(m_TimeSliceAwakeQueue);
    manager.Unlock();

    m_InstanceIDs.clear();
    m_InstanceIDs.shrink_to_fit();
    m_Progress = 1.0F;
}

bool LoadOperation::IntegrateTimeSliced(int budgetMs)
{
    if (!m_TimeSliceAwakeQueue.IntegrateTimeSliced(budgetMs))
        return false;
    if (ISubstanceSystem* substance = GetSubstanceSystemPtr())
        return !substance->IsProcessing();
    return true;
}

void LoadOperation::IntegrateMainThread()
{
    m_TimeSliceAwakeQueue.FreeBlocks();
}

// ---------------------------------------------------------------- UnloadUnusedAssetsOperation

void UnloadUnusedAssetsOperation::Perform()
{
    GetPersistentManager().UnloadNonDirtyStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GarbageCollectSharedAssets(m_CollectionFlag);
    m_Progress = 1.0F;
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool scriptReferences)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(scriptReferences);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
