#include "Runtime/Jobs/JobSystemMemory.h"

#include <atomic>

namespace
{
    std::atomic<uint64_t> s_AllocationCount(0);
}

void* JobSystemAllocate(size_t size, MemLabelIdentifier label, int align)
{
    s_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return malloc_internal(size, align, label, kAllocateOptionNone, __FILE__, __LINE__);
}

void JobSystemFree(void* ptr, MemLabelIdentifier label)
{
    free_alloc_internal(ptr, label);
}

uint64_t GetJobSystemAllocationCount()
{
    return s_AllocationCount.load(std::memory_order_relaxed);
}
