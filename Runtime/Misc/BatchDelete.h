#pragma once
// Deletion of many objects in two halves: the main thread does what touches
// shared engine state (destroy events, removal from the instance-ID map,
// MainThreadCleanup, detaching the script object) and the thread
// "BatchDeleteObjects" runs the destructors and frees the memory. Batches
// travel through a stream buffer in place, without copies.
//
// Destructors therefore run off the main thread: a class releases whatever
// other objects or shared pools it reaches (event entries, nodes of shared
// lists, pool blocks) in MainThreadCleanup, never in its destructor.
//
// Threads: every function here is called on the main thread. Without
// InitializeBatchDelete (or after CleanupBatchDelete) batches still work:
// both halves then run on the main thread at commit.

#include <cstddef>

class Object;

// One batch being filled by the main thread. Create and commit it before the
// next batch is created.
struct BatchDelete
{
    size_t reservedObjectCount;  // slots, at most kMaxObjectCount
    size_t objectCount;          // slots filled, from the first
    Object** objects;

    enum { kMaxObjectCount = 256 };
};

// Starts the batch-delete thread (below-normal priority, 1 MiB stream).
void InitializeBatchDelete();
// Stops the thread once it has destroyed everything committed before, and
// frees the manager. Safe when never initialized.
void CleanupBatchDelete();
bool IsBatchDeleteRunning();

// Reserves a batch of min(wantedCount, 256) slots, at least one; the thread
// sees nothing of it before the commit.
BatchDelete CreateBatchDelete(size_t wantedCount);
// Runs the main-thread half for the filled slots under the object-creation
// lock, nulls the rest and hands the batch to the thread. Batches created and
// committed meanwhile (by a MainThreadCleanup that destroys objects) are not
// deleted then: their objects, by instance ID, make further batches once this
// one is handed over.
void CommitBatchDelete(BatchDelete& batch);

// Destroys the loaded objects among the IDs in batches of up to 256; IDs of
// objects that are not loaded are skipped and nothing is loaded. Each ID at
// most once.
void BatchDeleteObjectInternal(const int* instanceIDs, int count);
