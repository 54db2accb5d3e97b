#include "Runtime/Allocator/ZuvevDefaultAllocator.h"

#include <cstring>

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    // Tree nodes are arrays of pointer-sized words; the last word counts what
    // lies beneath the node: a leaf its registered addresses (sixteen 32-bit
    // words of bits in the space of eight words, then the count), the levels
    // above their child nodes. A node is freed once nothing is left beneath it,
    // and a registration touches one count unless it creates a node.
    enum
    {
        kLevel1Entries = 128,   // address bits 31..25
        kLevel2Entries = 128,   // bits 24..18
        kLevel3Entries = 32,    // bits 17..13
        kLeafWords = 16,        // bits 12..9 pick the word, bits 8..4 the bit
        kLeafPointerWords = 8,
    };

    // Bytes of the words a node of that many entries takes (entries + the count).
    constexpr size_t NodeBytes(size_t entries) { return (entries + 1) * sizeof(void*); }

    // Bookkeeping per registered block: the 8-byte header and the worst padding at alignment 16.
    const size_t kHeaderBookkeeping = 23;

    inline uintptr_t& NodeCount(void** node, size_t entries) { return reinterpret_cast<uintptr_t&>(node[entries]); }

    const size_t kLevelEntries[4] = {kLevel1Entries, kLevel2Entries, kLevel3Entries, kLeafPointerWords};
    // Emptied nodes kept for reuse: a batch of blocks freed and allocated again
    // would otherwise free and recreate the same leaves every time.
    const int kNodeCacheCapacity[4] = {2, 4, 16, 64};
}

template<class LLAllocator>
ZuvevDefaultAllocator<LLAllocator>::ZuvevDefaultAllocator(const char* name)
    : BaseAllocator(name)
{
}

template<class LLAllocator>
ZuvevDefaultAllocator<LLAllocator>::~ZuvevDefaultAllocator()
{
    // Blocks still live are abandoned; only the address record is returned.
    AllocatorSpinLock::AutoLock lock(m_Mutex);
    for (Region& region : m_Regions)
    {
        void** level1 = region.root;
        if (level1 == nullptr)
            continue;
        for (int i = 0; i < kLevel1Entries; ++i)
        {
            void** level2 = static_cast<void**>(level1[i]);
            if (level2 == nullptr)
                continue;
            for (int j = 0; j < kLevel2Entries; ++j)
            {
                void** level3 = static_cast<void**>(level2[j]);
                if (level3 == nullptr)
                    continue;
                for (int k = 0; k < kLevel3Entries; ++k)
                    MemoryManager::LowLevelFree(level3[k], NodeBytes(kLeafPointerWords));
                MemoryManager::LowLevelFree(level3, NodeBytes(kLevel3Entries));
            }
            MemoryManager::LowLevelFree(level2, NodeBytes(kLevel2Entries));
        }
        MemoryManager::LowLevelFree(level1, NodeBytes(kLevel1Entries));
        region.root = nullptr;
    }
    for (int level = 0; level < 4; ++level)
        while (void** node = m_NodeCache[level])
        {
            m_NodeCache[level] = static_cast<void**>(node[0]);
            MemoryManager::LowLevelFree(node, NodeBytes(kLevelEntries[level]));
        }
}

template<class LLAllocator>
void** ZuvevDefaultAllocator<LLAllocator>::TakeNode(int level)
{
    size_t entries = kLevelEntries[level];
    if (void** node = m_NodeCache[level])
    {
        m_NodeCache[level] = static_cast<void**>(node[0]);
        --m_NodeCacheCount[level];
        std::memset(node, 0, NodeBytes(entries));
        return node;
    }
    void** node = static_cast<void**>(MemoryManager::LowLevelCAllocate(entries + 1, sizeof(void*)));
    if (node)
        m_BookKeepingMemoryUsage += NodeBytes(entries);
    return node;
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::ReturnNode(int level, void** node)
{
    if (m_NodeCacheCount[level] < kNodeCacheCapacity[level])
    {
        node[0] = m_NodeCache[level];
        m_NodeCache[level] = node;
        ++m_NodeCacheCount[level];
        return;
    }
    MemoryManager::LowLevelFree(node, NodeBytes(kLevelEntries[level]));
    m_BookKeepingMemoryUsage -= NodeBytes(kLevelEntries[level]);
}

template<class LLAllocator>
template<typename ZuvevDefaultAllocator<LLAllocator>::RequestType type>
__attribute__((always_inline)) inline bool ZuvevDefaultAllocator<LLAllocator>::AllocationPage(const void* p)
{
    uintptr_t address = (uintptr_t)p;
    size_t i3 = (address >> 13) & (kLevel3Entries - 1);
    size_t word = (address >> 9) & (kLeafWords - 1);
    uint32_t bit = 1u << ((address >> 4) & 31);

    // Blocks handed out near each other share a third-level node (256 KiB of
    // address space): the last one reached is kept, so those skip the walk
    // down from the region. Only a release that frees the leaf takes the walk
    // (to free the nodes above it too).
    if ((address >> kLevel3SpanShift) == m_LastLevel3Key)
    {
        void** leaf = static_cast<void**>(m_LastLevel3[i3]);
        if (type == kTest)
            return leaf != nullptr && (reinterpret_cast<uint32_t*>(leaf)[word] & bit) != 0;
        if (type == kRegister)
        {
            if (leaf == nullptr && (leaf = AttachLeaf(m_LastLevel3, i3)) == nullptr)
                return false;
            SetInLeaf(leaf, word, bit);
            return true;
        }
        if (leaf == nullptr || (reinterpret_cast<uint32_t*>(leaf)[word] & bit) == 0)
            return false;
        if (NodeCount(leaf, kLeafPointerWords) > 1 || m_EmptyLeafCount < kEmptyLeavesKept)
        {
            ClearInLeaf(leaf, word, bit);
            return true;
        }
    }
    return WalkAllocationPage<type>(address, i3, word, bit);
}

template<class LLAllocator>
template<typename ZuvevDefaultAllocator<LLAllocator>::RequestType type>
bool ZuvevDefaultAllocator<LLAllocator>::WalkAllocationPage(uintptr_t address, size_t i3, size_t word, uint32_t bit)
{
    uint32_t upper = (uint32_t)(address >> 32);

    // A region is found by comparing its stored upper bits, so a region claimed
    // first by high addresses can never answer for low ones (and back).
    Region* region = nullptr;
    Region* freeRegion = nullptr;
    for (Region& candidate : m_Regions)
    {
        if (candidate.root == nullptr)
        {
            if (freeRegion == nullptr)
                freeRegion = &candidate;
        }
        else if (candidate.upper == upper)
        {
            region = &candidate;
            break;
        }
    }

    if (region == nullptr)
    {
        if (type != kRegister)
            return false;
        if (freeRegion == nullptr)
            return false;
        freeRegion->root = TakeNode(0);
        if (freeRegion->root == nullptr)
            return false;
        freeRegion->upper = upper;
        region = freeRegion;
    }

    size_t i1 = (address >> 25) & (kLevel1Entries - 1);
    size_t i2 = (address >> kLevel3SpanShift) & (kLevel2Entries - 1);

    void** level1 = region->root;
    void** level2 = static_cast<void**>(level1[i1]);
    void** level3 = level2 ? static_cast<void**>(level2[i2]) : nullptr;
    void** leaf = level3 ? static_cast<void**>(level3[i3]) : nullptr;

    if (type == kTest)
        return leaf != nullptr && (reinterpret_cast<uint32_t*>(leaf)[word] & bit) != 0;

    if (type == kUnregister)
    {
        if (leaf == nullptr || (reinterpret_cast<uint32_t*>(leaf)[word] & bit) == 0)
            return false;
        m_LastLevel3 = level3;
        m_LastLevel3Key = address >> kLevel3SpanShift;
        if (NodeCount(leaf, kLeafPointerWords) > 1 || m_EmptyLeafCount < kEmptyLeavesKept)
        {
            ClearInLeaf(leaf, word, bit);
            return true;
        }
        // The leaf's last block, with no room to keep it: free every node left
        // with nothing beneath it, from the leaf up. A parent's count only
        // changes when a child node goes.
        ReturnNode(3, leaf);
        level3[i3] = nullptr;
        if (--NodeCount(level3, kLevel3Entries) != 0)
            return true;
        m_LastLevel3 = nullptr;
        m_LastLevel3Key = kNoNodeKey;
        ReturnNode(2, level3);
        level2[i2] = nullptr;
        if (--NodeCount(level2, kLevel2Entries) != 0)
            return true;
        ReturnNode(1, level2);
        level1[i1] = nullptr;
        if (--NodeCount(level1, kLevel1Entries) != 0)
            return true;
        ReturnNode(0, level1);
        region->root = nullptr;
        return true;
    }

    // Register: create the missing nodes, zero-filled, each counted in its
    // parent. A node that cannot be had leaves empty children behind, which is
    // harmless: they are freed with the next count that drops to zero beneath
    // them or with the allocator.
    if (level2 == nullptr)
    {
        if ((level2 = TakeNode(1)) == nullptr)
            return false;
        level1[i1] = level2;
        ++NodeCount(level1, kLevel1Entries);
    }
    if (level3 == nullptr)
    {
        if ((level3 = TakeNode(2)) == nullptr)
            return false;
        level2[i2] = level3;
        ++NodeCount(level2, kLevel2Entries);
    }
    if (leaf == nullptr && (leaf = AttachLeaf(level3, i3)) == nullptr)
        return false;
    m_LastLevel3 = level3;
    m_LastLevel3Key = address >> kLevel3SpanShift;
    SetInLeaf(leaf, word, bit);
    return true;
}

template<class LLAllocator>
void** ZuvevDefaultAllocator<LLAllocator>::AttachLeaf(void** level3, size_t i3)
{
    void** leaf = TakeNode(3);
    if (leaf == nullptr)
        return nullptr;
    level3[i3] = leaf;
    ++NodeCount(level3, kLevel3Entries);
    ++m_EmptyLeafCount;   // until its first bit is set
    return leaf;
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::SetInLeaf(void** leaf, size_t word, uint32_t bit)
{
    uint32_t& bits = reinterpret_cast<uint32_t*>(leaf)[word];
    if ((bits & bit) != 0)
        return;
    bits |= bit;
    if (NodeCount(leaf, kLeafPointerWords)++ == 0)
        --m_EmptyLeafCount;
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::ClearInLeaf(void** leaf, size_t word, uint32_t bit)
{
    reinterpret_cast<uint32_t*>(leaf)[word] &= ~bit;
    if (--NodeCount(leaf, kLeafPointerWords) == 0)
        ++m_EmptyLeafCount;
}

template<class LLAllocator>
bool ZuvevDefaultAllocator<LLAllocator>::RecordInExactSet(const void* p)
{
    size_t before = m_OutsideRegions.MemoryUsage();
    m_OutsideRegions.Insert(p);
    m_BookKeepingMemoryUsage += m_OutsideRegions.MemoryUsage() - before;
    if (m_RegionOverflowLogged)
        return false;
    m_RegionOverflowLogged = true;
    return true;
}

template<class LLAllocator>
bool ZuvevDefaultAllocator<LLAllocator>::RegisterAllocation(const void* p, size_t size)
{
    m_TotalRequestedBytes += size;
    UpdatePeak();
    ++m_NumAllocations;
    m_BookKeepingMemoryUsage += kHeaderBookkeeping;
    m_TotalReservedBytes += size + kHeaderBookkeeping;
    if (AllocationPage<kRegister>(p))
        return false;
    return RecordInExactSet(p);
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::UpdateStatisticsOnRelease(size_t size)
{
    m_TotalRequestedBytes -= size;
    --m_NumAllocations;
    m_BookKeepingMemoryUsage -= kHeaderBookkeeping;
    m_TotalReservedBytes -= size + kHeaderBookkeeping;
}

template<class LLAllocator>
bool ZuvevDefaultAllocator<LLAllocator>::EraseFromExactSet(const void* p)
{
    size_t before = m_OutsideRegions.MemoryUsage();
    bool erased = m_OutsideRegions.Erase(p);
    m_BookKeepingMemoryUsage -= before - m_OutsideRegions.MemoryUsage();
    return erased;
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::RegisterDeallocation(const void* p, size_t size)
{
    UpdateStatisticsOnRelease(size);
    if (!AllocationPage<kUnregister>(p))
        EraseFromExactSet(p);
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::LogRegionOverflowOnce(bool overflowed)
{
    // Logged outside the lock: logging may allocate through this allocator.
    // Once per allocator: the exact set keeps every later block correct, and under
    // sanitizers the system heap uses many regions, so a line per block would flood.
    if (overflowed)
        DebugStringToFile("Using memoryadresses from more that 16GB of memory", 0, "", __LINE__, kError);
}

template<class LLAllocator>
void* ZuvevDefaultAllocator<LLAllocator>::Allocate(size_t size, int align)
{
    void* raw = LLAllocator::Malloc(AllocationSizeHeader::RawSize(size, align));
    if (raw == nullptr)
        return nullptr;
    // The header is written after the lock: nobody else can reach the block
    // before it is returned, and the lock's atomic then waits for fewer stores.
    void* p = AllocationSizeHeader::UserFor(raw, align);
    bool overflowed;
    {
        AllocatorSpinLock::AutoLock lock(m_Mutex);
        overflowed = RegisterAllocation(p, size);
    }
    AllocationSizeHeader::Init(raw, size, align);
    LogRegionOverflowOnce(overflowed);
    return p;
}

template<class LLAllocator>
void ZuvevDefaultAllocator<LLAllocator>::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    size_t size = AllocationSizeHeader::GetSize(p);
    {
        AllocatorSpinLock::AutoLock lock(m_Mutex);
        RegisterDeallocation(p, size);
    }
    LLAllocator::Free(AllocationSizeHeader::GetRaw(p), AllocationSizeHeader::RawSize(size, 16));
}

template<class LLAllocator>
bool ZuvevDefaultAllocator<LLAllocator>::TryDeallocate(void* p)
{
    if (p == nullptr)
        return false;
    {
        AllocatorSpinLock::AutoLock lock(m_Mutex);
        if (!AllocationPage<kUnregister>(p) && !EraseFromExactSet(p))
            return false;
        // Only now is the header known to be ours to read.
        UpdateStatisticsOnRelease(AllocationSizeHeader::GetSize(p));
    }
    LLAllocator::Free(AllocationSizeHeader::GetRaw(p), 0);
    return true;
}

template<class LLAllocator>
void* ZuvevDefaultAllocator<LLAllocator>::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);

    size_t oldSize = AllocationSizeHeader::GetSize(p);
    size_t oldPadding = AllocationSizeHeader::GetPadding(p);
    void* oldRaw = static_cast<uint8_t*>(p) - oldPadding - sizeof(uint64_t);
    {
        AllocatorSpinLock::AutoLock lock(m_Mutex);
        RegisterDeallocation(p, oldSize);
    }

    uint8_t* raw = static_cast<uint8_t*>(LLAllocator::Realloc(oldRaw, AllocationSizeHeader::RawSize(size, align),
                                                              AllocationSizeHeader::RawSize(oldSize, align)));
    bool overflowed;
    if (raw == nullptr)
    {
        // The old block is still allocated: record it again.
        {
            AllocatorSpinLock::AutoLock lock(m_Mutex);
            overflowed = RegisterAllocation(p, oldSize);
        }
        LogRegionOverflowOnce(overflowed);
        return nullptr;
    }

    size_t newPadding = AllocationSizeHeader::PaddingFor(raw, align);
    if (newPadding != oldPadding)
        std::memmove(raw + newPadding + sizeof(uint64_t), raw + oldPadding + sizeof(uint64_t), oldSize < size ? oldSize : size);
    void* result = AllocationSizeHeader::Init(raw, size, align);
    {
        AllocatorSpinLock::AutoLock lock(m_Mutex);
        overflowed = RegisterAllocation(result, size);
    }
    LogRegionOverflowOnce(overflowed);
    return result;
}

template<class LLAllocator>
bool ZuvevDefaultAllocator<LLAllocator>::Contains(const void* p) const
{
    auto* self = const_cast<ZuvevDefaultAllocator*>(this);
    AllocatorSpinLock::AutoLock lock(m_Mutex);
    return self->template AllocationPage<kTest>(p) || m_OutsideRegions.Contains(p);
}

template<class LLAllocator>
size_t ZuvevDefaultAllocator<LLAllocator>::GetPtrSize(const void* p) const
{
    return AllocationSizeHeader::GetSize(p);
}

template class ZuvevDefaultAllocator<LowLevelAllocator>;
