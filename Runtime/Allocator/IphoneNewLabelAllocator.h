#pragma once
// The pass-through to the system heap behind "NewDelete" (the plain operator
// new and delete). It records the blocks it hands out in an exact address set,
// so Contains never has to read a header in front of a foreign pointer. Keeps
// no statistics. Thread-safe: the set is split into shards, each with its own
// lock, so threads rarely meet.

#include <atomic>

#include "Runtime/Allocator/AddressSet.h"
#include "Runtime/Allocator/AllocatorSpinLock.h"
#include "Runtime/Allocator/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(size_t size, int align) override;
    // A failed resize returns null and keeps the old block; size 0 releases
    // the block and returns null. A moved block that cannot be recorded is
    // still returned (logged), kept on a short list of untracked blocks.
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // One lookup instead of a test and a release.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    // The usable size of one of its own blocks; 0 for any other pointer.
    size_t GetPtrSize(const void* p) const override;

    // Tests: the next count attempts to record a block in the address set fail,
    // as when its table cannot grow. Not for use while other threads allocate.
    void FailNextRecordsForTesting(int count) { m_FailRecordsForTesting = count; }

private:
    struct alignas(64) Shard
    {
        mutable AllocatorSpinLock mutex;
        AddressSet blocks;
    };
    enum { kShardCount = 64 };

    Shard& ShardFor(const void* p) const
    {
        return m_Shards[((uintptr_t)p >> 4) * 0x9E3779B97F4A7C15ull >> 58];
    }
    // Records a block from the system heap; releases it and answers null when it
    // cannot be recorded (an unrecorded block could never be released).
    void* Track(void* p);
    bool Record(void* p);
    bool Untrack(void* p);
    // Records a block whose contents must not be lost: in the address set, else
    // on the untracked list (logged); a block that fits on neither is returned
    // all the same and logged as one that can never be released.
    void* TrackKeeping(void* p);
    // Whether p is on the untracked list; remove takes it off.
    bool FindUntracked(const void* p, bool remove) const;

    mutable Shard m_Shards[kShardCount];

    // Blocks handed out that the address set could not record. Looked up only
    // while the count is non-zero, so the common paths never take its lock.
    enum { kUntrackedCapacity = 64 };
    mutable AllocatorSpinLock m_UntrackedMutex;
    mutable std::atomic<size_t> m_UntrackedCount{0};
    mutable void* m_Untracked[kUntrackedCapacity] = {};
    int m_FailRecordsForTesting = 0;
};
