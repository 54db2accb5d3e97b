#include "Runtime/BaseClasses/CommonStringTable.h"

#include <cstring>

#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<CommonStringTable> gCommonStringTable(kMemString);
}

CommonStringTable* GetCommonStringTable()
{
    return gCommonStringTable.GetPointer();
}

uint32_t CommonStringTable::Hash(const char* text)
{
    uint32_t h = 0;
    for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c)
    {
        h = (h << 4) + (uint32_t)(int32_t)*c;
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

CommonStringTable::CommonStringTable()
{
    for (int i = 0; i < kBucketCount; ++i)
        m_Buckets[i] = dynamic_array<Entry>(kMemString);

    for (const char* text = Zuvev::CommonString::BufferBegin; text < Zuvev::CommonString::BufferEnd; text += std::strlen(text) + 1)
    {
        Entry entry;
        entry.hash = Hash(text);
        entry.text = text;
        m_Buckets[entry.hash % kBucketCount].push_back(entry);
    }
    for (int i = 0; i < kBucketCount; ++i)
        m_Buckets[i].shrink_to_fit();
}

const char* CommonStringTable::FindCommonString(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    if (Zuvev::CommonString::IsInBuffer(text))
        return text;
    const uint32_t hash = Hash(text);
    const dynamic_array<Entry>& bucket = m_Buckets[hash % kBucketCount];
    for (const Entry& entry : bucket)
    {
        if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}
