#include "Runtime/Serialize/SerializationCaching/CachedWriter.h"

#include <algorithm>

CachedWriter::CachedWriter()
    : m_CacheStart(nullptr), m_CacheBlockBegin(nullptr), m_CacheEnd(nullptr), m_Block(-1), m_CacheSize(0), m_Cacher(nullptr)
{
}

void CachedWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_CacheSize = cacher.GetCacheSize();
    m_Block = 0;
    cacher.LockCacheBlock(0, &m_CacheBlockBegin, &m_CacheEnd);
    m_CacheStart = m_CacheBlockBegin;
}

bool CachedWriter::CompleteWriting()
{
    const size_t length = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    m_CacheStart = m_CacheBlockBegin = m_CacheEnd = nullptr;
    return m_Cacher->CompleteWriting(length);
}

void CachedWriter::SetPosition(size_t position)
{
    const int block = (int)(position / m_CacheSize);
    if (block == m_Block + 1)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_CacheBlockBegin, &m_CacheEnd);
    }
    else if (block != m_Block)
        return;
    m_CacheStart = m_CacheBlockBegin + (position - (size_t)m_Block * m_CacheSize);
}

void CachedWriter::UpdateWriteCache(const void* source, size_t size)
{
    if (size > (size_t)m_CacheSize)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    const size_t inBlock = std::min(size, (size_t)(m_CacheEnd - m_CacheStart));
    std::memcpy(m_CacheStart, in, inBlock);
    SetPosition(position + size);
    if (inBlock < size)
        std::memcpy(m_CacheBlockBegin, in + inBlock, size - inBlock);
}

void CachedWriter::Write(const void* source, size_t size)
{
    if (m_CacheStart + size < m_CacheEnd)
    {
        std::memcpy(m_CacheStart, source, size);
        m_CacheStart += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (size > 0)
    {
        const size_t piece = std::min(size, (size_t)m_CacheSize);
        UpdateWriteCache(in, piece);
        in += piece;
        size -= piece;
    }
}

void CachedWriter::Align4Write()
{
    static const uint8_t kZeros[4] = {0, 0, 0, 0};
    const size_t offset = (size_t)(m_CacheStart - m_CacheBlockBegin);
    const size_t pad = (4 - (offset & 3)) & 3;
    if (pad != 0)
        Write(kZeros, pad);
}
