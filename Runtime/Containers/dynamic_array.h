#pragma once
// A growable array of plain data that carries its memory label and can also
// wrap memory it does not own (views over file data and script arrays).
//
// Elements are copied with memory copies; no constructor or destructor runs
// except in push_back_construct. Operations that must grow report failure
// (overflow of the byte size, or no memory) with a logged error and a null or
// false result, leaving the array as it was.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

template<typename T, size_t Align = alignof(T)>
class dynamic_array
{
    static_assert(std::is_trivially_copy_constructible<T>::value && std::is_trivially_destructible<T>::value,
                  "dynamic_array holds plain data only: it copies with memcpy and runs no destructors");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemLabelIdentifier label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}

    // Storage is sized exactly to the source; the source's label unless one is given.
    dynamic_array(const dynamic_array& other)
        : dynamic_array(other, other.m_Label) {}
    dynamic_array(const dynamic_array& other, MemLabelIdentifier label)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
        assign(other.begin(), other.end());
    }

    // Takes the storage (owned or not) and the label; the source is left empty.
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    ~dynamic_array() { release_storage(); }

    // Copies the contents and keeps this array's own label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            dynamic_array moved(static_cast<dynamic_array&&>(other));
            swap(moved);
        }
        return *this;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    // Makes the capacity at least n. Storage that is not owned becomes an owned
    // copy. Returns false (array unchanged) when n elements do not fit in memory.
    bool reserve(size_t n)
    {
        if (n <= capacity())
            return true;
        T* data = grown_storage(m_Data, m_Size, m_Capacity, m_Label, n);
        if (data == nullptr)
            return false;
        m_Data = data;
        m_Capacity = n;
        return true;
    }

    // Appends one uninitialised element; null when the array cannot grow.
    T* push_back()
    {
        if (m_Size >= capacity() && !grow_for_push())
            return nullptr;
        return &m_Data[m_Size++];
    }

    // Appends a copy; false when the array cannot grow. The value may be an element of this array.
    bool push_back(const T& value)
    {
        if (m_Size >= capacity())
            return push_back_growing(value);
        // A typed (trivial) copy: a byte copy could alias m_Size and keep it in memory.
        ::new (static_cast<void*>(&m_Data[m_Size++])) T(value);
        return true;
    }

    // Appends one default-constructed element; null when the array cannot grow.
    T* push_back_construct()
    {
        T* slot = push_back();
        return slot != nullptr ? new (slot) T() : nullptr;
    }

    void pop_back()
    {
        Assert(m_Size != 0);
        --m_Size;
    }

    // New elements get the value; growth takes twice the capacity when the
    // flag is set and that is enough. Shrinking only changes the size.
    bool resize_initialized(size_t n, const T& value = T(), bool doubleOnGrow = false)
    {
        const T copy = value;
        if (!grow_for_resize(n, doubleOnGrow))
            return false;
        for (size_t i = m_Size; i < n; ++i)
            std::memcpy(static_cast<void*>(&m_Data[i]), &copy, sizeof(T));
        m_Size = n;
        return true;
    }

    // As resize_initialized, leaving new elements uninitialised.
    bool resize_uninitialized(size_t n, bool doubleOnGrow = false)
    {
        if (!grow_for_resize(n, doubleOnGrow))
            return false;
        m_Size = n;
        return true;
    }

    // Replaces the contents with a copy of the range, which may lie inside this array.
    bool assign(const T* first, const T* last)
    {
        const size_t count = (size_t)(last - first);
        if (count > capacity() && !reserve(count))
            return false;
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
        return true;
    }

    // Makes the array a view of memory it does not own: it is never freed or
    // reallocated here, and the first growth past it copies to owned storage.
    void assign_external(T* first, T* last)
    {
        release_storage();
        m_Data = first;
        m_Size = (size_t)(last - first);
        m_Capacity = m_Size | kExternalBit;
    }

    // Inserts a copy of the range before position; returns the first inserted
    // element, or null when the array cannot grow. The range may lie inside this array.
    T* insert(T* position, const T* first, const T* last)
    {
        const size_t index = (size_t)(position - m_Data);
        const size_t count = (size_t)(last - first);
        Assert(index <= m_Size);
        if (count != 0 && first < m_Data + m_Size && last > m_Data)
        {
            // Growing or shifting would move a source that lies inside this array.
            dynamic_array copy(kMemTempAlloc);
            if (!copy.assign(first, last))
                return nullptr;
            return insert(m_Data + index, copy.begin(), copy.end());
        }
        const size_t newSize = m_Size + count;
        if (newSize > capacity() && !reserve(capacity() * 2 > newSize ? capacity() * 2 : newSize))
            return nullptr;
        T* at = m_Data + index;
        if (count != 0)
        {
            std::memmove(static_cast<void*>(at + count), at, (m_Size - index) * sizeof(T));
            std::memcpy(static_cast<void*>(at), first, count * sizeof(T));
        }
        m_Size = newSize;
        return at;
    }

    T* insert(T* position, const T& value)
    {
        const T copy = value;
        return insert(position, &copy, &copy + 1);
    }

    T* erase(T* first, T* last)
    {
        Assert(first >= m_Data && last <= m_Data + m_Size && first <= last);
        const size_t count = (size_t)(last - first);
        std::memmove(static_cast<void*>(first), last, (size_t)(m_Data + m_Size - last) * sizeof(T));
        m_Size -= count;
        return first;
    }
    T* erase(T* position) { return erase(position, position + 1); }

    void clear() { m_Size = 0; }

    // Reduces owned storage to the size; storage that is not owned is left alone.
    void shrink_to_fit()
    {
        if (!owns_data() || m_Capacity == m_Size)
            return;
        if (m_Size == 0)
        {
            free_alloc_internal(m_Data, m_Label);
            m_Data = nullptr;
            m_Capacity = 0;
            return;
        }
        T* data = static_cast<T*>(realloc_internal(m_Data, m_Size * sizeof(T), (int)Align, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (data == nullptr)
            return;  // the larger block is still valid
        m_Data = data;
        m_Capacity = m_Size;
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kExternalBit; }
    // False for views made by assign_external (until they grow).
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemLabelIdentifier get_memory_label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

    T& operator[](size_t i) { Assert(i < m_Size); return m_Data[i]; }
    const T& operator[](size_t i) const { Assert(i < m_Size); return m_Data[i]; }
    T& front() { Assert(m_Size != 0); return m_Data[0]; }
    const T& front() const { Assert(m_Size != 0); return m_Data[0]; }
    T& back() { Assert(m_Size != 0); return m_Data[m_Size - 1]; }
    const T& back() const { Assert(m_Size != 0); return m_Data[m_Size - 1]; }

private:
    static constexpr size_t kExternalBit = size_t(1) << 63;
    static constexpr size_t kMaxCapacity = kExternalBit - 1;

    bool grow_for_push() { return reserve(capacity() == 0 ? 1 : capacity() * 2); }

    bool push_back_growing(const T& value)
    {
        const T copy = value;  // the value may lie in the storage that moves
        if (!grow_for_push())
            return false;
        ::new (static_cast<void*>(&m_Data[m_Size++])) T(copy);
        return true;
    }

    // Storage for n elements holding the current ones, or null (logged). Out of
    // line and given the fields rather than the array, so that the array does
    // not escape: a loop of pushes then keeps its size and storage in registers.
    __attribute__((noinline)) static T* grown_storage(T* data, size_t size, size_t capacityField, MemLabelIdentifier label,
                                                      size_t n)
    {
        if (n > kMaxCapacity / sizeof(T))
        {
            DebugStringToFile("dynamic_array: requested capacity overflows the addressable size", 0, __FILE__, __LINE__, kError);
            return nullptr;
        }
        const size_t bytes = n * sizeof(T);
        T* grown;
        if ((capacityField & kExternalBit) == 0)
        {
            grown = static_cast<T*>(realloc_internal(data, bytes, (int)Align, label, kAllocateOptionNone, __FILE__, __LINE__));
        }
        else
        {
            grown = static_cast<T*>(malloc_internal(bytes, (int)Align, label, kAllocateOptionNone, __FILE__, __LINE__));
            if (grown != nullptr && size != 0)
                std::memcpy(static_cast<void*>(grown), data, size * sizeof(T));
        }
        if (grown == nullptr)
            DebugStringToFile("dynamic_array: could not allocate storage", 0, __FILE__, __LINE__, kError);
        return grown;
    }

    bool grow_for_resize(size_t n, bool doubleOnGrow)
    {
        if (n <= capacity())
            return true;
        const size_t doubled = capacity() * 2;
        return reserve(doubleOnGrow && doubled > n ? doubled : n);
    }

    void release_storage()
    {
        if (owns_data() && m_Data != nullptr)
            free_alloc_internal(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* m_Data;
    MemLabelIdentifier m_Label;
    size_t m_Size;
    size_t m_Capacity;  // top bit set: the storage is not owned
};
