#pragma once
// Fixed-size blocks handed out from large chunks ("bubbles", whole multiples
// of 4 KiB) with an intrusive free list: allocation and release are a pointer
// pop and push, with no header per block. Bubbles go back to the memory
// manager only in DeallocateAll and the destructor.
//
// Threads: one thread at a time; nothing locks.

#include <cstddef>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

class MemoryPool
{
public:
    // threadCheck and name are accepted for callers' documentation only. The
    // block size is at least 8 (a free block holds the next free block); the
    // bubble size is rounded up to a multiple of 4,096 and holds at least one block.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize,
               MemLabelIdentifier label = kMemPoolAlloc, int alignment = 16);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate() { return Allocate((size_t)m_BlockSize); }
    // One block; null (logged) when size exceeds the block size or no bubble can be had.
    void* Allocate(size_t size);
    // Null is ignored. The block must come from this pool: nothing checks it.
    void Deallocate(void* ptr);
    // Releases every bubble; blocks handed out before become invalid.
    void DeallocateAll();
    // Adds a bubble and puts its blocks, in address order, at the head of the free list.
    void AllocNewBubble();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

    // Blocks handed out and not yet released.
    int GetBlocksInUse() const { return m_BlocksInUse; }

    // The registry of pools destroyed at runtime cleanup; it owns the pool
    // (made with ZUVEV_NEW under "PoolAlloc") from here on. Cleanup sets
    // *owner (when given) to null as it destroys the pool. A pool with blocks
    // still in use at cleanup is not destroyed (asserted): it stays with its
    // owner, so late users never touch freed memory.
    static void RegisterStaticMemoryPool(MemoryPool* pool, MemoryPool** owner = nullptr);
    static void StaticInitialize(void* userData);
    static void StaticDestroy(void* userData);

private:
    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*, 8> m_Bubbles;
    void* m_HeadOfFreeList;
    bool m_AllocateMemoryAutomatically;
    int m_Alignment;
    MemLabelIdentifier m_Label;
    int m_BlocksInUse = 0;

    struct RegisteredPool
    {
        MemoryPool* pool;
        MemoryPool** owner;
    };
    typedef std::vector<RegisteredPool, stl_allocator<RegisteredPool, kMemPoolAlloc, 16> > PoolList;
    static PoolList* s_MemoryPools;
};

// One shared pool per block size, created on first use (thread-safe) and
// destroyed at runtime cleanup with the other registered pools when none of its
// blocks is in use (used again after that, it is made anew). Node containers
// of any thread share these pools (an object's members are freed by its
// destructor on the batch-delete thread while the main thread allocates), so
// Allocate and Deallocate here take the pool's lock; get_pool is for callers
// that use the pool on one thread only.
template<size_t Size>
struct memory_pool_impl
{
    static MemoryPool& get_pool()
    {
        Shared& shared = get_shared();
        Mutex::AutoLock lock(shared.mutex);
        return shared.Pool();
    }

    static void* Allocate()
    {
        Shared& shared = get_shared();
        Mutex::AutoLock lock(shared.mutex);
        return shared.Pool().Allocate(Size);
    }
    static void Deallocate(void* ptr)
    {
        Shared& shared = get_shared();
        Mutex::AutoLock lock(shared.mutex);
        // A pool with blocks in use outlives cleanup, so a block always has its pool.
        AssertMsg(ptr == nullptr || shared.pool != nullptr, "memory_pool: a block was released to a shared pool that does not exist");
        if (shared.pool != nullptr)
            shared.pool->Deallocate(ptr);
    }

private:
    struct Shared
    {
        MemoryPool* pool = nullptr;  // null until first use and once cleanup destroyed it
        Mutex mutex;

        MemoryPool& Pool()
        {
            if (pool == nullptr)
            {
                pool = ZUVEV_NEW(MemoryPool, kMemPoolAlloc)(true, "mempoolalloc", (int)Size, 32 * 1024, kMemPoolAlloc, 16);
                MemoryPool::RegisterStaticMemoryPool(pool, &pool);
            }
            return *pool;
        }
    };

    static Shared& get_shared()
    {
        // Never destroyed: containers released during static destruction still reach it.
        alignas(Shared) static unsigned char storage[sizeof(Shared)];
        static Shared* shared = new (storage) Shared();
        return *shared;
    }
};

// A standard allocator for node-based containers (lists, sets, maps): single
// nodes come from the shared pool of the node's size, under its lock; the rare
// array request goes to the "PoolAlloc" heap. Containers using it should be
// gone before runtime cleanup, which destroys the shared pools that are empty.
template<typename T>
class memory_pool
{
public:
    typedef T value_type;
    template<typename U>
    struct rebind { typedef memory_pool<U> other; };

    memory_pool() noexcept = default;
    template<typename U>
    memory_pool(const memory_pool<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count == 1)
            return static_cast<T*>(memory_pool_impl<sizeof(T)>::Allocate());
        return static_cast<T*>(malloc_internal(count * sizeof(T), alignof(T), kMemPoolAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    }

    void deallocate(T* ptr, size_t count) noexcept
    {
        if (count == 1)
            memory_pool_impl<sizeof(T)>::Deallocate(ptr);
        else
            free_alloc_internal(ptr, kMemPoolAlloc);
    }

    template<typename U>
    bool operator==(const memory_pool<U>&) const noexcept { return true; }
    template<typename U>
    bool operator!=(const memory_pool<U>&) const noexcept { return false; }
};
