#include "External/Box2D/Common/b2StackAllocator.h"

#include "External/Box2D/Common/b2Math.h"
#include "Runtime/Logging/LogAssert.h"

b2StackAllocator::b2StackAllocator()
{
    m_index = 0;
    m_allocation = 0;
    m_maxAllocation = 0;
    m_entryCount = 0;
}

b2StackAllocator::~b2StackAllocator()
{
    AssertMsg(m_index == 0 && m_entryCount == 0, "b2StackAllocator destroyed with outstanding allocations");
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
    if (entry->usedMalloc)
        b2Free(p);
    else
        m_index -= entry->size;
    m_allocation -= entry->size;
    --m_entryCount;
}
