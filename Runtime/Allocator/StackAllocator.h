#pragma once
// A per-thread LIFO scratch allocator ("TempAlloc"): a pointer bump inside one
// block, a 16-byte header per allocation, no lock. Requests that do not fit go
// to the job-temporary allocator; the block grows between frames to cover the
// overflow seen. Only its own thread may use it.

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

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

    uint8_t* m_Block;
    size_t m_BlockSize;
    uint8_t* m_LastAlloc = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_MaxOverflowBytes = 0;
};
