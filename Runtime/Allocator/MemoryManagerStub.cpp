// Temporary stand-in for the memory manager: plain system heap, same entry points.
#include "Runtime/Allocator/MemoryMacros.h"

#include <cstdlib>
#include <cstring>

void* malloc_internal(size_t size, int align, MemLabelIdentifier, int, const char*, int)
{
    align = ((align - 1) | 15) + 1;
    void* p = nullptr;
    if (posix_memalign(&p, (size_t)align, size ? size : 1) != 0)
        return nullptr;
    return p;
}

void* realloc_internal(void* ptr, size_t size, int align, MemLabelIdentifier label, int options, const char* file, int line)
{
    if (ptr == nullptr)
        return malloc_internal(size, align, label, options, file, line);
    if (size == 0)
    {
        free(ptr);
        return nullptr;
    }
    return realloc(ptr, size);
}

void free_alloc_internal(void* ptr, MemLabelIdentifier)
{
    free(ptr);
}

void* operator new(size_t size, MemLabelIdentifier label, int align, const char* file, int line)
{
    return malloc_internal(size, align, label, 0, file, line);
}

void operator delete(void* ptr, MemLabelIdentifier label, int, const char*, int) noexcept
{
    free_alloc_internal(ptr, label);
}

#include "Runtime/Allocator/MemoryManager.h"

void MemoryManager::ThreadInitialize(size_t) {}
void MemoryManager::ThreadCleanup() {}

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
