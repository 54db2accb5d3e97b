#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    // The 16 bytes in front of every piece.
    struct PieceHeader
    {
        uint64_t size;
        uint64_t tag;
    };

    const uint64_t kLiveTag = 0xD06F00D;
    const uint64_t kReleasedTag = 0xDCDCDCD;
    const uint64_t kOverflowBit = 1u << 8;

    inline PieceHeader* HeaderOf(const void* p) { return reinterpret_cast<PieceHeader*>((uint8_t*)p - sizeof(PieceHeader)); }
    inline uint64_t TagMark(uint64_t tag) { return (tag >> 32) & 0xFFFFFFF; }
    inline int TagBlock(uint64_t tag) { return (int)(tag & 0xFF); }
    inline bool TagOverflow(uint64_t tag) { return (tag & kOverflowBit) != 0; }
    inline size_t TagDistance(uint64_t tag) { return (size_t)((tag >> 9) & 0x7FFFFF); }

    // Lays out the header in the raw piece; returns the user pointer.
    void* PlacePiece(uint8_t* piece, size_t size, int align, int blockIndex, bool overflow)
    {
        uint8_t* p = (uint8_t*)(((uintptr_t)piece + align + 15) & ~(uintptr_t)(align - 1));
        PieceHeader* header = HeaderOf(p);
        header->size = size;
        header->tag = (kLiveTag << 32) | ((uint64_t)(p - piece) << 9) | (overflow ? kOverflowBit : (uint64_t)blockIndex);
        return p;
    }
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlockCount, const char* name)
    : BaseAllocator(name)
    , m_BlockSize(blockSize)
    , m_MaxBlockCount(maxBlockCount > 256 ? 256 : maxBlockCount)   // the tag holds 8 bits of block index
{
    m_LaneCount = 0;
    for (int lanes = 1; lanes <= kMaxLanes && lanes <= m_MaxBlockCount; lanes *= 2)
        m_LaneCount = lanes;
    // Blocks sit on their own cache lines: neighbouring lanes must not share one.
    m_BlockMemory = MemoryManager::LowLevelAllocate(sizeof(Block) * m_MaxBlockCount + alignof(Block));
    if (m_BlockMemory == nullptr)
    {
        m_MaxBlockCount = m_LaneCount = 0;
        m_Blocks = nullptr;
        return;
    }
    m_Blocks = reinterpret_cast<Block*>(((uintptr_t)m_BlockMemory + alignof(Block) - 1) & ~(uintptr_t)(alignof(Block) - 1));
    for (int i = 0; i < m_MaxBlockCount; ++i)
        {
        new (&m_Blocks[i]) Block{nullptr, {0}};
        m_Owners[i] = BlockOwner{-1, -1};
    }
    Mutex::AutoLock lock(m_Mutex);
    if (m_LaneCount > 0)
        SelectFreeBlock(0);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        MemoryManager::LowLevelFree(m_Blocks[i].memory, m_BlockSize);
    MemoryManager::LowLevelFree(m_BlockMemory, sizeof(Block) * m_MaxBlockCount);
}

int ThreadsafeLinearAllocator::LaneOfCallingThread()
{
    // Threads take lanes in the order they first allocate; the number is kept per
    // thread for all instances, each folding it into its own lane count.
    static std::atomic<int> s_NextLane{0};
    static __thread int t_Lane = -1;
    if (t_Lane < 0)
        t_Lane = s_NextLane.fetch_add(1) & 0x7FFFFFFF;
    return t_Lane & (m_LaneCount - 1);
}

bool ThreadsafeLinearAllocator::ResetIfEmpty(Block& block)
{
    uint64_t state = block.state.load();
    while (LiveCount(state) == 0)
        if (block.state.compare_exchange_weak(state, 0))
            return true;
    return false;
}

bool ThreadsafeLinearAllocator::SelectFreeBlock(int lane)
{
    int previous = m_Lanes[lane].current.load();
    int count = m_NumBlocks.load();
    int selected = -1;
    // Blocks this lane wrote last come first: another thread's block would cost a
    // cache miss on every piece header.
    for (int i = 0; i < count && selected < 0; ++i)
        if (m_Owners[i].lane < 0 && m_Owners[i].lastLane == lane && ResetIfEmpty(m_Blocks[i]))
            selected = i;
    if (selected < 0 && count < m_MaxBlockCount)
    {
        if (uint8_t* memory = static_cast<uint8_t*>(MemoryManager::LowLevelAllocate(m_BlockSize)))
        {
            m_Blocks[count].memory = memory;
            m_Blocks[count].state.store(0);
            m_NumBlocks.store(count + 1);   // publishes the block to Contains
            m_TotalReservedBytes = (uint64_t)m_BlockSize * (count + 1);
            selected = count;
        }
    }
    for (int i = 0; i < count && selected < 0; ++i)
        if (m_Owners[i].lane < 0 && ResetIfEmpty(m_Blocks[i]))
            selected = i;
    // Last, an empty block that is current for another, idle lane: that lane
    // selects again on its next allocation.
    for (int i = 0; i < count && selected < 0; ++i)
    {
        int owner = m_Owners[i].lane;
        if (owner >= 0 && owner != lane && ResetIfEmpty(m_Blocks[i]))
        {
            m_Lanes[owner].current.store(-1);
            selected = i;
        }
    }
    if (previous >= 0)
        m_Owners[previous].lane = -1;
    if (selected >= 0)
        m_Owners[selected].lane = m_Owners[selected].lastLane = (int16_t)lane;
    m_Lanes[lane].current.store(selected);
    return selected >= 0;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t total, size_t size, int align)
{
    m_OverflowAllocationCount.fetch_add(1);
    uint8_t* piece = static_cast<uint8_t*>(GetMemoryManager().Allocate(total, 16, kMemTempOverflow, 0, "", __LINE__));
    if (piece == nullptr)
    {
        m_OverflowAllocationCount.fetch_sub(1);
        return nullptr;
    }
    void* p = PlacePiece(piece, size, align, 0, true);
    Mutex::AutoLock lock(m_Mutex);
    m_OverflowPointers.Insert(p);
    return p;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int align)
{
    size_t total = size + (size_t)align + 15;
    if (total >= (size_t)m_BlockSize || m_LaneCount == 0)
        return AllocateOverflow(total, size, align);

    int lane = LaneOfCallingThread();
    std::atomic<int>& current = m_Lanes[lane].current;
    for (;;)
    {
        int index = current.load();
        if (index >= 0)
        {
            Block& block = m_Blocks[index];
            uint64_t before = block.state.fetch_add(kOnePiece + total);
            uint64_t used = (uint64_t)UsedBytes(before) + total;
            // Re-check after the add: a block that stopped being current may have
            // been reset and handed out again, so its space is not ours.
            if (current.load() == index && used <= (uint64_t)m_BlockSize)
                return PlacePiece(block.memory + used - total, size, align, index, false);
            // Used bytes stay counted: later pieces must never reuse that space before a reset.
            block.state.fetch_sub(kOnePiece);
        }
        Mutex::AutoLock lock(m_Mutex);
        if (current.load() != index)
            continue;   // another thread of this lane switched blocks meanwhile
        if (!SelectFreeBlock(lane))
            break;      // every block holds live pieces
    }
    return AllocateOverflow(total, size, align);
}

void ThreadsafeLinearAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    PieceHeader* header = HeaderOf(p);
    uint64_t tag = header->tag;
    if (TagMark(tag) != kLiveTag)
    {
        DebugStringToFile("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, "", __LINE__, kError);
        return;
    }
    header->tag = (tag & 0xFFFFFFFFull) | (kReleasedTag << 32);
    if (TagOverflow(tag))
    {
        {
            Mutex::AutoLock lock(m_Mutex);
            m_OverflowPointers.Erase(p);
        }
        GetMemoryManager().Deallocate((uint8_t*)p - TagDistance(tag), kMemTempOverflow);
        m_OverflowAllocationCount.fetch_sub(1);
        return;
    }
    // Lock-free: a block is only reset (under the mutex, when its live count is
    // 0) by the lane that makes it current again.
    m_Blocks[TagBlock(tag)].state.fetch_sub(kOnePiece);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* p)
{
    Deallocate(p);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    size_t oldSize = HeaderOf(p)->size;
    if (oldSize >= size && ((uintptr_t)p & (uintptr_t)(align - 1)) == 0)
        return p;
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* p) const
{
    const uint8_t* address = static_cast<const uint8_t*>(p);
    int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        if (address >= m_Blocks[i].memory && address < m_Blocks[i].memory + m_BlockSize)
            return true;
    if (m_OverflowAllocationCount.load() == 0)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return m_OverflowPointers.Contains(p);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* p) const
{
    return (size_t)HeaderOf(p)->size;
}

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
    {
        uint64_t state = m_Blocks[i].state.load();
        if (LiveCount(state) > 0)
            total += UsedBytes(state);
    }
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return (size_t)m_BlockSize * (size_t)m_NumBlocks.load();
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    if (!cleanup)
        return;
    int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        if (LiveCount(m_Blocks[i].state.load()) > 0)
        {
            DebugStringToFile("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance",
                              0, "", __LINE__, kError);
            return;
        }
}
