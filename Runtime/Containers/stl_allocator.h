#pragma once
// A stateless standard allocator whose memory label and alignment are template
// arguments, so standard containers allocate under an engine label.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"

template<typename T, MemLabelIdentifier Label = kMemSTL, int Align = kDefaultMemoryAlignment>
class stl_allocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;

    template<typename U>
    struct rebind { typedef stl_allocator<U, Label, Align> other; };

    stl_allocator() noexcept = default;
    template<typename U>
    stl_allocator(const stl_allocator<U, Label, Align>&) noexcept {}

    // Standard containers refuse larger sizes with their length error.
    size_type max_size() const noexcept { return 0x7FFFFFFF; }

    T* allocate(size_type count)
    {
        if (count > max_size())
            throw std::bad_array_new_length();
        return static_cast<T*>(malloc_internal(count * sizeof(T), Align, Label, kAllocateOptionNone, "", 0));
    }

    void deallocate(T* ptr, size_type) noexcept { free_alloc_internal(ptr, Label); }

    template<typename U>
    bool operator==(const stl_allocator<U, Label, Align>&) const noexcept { return true; }
    template<typename U>
    bool operator!=(const stl_allocator<U, Label, Align>&) const noexcept { return false; }
};
