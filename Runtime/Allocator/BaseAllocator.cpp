#include "Runtime/Allocator/BaseAllocator.h"

std::atomic<uint32_t> g_IncrementIdentifier{0};

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(g_IncrementIdentifier.fetch_add(1) + 1)
{
}

bool BaseAllocator::TryDeallocate(void* p)
{
    if (!Contains(p))
        return false;
    Deallocate(p);
    return true;
}
