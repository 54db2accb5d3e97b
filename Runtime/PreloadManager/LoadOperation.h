#pragma once
// The operations that read objects on the loading thread and wake them on the
// main thread: the queue of objects to wake in time slices, the load of a
// list of objects, and the unload of assets nothing refers to.
//
// Threads: Perform and the progress callback on the loading thread; every
// other call on the main thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/PreloadManager/ChainedRingQueue.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/PreloadManager/PreloadManager.h"

class Object;

// Objects the loading thread has read and the main thread has not woken yet.
// One writer (the loading thread) and one reader (the main thread).
class TimeSliceAwakeFromLoadQueue
{
public:
    struct AsyncUploadRecord
    {
        AsyncFence fence;
        int instanceID;
    };

    TimeSliceAwakeFromLoadQueue();

    // Loading thread. An element that does not fit is dropped silently: its
    // object stays in the activation queue and is queued again at the load's end.
    void AddObject(int instanceID) { m_ObjectQueue.Write(instanceID); }
    void AddAsyncUpload(const AsyncFence& fence, int instanceID) { m_AsyncUploadQueue.Write(AsyncUploadRecord{ fence, instanceID }); }

    // Wakes queued objects until budgetMs whole milliseconds have passed;
    // uploads are woken once their fence completed. True only when both
    // queues are empty. Never waits for the persistent manager's integration
    // lock: false when it is taken.
    bool IntegrateTimeSliced(int budgetMs);
    bool IsEmpty() const { return m_ObjectQueue.IsEmpty() && m_AsyncUploadQueue.IsEmpty(); }
    void FreeBlocks();

    ChainedRingQueue& GetObjectQueue() { return m_ObjectQueue; }
    ChainedRingQueue& GetAsyncUploadQueue() { return m_AsyncUploadQueue; }

private:
    ChainedRingQueue m_ObjectQueue;
    ChainedRingQueue m_AsyncUploadQueue;
};

// The progress callback of threaded loads: a texture with a pending upload
// goes to the upload queue, an asset without dependencies to the object
// queue; everything else waits in the activation queue for the load's end.
void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object& object, void* queue);
// Queues every object still in the persistent manager's activation queue for
// time-sliced waking (the loading thread, holding the persistent manager's lock).
void ExtractTimeSliceAwakeFromLoadQueue(TimeSliceAwakeFromLoadQueue& queue);

// Textures, meshes and animation clips.
bool IsTimeSlicableAssetAndHasNoDependencies(int classID);
// Those, materials and sprites.
bool IsTimeslicableAsset(int classID);

// Loads a list of objects and wakes them in time slices.
class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation();

    void Perform() override;
    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override;

    dynamic_array<int> m_InstanceIDs{ kMemDynamicArray };

protected:
    TimeSliceAwakeFromLoadQueue m_TimeSliceAwakeQueue;
};

// Closes unused file streams on the loading thread, then destroys the assets
// nothing reaches on the main thread. Holds the loading thread until then.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(bool scriptReferences) : m_CollectionFlag(scriptReferences) {}

    void Perform() override;
    void IntegrateMainThread() override;
    bool GetAllowParallelExecution() const override { return false; }

private:
    bool m_CollectionFlag;
};

// Queues the operation; the returned reference is the caller's to release.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool scriptReferences);
