#pragma once
// A small hash index over the common-string buffer: tells whether a text is a
// common string and where in the buffer it lies.
//
// Threads: built at static start-up, read-only afterwards, readable from any thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class CommonStringTable
{
public:
    struct Entry
    {
        uint32_t hash;
        const char* text;  // inside the common-string buffer
    };

    enum { kBucketCount = 19 };

    // Indexes every entry of the buffer, the final empty string included.
    CommonStringTable();

    // The buffer's copy of the text, or null: null for null; the text itself
    // when it already points into the buffer; otherwise the entry with equal text.
    const char* FindCommonString(const char* text) const;

    // The ELF hash of the bytes, taken as signed characters.
    static uint32_t Hash(const char* text);

private:
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// The table; null before static start-up and after shutdown.
CommonStringTable* GetCommonStringTable();
