#pragma once
// Test code only: the live blocks of every allocator the memory manager
// routes to, for tests that pin that a piece of work keeps nothing allocated.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

inline size_t LiveAllocations()
{
    MemoryManager& manager = GetMemoryManager();
    size_t count = manager.GetFallbackAllocator() != nullptr ? manager.GetFallbackAllocator()->GetNumberOfAllocations() : 0;
    for (uint32_t i = 0; i < manager.GetNumberOfAllocators(); ++i)
        count += manager.GetRegisteredAllocator(i)->GetNumberOfAllocations();
    return count;
}
