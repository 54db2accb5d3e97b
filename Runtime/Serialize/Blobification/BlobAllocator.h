#pragma once
// Where the streamed transfer kinds place what a blob's offset pointers reach
// when they read one (TransferBase::SetBlobAllocator): the allocators of the
// animation runtime implement it. The memory belongs to the allocator.

#include <cstddef>

class BlobAllocator
{
public:
    // Null when out of memory.
    virtual void* Allocate(size_t size, size_t alignment) = 0;

protected:
    ~BlobAllocator() = default;
};
