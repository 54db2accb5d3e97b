#pragma once
// The system heap with ownership: every block carries a size header and its
// address is recorded, so Contains answers exactly whether a pointer is a live
// block of this allocator. Thread-safe: one lock around statistics, the
// address record and every Contains.

#include "Runtime/Allocator/AddressSet.h"
#include "Runtime/Allocator/AllocatorSpinLock.h"
#include "Runtime/Allocator/BaseAllocator.h"

template<class LLAllocator>
class ZuvevDefaultAllocator : public BaseAllocator
{
public:
    explicit ZuvevDefaultAllocator(const char* name);
    ~ZuvevDefaultAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // The ownership test and the release under one lock.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    enum RequestType { kRegister, kUnregister, kTest };

private:
    // The address record: one bit per 16-byte granule in a four-level tree per
    // 4 GiB region. Five regions have trees; addresses of further regions go to
    // an exact address set. Register answers whether a tree now holds the
    // address, Unregister whether a tree held it, Test whether its bit is set.
    // The test never creates anything. Callers hold m_Mutex.
    template<RequestType type>
    bool AllocationPage(const void* p);
    // AllocationPage past the kept third-level node: the walk from the region
    // (i3, word and bit place the address in its node and leaf).
    template<RequestType type>
    __attribute__((noinline)) bool WalkAllocationPage(uintptr_t address, size_t i3, size_t word, uint32_t bit);
    // True when the message about a sixth region must be logged (by the
    // caller, after releasing the lock).
    bool RegisterAllocation(const void* p, size_t size);
    void RegisterDeallocation(const void* p, size_t size);
    void UpdateStatisticsOnRelease(size_t size);
    bool RecordInExactSet(const void* p);
    bool EraseFromExactSet(const void* p);
    // Tree nodes by level (0 the root .. 3 the leaf): zero-filled, from the cache when possible.
    void** TakeNode(int level);
    void ReturnNode(int level, void** node);
    // A new empty leaf at level3[i3]; null when none can be had.
    void** AttachLeaf(void** level3, size_t i3);
    // One block's bit in a leaf, with the leaf's count and the empty-leaf count.
    void SetInLeaf(void** leaf, size_t word, uint32_t bit);
    void ClearInLeaf(void** leaf, size_t word, uint32_t bit);
    void LogRegionOverflowOnce(bool overflowed);

    enum { kRegionCount = 5 };
    struct Region
    {
        uint32_t upper;   // the address's upper 32 bits; meaningful while root is set
        void** root;
    };

    Region m_Regions[kRegionCount] = {};
    AddressSet m_OutsideRegions;   // addresses of regions that found no free slot
    bool m_RegionOverflowLogged = false;
    // The third-level node last reached, and its address >> kLevel3SpanShift.
    // Up to kEmptyLeavesKept leaves stay in the tree once emptied (counted in
    // m_EmptyLeafCount): a batch of blocks released and allocated again would
    // otherwise free and rebuild the same leaves every time.
    enum { kLevel3SpanShift = 18, kEmptyLeavesKept = 32 };
    static constexpr uintptr_t kNoNodeKey = ~(uintptr_t)0;
    void** m_LastLevel3 = nullptr;
    uintptr_t m_LastLevel3Key = kNoNodeKey;
    int m_EmptyLeafCount = 0;
    void** m_NodeCache[4] = {};     // emptied nodes, linked through their first word
    int m_NodeCacheCount[4] = {};
    mutable AllocatorSpinLock m_Mutex;
};

class LowLevelAllocator;
extern template class ZuvevDefaultAllocator<LowLevelAllocator>;
