#pragma once
// The GI layer's memory: every block the layer allocates goes through the
// installed allocator (Geo::SetMemoryAllocator), the layer's containers
// included (Geo::Array). Any thread may allocate.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace Geo
{
// What the host installs. Allocate answers null on failure; Free takes what
// Allocate gave (never null).
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Free(void* block) = 0;
};

// The C library's aligned allocation.
class AnsiAllocator : public Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override;
    void Free(void* block) override;
};

// Installs the allocator (null: the built-in AnsiAllocator). Install it
// before the first allocation and remove it after the last free: a block must
// go back to the allocator that made it.
void SetMemoryAllocator(Allocator* allocator);
Allocator* GetMemoryAllocator();

// alignment is a power of two; null on failure. Size 0 gives a block too.
void* AlignedMalloc(size_t size, size_t alignment);
// Null is ignored.
void AlignedFree(void* block);

template<class T, class... Args>
T* GeoNew(Args&&... args)
{
    void* block = AlignedMalloc(sizeof(T), alignof(T) < 16 ? 16 : alignof(T));
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

template<class T>
void GeoDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    AlignedFree(object);
}

// An STL allocator over AlignedMalloc, for the layer's containers.
template<class T>
struct StlAllocator
{
    using value_type = T;
    StlAllocator() = default;
    template<class U>
    StlAllocator(const StlAllocator<U>&) {}
    T* allocate(size_t n)
    {
        void* block = AlignedMalloc(n * sizeof(T), alignof(T) < 16 ? 16 : alignof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { AlignedFree(block); }
    template<class U>
    bool operator==(const StlAllocator<U>&) const { return true; }
};

template<class T>
using Array = std::vector<T, StlAllocator<T>>;

// A 128-bit identifier of systems, probe sets, lights, instances and the
// environment; ordered as two unsigned words, first word first.
struct GeoGuid
{
    uint64_t A = 0;
    uint64_t B = 0;

    static const GeoGuid Invalid;

    bool IsValid() const { return A != 0 || B != 0; }
    bool operator==(const GeoGuid& o) const { return A == o.A && B == o.B; }
    bool operator!=(const GeoGuid& o) const { return !(*this == o); }
    bool operator<(const GeoGuid& o) const { return A != o.A ? A < o.A : B < o.B; }
};
} // namespace Geo
