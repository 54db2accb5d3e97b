#pragma once
// The only way allocators get raw memory: the system heap, through the memory
// manager's low-level functions. Never routed through a label, so it is safe
// to call from inside any allocator, at any time, on any thread.

#include <cstddef>

class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    static void* Realloc(void* p, size_t size, size_t oldSize);
    static void Free(void* p, size_t oldSize);
};
