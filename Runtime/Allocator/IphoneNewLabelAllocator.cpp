#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
    // The system heap aligns every block to this; stronger alignment needs posix_memalign.
    const int kSystemAlignment = alignof(std::max_align_t);

    void* SystemAllocate(size_t size, int align)
    {
        if (align <= kSystemAlignment)
            return std::malloc(size);
        void* p = nullptr;
        if (posix_memalign(&p, (size_t)align, size) != 0)
            return nullptr;
        return p;
    }
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name)
    : BaseAllocator(name)
{
}

void* IphoneNewLabelAllocator::Track(void* p)
{
    if (p == nullptr)
        return nullptr;
    Shard& shard = ShardFor(p);
    bool recorded;
    {
        AllocatorSpinLock::AutoLock lock(shard.mutex);
        recorded = shard.blocks.Insert(p);
    }
    if (!recorded)
    {
        std::free(p);
        return nullptr;
    }
    return p;
}

bool IphoneNewLabelAllocator::Untrack(void* p)
{
    Shard& shard = ShardFor(p);
    AllocatorSpinLock::AutoLock lock(shard.mutex);
    return shard.blocks.Erase(p);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int align)
{
    return Track(SystemAllocate(size, align));
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    // Forget the old address before the system may reuse it for another thread's block.
    if (!Untrack(p))
        return nullptr;
    void* result;
    if (size != 0 && align > kSystemAlignment)
    {
        result = SystemAllocate(size, align);
        if (result != nullptr)
        {
            size_t oldSize = malloc_usable_size(p);
            std::memcpy(result, p, oldSize < size ? oldSize : size);
            std::free(p);
        }
    }
    else
        result = std::realloc(p, size);
    if (result == nullptr)
    {
        Track(p);
        return nullptr;
    }
    return Track(result);
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    TryDeallocate(p);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* p)
{
    if (p == nullptr || !Untrack(p))
        return false;
    std::free(p);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    if (p == nullptr)
        return false;
    Shard& shard = ShardFor(p);
    AllocatorSpinLock::AutoLock lock(shard.mutex);
    return shard.blocks.Contains(p);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    if (!Contains(p))
        return 0;
    return malloc_usable_size(const_cast<void*>(p));
}
