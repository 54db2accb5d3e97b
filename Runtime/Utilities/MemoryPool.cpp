#include "Runtime/Utilities/MemoryPool.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

MemoryPool::PoolList* MemoryPool::s_MemoryPools = nullptr;

static RegisterRuntimeInitializeAndCleanup s_MemoryPoolRegistryCallbacks(&MemoryPool::StaticInitialize, &MemoryPool::StaticDestroy, 0, nullptr);

namespace
{
    const int kBubbleGranularity = 4096;

    // Blocks need not be pointer-aligned (block sizes are not rounded), so the
    // link in a free block is read and written bytewise.
    inline void* ReadLink(void* block)
    {
        void* next;
        std::memcpy(&next, block, sizeof(next));
        return next;
    }
    inline void WriteLink(void* block, void* next)
    {
        std::memcpy(block, &next, sizeof(next));
    }
}

MemoryPool::MemoryPool(bool /*threadCheck*/, const char* /*name*/, int blockSize, int bubbleSize,
                       MemLabelIdentifier label, int alignment)
    : m_BlockSize(blockSize < (int)sizeof(void*) ? (int)sizeof(void*) : blockSize)
    , m_Bubbles(label)
    , m_HeadOfFreeList(nullptr)
    , m_AllocateMemoryAutomatically(true)
    , m_Alignment(alignment)
    , m_Label(label)
{
    // A bubble smaller than a block would hold no block at all.
    const int64_t wanted = bubbleSize > m_BlockSize ? bubbleSize : m_BlockSize;
    m_BubbleSize = (int)((wanted + kBubbleGranularity - 1) / kBubbleGranularity * kBubbleGranularity);
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > (size_t)m_BlockSize)
    {
        char message[128];
        snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d", (int)size, m_BlockSize);
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError);
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
    {
        AllocNewBubble();
        if (m_HeadOfFreeList == nullptr)
            return nullptr;
    }
    void* block = m_HeadOfFreeList;
    m_HeadOfFreeList = ReadLink(block);
    ++m_BlocksInUse;
    return block;
}

void MemoryPool::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    WriteLink(ptr, m_HeadOfFreeList);
    m_HeadOfFreeList = ptr;
    --m_BlocksInUse;
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllocateMemoryAutomatically)
        return;
    char* bubble = static_cast<char*>(malloc_internal((size_t)m_BubbleSize, m_Alignment, m_Label,
                                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (bubble == nullptr || !m_Bubbles.push_back(static_cast<void*>(bubble)))
    {
        free_alloc_internal(bubble, m_Label);
        DebugStringToFile("out of memory!", 0, __FILE__, __LINE__, kError);
        return;
    }
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
        WriteLink(bubble + (size_t)i * m_BlockSize, bubble + (size_t)(i + 1) * m_BlockSize);
    WriteLink(bubble + (size_t)(m_BlocksPerBubble - 1) * m_BlockSize, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        free_alloc_internal(bubble, m_Label);
    dynamic_array<void*, 8> released(m_Label);
    m_Bubbles.swap(released);
    m_HeadOfFreeList = nullptr;
    m_BlocksInUse = 0;
}

void MemoryPool::RegisterStaticMemoryPool(MemoryPool* pool, MemoryPool** owner)
{
    // A pool may be registered from a static constructor, before start-up.
    if (s_MemoryPools == nullptr)
        StaticInitialize(nullptr);
    s_MemoryPools->push_back(RegisteredPool{ pool, owner });
}

void MemoryPool::StaticInitialize(void*)
{
    if (s_MemoryPools == nullptr)
        s_MemoryPools = ZUVEV_NEW(PoolList, kMemPoolAlloc)();
}

void MemoryPool::StaticDestroy(void*)
{
    if (s_MemoryPools == nullptr)
        return;
    for (RegisteredPool& registered : *s_MemoryPools)
    {
        MemoryPool* pool = registered.pool;
        if (pool->m_BlocksInUse != 0)
        {
            // Freeing the bubbles would pull memory from under whoever still
            // holds the blocks (a container that outlives cleanup): the pool
            // stays, unregistered, and its owner keeps using it.
            char message[192];
            snprintf(message, sizeof(message),
                     "A memory pool of %d-byte blocks still has %d blocks in use at runtime cleanup; it is kept, not destroyed",
                     pool->m_BlockSize, pool->m_BlocksInUse);
            AssertMsg(false, message);
            continue;
        }
        if (registered.owner != nullptr)
            *registered.owner = nullptr;
        ZUVEV_DELETE(pool, kMemPoolAlloc);
    }
    ZUVEV_DELETE(s_MemoryPools, kMemPoolAlloc);
}
