#include "Runtime/File/OpenFileCache.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

OpenFileCache::OpenFileCache()
    : m_UseCounter(0)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_Stamps[slot] = 0;
}

File* OpenFileCache::OpenCached(const char* path)
{
    ++m_UseCounter;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (!m_Paths[slot].empty() && m_Paths[slot] == path)
        {
            m_Stamps[slot] = m_UseCounter;
            return &m_Files[slot];
        }
    }

    int oldest = 0;
    for (int slot = 1; slot < kSlotCount; ++slot)
        if (m_Stamps[slot] < m_Stamps[oldest])
            oldest = slot;

    m_Files[oldest].Close();
    if (m_Files[oldest].Open(path, File::kReadPermission, File::kNormalBehavior))
    {
        m_Stamps[oldest] = m_UseCounter;
        m_Paths[oldest] = path;
        return &m_Files[oldest];
    }
    DebugStringToFile(Format("Could not open file %s for read", path).c_str(), 0, __FILE__, __LINE__, kError);
    FreeSlot(oldest);
    return nullptr;
}

void OpenFileCache::FreeSlot(int slot)
{
    m_Files[slot].Close();
    m_Stamps[slot] = 0;
    m_Paths[slot].clear();
}

void OpenFileCache::ForceClose(const char* path)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (!m_Paths[slot].empty() && m_Paths[slot] == path)
        {
            FreeSlot(slot);
            return;
        }
    }
}

void OpenFileCache::ForceCloseAll()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_Files[slot].IsValid())
            FreeSlot(slot);
}
