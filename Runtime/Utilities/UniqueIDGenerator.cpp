#include "Runtime/Utilities/UniqueIDGenerator.h"

#include "Runtime/Logging/LogAssert.h"

UniqueIDGenerator::UniqueIDGenerator(MemLabelIdentifier label)
    : m_Entries(label)
    , m_FreeHead(1)
{
    m_Entries.push_back(kIndexMask);
}

UniqueSmallID UniqueIDGenerator::CreateID()
{
    const uint32_t index = m_FreeHead;
    if (index >= m_Entries.size())
    {
        // Only a fresh slot at the end is valid here; anything else means the
        // generator was cleaned up or never constructed its reserved entry.
        if (index != m_Entries.size() || index >= kIndexMask)
        {
            ErrorString("UniqueIDGenerator: no more IDs can be created");
            return 0;
        }
        if (!m_Entries.push_back(index + 1))
            return 0;
    }
    const uint32_t entry = m_Entries[index];
    m_FreeHead = entry & kIndexMask;
    const uint32_t version = ((entry >> 24) + 1) & 0xFF;
    const UniqueSmallID id = index | (version << 24);
    m_Entries[index] = id;
    return id;
}

void UniqueIDGenerator::DestroyPureIndex(uint32_t index)
{
    if (index == 0 || index >= m_Entries.size() || !IsLive(index))
    {
        AssertMsg(false, "UniqueIDGenerator: destroying an index that is not live");
        return;
    }
    m_Entries[index] = (m_Entries[index] & ~kIndexMask) | m_FreeHead;
    m_FreeHead = index;
}

void UniqueIDGenerator::DestroyAllIndices()
{
    for (uint32_t index = 1; index < m_Entries.size(); ++index)
        if (IsLive(index))
            DestroyPureIndex(index);
}

bool UniqueIDGenerator::Exists(UniqueSmallID id) const
{
    const uint32_t index = id & kIndexMask;
    return index < m_Entries.size() && m_Entries[index] == id;
}

void UniqueIDGenerator::Cleanup()
{
    dynamic_array<uint32_t> empty(m_Entries.get_memory_label());
    m_Entries.swap(empty);
    m_FreeHead = 0xFFFFFFFF;
}
