#pragma once
// The pass-through to the system heap behind "NewDelete" (the plain operator
// new and delete). It records where the blocks it hands out start, so Contains
// never has to read a header in front of a foreign pointer. Keeps no
// statistics. Thread-safe: the record of block starts takes no lock; the few
// blocks it cannot hold go to an exact address set under a short lock.

#include <atomic>

#include "Runtime/Allocator/AddressSet.h"
#include "Runtime/Allocator/AllocatorSpinLock.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/BlockStartMap.h"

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

    // Tests: the next count attempts to record a block fail, as when no record
    // can grow; RecordOutsideTheMapForTesting sends every block to the address
    // set. Not for use while other threads allocate.
    void FailNextRecordsForTesting(int count) { m_FailRecordsForTesting = count; }
    void RecordOutsideTheMapForTesting() { m_RecordOutsideTheMap = true; }

private:
    // Records a block from the system heap; releases it and answers null when it
    // cannot be recorded (an unrecorded block could never be released).
    void* Track(void* p);
    bool Record(void* p);
    bool Untrack(void* p);
    // Records a block whose contents must not be lost: as Record does, else
    // on the untracked list (logged); a block that fits on neither is returned
    // all the same and logged as one that can never be released.
    void* TrackKeeping(void* p);
    // Whether p is on the untracked list; remove takes it off.
    bool FindUntracked(const void* p, bool remove) const;

    BlockStartMap m_Starts;
    // Blocks the map cannot hold (addresses it does not cover, or a leaf the
    // system heap refused). Looked up only while the count is non-zero.
    mutable AllocatorSpinLock m_OutsideMutex;
    AddressSet m_Outside;
    std::atomic<size_t> m_OutsideCount{0};

    // Blocks handed out that neither record could hold. Looked up only
    // while the count is non-zero, so the common paths never take its lock.
    enum { kUntrackedCapacity = 64 };
    mutable AllocatorSpinLock m_UntrackedMutex;
    mutable std::atomic<size_t> m_UntrackedCount{0};
    mutable void* m_Untracked[kUntrackedCapacity] = {};
    int m_FailRecordsForTesting = 0;
    bool m_RecordOutsideTheMap = false;
};
