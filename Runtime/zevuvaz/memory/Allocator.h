#pragma once
// The allocators every zevuvaz Create and Destroy function takes. A record
// and its arrays are made by one allocator and released through the same
// one; zero-length arrays are never allocated (their offset pointer stays 0).
//
//   ZevuvazAllocator  labelled aligned heap allocation (each playable owns one)
//   ChainedAllocator  a growing chain of blocks freed together by its destructor
//   InPlaceAllocator  bump allocation inside one buffer the caller owns
//
// Threads: none is synchronised; an allocator belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Serialize/Blobification/BlobAllocator.h"

namespace zevuvaz
{
namespace memory
{
// Allocate (null when out of memory) comes from the blob allocator that the
// streamed transfers read blobs into.
class Allocator : public BlobAllocator
{
public:
    // Null is allowed.
    virtual void Deallocate(void* p) = 0;

    // count zero-filled elements of T, or null for a count of 0.
    template<class T>
    T* ConstructArray(size_t count, size_t alignment = alignof(T))
    {
        if (count == 0)
            return nullptr;
        T* p = static_cast<T*>(Allocate(sizeof(T) * count, alignment));
        if (p != nullptr)
            std::memset(static_cast<void*>(p), 0, sizeof(T) * count);
        return p;
    }
    // One zero-filled record.
    template<class T>
    T* Construct(size_t alignment = alignof(T)) { return ConstructArray<T>(1, alignment); }

protected:
    ~Allocator() = default;
};

class ZevuvazAllocator final : public Allocator
{
public:
    explicit ZevuvazAllocator(MemLabelIdentifier label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* p) override;

private:
    MemLabelIdentifier m_Label;
};

// Blocks come from the "Animation" label; Deallocate does nothing, the
// destructor frees the whole chain.
class ChainedAllocator final : public Allocator
{
public:
    explicit ChainedAllocator(size_t defaultBlockSize) : m_DefaultBlockSize(defaultBlockSize) {}
    ~ChainedAllocator();
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Creates the first block (the default size) unless one exists.
    void Init();
    // Makes the next length bytes one run: a first block of exactly that
    // capacity, or a new block of max(default, length) after the last.
    void Reserve(size_t length);
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Frees every block; the allocator starts again from none.
    void Reset();

    // For tests and statistics: the blocks in chain order.
    struct Block
    {
        Block* next;
        uint8_t* data;
        size_t capacity;
    };
    const Block* FirstBlock() const { return m_First; }

private:
    bool AppendBlock(size_t capacity);

    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    uint8_t* m_Current = nullptr;
    size_t m_DefaultBlockSize;
};

class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* start, size_t size)
        : m_Current(static_cast<uint8_t*>(start)), m_Start(static_cast<uint8_t*>(start)), m_Size(size) {}
    // Null, changing nothing, when the request does not fit.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    size_t Used() const { return (size_t)(m_Current - m_Start); }

private:
    uint8_t* m_Current;
    uint8_t* m_Start;
    size_t m_Size;
};
}
}
