#include "Runtime/Misc/BatchDelete.h"

#include <cstdint>
#include <unordered_set>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/ThreadedStreamBuffer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    enum { kStreamBufferSize = 1048576 };

    // Stream format, one record per batch: a 32-bit count, then at the next
    // multiple of 8 that many object pointers (null in unused slots). A count
    // of 0 stops the thread.
    struct BatchDeleteManager
    {
        Thread thread;
        ThreadedStreamBuffer stream;
    };

    BatchDeleteManager* gBatchDeleteManager = nullptr;

    // While a commit runs its main-thread half: the instance IDs of the objects
    // that batches committed meanwhile (a MainThreadCleanup that destroys
    // objects) handed over, deleted once the commit has submitted its batch.
    // Main thread only.
    dynamic_array<int>* gDeferredDuringCommit = nullptr;

    void* BatchDeleteStep2Threaded(void* userData)
    {
        ThreadedStreamBuffer& stream = static_cast<BatchDeleteManager*>(userData)->stream;
        for (;;)
        {
            const uint32_t* countItem = stream.ReadValueType<uint32_t>(4);
            const uint32_t count = countItem != nullptr ? *countItem : 0;
            if (count == 0)
                return nullptr;
            Object* const* objects =
                static_cast<Object* const*>(stream.GetReadDataPointer(count * (uint32_t)sizeof(Object*), 8));
            for (uint32_t i = 0; objects != nullptr && i < count; ++i)
                delete_object_internal_step2(objects[i]);
            stream.ReadReleaseData();
        }
    }
}

void InitializeBatchDelete()
{
    if (gBatchDeleteManager != nullptr)
        return;
    gBatchDeleteManager = ZUVEV_NEW(BatchDeleteManager, kMemGarbageCollector)();
    gBatchDeleteManager->stream.Create(ThreadedStreamBuffer::kModeThreaded, kStreamBufferSize);
    gBatchDeleteManager->thread.SetName("BatchDeleteObjects");
    gBatchDeleteManager->thread.SetPriority(kBelowNormalPriority);
    gBatchDeleteManager->thread.Run(&BatchDeleteStep2Threaded, gBatchDeleteManager);
}

void CleanupBatchDelete()
{
    if (gBatchDeleteManager == nullptr)
        return;
    gBatchDeleteManager->stream.WriteValueType<uint32_t>(0u, 4);
    gBatchDeleteManager->stream.WriteSubmitData();
    gBatchDeleteManager->thread.WaitForExit(true);
    ZUVEV_DELETE(gBatchDeleteManager, kMemGarbageCollector);
}

bool IsBatchDeleteRunning()
{
    return gBatchDeleteManager != nullptr;
}

BatchDelete CreateBatchDelete(size_t wantedCount)
{
    BatchDelete batch;
    batch.reservedObjectCount = wantedCount < (size_t)BatchDelete::kMaxObjectCount ? wantedCount : (size_t)BatchDelete::kMaxObjectCount;
    // A record of count 0 would stop the thread.
    if (batch.reservedObjectCount == 0)
        batch.reservedObjectCount = 1;
    batch.objectCount = 0;
    const uint32_t bytes = (uint32_t)(batch.reservedObjectCount * sizeof(Object*));
    // During a commit the stream holds that commit's unfinished record: a batch
    // made meanwhile must not be written behind it.
    if (gBatchDeleteManager != nullptr && gDeferredDuringCommit == nullptr)
    {
        ThreadedStreamBuffer& stream = gBatchDeleteManager->stream;
        stream.WriteValueType<uint32_t>((uint32_t)batch.reservedObjectCount, 4);
        batch.objects = static_cast<Object**>(stream.GetWriteDataPointer(bytes, 8));
    }
    else
    {
        batch.objects = static_cast<Object**>(ZUVEV_MALLOC(kMemGarbageCollector, bytes));
    }
    return batch;
}

namespace
{
    void ResetBatch(BatchDelete& batch)
    {
        batch.objects = nullptr;
        batch.objectCount = 0;
        batch.reservedObjectCount = 0;
    }

    // Each ID once, in the order given.
    void DeleteDeferredObjects(dynamic_array<int>& instanceIDs)
    {
        std::unordered_set<int> seen;
        dynamic_array<int> unique(kMemTempAlloc);
        for (int instanceID : instanceIDs)
            if (seen.insert(instanceID).second)
                unique.push_back(instanceID);
        BatchDeleteObjectInternal(unique.data(), (int)unique.size());
    }
}

void CommitBatchDelete(BatchDelete& batch)
{
    Assert(batch.objectCount <= batch.reservedObjectCount);
    if (gDeferredDuringCommit != nullptr)
    {
        // Made during another commit (CreateBatchDelete gave it heap slots):
        // its objects join the next batch, so the running commit never sees
        // its record published half done.
        for (size_t i = 0; i < batch.objectCount; ++i)
            if (batch.objects[i] != nullptr)
                gDeferredDuringCommit->push_back(batch.objects[i]->GetInstanceID());
        ZUVEV_FREE(kMemGarbageCollector, batch.objects);
        ResetBatch(batch);
        return;
    }

    dynamic_array<int> deferred(kMemGarbageCollector);
    gDeferredDuringCommit = &deferred;
    LockObjectCreation();
    // The objects of a batch lie scattered in memory: while one goes through
    // the main-thread step, the next few are asked for.
    const size_t kPrefetchAhead = 4;
    for (size_t i = 0; i < batch.objectCount; ++i)
    {
        if (i + kPrefetchAhead < batch.objectCount)
            __builtin_prefetch(batch.objects[i + kPrefetchAhead]);
        delete_object_internal_step1(batch.objects[i]);
    }
    for (size_t i = batch.objectCount; i < batch.reservedObjectCount; ++i)
        batch.objects[i] = nullptr;
    UnlockObjectCreation();
    gDeferredDuringCommit = nullptr;

    if (gBatchDeleteManager != nullptr)
    {
        gBatchDeleteManager->stream.WriteSubmitData();
    }
    else
    {
        for (size_t i = 0; i < batch.objectCount; ++i)
            delete_object_internal_step2(batch.objects[i]);
        ZUVEV_FREE(kMemGarbageCollector, batch.objects);
    }
    ResetBatch(batch);

    // By ID: an object that this batch also held is gone from the map now.
    if (!deferred.empty())
        DeleteDeferredObjects(deferred);
}

void BatchDeleteObjectInternal(const int* instanceIDs, int count)
{
    while (count > 0)
    {
        BatchDelete batch = CreateBatchDelete((size_t)count);
        const int k = (int)batch.reservedObjectCount;
        for (int i = 0; i < k; ++i)
            batch.objects[i] = Object::IDToPointer(instanceIDs[i]);
        batch.objectCount = (size_t)k;
        CommitBatchDelete(batch);
        instanceIDs += k;
        count -= k;
    }
}
