#include "Runtime/Allocator/AddressSet.h"

#include "Runtime/Allocator/MemoryManager.h"

AddressSet::~AddressSet()
{
    MemoryManager::LowLevelFree(m_Slots, MemoryUsage());
}

bool AddressSet::Grow()
{
    // Rehash into a table with room for twice the live entries; erased markers vanish.
    size_t capacity = m_Capacity == 0 ? 64 : m_Capacity;
    while (capacity < (m_Count + 1) * 4)
        capacity *= 2;
    uintptr_t* slots = static_cast<uintptr_t*>(MemoryManager::LowLevelCAllocate(capacity, sizeof(uintptr_t)));
    if (slots == nullptr)
        return false;
    unsigned shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --shift;
    uintptr_t* old = m_Slots;
    size_t oldCapacity = m_Capacity;
    m_Slots = slots;
    m_Capacity = capacity;
    m_Shift = shift;
    m_Erased = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
    {
        uintptr_t key = old[i];
        if (key == kEmpty || key == kErased)
            continue;
        size_t slot = SlotFor(key);
        while (m_Slots[slot] != kEmpty)
            slot = (slot + 1) & (m_Capacity - 1);
        m_Slots[slot] = key;
    }
    MemoryManager::LowLevelFree(old, oldCapacity * sizeof(uintptr_t));
    return true;
}

bool AddressSet::Insert(const void* p)
{
    uintptr_t key = (uintptr_t)p;
    // Keep at most half the slots in use (live or erased) so probes stay short.
    if ((m_Count + m_Erased + 1) * 2 > m_Capacity && !Grow())
        return false;
    size_t slot = SlotFor(key);
    size_t reuse = m_Capacity;
    while (m_Slots[slot] != kEmpty)
    {
        if (m_Slots[slot] == key)
            return false;
        if (m_Slots[slot] == kErased && reuse == m_Capacity)
            reuse = slot;
        slot = (slot + 1) & (m_Capacity - 1);
    }
    if (reuse != m_Capacity)
    {
        slot = reuse;
        --m_Erased;
    }
    m_Slots[slot] = key;
    ++m_Count;
    return true;
}

bool AddressSet::Erase(const void* p)
{
    if (m_Count == 0)
        return false;
    uintptr_t key = (uintptr_t)p;
    for (size_t slot = SlotFor(key); m_Slots[slot] != kEmpty; slot = (slot + 1) & (m_Capacity - 1))
    {
        if (m_Slots[slot] != key)
            continue;
        // A slot followed by an empty one can become empty itself, and so can the
        // erased markers just before it: no probe needs to pass them any more.
        size_t mask = m_Capacity - 1;
        if (m_Slots[(slot + 1) & mask] == kEmpty)
        {
            m_Slots[slot] = kEmpty;
            for (size_t before = (slot - 1) & mask; m_Slots[before] == kErased; before = (before - 1) & mask)
            {
                m_Slots[before] = kEmpty;
                --m_Erased;
            }
        }
        else
        {
            m_Slots[slot] = kErased;
            ++m_Erased;
        }
        --m_Count;
        return true;
    }
    return false;
}

bool AddressSet::Contains(const void* p) const
{
    if (m_Count == 0)
        return false;
    uintptr_t key = (uintptr_t)p;
    for (size_t slot = SlotFor(key); m_Slots[slot] != kEmpty; slot = (slot + 1) & (m_Capacity - 1))
        if (m_Slots[slot] == key)
            return true;
    return false;
}

size_t AddressSet::ProbeLength(const void* p) const
{
    if (m_Capacity == 0)
        return 0;
    uintptr_t key = (uintptr_t)p;
    size_t probes = 1;
    for (size_t slot = SlotFor(key); m_Slots[slot] != kEmpty && m_Slots[slot] != key; slot = (slot + 1) & (m_Capacity - 1))
        ++probes;
    return probes;
}
