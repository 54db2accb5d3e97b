#pragma once
// A per-thread LIFO scratch allocator ("TempAlloc"): a pointer bump inside one
// block, a 16-byte header per allocation, no lock. Requests that do not fit go
// to the job-temporary allocator; the block grows between frames to cover the
// overflow seen. Only its own thread may use it.

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    // Inline: the pointer bump is the engine's cheapest allocation.
    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // Always answers true: pointers outside the block go to the overflow allocator.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    void FrameMaintenance(bool cleanup) override;

    // Resizes the block; refused (with an error) while allocations live in it,
    // because the block may move.
    void SetBlockSize(size_t size);
    size_t GetBlockSize() const { return m_BlockSize; }
    // Grows the block to cover the overflow seen, when nothing is live.
    void ManageSize();
    bool IsOverflowAllocation(const void* p) const;

private:
    struct Header
    {
        uint8_t* previous;       // the user pointer of the allocation below, or null
        uint32_t sizeAndFreed;   // (size << 1) | freed
        uint32_t unused;
    };
    static Header* HeaderOf(const void* p) { return reinterpret_cast<Header*>((uint8_t*)p - sizeof(Header)); }
    static size_t SizeOf(const void* p) { return HeaderOf(p)->sizeAndFreed >> 1; }
    bool InBlock(const void* p) const { return (const uint8_t*)p >= m_Block && (const uint8_t*)p < m_Block + m_BlockSize; }
    uint8_t* Top() const { return m_LastAlloc ? m_LastAlloc + SizeOf(m_LastAlloc) : m_Block; }
    static BaseAllocator* OverflowAllocator();
    __attribute__((always_inline)) void* AllocateAligned(size_t size, size_t align);
    void* AllocateOverflow(size_t size, int align);
    void DeallocateOverflow(void* p);
    static uintptr_t AlignUp(uintptr_t value, size_t align) { return (value + align - 1) & ~(uintptr_t)(align - 1); }

    uint8_t* m_Block;
    size_t m_BlockSize;
    uint8_t* m_LastAlloc = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_MaxOverflowBytes = 0;
};

inline void* StackAllocator::Allocate(size_t size, int align)
{
    // The usual alignment of 16 is the header's size: the arithmetic folds to constants.
    if (align == 16)
        return AllocateAligned(size, 16);
    return AllocateAligned(size, (size_t)align);
}

inline void* StackAllocator::AllocateAligned(size_t size, size_t align)
{
    uint8_t* aligned = (uint8_t*)AlignUp((uintptr_t)Top(), align);
    ptrdiff_t freeBytes = (ptrdiff_t)m_BlockSize - (aligned - m_Block);
    size_t headerSize = AlignUp(sizeof(Header), align);
    size_t need = (size + align - 1 + headerSize) & ~(align - 1);
    // Sizes that do not fit the 31-bit header field overflow as well.
    if (freeBytes <= 0 || need > (size_t)freeBytes || size >= 0x80000000u)
        return AllocateOverflow(size, (int)align);
    uint8_t* p = aligned + headerSize;
    Header* header = HeaderOf(p);
    header->previous = m_LastAlloc;
    header->sizeAndFreed = (uint32_t)(size << 1);
    m_LastAlloc = p;
    m_TotalRequestedBytes += size;
    m_BookKeepingMemoryUsage += sizeof(Header);
    UpdatePeak();
    ++m_NumAllocations;
    return p;
}

inline bool StackAllocator::TryDeallocate(void* p)
{
    if (p == nullptr)
        return true;
    if (!InBlock(p))
    {
        DeallocateOverflow(p);
        return true;
    }
    Header* header = HeaderOf(p);
    m_TotalRequestedBytes -= header->sizeAndFreed >> 1;
    m_BookKeepingMemoryUsage -= sizeof(Header);
    --m_NumAllocations;
    header->sizeAndFreed |= 1;
    // Pop the newest while it is freed, so out-of-order frees are reclaimed once
    // everything above them is gone.
    if (p == m_LastAlloc)
        while (m_LastAlloc && (HeaderOf(m_LastAlloc)->sizeAndFreed & 1))
            m_LastAlloc = HeaderOf(m_LastAlloc)->previous;
    return true;
}
