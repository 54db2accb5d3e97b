#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

// ---- The global operators: "NewDelete" at alignment 16 ----
// They replace the C++ runtime's in every engine executable (tests and
// benchmarks too) and work from static construction to after shutdown, on any
// thread. This file is compiled into each executable itself, never into a
// library: where the engine's libraries are shared, the sanitizers' runtime
// comes before them in the lookup order and its operators would win over
// ones defined there. The throwing forms throw std::bad_alloc after the
// out-of-memory report, as the language requires of them: returning null
// would be undefined.

namespace
{
    inline void* NewDeleteAllocate(size_t size, int align, const char* file, int options)
    {
        return GetMemoryManager().Allocate(size, align, kMemNewDelete, options, file, 0);
    }

    inline void* NewDeleteAllocateOrThrow(size_t size, int align, const char* file)
    {
        void* p = NewDeleteAllocate(size == 0 ? 4 : size, align, file, kAllocateOptionNone);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }

    inline void NewDeleteRelease(void* p)
    {
        if (p != nullptr)
            GetMemoryManager().Deallocate(p, kMemNewDelete);
    }
}

void* operator new(size_t size) { return NewDeleteAllocateOrThrow(size, kDefaultMemoryAlignment, "Overloaded New"); }
void* operator new[](size_t size) { return NewDeleteAllocateOrThrow(size, kDefaultMemoryAlignment, "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t align) { return NewDeleteAllocateOrThrow(size, (int)align, "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t align) { return NewDeleteAllocateOrThrow(size, (int)align, "Overloaded New[]"); }

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, kDefaultMemoryAlignment, "Overloaded New", kAllocateOptionNone);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, kDefaultMemoryAlignment, "Overloaded New[]", kAllocateOptionNone);
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, (int)align, "Overloaded New", kAllocateOptionNone);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, (int)align, "Overloaded New[]", kAllocateOptionNone);
}

void operator delete(void* p) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p) noexcept { NewDeleteRelease(p); }
void operator delete(void* p, size_t) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p, size_t) noexcept { NewDeleteRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { NewDeleteRelease(p); }
void operator delete(void* p, std::align_val_t) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p, std::align_val_t) noexcept { NewDeleteRelease(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { NewDeleteRelease(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { NewDeleteRelease(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { NewDeleteRelease(p); }
