#pragma once
// An exact set of block addresses, for ownership tests that must never guess.
// Its table comes straight from the system heap (never through a memory label),
// so allocators may use it while they hold their own locks. Not thread-safe:
// the owner locks. Addresses must be 16-byte aligned and not null.

#include <cstddef>
#include <cstdint>

class AddressSet
{
public:
    AddressSet() = default;
    ~AddressSet();
    AddressSet(const AddressSet&) = delete;
    AddressSet& operator=(const AddressSet&) = delete;

    // False when the address was already present or the table could not grow.
    bool Insert(const void* p);
    // False when the address was not present.
    bool Erase(const void* p);
    bool Contains(const void* p) const;

    size_t Size() const { return m_Count; }
    // Bytes of table memory held.
    size_t MemoryUsage() const { return m_Capacity * sizeof(uintptr_t); }
    // Slots a lookup of the address examines (0 without a table); for checks that probes stay short.
    size_t ProbeLength(const void* p) const;

private:
    enum : uintptr_t { kEmpty = 0, kErased = 1 };

    // An owner may split addresses over several sets by a multiplicative hash of
    // its own; a slot taken from the same kind of hash would put every key of one
    // set into a small corner of its table. A full bit mix keeps the two independent.
    size_t SlotFor(uintptr_t key) const
    {
        uint64_t h = (uint64_t)key >> 4;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return (size_t)(h >> m_Shift);
    }
    bool Grow();

    uintptr_t* m_Slots = nullptr;
    size_t m_Capacity = 0;   // a power of two, or 0
    size_t m_Count = 0;
    size_t m_Erased = 0;
    unsigned m_Shift = 64;
};
