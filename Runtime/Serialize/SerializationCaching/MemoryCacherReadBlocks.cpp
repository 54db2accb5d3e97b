#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t totalLength, int blockSize)
    : CacheReaderBase(blockSize, totalLength), m_Blocks(blocks)
{
    m_ResidentBlocks = blocks;
}

bool MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFileCache(*this, destination, position, size);
    return position <= m_FileLength && m_FileLength - position >= size;
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const size_t start = (size_t)block * m_CacheSize;
    if (block < 0 || start >= m_FileLength)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min((size_t)m_CacheSize, m_FileLength - start);
}
