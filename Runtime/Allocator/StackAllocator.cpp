#include "Runtime/Allocator/StackAllocator.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    inline int OverflowAlignment(int align) { return ((align - 1) | 15) + 1; }
    const size_t kGrowthStepAboveOneMiB = 1024 * 1024;
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name)
    , m_Block(static_cast<uint8_t*>(MemoryManager::LowLevelAllocate(blockSize)))
    , m_BlockSize(m_Block ? blockSize : 0)
{
    m_TotalReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    MemoryManager::LowLevelFree(m_Block, m_BlockSize);
}

BaseAllocator* StackAllocator::OverflowAllocator()
{
    return GetMemoryManager().GetAllocator(kMemTempJobAlloc);
}

void* StackAllocator::AllocateOverflow(size_t size, int align)
{
    BaseAllocator* overflow = OverflowAllocator();
    void* p = overflow ? overflow->Allocate(size, OverflowAlignment(align)) : nullptr;
    if (p)
    {
        m_OverflowBytes += overflow->GetPtrSize(p);
        if (m_OverflowBytes > m_MaxOverflowBytes)
            m_MaxOverflowBytes = m_OverflowBytes;
    }
    return p;
}

void StackAllocator::DeallocateOverflow(void* p)
{
    BaseAllocator* overflow = OverflowAllocator();
    if (overflow == nullptr)
        return;
    m_OverflowBytes -= overflow->GetPtrSize(p);
    overflow->Deallocate(p);
}

void StackAllocator::Deallocate(void* p)
{
    TryDeallocate(p);
}

void* StackAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (!InBlock(p))
    {
        BaseAllocator* overflow = OverflowAllocator();
        if (overflow == nullptr)
            return nullptr;
        size_t oldSize = overflow->GetPtrSize(p);
        void* result = overflow->Reallocate(p, size, OverflowAlignment(align));
        if (result)
        {
            m_OverflowBytes += overflow->GetPtrSize(result);
            m_OverflowBytes -= oldSize;
            if (m_OverflowBytes > m_MaxOverflowBytes)
                m_MaxOverflowBytes = m_OverflowBytes;
        }
        return result;
    }

    Header* header = HeaderOf(p);
    size_t oldSize = header->sizeAndFreed >> 1;
    uint8_t* aligned = (uint8_t*)AlignUp((uintptr_t)Top(), (size_t)align);
    ptrdiff_t freeBytes = (ptrdiff_t)m_BlockSize - (aligned - m_Block);
    bool isAligned = ((uintptr_t)p & (uintptr_t)(align - 1)) == 0;
    if ((oldSize >= size || p == m_LastAlloc) && isAligned && freeBytes + (ptrdiff_t)oldSize > (ptrdiff_t)size
        && size < 0x80000000u)
    {
        header->sizeAndFreed = (uint32_t)(size << 1) | (header->sizeAndFreed & 1);
        m_TotalRequestedBytes += size;
        m_TotalRequestedBytes -= oldSize;
        UpdatePeak();
        return p;
    }
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

bool StackAllocator::IsOverflowAllocation(const void* p) const
{
    if (m_OverflowBytes == 0)
        return false;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow && overflow->Contains(p);
}

bool StackAllocator::Contains(const void* p) const
{
    if (p != nullptr && p == m_LastAlloc)
        return true;
    if (m_LastAlloc && InBlock(p))
        return true;
    return IsOverflowAllocation(p);
}

size_t StackAllocator::GetPtrSize(const void* p) const
{
    if (InBlock(p))
        return SizeOf(p);
    BaseAllocator* overflow = OverflowAllocator();
    return overflow ? overflow->GetPtrSize(p) : 0;
}

void StackAllocator::FrameMaintenance(bool /*cleanup*/)
{
    ManageSize();
}

void StackAllocator::ManageSize()
{
    if (m_LastAlloc != nullptr || m_OverflowBytes != 0 || m_MaxOverflowBytes == 0)
        return;
    size_t target = m_BlockSize + m_MaxOverflowBytes;
    size_t size = 1;
    while (size < target)
        size = size <= kGrowthStepAboveOneMiB ? size * 2 : size + kGrowthStepAboveOneMiB;
    uint8_t* block = static_cast<uint8_t*>(MemoryManager::LowLevelAllocate(size));
    if (block == nullptr)
        return;   // keep the old block; the overflow path still serves
    MemoryManager::LowLevelFree(m_Block, m_BlockSize);
    m_Block = block;
    m_BlockSize = size;
    m_OverflowBytes = 0;
    m_MaxOverflowBytes = 0;
}

void StackAllocator::SetBlockSize(size_t size)
{
    if (m_LastAlloc != nullptr)
    {
        DebugStringToFile("Cannot resize the temporary allocator while it holds allocations", 0, "", __LINE__, kError);
        return;
    }
    uint8_t* block = static_cast<uint8_t*>(MemoryManager::LowLevelReallocate(m_Block, size, m_BlockSize));
    if (block == nullptr)
        return;
    m_Block = block;
    m_BlockSize = size;
    m_TotalReservedBytes = size;
}
