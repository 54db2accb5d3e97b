#pragma once
// Hands out small versioned IDs: the index of a slot in the low 24 bits and the
// slot's version in the top 8, so a destroyed ID no longer Exists even after its
// slot is reused. Index 0 is never handed out, so 0 is never a valid ID.
// Not thread-safe: each generator belongs to its owner's thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

typedef uint32_t UniqueSmallID;

class UniqueIDGenerator
{
public:
    explicit UniqueIDGenerator(MemLabelIdentifier label);

    // 0 when the generator cannot grow (out of memory or all 2^24 - 1 indices live).
    UniqueSmallID CreateID();
    // Frees the ID's slot; the last freed slot is reused first. IDs that are not
    // live are ignored.
    void DestroyID(UniqueSmallID id) { DestroyPureIndex(id & kIndexMask); }

    // CreateID without the version bits.
    uint32_t CreatePureIndex() { return CreateID() & kIndexMask; }
    void DestroyPureIndex(uint32_t index);
    // Frees every live slot in ascending order.
    void DestroyAllIndices();

    // True when the ID is live with exactly this version; false for any index
    // this generator never issued.
    bool Exists(UniqueSmallID id) const;

    // Releases the entries; the generator hands out nothing until reconstructed.
    void Cleanup();

    static constexpr uint32_t kIndexMask = 0x00FFFFFF;

private:
    bool IsLive(uint32_t index) const { return (m_Entries[index] & kIndexMask) == index; }

    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FreeHead;
};
