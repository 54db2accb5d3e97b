#include "Runtime/Allocator/BlockStartMap.h"

#include "Runtime/Allocator/MemoryManager.h"

BlockStartMap::~BlockStartMap()
{
    for (uint8_t** node : m_Root)
    {
        if (node == nullptr)
            continue;
        for (unsigned i = 0; i < kNodeEntries; ++i)
            MemoryManager::LowLevelFree(node[i], kLeafMarks);
        MemoryManager::LowLevelFree(node, kNodeEntries * sizeof(uint8_t*));
    }
}

uint8_t* BlockStartMap::Make(const void* p)
{
    uintptr_t address = (uintptr_t)p;
    if (!CanHold(address))
        return nullptr;
    AllocatorSpinLock::AutoLock lock(m_GrowLock);
    // Zero-filled by the system heap before they are published, so a reader
    // that finds an entry sees every mark in it cleared.
    uint8_t**& rootEntry = m_Root[address >> kNodeShift];
    if (rootEntry == nullptr)
    {
        auto** node = static_cast<uint8_t**>(MemoryManager::LowLevelCAllocate(kNodeEntries, sizeof(uint8_t*)));
        if (node == nullptr)
            return nullptr;
        m_MemoryUsage.fetch_add(kNodeEntries * sizeof(uint8_t*), std::memory_order_relaxed);
        std::atomic_ref<uint8_t**>(rootEntry).store(node, std::memory_order_release);
    }
    uint8_t*& nodeEntry = rootEntry[(address >> kLeafShift) & (kNodeEntries - 1)];
    if (nodeEntry == nullptr)
    {
        auto* leaf = static_cast<uint8_t*>(MemoryManager::LowLevelCAllocate(kLeafMarks, 1));
        if (leaf == nullptr)
            return nullptr;
        m_MemoryUsage.fetch_add(kLeafMarks, std::memory_order_relaxed);
        std::atomic_ref<uint8_t*>(nodeEntry).store(leaf, std::memory_order_release);
    }
    return nodeEntry + ((address >> kGranuleShift) & (kLeafMarks - 1));
}
