#pragma once
// An exact record of where one owner's live blocks start, read and written
// without a lock: one byte for every 16-byte granule of the address space, in
// leaves made on first use. A block's byte is written only by the thread that
// holds the block (after the system heap handed it out, before it goes back),
// so a relaxed byte store is all a mark or a clear costs; a test of a pointer
// the caller does not hold can only find the byte of a block that starts
// exactly there. Two threads clearing the same block at once (a double
// release) may both succeed, as two releases through the system heap would.
// Leaves and nodes come straight from the system heap (never through a memory
// label) and stay until the map goes: a leaf covers 16 MiB of address space,
// and only the pages of it that blocks touch become resident (1/16 of the span).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocatorSpinLock.h"

class BlockStartMap
{
public:
    BlockStartMap() = default;
    ~BlockStartMap();
    BlockStartMap(const BlockStartMap&) = delete;
    BlockStartMap& operator=(const BlockStartMap&) = delete;

    // False when p cannot be marked here (not 16-byte aligned, beyond the
    // mapped 256 TiB, or its leaf could not be had): the caller records it elsewhere.
    bool Mark(const void* p)
    {
        uint8_t* mark = Find(p);
        if (mark == nullptr && (mark = Make(p)) == nullptr)
            return false;
        std::atomic_ref<uint8_t>(*mark).store(1, std::memory_order_relaxed);
        return true;
    }

    // Clears p's mark; false when p is not marked.
    bool Clear(const void* p)
    {
        uint8_t* mark = Find(p);
        if (mark == nullptr || std::atomic_ref<uint8_t>(*mark).load(std::memory_order_relaxed) == 0)
            return false;
        std::atomic_ref<uint8_t>(*mark).store(0, std::memory_order_relaxed);
        return true;
    }

    bool Contains(const void* p) const
    {
        uint8_t* mark = Find(p);
        return mark != nullptr && std::atomic_ref<uint8_t>(*mark).load(std::memory_order_relaxed) != 0;
    }

    // Bytes of leaves and nodes taken from the system heap.
    size_t MemoryUsage() const { return m_MemoryUsage.load(std::memory_order_relaxed); }

private:
    enum : unsigned
    {
        kGranuleShift = 4,
        kLeafShift = 24,                 // a leaf covers 16 MiB: 1 MiB of marks
        kNodeShift = 36,                 // a node covers 64 GiB: 4096 leaves
        kAddressBits = 48,
        kLeafMarks = 1u << (kLeafShift - kGranuleShift),
        kNodeEntries = 1u << (kNodeShift - kLeafShift),
        kRootEntries = 1u << (kAddressBits - kNodeShift),
    };

    // Whether the address has a place in the map: a granule's start below 2^48.
    static bool CanHold(uintptr_t address)
    {
        return (address & ((1u << kGranuleShift) - 1)) == 0 && (address >> kAddressBits) == 0;
    }
    // The mark of p, or null when p is misaligned, out of range or has no leaf yet.
    uint8_t* Find(const void* p) const
    {
        uintptr_t address = (uintptr_t)p;
        if (!CanHold(address))
            return nullptr;
        uint8_t** node = std::atomic_ref<uint8_t**>(m_Root[address >> kNodeShift]).load(std::memory_order_acquire);
        if (node == nullptr)
            return nullptr;
        uint8_t* leaf = std::atomic_ref<uint8_t*>(node[(address >> kLeafShift) & (kNodeEntries - 1)]).load(std::memory_order_acquire);
        if (leaf == nullptr)
            return nullptr;
        return leaf + ((address >> kGranuleShift) & (kLeafMarks - 1));
    }
    // Makes the node and leaf under p; null when p cannot be mapped or the system heap refuses.
    uint8_t* Make(const void* p);

    // Entries are published with a release store once their node or leaf is zero-filled.
    mutable uint8_t** m_Root[kRootEntries] = {};
    AllocatorSpinLock m_GrowLock;           // taken only to make nodes and leaves
    std::atomic<size_t> m_MemoryUsage{0};
};
