// Two-level segregated-fit block manager.
//
// Layout of a heap inside the caller's block:
//   [Control | first level bitmaps | free-list heads | block | block | ... | sentinel]
// Every block starts with a 16-byte header (previous physical block, size and
// free flag) followed by its payload; a free block keeps its free-list links in
// the first 16 bytes of its payload. Payload sizes are multiples of 16 and all
// payloads start 16-aligned. The sentinel is a used block of size 0 that ends
// the physical chain, so the last real block never needs a bounds check.
//
// Free blocks are binned by size: the first level is the power of two of the
// size, the second level splits each power of two into 32 equal ranges. A
// bitmap per level makes finding a fitting non-empty bin two bit scans.
// No two free blocks are ever physically adjacent: freeing merges neighbours.
//
// This file must never allocate or log: it runs inside the allocators.

#include "Platform/TLSF/tlsf.h"

#include <cstdint>
#include <cstring>

namespace
{
    const size_t kAlign = 16;
    const size_t kAlignLog2 = 4;
    const size_t kSecondLevelLog2 = 5;
    const size_t kSecondLevelCount = size_t(1) << kSecondLevelLog2;
    // Sizes below this all live in first-level bin 0, split linearly by 16 bytes.
    const size_t kSmallBlockSize = size_t(1) << (kSecondLevelLog2 + kAlignLog2);
    const size_t kFirstLevelShift = kSecondLevelLog2 + kAlignLog2;
    // Requests above this are refused before any arithmetic can overflow.
    const size_t kMaxRequest = size_t(1) << 62;

    const size_t kFreeBit = 1;
    const size_t kSizeMask = ~size_t(kAlign - 1);

    struct BlockHeader
    {
        BlockHeader* prevPhys;
        size_t sizeAndFlags;
        // Valid only while the block is free (they occupy the payload).
        BlockHeader* nextFree;
        BlockHeader* prevFree;
    };

    const size_t kHeaderSize = 16;
    const size_t kMinPayload = 16;
    // A split-off remainder needs a header and a minimal payload.
    const size_t kMinBlockTotal = kHeaderSize + kMinPayload;

    struct Control
    {
        uint64_t firstLevelBitmap;
        size_t firstLevelCount;
        BlockHeader* heapBegin;
        BlockHeader* sentinel;
        uint32_t* secondLevelBitmaps;   // firstLevelCount entries
        BlockHeader** heads;            // firstLevelCount * kSecondLevelCount entries
    };

    inline int HighestBit(size_t value)
    {
        return 63 - __builtin_clzll((unsigned long long)value);
    }

    inline int LowestBit(uint64_t value)
    {
        return __builtin_ctzll((unsigned long long)value);
    }

    inline size_t AlignUp(size_t value, size_t align)
    {
        return (value + align - 1) & ~(align - 1);
    }

    inline size_t BlockSize(const BlockHeader* block) { return block->sizeAndFlags & kSizeMask; }
    inline bool IsFree(const BlockHeader* block) { return (block->sizeAndFlags & kFreeBit) != 0; }
    inline void SetSize(BlockHeader* block, size_t size) { block->sizeAndFlags = size | (block->sizeAndFlags & kFreeBit); }
    inline void SetFree(BlockHeader* block, bool isFree)
    {
        block->sizeAndFlags = (block->sizeAndFlags & kSizeMask) | (isFree ? kFreeBit : 0);
    }

    inline void* PayloadOf(BlockHeader* block) { return reinterpret_cast<char*>(block) + kHeaderSize; }
    inline BlockHeader* BlockOf(const void* ptr)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize);
    }
    inline BlockHeader* NextPhys(BlockHeader* block)
    {
        return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(block) + kHeaderSize + BlockSize(block));
    }

    // The bin a free block of exactly this size belongs to.
    inline void MappingInsert(size_t size, size_t& fl, size_t& sl)
    {
        if (size < kSmallBlockSize)
        {
            fl = 0;
            sl = size / (kSmallBlockSize / kSecondLevelCount);
        }
        else
        {
            const int f = HighestBit(size);
            sl = (size >> (f - (int)kSecondLevelLog2)) ^ kSecondLevelCount;
            fl = (size_t)f - kFirstLevelShift + 1;
        }
    }

    // The first bin whose every block is at least this size.
    inline void MappingSearch(size_t size, size_t& fl, size_t& sl)
    {
        if (size >= kSmallBlockSize)
            size += (size_t(1) << (HighestBit(size) - (int)kSecondLevelLog2)) - 1;
        MappingInsert(size, fl, sl);
    }

    inline BlockHeader*& Head(Control* control, size_t fl, size_t sl)
    {
        return control->heads[fl * kSecondLevelCount + sl];
    }

    void InsertFree(Control* control, BlockHeader* block)
    {
        size_t fl, sl;
        MappingInsert(BlockSize(block), fl, sl);
        BlockHeader*& head = Head(control, fl, sl);
        block->prevFree = nullptr;
        block->nextFree = head;
        if (head != nullptr)
            head->prevFree = block;
        head = block;
        control->firstLevelBitmap |= uint64_t(1) << fl;
        control->secondLevelBitmaps[fl] |= uint32_t(1) << sl;
    }

    void RemoveFree(Control* control, BlockHeader* block)
    {
        size_t fl, sl;
        MappingInsert(BlockSize(block), fl, sl);
        if (block->prevFree != nullptr)
            block->prevFree->nextFree = block->nextFree;
        else
            Head(control, fl, sl) = block->nextFree;
        if (block->nextFree != nullptr)
            block->nextFree->prevFree = block->prevFree;
        if (Head(control, fl, sl) == nullptr)
        {
            control->secondLevelBitmaps[fl] &= ~(uint32_t(1) << sl);
            if (control->secondLevelBitmaps[fl] == 0)
                control->firstLevelBitmap &= ~(uint64_t(1) << fl);
        }
    }

    // Some free block of at least size bytes, taken off its list; null when none.
    BlockHeader* TakeFitting(Control* control, size_t size)
    {
        size_t fl, sl;
        MappingSearch(size, fl, sl);
        if (fl >= control->firstLevelCount)
            return nullptr;
        uint32_t slMap = control->secondLevelBitmaps[fl] & (~uint32_t(0) << sl);
        if (slMap == 0)
        {
            if (fl + 1 >= 64)
                return nullptr;
            const uint64_t flMap = control->firstLevelBitmap & (~uint64_t(0) << (fl + 1));
            if (flMap == 0)
                return nullptr;
            fl = (size_t)LowestBit(flMap);
            slMap = control->secondLevelBitmaps[fl];
        }
        sl = (size_t)LowestBit(slMap);
        BlockHeader* block = Head(control, fl, sl);
        RemoveFree(control, block);
        return block;
    }

    // Joins a block with its physical successor; the successor must be off any list.
    void Absorb(BlockHeader* block, BlockHeader* next)
    {
        SetSize(block, BlockSize(block) + kHeaderSize + BlockSize(next));
        NextPhys(block)->prevPhys = block;
    }

    // Marks the block free, merges it with free neighbours and lists the result.
    void Release(Control* control, BlockHeader* block)
    {
        SetFree(block, true);
        BlockHeader* next = NextPhys(block);
        if (IsFree(next))
        {
            RemoveFree(control, next);
            Absorb(block, next);
        }
        BlockHeader* prev = block->prevPhys;
        if (prev != nullptr && IsFree(prev))
        {
            RemoveFree(control, prev);
            Absorb(prev, block);
            block = prev;
        }
        InsertFree(control, block);
    }

    // Cuts a used block down to size bytes of payload, giving the rest back.
    void TrimUsed(Control* control, BlockHeader* block, size_t size)
    {
        const size_t current = BlockSize(block);
        if (current < size + kMinBlockTotal)
            return;
        SetSize(block, size);
        BlockHeader* rest = NextPhys(block);
        rest->prevPhys = block;
        rest->sizeAndFlags = current - size - kHeaderSize;
        NextPhys(rest)->prevPhys = rest;
        Release(control, rest);
    }

    // Size of payload a request needs, or 0 when it is too large to serve.
    inline size_t AdjustRequest(size_t size)
    {
        if (size > kMaxRequest)
            return 0;
        const size_t adjusted = AlignUp(size, kAlign);
        return adjusted < kMinPayload ? kMinPayload : adjusted;
    }

    inline bool IsValidAlignment(size_t align)
    {
        return (align & (align - 1)) == 0 && align <= kMaxRequest;
    }

    void* AllocateAligned(Control* control, size_t align, size_t size)
    {
        const size_t adjusted = AdjustRequest(size);
        if (adjusted == 0 || !IsValidAlignment(align))
            return nullptr;
        if (align <= kAlign)
        {
            BlockHeader* block = TakeFitting(control, adjusted);
            if (block == nullptr)
                return nullptr;
            SetFree(block, false);
            TrimUsed(control, block, adjusted);
            return PayloadOf(block);
        }

        // Room for the worst leading gap: up to align - 16 to reach the boundary,
        // plus one more step when that gap is too small to hold a free block.
        if (adjusted > kMaxRequest - align - kMinBlockTotal)
            return nullptr;
        BlockHeader* block = TakeFitting(control, adjusted + align + kMinBlockTotal);
        if (block == nullptr)
            return nullptr;
        SetFree(block, false);

        const uintptr_t payload = reinterpret_cast<uintptr_t>(PayloadOf(block));
        uintptr_t aligned = AlignUp(payload, align);
        while (aligned != payload && aligned - payload < kMinBlockTotal)
            aligned += align;
        if (aligned != payload)
        {
            // Give the leading gap back as a free block of its own.
            const size_t gap = aligned - payload;
            const size_t total = BlockSize(block);
            BlockHeader* moved = BlockOf(reinterpret_cast<void*>(aligned));
            moved->prevPhys = block;
            moved->sizeAndFlags = total - gap;
            NextPhys(moved)->prevPhys = moved;
            SetSize(block, gap - kHeaderSize);
            Release(control, block);
            block = moved;
        }
        TrimUsed(control, block, adjusted);
        return PayloadOf(block);
    }

    // True when ptr lies inside this heap and points at a block's payload boundary.
    inline bool InHeap(const Control* control, const void* ptr)
    {
        const char* p = static_cast<const char*>(ptr);
        return p >= reinterpret_cast<const char*>(PayloadOf(control->heapBegin)) &&
            p < reinterpret_cast<const char*>(control->sentinel) &&
            (reinterpret_cast<uintptr_t>(p) & (kAlign - 1)) == 0;
    }
}

tlsf_t tlsf_create(void* mem, size_t bytes)
{
    if (mem == nullptr)
        return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(mem);
    if (bytes > UINTPTR_MAX - begin)
        return nullptr;
    const uintptr_t end = (begin + bytes) & ~uintptr_t(kAlign - 1);
    const uintptr_t controlAt = AlignUp(begin, alignof(Control));
    if (end <= controlAt)
        return nullptr;

    // Only as many first levels as the largest block this memory could hold.
    size_t fl, sl;
    MappingInsert(end - controlAt, fl, sl);
    const size_t firstLevelCount = fl + 1;
    const size_t controlBytes = sizeof(Control) + firstLevelCount * sizeof(uint32_t);
    const uintptr_t headsAt = AlignUp(controlAt + controlBytes, alignof(BlockHeader*));
    const uintptr_t firstBlockAt = AlignUp(headsAt + firstLevelCount * kSecondLevelCount * sizeof(BlockHeader*), kAlign);
    // The first block, a minimal payload and the sentinel header.
    if (firstBlockAt >= end || end - firstBlockAt < kMinBlockTotal + kHeaderSize)
        return nullptr;

    Control* control = reinterpret_cast<Control*>(controlAt);
    control->firstLevelBitmap = 0;
    control->firstLevelCount = firstLevelCount;
    control->secondLevelBitmaps = reinterpret_cast<uint32_t*>(controlAt + sizeof(Control));
    memset(control->secondLevelBitmaps, 0, firstLevelCount * sizeof(uint32_t));
    control->heads = reinterpret_cast<BlockHeader**>(headsAt);
    memset(control->heads, 0, firstLevelCount * kSecondLevelCount * sizeof(BlockHeader*));

    BlockHeader* first = reinterpret_cast<BlockHeader*>(firstBlockAt);
    BlockHeader* sentinel = reinterpret_cast<BlockHeader*>(end - kHeaderSize);
    first->prevPhys = nullptr;
    first->sizeAndFlags = (reinterpret_cast<uintptr_t>(sentinel) - firstBlockAt - kHeaderSize) | kFreeBit;
    sentinel->prevPhys = first;
    sentinel->sizeAndFlags = 0;
    control->heapBegin = first;
    control->sentinel = sentinel;
    InsertFree(control, first);
    return control;
}

void tlsf_destroy(tlsf_t)
{
    // Nothing to release: every structure lives in the caller's memory.
}

void* tlsf_memalign(tlsf_t tlsf, size_t align, size_t size)
{
    if (tlsf == nullptr)
        return nullptr;
    return AllocateAligned(static_cast<Control*>(tlsf), align, size);
}

void* tlsf_realloc_align(tlsf_t tlsf, void* ptr, size_t align, size_t size)
{
    if (tlsf == nullptr)
        return nullptr;
    Control* control = static_cast<Control*>(tlsf);
    if (ptr == nullptr)
        return AllocateAligned(control, align, size);
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0 || !IsValidAlignment(align) || !InHeap(control, ptr))
        return nullptr;

    BlockHeader* block = BlockOf(ptr);
    if (IsFree(block))
        return nullptr;
    const size_t current = BlockSize(block);
    const bool alignedInPlace = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0;
    if (alignedInPlace)
    {
        if (current >= adjusted)
        {
            TrimUsed(control, block, adjusted);
            return ptr;
        }
        BlockHeader* next = NextPhys(block);
        if (IsFree(next) && current + kHeaderSize + BlockSize(next) >= adjusted)
        {
            RemoveFree(control, next);
            Absorb(block, next);
            TrimUsed(control, block, adjusted);
            return ptr;
        }
    }

    void* moved = AllocateAligned(control, align, size);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, ptr, current < size ? current : size);
    Release(control, block);
    return moved;
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (tlsf == nullptr || ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    if (!InHeap(control, ptr))
        return;
    BlockHeader* block = BlockOf(ptr);
    // A second release of the same block would corrupt the free lists.
    if (IsFree(block))
        return;
    Release(control, block);
}

size_t tlsf_block_size(void* ptr)
{
    if (ptr == nullptr)
        return 0;
    return BlockSize(BlockOf(ptr));
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (tlsf == nullptr || walker == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    for (BlockHeader* block = control->heapBegin; block != control->sentinel; block = NextPhys(block))
        walker(PayloadOf(block), BlockSize(block), IsFree(block) ? 0 : 1, user);
}

int tlsf_check_heap(tlsf_t tlsf)
{
    if (tlsf == nullptr)
        return 1;
    Control* control = static_cast<Control*>(tlsf);
    int faults = 0;

    // Physical chain: links, sizes, no adjacent free blocks, ends at the sentinel.
    size_t freeInChain = 0;
    BlockHeader* prev = nullptr;
    BlockHeader* block = control->heapBegin;
    const char* limit = reinterpret_cast<const char*>(control->sentinel);
    while (block != control->sentinel)
    {
        if (block < control->heapBegin || reinterpret_cast<const char*>(block) > limit || (block->sizeAndFlags & (kAlign - 1) & ~kFreeBit) != 0)
            return faults + 1;  // the chain itself is broken: stop walking
        if (block->prevPhys != prev)
            ++faults;
        if (BlockSize(block) < kMinPayload)
            ++faults;
        if (IsFree(block))
        {
            ++freeInChain;
            if (prev != nullptr && IsFree(prev))
                ++faults;
        }
        prev = block;
        block = NextPhys(block);
    }
    if (control->sentinel->prevPhys != prev || BlockSize(control->sentinel) != 0 || IsFree(control->sentinel))
        ++faults;
    if (prev != nullptr && IsFree(prev) && IsFree(control->sentinel))
        ++faults;

    // Free lists: every listed block is free and in its own bin, bitmaps match.
    size_t freeInLists = 0;
    for (size_t fl = 0; fl < control->firstLevelCount; ++fl)
    {
        const bool flBit = (control->firstLevelBitmap >> fl) & 1;
        if (flBit != (control->secondLevelBitmaps[fl] != 0))
            ++faults;
        for (size_t sl = 0; sl < kSecondLevelCount; ++sl)
        {
            BlockHeader* head = Head(control, fl, sl);
            const bool slBit = (control->secondLevelBitmaps[fl] >> sl) & 1;
            if (slBit != (head != nullptr))
                ++faults;
            BlockHeader* listPrev = nullptr;
            for (BlockHeader* item = head; item != nullptr; item = item->nextFree)
            {
                if (++freeInLists > freeInChain)
                    return faults + 1;  // more listed than exist: a cycle or a stray link
                if (!IsFree(item) || item->prevFree != listPrev)
                    ++faults;
                size_t itemFl, itemSl;
                MappingInsert(BlockSize(item), itemFl, itemSl);
                if (itemFl != fl || itemSl != sl)
                    ++faults;
                listPrev = item;
            }
        }
    }
    if (freeInLists != freeInChain)
        ++faults;
    return faults;
}
