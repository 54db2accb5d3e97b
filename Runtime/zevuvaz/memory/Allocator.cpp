#include "Runtime/zevuvaz/memory/Allocator.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"

namespace zevuvaz
{
namespace memory
{
namespace
{
uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}
}

void* ZevuvazAllocator::Allocate(size_t size, size_t alignment)
{
    return malloc_internal(size, std::max<size_t>(alignment, 1), m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void ZevuvazAllocator::Deallocate(void* p)
{
    if (p != nullptr)
        ZUVEV_FREE(m_Label, p);
}

ChainedAllocator::~ChainedAllocator() { Reset(); }

void ChainedAllocator::Reset()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        ZUVEV_FREE(kMemAnimation, block);
        block = next;
    }
    m_First = m_Last = nullptr;
    m_Current = nullptr;
}

bool ChainedAllocator::AppendBlock(size_t capacity)
{
    const size_t header = sizeof(Block);
    void* memory = malloc_internal(capacity + header + 15, 16, kMemAnimation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->data = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(memory) + header, 16));
    block->capacity = capacity;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    m_Current = block->data;
    return true;
}

void ChainedAllocator::Init()
{
    if (m_First == nullptr)
        AppendBlock(m_DefaultBlockSize);
}

void ChainedAllocator::Reserve(size_t length)
{
    if (length == 0)
        return;
    AppendBlock(m_First == nullptr ? length : std::max(m_DefaultBlockSize, length));
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    Init();
    alignment = std::max<size_t>(alignment, 1);
    const size_t need = size + alignment - 1;
    if (m_Last == nullptr || m_Current + need > m_Last->data + m_Last->capacity)
    {
        if (!AppendBlock(std::max(m_DefaultBlockSize, need)))
            return nullptr;
    }
    uint8_t* p = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(m_Current), alignment));
    m_Current = p + size;
    return p;
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t p = AlignUp(reinterpret_cast<uintptr_t>(m_Current), alignment);
    if (p + size > reinterpret_cast<uintptr_t>(m_Start) + m_Size || p < reinterpret_cast<uintptr_t>(m_Current))
        return nullptr;
    m_Current = reinterpret_cast<uint8_t*>(p + size);
    return reinterpret_cast<void*>(p);
}
}
}
