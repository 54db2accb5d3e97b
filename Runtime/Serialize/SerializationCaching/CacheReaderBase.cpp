#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool CacheWriterBase::WriteHeaderAndCloseFile(void*, size_t, size_t)
{
    return false;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size)
{
    if (size == 0)
        return;
    const size_t blockSize = (size_t)cacher.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t end = position + size;
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        uint8_t* begin;
        uint8_t* blockEnd;
        cacher.LockCacheBlock((int)block, &begin, &blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t to = std::min(end, blockStart + blockSize);
        const size_t lent = (size_t)(blockEnd - begin);
        // Bytes the block does not hold (a short or failed read) read as zero.
        const size_t available = from - blockStart < lent ? std::min(to - from, lent - (from - blockStart)) : 0;
        if (available != 0)
            std::memcpy(out + (from - position), begin + (from - blockStart), available);
        if (available < to - from)
            std::memset(out + (from - position) + available, 0, to - from - available);
        cacher.UnlockCacheBlock((int)block);
    }
}
