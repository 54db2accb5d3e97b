#pragma once
// The lock-free block allocator behind "TempJobAlloc": pieces are carved from
// the current block by one atomic add; a block is reused once every piece in it
// is released. Requests that do not fit a block, or that come while every block
// is in use, overflow to "TempOverflow". Any thread may allocate and release;
// the mutex is taken only to switch blocks.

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

    // Makes a block with no live pieces (or a new one) current. Caller holds m_Mutex.
    bool SelectFreeBlock();

private:
    // Used bytes (low 32 bits) and live pieces (high 32 bits) share one atomic
    // word, so a piece costs a single atomic add and a reset can check both at once.
    struct Block
    {
        uint8_t* memory;
        std::atomic<uint64_t> state;
    };
    static uint32_t UsedBytes(uint64_t state) { return (uint32_t)state; }
    static uint32_t LiveCount(uint64_t state) { return (uint32_t)(state >> 32); }
    static constexpr uint64_t kOnePiece = 1ull << 32;

    // Resets an empty, non-current block to unused; false when a piece appeared.
    static bool ResetIfEmpty(Block& block);
    // Drops one piece from a block; an emptied block revives allocation when
    // every block had been in use.
    void ReleasePiece(int index);
    void* AllocateOverflow(size_t total, size_t size, int align);

    Block* m_Blocks;
    std::atomic<int> m_CurrentBlock{-1};
    std::atomic<int> m_NumBlocks{0};
    std::atomic<int> m_OverflowAllocationCount{0};
    // The user pointers of live overflow pieces: they sit inside the overflow
    // allocator's blocks, not at their start, so only an exact record can own them.
    AddressSet m_OverflowPointers;
    int m_BlockSize;
    int m_MaxBlockCount;
    mutable Mutex m_Mutex;
};
