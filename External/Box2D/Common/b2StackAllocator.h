#pragma once
// Per-step scratch memory of the world, strictly last-in first-out: blocks come
// from a 100 KiB in-place buffer, or from the heap once the buffer is used up.
// At most 32 allocations may be outstanding. Not thread-safe.
// A heap block that is given back is kept for the next heap allocation at the
// same depth (the largest one seen there), so a world whose islands outgrow the
// buffer does not return its constraint arrays to the heap and fault them back
// in on every step. Kept blocks go back to the heap with the allocator.

#include "External/Box2D/Common/b2Settings.h"

const int32 b2_stackSize = 100 * 1024;
const int32 b2_maxStackEntries = 32;

struct b2StackEntry
{
    char* data;
    int32 size;
    bool usedMalloc;
};

class b2StackAllocator
{
public:
    b2StackAllocator();
    ~b2StackAllocator();

    // Returns null (after a debug assertion) when 32 allocations are outstanding.
    void* Allocate(int32 size);
    // p must be the most recent outstanding allocation.
    void Free(void* p);

    int32 GetMaxAllocation() const { return m_maxAllocation; }
    int32 GetEntryCount() const { return m_entryCount; }

private:
    char m_data[b2_stackSize];
    int32 m_index;
    int32 m_allocation;
    int32 m_maxAllocation;
    b2StackEntry m_entries[b2_maxStackEntries];
    int32 m_entryCount;
    // Heap blocks kept for reuse, by entry index; null where none is kept.
    char* m_spareBlocks[b2_maxStackEntries];
    int32 m_spareSizes[b2_maxStackEntries];
};
