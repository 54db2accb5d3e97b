#include "External/Box2D/Common/b2StackAllocator.h"

#include "External/Box2D/Common/b2Math.h"
#include "Runtime/Logging/LogAssert.h"

b2StackAllocator::b2StackAllocator()
{
    m_index = 0;
    m_allocation = 0;
    m_maxAllocation = 0;
    m_entryCount = 0;
    for (int32 i = 0; i < b2_maxStackEntries; ++i)
    {
        m_spareBlocks[i] = nullptr;
        m_spareSizes[i] = 0;
    }
}

b2StackAllocator::~b2StackAllocator()
{
    AssertMsg(m_index == 0 && m_entryCount == 0, "b2StackAllocator destroyed with outstanding allocations");
    for (int32 i = 0; i < b2_maxStackEntries; ++i)
    {
        if (m_spareBlocks[i] != nullptr)
            b2Free(m_spareBlocks[i]);
    }
}

void* b2StackAllocator::Allocate(int32 size)
{
    // The entry table is fixed: writing past it would corrupt the allocator.
    if (m_entryCount >= b2_maxStackEntries)
    {
        AssertMsg(false, "b2StackAllocator: more than 32 outstanding allocations");
        return nullptr;
    }

    b2StackEntry* entry = m_entries + m_entryCount;
    entry->size = size;
    if (m_index + size > b2_stackSize)
    {
        // The kept block stays recorded while it is in use.
        char* spare = m_spareBlocks[m_entryCount];
        if (spare != nullptr && m_spareSizes[m_entryCount] >= size)
            entry->data = spare;
        else
            entry->data = (char*)b2Alloc(size);
        entry->usedMalloc = true;
    }
    else
    {
        entry->data = m_data + m_index;
        entry->usedMalloc = false;
        m_index += size;
    }

    m_allocation += size;
    m_maxAllocation = b2Max(m_maxAllocation, m_allocation);
    ++m_entryCount;
    return entry->data;
}

void b2StackAllocator::Free(void* p)
{
    if (m_entryCount <= 0)
    {
        AssertMsg(false, "b2StackAllocator::Free with no outstanding allocation");
        return;
    }
    b2StackEntry* entry = m_entries + m_entryCount - 1;
    AssertMsg(p == entry->data, "b2StackAllocator::Free out of last-in first-out order");
    int32 index = m_entryCount - 1;
    if (entry->usedMalloc)
    {
        // A fresh heap block was taken only because the kept one was missing or
        // too small: the fresh one replaces it.
        if (entry->data != m_spareBlocks[index])
        {
            if (m_spareBlocks[index] != nullptr)
                b2Free(m_spareBlocks[index]);
            m_spareBlocks[index] = entry->data;
            m_spareSizes[index] = entry->size;
        }
    }
    else
    {
        m_index -= entry->size;
    }
    m_allocation -= entry->size;
    --m_entryCount;
}
