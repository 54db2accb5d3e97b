#pragma once
// The lock-free block allocator behind "TempJobAlloc": pieces are carved from
// a current block by one atomic add; a block is reused once every piece in it
// is released. Requests that do not fit a block, or that come while every block
// is in use, overflow to "TempOverflow". Any thread may allocate and release;
// the mutex is taken only to switch blocks.
//
// Threads are spread over a few lanes, each with its own current block, so that
// eight threads do not all add to one shared counter (that alone would make job
// scratch memory many times slower than the system heap's per-thread caches).

#include <atomic>

#include "Runtime/Allocator/AddressSet.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    ThreadsafeLinearAllocator(int blockSize, int maxBlockCount, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    // A pointer without a live tag (released twice, or not from here) is logged and ignored.
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    // With cleanup true, logs blocks that still hold allocations (a leak).
    void FrameMaintenance(bool cleanup) override;

    // Makes a block with no live pieces current for the lane: one this lane used
    // before, else a new one, else any idle one, else one taken from an idle
    // lane; false when every block holds live pieces. Caller holds m_Mutex.
    bool SelectFreeBlock(int lane);

private:
    // Used bytes (low 32 bits) and live pieces (high 32 bits) share one atomic
    // word, so a piece costs a single atomic add and a reset can check both at once.
    struct alignas(64) Block
    {
        uint8_t* memory;
        std::atomic<uint64_t> state;
    };
    // Which lane a block is current for (or -1) and which lane used it last (its
    // memory is warm in that thread's cache). Kept apart from the blocks so that
    // choosing a block never touches the lines other lanes are adding to.
    // Changed under m_Mutex.
    struct BlockOwner
    {
        int16_t lane;
        int16_t lastLane;
    };
    struct alignas(64) Lane
    {
        std::atomic<int> current{-1};
    };
    enum { kMaxLanes = 16 };

    static uint32_t UsedBytes(uint64_t state) { return (uint32_t)state; }
    static uint32_t LiveCount(uint64_t state) { return (uint32_t)(state >> 32); }
    static constexpr uint64_t kOnePiece = 1ull << 32;

    // Resets a block with no live pieces to unused; false when a piece appeared.
    static bool ResetIfEmpty(Block& block);
    int LaneOfCallingThread();
    void* AllocateOverflow(size_t total, size_t size, int align);

    // Read on every allocation and release, written only at construction: kept on
    // a cache line of their own, away from the lock and the counters.
    alignas(64) Block* m_Blocks;
    int m_LaneCount;   // a power of two
    int m_BlockSize;
    int m_MaxBlockCount;
    void* m_BlockMemory;   // the raw allocation behind m_Blocks

    Lane m_Lanes[kMaxLanes];
    alignas(64) std::atomic<int> m_NumBlocks{0};
    std::atomic<int> m_OverflowAllocationCount{0};
    alignas(64) mutable Mutex m_Mutex;
    BlockOwner m_Owners[256];
    // The user pointers of live overflow pieces: they sit inside the overflow
    // allocator's blocks, not at their start, so only an exact record can own them.
    AddressSet m_OverflowPointers;
};
