#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "Runtime/Logging/LogAssert.h"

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

bool IphoneNewLabelAllocator::Record(void* p)
{
    if (m_FailRecordsForTesting > 0)
    {
        --m_FailRecordsForTesting;
        return false;
    }
    if (!m_RecordOutsideTheMap && m_Starts.Mark(p))
        return true;
    AllocatorSpinLock::AutoLock lock(m_OutsideMutex);
    if (!m_Outside.Insert(p))
        return false;
    m_OutsideCount.store(m_Outside.Size(), std::memory_order_release);
    return true;
}

void* IphoneNewLabelAllocator::Track(void* p)
{
    if (p == nullptr)
        return nullptr;
    if (!Record(p))
    {
        std::free(p);
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::TrackKeeping(void* p)
{
    if (Record(p))
        return p;
    bool listed = false;
    {
        AllocatorSpinLock::AutoLock lock(m_UntrackedMutex);
        const size_t count = m_UntrackedCount.load(std::memory_order_relaxed);
        if (count < kUntrackedCapacity)
        {
            m_Untracked[count] = p;
            m_UntrackedCount.store(count + 1, std::memory_order_release);
            listed = true;
        }
    }
    if (listed)
        DebugStringToFile("IphoneNewLabelAllocator: a reallocated block could not be recorded in the address set; it is kept on the untracked list",
                          0, __FILE__, __LINE__, kError);
    else
        DebugStringToFile("IphoneNewLabelAllocator: a reallocated block could not be recorded and the untracked list is full; the block can never be released",
                          0, __FILE__, __LINE__, kError);
    return p;
}

bool IphoneNewLabelAllocator::Untrack(void* p)
{
    if (m_Starts.Clear(p))
        return true;
    if (m_OutsideCount.load(std::memory_order_acquire) != 0)
    {
        AllocatorSpinLock::AutoLock lock(m_OutsideMutex);
        if (m_Outside.Erase(p))
        {
            m_OutsideCount.store(m_Outside.Size(), std::memory_order_release);
            return true;
        }
    }
    return FindUntracked(p, true);
}

bool IphoneNewLabelAllocator::FindUntracked(const void* p, bool remove) const
{
    if (m_UntrackedCount.load(std::memory_order_acquire) == 0)
        return false;
    AllocatorSpinLock::AutoLock lock(m_UntrackedMutex);
    const size_t count = m_UntrackedCount.load(std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Untracked[i] != p)
            continue;
        if (remove)
        {
            m_Untracked[i] = m_Untracked[count - 1];
            m_UntrackedCount.store(count - 1, std::memory_order_release);
        }
        return true;
    }
    return false;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int align)
{
    return Track(SystemAllocate(size, align));
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        TryDeallocate(p);
        return nullptr;
    }
    // Forget the old address before the system may reuse it for another thread's block.
    if (!Untrack(p))
        return nullptr;
    void* result;
    if (align > kSystemAlignment)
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
    // Either block holds the caller's data: neither may be released here.
    if (result == nullptr)
    {
        TrackKeeping(p);
        return nullptr;
    }
    return TrackKeeping(result);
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
    if (m_Starts.Contains(p))
        return true;
    if (m_OutsideCount.load(std::memory_order_acquire) != 0)
    {
        AllocatorSpinLock::AutoLock lock(m_OutsideMutex);
        if (m_Outside.Contains(p))
            return true;
    }
    return FindUntracked(p, false);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    if (!Contains(p))
        return 0;
    return malloc_usable_size(const_cast<void*>(p));
}
