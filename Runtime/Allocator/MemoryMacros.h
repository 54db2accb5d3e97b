#pragma once
// The engine's allocation entry points. Every allocation carries a memory label
// and an alignment (raised to at least 16); all of them forward to the single
// MemoryManager, which works before its own start-up and after its shutdown.

#include <cstddef>
#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryManager.h"

enum AllocateOptions
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1 << 0,  // null instead of the out-of-memory report
};

enum { kDefaultMemoryAlignment = 16 };

// Inline forwards to the manager: allocation is on every hot path of the engine.
// Returns null on failure (after the out-of-memory report unless options say otherwise).
inline void* malloc_internal(size_t size, int align, MemLabelIdentifier label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, align, label, options, file, line);
}
// A null pointer allocates; size 0 releases the block and returns null.
inline void* realloc_internal(void* ptr, size_t size, int align, MemLabelIdentifier label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(ptr, size, align, label, options, file, line);
}
// A null pointer is ignored.
inline void free_alloc_internal(void* ptr, MemLabelIdentifier label)
{
    if (ptr != nullptr)
        GetMemoryManager().Deallocate(ptr, label);
}

// The labelled placement forms used by ZUVEV_NEW; delete uses the pointer and label only.
// new answers null when out of memory (after the report), and the object is then not constructed.
void* operator new(size_t size, MemLabelIdentifier label, int align, const char* file, int line) noexcept;
void operator delete(void* ptr, MemLabelIdentifier label, int align, const char* file, int line) noexcept;

#define ZUVEV_MALLOC(label, size) malloc_internal((size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ZUVEV_MALLOC_ALIGNED(label, size, align) malloc_internal((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ZUVEV_MALLOC_NULL(label, size) malloc_internal((size), kDefaultMemoryAlignment, (label), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define ZUVEV_REALLOC(label, ptr, size) realloc_internal((ptr), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ZUVEV_REALLOC_ALIGNED(label, ptr, size, align) realloc_internal((ptr), (size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ZUVEV_FREE(label, ptr) free_alloc_internal((ptr), (label))

template<typename T>
constexpr int AlignOfForAllocation() { return alignof(T) < kDefaultMemoryAlignment ? kDefaultMemoryAlignment : (int)alignof(T); }

#define ZUVEV_NEW(type, label) new ((label), AlignOfForAllocation<type>(), __FILE__, __LINE__) type
#define ZUVEV_NEW_ALIGNED(type, label, align) new ((label), (align), __FILE__, __LINE__) type

// Destroys and releases an object made with ZUVEV_NEW; null is ignored.
template<typename T>
inline void delete_internal(T* ptr, MemLabelIdentifier label)
{
    if (ptr == nullptr)
        return;
    ptr->~T();
    free_alloc_internal(const_cast<void*>(static_cast<const volatile void*>(ptr)), label);
}
#define ZUVEV_DELETE(ptr, label) do { delete_internal((ptr), (label)); (ptr) = nullptr; } while (0)
