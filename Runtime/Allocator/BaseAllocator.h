#pragma once
// The interface behind every memory label: the memory manager routes each
// allocation to one of these. Counters are plain fields; kinds that are used
// from several threads guard them with their own lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    // The name is not copied: pass a string that outlives the allocator.
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // align is a power of two of at least 16 (the manager normalises it). Null on failure.
    virtual void* Allocate(size_t size, int align) = 0;
    // The block keeps min(old, new) bytes; null leaves the old block untouched.
    virtual void* Reallocate(void* p, size_t size, int align) = 0;
    virtual void Deallocate(void* p) = 0;
    // Releases p and answers true when it is this allocator's block.
    virtual bool TryDeallocate(void* p);
    virtual bool Contains(const void* p) const = 0;
    virtual size_t GetPtrSize(const void* p) const = 0;
    // False when the allocator cannot serve the calling thread.
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_TotalRequestedBytes; }
    virtual size_t GetReservedMemorySize() const { return m_TotalReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakRequestedBytes; }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingMemoryUsage; }
    virtual int GetNumberOfAllocations() const { return m_NumAllocations; }

    virtual void GetFreeBlockCount(int* /*freeCount*/, int /*size*/) {}
    virtual void GetUsedBlockCount(int* /*usedCount*/, int /*size*/) {}

    // Per-thread hooks and the per-frame hook; most kinds do nothing here.
    virtual void ThreadInitialize(BaseAllocator* /*allocator*/) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool /*cleanup*/) {}
    virtual bool IsDelayedRelease() { return false; }

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    void UpdatePeak()
    {
        if (m_TotalRequestedBytes > m_PeakRequestedBytes)
            m_PeakRequestedBytes = m_TotalRequestedBytes;
    }

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    int32_t m_NumAllocations = 0;
    uint64_t m_TotalRequestedBytes = 0;
    uint64_t m_TotalReservedBytes = 0;
    uint64_t m_PeakRequestedBytes = 0;
    uint64_t m_BookKeepingMemoryUsage = 0;
};

// Identifiers handed to allocators in creation order; the first gets 1.
extern std::atomic<uint32_t> g_IncrementIdentifier;
