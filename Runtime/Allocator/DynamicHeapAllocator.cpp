#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    // Locks only when the allocator was made with locking on.
    class OptionalLock
    {
    public:
        OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
        {
            if (m_Mutex)
                m_Mutex->Lock();
        }
        ~OptionalLock()
        {
            if (m_Mutex)
                m_Mutex->Unlock();
        }
        OptionalLock(const OptionalLock&) = delete;
        OptionalLock& operator=(const OptionalLock&) = delete;
    private:
        Mutex* m_Mutex;
    };

    inline size_t RoundUp(size_t value, size_t multiple) { return (value + multiple - 1) & ~(multiple - 1); }

    // The walker of the integrity check: every block is acceptable.
    void ValidateTlsfAllocation(void* /*ptr*/, size_t /*size*/, int /*used*/, void* /*user*/) {}

    const int kLargeAllocationAttempts = 5;
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(uint32_t poolIncrementSize, size_t splitLimit, bool useLocking,
                                                        void* /*bucketAllocator*/, const char* name)
    : BaseAllocator(name)
    , m_UseLocking(useLocking)
    , m_RequestedPoolSize(poolIncrementSize)
    , m_SplitLimit(splitLimit)
{
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_DHAMutex);
    while (m_SmallTLSFPools.first)
        DestroyPool(m_SmallTLSFPools, m_SmallTLSFPools.first);
    while (m_LargeTLSFPools.first)
        DestroyPool(m_LargeTLSFPools, m_LargeTLSFPools.first);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolList& list, PoolElement* pool)
{
    (pool->prev ? pool->prev->next : list.first) = pool->next;
    (pool->next ? pool->next->prev : list.last) = pool->prev;
    pool->prev = pool->next = nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::PushFront(PoolList& list, PoolElement* pool)
{
    pool->prev = nullptr;
    pool->next = list.first;
    (list.first ? list.first->prev : list.last) = pool;
    list.first = pool;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement*
DynamicHeapAllocator<LLAllocator>::CreatePool(PoolList& list, size_t size)
{
    // Halve the trial size while the system refuses; the pool records what it got.
    size_t poolSize = m_RequestedPoolSize;
    void* memory = LLAllocator::Malloc(poolSize);
    while (memory == nullptr && poolSize / 2 > 2 * size)
    {
        poolSize /= 2;
        memory = LLAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;
    PoolElement* pool = static_cast<PoolElement*>(LLAllocator::Malloc(sizeof(PoolElement)));
    tlsf_t tlsf = pool ? tlsf_create(memory, poolSize) : nullptr;
    if (tlsf == nullptr)
    {
        LLAllocator::Free(pool, sizeof(PoolElement));
        LLAllocator::Free(memory, poolSize);
        return nullptr;
    }
    pool->tlsfPool = tlsf;
    pool->memoryBase = memory;
    pool->memorySize = (uint32_t)poolSize;
    pool->allocationCount = 0;
    Mutex::AutoLock lock(m_DHAMutex);   // list changes lock even when locking is off
    PushFront(list, pool);
    m_TotalReservedBytes += poolSize;
    m_BookKeepingMemoryUsage += sizeof(PoolElement);
    return pool;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::DestroyPool(PoolList& list, PoolElement* pool)
{
    Mutex::AutoLock lock(m_DHAMutex);
    Unlink(list, pool);
    tlsf_destroy(pool->tlsfPool);
    LLAllocator::Free(pool->memoryBase, pool->memorySize);
    m_TotalReservedBytes -= pool->memorySize;
    m_BookKeepingMemoryUsage -= sizeof(PoolElement);
    LLAllocator::Free(pool, sizeof(PoolElement));
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement*
DynamicHeapAllocator<LLAllocator>::FindPoolFromPtr(const void* p, PoolList** owner) const
{
    const uint8_t* address = static_cast<const uint8_t*>(p);
    for (const PoolList* list : {&m_SmallTLSFPools, &m_LargeTLSFPools})
        for (PoolElement* pool = list->first; pool; pool = pool->next)
        {
            const uint8_t* base = static_cast<const uint8_t*>(pool->memoryBase);
            if (address >= base && address < base + pool->memorySize)
            {
                if (owner)
                    *owner = const_cast<PoolList*>(list);
                return pool;
            }
        }
    return nullptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation*
DynamicHeapAllocator<LLAllocator>::FindLargeAllocation(const void* p, LargeAllocation** previous) const
{
    LargeAllocation* before = nullptr;
    for (LargeAllocation* large = m_FirstLargeAllocation; large; before = large, large = large->next)
        if (large->returnedPtr == p)
        {
            if (previous)
                *previous = before;
            return large;
        }
    return nullptr;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, int align)
{
    OptionalLock lock(m_DHAMutex, m_UseLocking);
    return AllocateLocked(size, align);
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLocked(size_t size, int align)
{
    // Round to a thirty-second of the size's power of two, so freed blocks fit later requests.
    if (size > SIZE_MAX - (size_t)align)
    {
        DebugStringToFile("Size overflow in allocator.", 0, "", __LINE__, kError | kFatal);
        return nullptr;
    }
    size_t rounded = RoundUp(size, (size_t)align);
    if (rounded > 32)
    {
        size_t step = (size_t)1 << (63 - __builtin_clzll(rounded) - 5);
        if (rounded > SIZE_MAX - step)
        {
            DebugStringToFile("Size overflow in allocator.", 0, "", __LINE__, kError | kFatal);
            return nullptr;
        }
        rounded = RoundUp(rounded, step);
    }

    PoolList& list = m_SplitLimit > rounded ? m_SmallTLSFPools : m_LargeTLSFPools;
    void* p = nullptr;
    PoolElement* pool = nullptr;
    if (m_RequestedPoolSize > size && list.first)
    {
        pool = list.first;
        p = tlsf_memalign(pool->tlsfPool, (size_t)align, rounded);
    }
    if (p == nullptr && m_RequestedPoolSize / 4 > size)
    {
        for (pool = list.last; pool; pool = pool->prev)
        {
            p = tlsf_memalign(pool->tlsfPool, (size_t)align, rounded);
            if (p)
            {
                Mutex::AutoLock listLock(m_DHAMutex);
                Unlink(list, pool);
                PushFront(list, pool);
                break;
            }
        }
    }
    if (p == nullptr && m_RequestedPoolSize > 2 * size)
    {
        pool = CreatePool(list, size);
        if (pool)
            p = tlsf_memalign(pool->tlsfPool, (size_t)align, rounded);
    }

    if (p)
    {
        ++pool->allocationCount;
        m_TotalRequestedBytes += tlsf_block_size(p);
        UpdatePeak();
        ++m_NumAllocations;
        return p;
    }

    // Too large for a pool, or no pool could serve it: a block of its own.
    size_t rawSize = AllocationSizeHeader::RawSize(size, align);
    void* raw = nullptr;
    for (int attempt = 1; attempt <= kLargeAllocationAttempts; ++attempt)
    {
        raw = LLAllocator::Malloc(rawSize);
        if (raw)
            break;
        if (attempt == kLargeAllocationAttempts)
        {
            printf_console("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
                           (unsigned long long)size);
            return nullptr;
        }
        printf_console("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n",
                       attempt, (unsigned long long)size);
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
    }
    LargeAllocation* large = static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)));
    if (large == nullptr)
    {
        LLAllocator::Free(raw, rawSize);
        return nullptr;
    }
    m_TotalReservedBytes += size;
    large->next = m_FirstLargeAllocation;
    large->allocation = raw;
    large->returnedPtr = AllocationSizeHeader::Init(raw, size, align);
    large->size = rawSize;
    large->requestedSize = size;
    m_FirstLargeAllocation = large;
    m_TotalRequestedBytes += size;
    m_BookKeepingMemoryUsage += rawSize - size;
    UpdatePeak();
    ++m_NumAllocations;
    return large->returnedPtr;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::DeallocateLocked(void* p)
{
    PoolList* list = nullptr;
    if (PoolElement* pool = FindPoolFromPtr(p, &list))
    {
        m_TotalRequestedBytes -= tlsf_block_size(p);
        --m_NumAllocations;
        --pool->allocationCount;
        tlsf_free(pool->tlsfPool, p);
        if (pool->allocationCount == 0)
            DestroyPool(*list, pool);
        return true;
    }
    LargeAllocation* previous = nullptr;
    LargeAllocation* large = FindLargeAllocation(p, &previous);
    if (large == nullptr)
        return false;
    m_TotalRequestedBytes -= large->requestedSize;
    m_BookKeepingMemoryUsage -= large->size - large->requestedSize;
    --m_NumAllocations;
    (previous ? previous->next : m_FirstLargeAllocation) = large->next;
    m_TotalReservedBytes -= large->requestedSize;
    LLAllocator::Free(large->allocation, large->size);
    LLAllocator::Free(large, sizeof(LargeAllocation));
    return true;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* p)
{
    if (p == nullptr)
        return true;
    OptionalLock lock(m_DHAMutex, m_UseLocking);
    return DeallocateLocked(p);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* p)
{
    TryDeallocate(p);
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    OptionalLock lock(m_DHAMutex, m_UseLocking);
    size_t oldSize;
    if (PoolElement* pool = FindPoolFromPtr(p))
    {
        oldSize = tlsf_block_size(p);
        if (void* resized = tlsf_realloc_align(pool->tlsfPool, p, (size_t)align, RoundUp(size, (size_t)align)))
        {
            m_TotalRequestedBytes += tlsf_block_size(resized);
            UpdatePeak();
            m_TotalRequestedBytes -= oldSize;
            return resized;
        }
    }
    else if (LargeAllocation* large = FindLargeAllocation(p, nullptr))
        oldSize = large->requestedSize;
    else
        return nullptr;   // not a block of this heap: nothing can be read from it

    void* moved = AllocateLocked(size, align);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    DeallocateLocked(p);
    return moved;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* p) const
{
    OptionalLock lock(m_DHAMutex, m_UseLocking || !Thread::CurrentThreadIsMainThread());
    return FindPoolFromPtr(p) != nullptr || FindLargeAllocation(p, nullptr) != nullptr;
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* p) const
{
    OptionalLock lock(m_DHAMutex, m_UseLocking || !Thread::CurrentThreadIsMainThread());
    if (FindPoolFromPtr(p))
        return tlsf_block_size(const_cast<void*>(p));
    if (LargeAllocation* large = FindLargeAllocation(p, nullptr))
        return large->requestedSize;
    return 0;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    OptionalLock lock(m_DHAMutex, m_UseLocking);
    int faults = 0;
    for (PoolList* list : {&m_SmallTLSFPools, &m_LargeTLSFPools})
        for (PoolElement* pool = list->first; pool; pool = pool->next)
            faults += tlsf_check_heap(pool->tlsfPool);
    for (PoolList* list : {&m_SmallTLSFPools, &m_LargeTLSFPools})
        for (PoolElement* pool = list->first; pool; pool = pool->next)
            tlsf_walk_heap(pool->tlsfPool, ValidateTlsfAllocation, nullptr);
    return faults == 0;
}

template<class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    Mutex::AutoLock lock(m_DHAMutex);
    int count = 0;
    for (const PoolList* list : {&m_SmallTLSFPools, &m_LargeTLSFPools})
        for (PoolElement* pool = list->first; pool; pool = pool->next)
            ++count;
    return count;
}

template class DynamicHeapAllocator<LowLevelAllocator>;
