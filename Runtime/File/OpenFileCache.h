#pragma once
// The read thread's few open files: five slots, evicted least recently used,
// so reads of a serialized file and its resource files reuse their handles.
// Touched only by the read thread: no lock.

#include <cstdint>
#include <string>

#include "Runtime/File/File.h"

class OpenFileCache
{
public:
    enum { kSlotCount = 5 };

    OpenFileCache();

    // The open file for the path (exact byte comparison), opening it for
    // reading in the least recently used slot when not cached. Null, with the
    // error "Could not open file %s for read", when the open fails.
    File* OpenCached(const char* path);
    // Closes and frees the slot holding the path; nothing when none does.
    void ForceClose(const char* path);
    void ForceCloseAll();

private:
    void FreeSlot(int slot);

    File m_Files[kSlotCount];
    std::string m_Paths[kSlotCount];
    uint32_t m_Stamps[kSlotCount];  // 0 with an empty path marks a free slot
    uint32_t m_UseCounter;
};
