#pragma once
// A pool heap: small requests are served from pools of the system heap, each
// managed by a TLSF heap; requests too large for a pool get their own block
// with a size header. A pool is returned to the system on its last release.
// It needs nothing from the memory manager, so it serves as the fallback
// before start-up and after shutdown. Thread-safe when locking is on.

#include "Platform/TLSF/tlsf.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

template<class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // bucketAllocator must be null (no small-block buckets in this engine).
    DynamicHeapAllocator(uint32_t poolIncrementSize, size_t splitLimit, bool useLocking,
                         void* bucketAllocator, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    bool CheckIntegrity() override;

    // Live pools, for tests and statistics.
    int GetPoolCount() const;

private:
    struct PoolElement
    {
        PoolElement* prev;
        PoolElement* next;
        tlsf_t tlsfPool;
        void* memoryBase;
        uint32_t memorySize;
        uint32_t allocationCount;
    };
    struct PoolList
    {
        PoolElement* first = nullptr;
        PoolElement* last = nullptr;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* allocation;      // the raw block
        void* returnedPtr;     // the user pointer
        size_t size;           // the raw size
        size_t requestedSize;
    };

    // Caller holds m_Mutex.
    PoolElement* FindPoolFromPtr(const void* p, PoolList** owner = nullptr) const;
    LargeAllocation* FindLargeAllocation(const void* p, LargeAllocation** previous) const;
    void* AllocateLocked(size_t size, int align);
    bool DeallocateLocked(void* p);
    PoolElement* CreatePool(PoolList& list, size_t size);
    void DestroyPool(PoolList& list, PoolElement* pool);
    static void Unlink(PoolList& list, PoolElement* pool);
    static void PushFront(PoolList& list, PoolElement* pool);

    PoolList m_SmallTLSFPools;
    PoolList m_LargeTLSFPools;
    LargeAllocation* m_FirstLargeAllocation = nullptr;
    mutable Mutex m_DHAMutex;
    bool m_UseLocking;
    uint32_t m_RequestedPoolSize;
    size_t m_SplitLimit;
};

class LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
