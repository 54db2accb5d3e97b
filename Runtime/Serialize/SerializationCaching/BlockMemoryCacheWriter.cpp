#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelIdentifier label)
    : m_Blocks(label), m_LockCount(0), m_Length(0), m_Label(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        ZUVEV_FREE(m_Label, block);
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    while (m_Blocks.size() < (size_t)block + 1)
        m_Blocks.push_back(static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(m_Label, kCacheSize, 16)));
    *begin = m_Blocks[block];
    *end = *begin + kCacheSize;
    ++m_LockCount;
}

void BlockMemoryCacheWriter::UnlockCacheBlock(int)
{
    --m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Length = size;
    const size_t keep = size / kCacheSize + 1;
    while (m_Blocks.size() > keep)
    {
        ZUVEV_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    return true;
}
