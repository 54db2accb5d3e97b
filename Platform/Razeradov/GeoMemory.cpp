#include "Platform/Razeradov/GeoMemory.h"

#include <atomic>
#include <cstdlib>

namespace Geo
{
const GeoGuid GeoGuid::Invalid = {};

namespace
{
AnsiAllocator s_BuiltIn;
std::atomic<Allocator*> s_Installed{nullptr};
} // namespace

void* AnsiAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void AnsiAllocator::Free(void* block)
{
    free(block);
}

void SetMemoryAllocator(Allocator* allocator)
{
    s_Installed.store(allocator, std::memory_order_release);
}

Allocator* GetMemoryAllocator()
{
    Allocator* installed = s_Installed.load(std::memory_order_acquire);
    return installed ? installed : &s_BuiltIn;
}

void* AlignedMalloc(size_t size, size_t alignment)
{
    return GetMemoryAllocator()->Allocate(size, alignment);
}

void AlignedFree(void* block)
{
    if (block != nullptr)
        GetMemoryAllocator()->Free(block);
}
} // namespace Geo
