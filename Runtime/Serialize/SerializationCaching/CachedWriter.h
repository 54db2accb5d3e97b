#pragma once
// A byte stream written into the blocks a CacheWriterBase lends, one block
// after the other.
//
// Threads: one writer belongs to one thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

class CachedWriter
{
public:
    CachedWriter();

    // Locks block 0 and positions at its begin.
    void InitWrite(CacheWriterBase& cacher);
    // Unlocks the block and passes the final length to the back end.
    bool CompleteWriting();

    void Write(const void* source, size_t size);
    template<class T>
        requires (std::is_arithmetic<T>::value)
    void Write(const T& value)
    {
        if (m_CacheStart + sizeof(T) < m_CacheEnd)
        {
            std::memcpy(m_CacheStart, &value, sizeof(T));
            m_CacheStart += sizeof(T);
        }
        else
            UpdateWriteCache(&value, sizeof(T));
    }
    // Writes zero bytes up to the next multiple of 4.
    void Align4Write();

    size_t GetPosition() const { return (size_t)m_Block * m_CacheSize + (size_t)(m_CacheStart - m_CacheBlockBegin); }
    // Moves within the current block or into the next one; other targets are ignored.
    void SetPosition(size_t position);

    // The slow path; a piece larger than one block is ignored.
    void UpdateWriteCache(const void* source, size_t size);
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    uint8_t* m_CacheStart;
    uint8_t* m_CacheBlockBegin;
    uint8_t* m_CacheEnd;
    int m_Block;
    int m_CacheSize;
    CacheWriterBase* m_Cacher;
};
