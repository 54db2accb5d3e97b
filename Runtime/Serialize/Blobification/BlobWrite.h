#pragma once
// Lays a tree of structures out as one position-independent byte block: each
// structure reached through an offset pointer gets its own block at the end
// of the output, sized in advance by BlobSize, and every pointer is stored as
// the distance from the pointer to its target. Writes for targets with 32- or
// 64-bit offset pointers and in either byte order, and can fold identical
// sub-blocks into one copy. A type whose traits name kBlobAlignment (a
// four-float vector: 16) is aligned to it, whatever its fields need.
//
// Threads: a writer and its output belong to one thread.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/Blobification/BlobAllocator.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// True for the targets whose blobs hold 64-bit offset pointers (-2 is the running player).
bool IsBuildTarget64BitBlob(BuildTargetPlatform platform);

// A count and an offset pointer to that many elements, transferred as one
// field. A record whose arrays share one count (written with the first)
// marks the others countShared: a blob holds only their pointer.
template<class T>
struct OffsetPtrArrayTransfer
{
    OffsetPtr<T>& data;
    uint32_t& size;
    bool countShared = false;
};

// The streamed kinds (stream readers and writer, type trees) store a blob's
// offset pointer as a node "OffsetPtr" with one child "data", and an array as
// a "vector". Reading a null pointer or an array places the target in the
// transfer's blob allocator, zero-filled (value-initialised); a failed
// allocation leaves it null with a count of 0. Writing a null pointer
// allocates a zeroed target the same way, so every written pointer has one.
template<class T>
struct BlobArrayContainer
{
    OffsetPtrArrayTransfer<T>& array;
    BlobAllocator* allocator;
};

template<class T>
struct SerializeContainer<BlobArrayContainer<T> >
{
    typedef T element_type;
    static size_t Size(const BlobArrayContainer<T>& c) { return c.array.data.IsNull() ? 0 : c.array.size; }
    template<class F>
    static void Read(BlobArrayContainer<T>& c, size_t n, MemLabelIdentifier, F fill)
    {
        T* elements = nullptr;
        if (n != 0 && c.allocator != nullptr && n <= SIZE_MAX / sizeof(T))
            elements = static_cast<T*>(c.allocator->Allocate(n * sizeof(T), std::max<size_t>(4, alignof(T))));
        if (elements == nullptr)
            n = 0;
        for (size_t i = 0; i < n; ++i)
            new (&elements[i]) T();
        c.array.data.Set(elements);
        c.array.size = (uint32_t)n;
        fill(elements, n);
    }
    template<class F>
    static void Visit(BlobArrayContainer<T>& c, bool, F visit) { visit(c.array.data.Get(), Size(c)); }
};

template<class T>
struct SerializeTraits<BlobArrayContainer<T> > : SerializeTraitsForContainer<BlobArrayContainer<T>, SerializeTypeNames::Vector> {};

template<class T>
struct SerializeTraits<OffsetPtr<T> >
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        if constexpr (requires { transfer.TransferOffsetPtr(data); })
            transfer.TransferOffsetPtr(data);
        else
        {
            if (data.IsNull() && (transfer.IsReading() || transfer.IsWriting()) && transfer.GetBlobAllocator() != nullptr)
            {
                void* target = transfer.GetBlobAllocator()->Allocate(sizeof(T), std::max<size_t>(8, alignof(T)));
                if (target != nullptr)
                    data.Set(new (target) T());
            }
            if (!data.IsNull())
                transfer.Transfer(*data.Get(), "data");
            else
            {
                // The type tree describes a default; a reader without memory passes the stored value over.
                T scratch{};
                transfer.Transfer(scratch, "data");
            }
        }
    }
};

template<class T>
struct SerializeTraits<OffsetPtrArrayTransfer<T> >
{
    static const char* GetTypeString() { return Zuvev::CommonString::gLiteral_vector; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(OffsetPtrArrayTransfer<T>& data, TransferFunction& transfer)
    {
        if constexpr (requires { transfer.TransferOffsetPtrArray(data); })
            transfer.TransferOffsetPtrArray(data);
        else
        {
            BlobArrayContainer<T> container{data, transfer.GetBlobAllocator()};
            transfer.TransferSTLStyleArray(container, kNoTransferFlags);
        }
    }
};

// The bytes a value takes in its block for a target, and its alignment;
// pointees are not counted. Lays fields out exactly as BlobWrite writes them.
class BlobSize : public TransferBase
{
public:
    explicit BlobSize(bool use64BitOffsetPtr) : m_Size(0), m_MaxAlignment(1), m_Use64BitOffsetPtr(use64BitOffsetPtr) {}

    template<class T>
    static void Compute(T& data, bool use64BitOffsetPtr, size_t& size, size_t& alignment)
    {
        BlobSize inner(use64BitOffsetPtr);
        if constexpr (SerializeTraits<T>::kIsBasicType)
            inner.Add(sizeof(T), sizeof(T));
        else
            SerializeTraits<T>::Transfer(data, inner);
        alignment = inner.m_MaxAlignment;
        // A vector type stored as its components keeps its own alignment.
        if constexpr (requires { SerializeTraits<T>::kBlobAlignment; })
            alignment = std::max<size_t>(alignment, SerializeTraits<T>::kBlobAlignment);
        size = (inner.m_Size + alignment - 1) / alignment * alignment;
    }

    template<class T>
    void Transfer(T& data, const char*, int = 0)
    {
        size_t size, alignment;
        Compute(data, m_Use64BitOffsetPtr, size, alignment);
        Add(size, alignment);
    }
    // Offset pointers are fields of their owner, not structures of their own.
    template<class T>
    void Transfer(OffsetPtr<T>& pointer, const char*, int = 0) { TransferOffsetPtr(pointer); }
    template<class T>
    void Transfer(OffsetPtrArrayTransfer<T>& array, const char*, int = 0) { TransferOffsetPtrArray(array); }
    template<class T>
    void TransferBasicData(T&) { Add(sizeof(T), sizeof(T)); }
    template<class T>
    void TransferOffsetPtr(OffsetPtr<T>&) { Add(m_Use64BitOffsetPtr ? 8 : 4, 8); }
    template<class T>
    void TransferOffsetPtrArray(OffsetPtrArrayTransfer<T>& array)
    {
        if (!array.countShared)
            Add(4, 4);
        Add(m_Use64BitOffsetPtr ? 8 : 4, 8);
    }
    void Align() {}

private:
    void Add(size_t size, size_t alignment)
    {
        m_Size = (m_Size + alignment - 1) / alignment * alignment + size;
        m_MaxAlignment = std::max(m_MaxAlignment, alignment);
    }

    size_t m_Size;
    size_t m_MaxAlignment;
    bool m_Use64BitOffsetPtr;
};

class BlobWrite : public TransferBase
{
public:
    typedef dynamic_array<uint8_t, 16> container_type;

    // Where an offset pointer was written and what followed it, for copy
    // reduction; all three are kNoTarget for a null pointer.
    struct ReduceCopyData
    {
        size_t ptrPosition;
        size_t targetPosition;
        size_t blobSize;
    };
    enum : size_t { kNoTarget = 0xFFFFF };

    struct TypeContext
    {
        size_t blockStart;
        size_t writeOffset;
        const void* source;
        size_t size;
    };

    BlobWrite(container_type& blob, uint32_t flags, BuildTargetPlatform targetPlatform);

    void SetReduceCopy(bool reduce) { m_ReduceCopy = reduce; }
    bool IsWriting() const { return true; }
    bool HasOffsetPtrWithDebugPtr() const { return false; }
    template<class T>
    void ValidateSerializedLayout(T&, const char*) {}

    template<class T>
    void Transfer(T& data, const char*, int = 0) { TransferValue(data, 1); }
    template<class T>
    void Transfer(OffsetPtr<T>& pointer, const char*, int = 0) { TransferOffsetPtr(pointer); }
    template<class T>
    void Transfer(OffsetPtrArrayTransfer<T>& array, const char*, int = 0) { TransferOffsetPtrArray(array); }

    template<class T>
    void TransferBasicData(T& data)
    {
        TypeContext& context = m_Context.back();
        const size_t position = context.blockStart + context.writeOffset;
        AssertMsg(position + sizeof(T) <= m_Blob.size(), "BlobSize and BlobWrite disagree on a layout");
        T value = data;
        if (m_Swap)
            SwapEndianBytes(value);
        std::memcpy(m_Blob.data() + position, &value, sizeof(T));
        context.writeOffset += sizeof(T);
    }

    template<class T>
    void TransferOffsetPtr(OffsetPtr<T>& pointer)
    {
        const bool opened = OpenBlockIfNeeded(8, &pointer, 8);
        AlignWriteOffset(8);
        ReduceCopyData copy;
        TransferPtrImpl(!pointer.IsNull(), &copy, 8);
        if (!pointer.IsNull())
            TransferValue(*pointer.Get(), 8);
        ReduceCopyImpl(copy, 8);
        if (opened)
            m_Context.pop_back();
    }

    template<class T>
    void TransferOffsetPtrArray(OffsetPtrArrayTransfer<T>& array)
    {
        if (!array.countShared)
            TransferValue(array.size, 1);
        T* elements = array.data.Get();
        const bool hasTarget = array.size != 0 && elements != nullptr;
        size_t elementSize = 0, elementAlignment = 1;
        if (hasTarget)
            BlobSize::Compute(elements[0], m_Use64BitOffsetPtr, elementSize, elementAlignment);
        AlignWriteOffset(8);
        ReduceCopyData copy;
        TransferPtrImpl(hasTarget, &copy, elementAlignment);
        if (hasTarget)
        {
            Push(array.size * elementSize, elements, elementAlignment);
            for (uint32_t i = 0; i < array.size; ++i)
                TransferValue(elements[i], 1);
            m_Context.pop_back();
        }
        ReduceCopyImpl(copy, elementAlignment);
    }

    void Align() {}

    void Push(size_t size, const void* source, size_t alignment);
    void TransferPtrImpl(bool hasTarget, ReduceCopyData* copy, size_t alignment);
    void ReduceCopyImpl(const ReduceCopyData& copy, size_t alignment);
    void WritePtrValueAtLocation(size_t position, int64_t value);

private:
    // A structure or value: its own block when an offset pointer leads to it.
    template<class T>
    void TransferValue(T& data, size_t minimumAlignment)
    {
        size_t size, alignment;
        BlobSize::Compute(data, m_Use64BitOffsetPtr, size, alignment);
        const bool opened = OpenBlockIfNeeded(size, &data, std::max(alignment, minimumAlignment));
        AlignWriteOffset(alignment);
        if constexpr (SerializeTraits<T>::kIsBasicType)
            TransferBasicData(data);
        else
            SerializeTraits<T>::Transfer(data, *this);
        if (opened)
            m_Context.pop_back();
    }

    bool OpenBlockIfNeeded(size_t size, const void* source, size_t alignment)
    {
        if (!m_OpenNext)
            return false;
        Push(size, source, alignment);
        return true;
    }
    void AlignWriteOffset(size_t alignment);

    container_type& m_Blob;
    BuildTargetPlatform m_TargetPlatform;
    bool m_OpenNext;
    bool m_ReduceCopy;
    bool m_Use64BitOffsetPtr;
    bool m_Swap;
    dynamic_array<TypeContext> m_Context;
};
