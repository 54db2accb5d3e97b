#pragma once
// The back ends that lend fixed-size blocks to CachedReader and CachedWriter:
// files with read-ahead, caller-owned memory, or growing memory blocks.
//
// Threads: a back end serves one reader or writer at a time.

#include <cstddef>
#include <cstdint>

class CacheReaderBase
{
public:
    // The block size (a multiple of 4) and the stream length are fixed for the
    // back end's life: readers take them once per object without a call.
    CacheReaderBase(int cacheSize, size_t fileLength)
        : m_CacheSize(cacheSize), m_FileLength(fileLength),
          m_BlockReciprocal(cacheSize > 1 ? UINT64_MAX / (uint64_t)cacheSize + 1 : 0)
    {
    }
    virtual ~CacheReaderBase() {}
    // Reads bypassing the blocks. False when the bytes could not be read; the
    // destination's unread bytes are then zero.
    virtual bool DirectRead(void* destination, size_t position, size_t size) = 0;
    // Lends block i as [begin, end), valid until UnlockCacheBlock. A block
    // that could not be read is lent empty (begin == end).
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    // Block size in bytes, a multiple of 4.
    int GetCacheSize() const { return m_CacheSize; }
    // A name for messages.
    virtual const char* GetPathName() const = 0;
    size_t GetFileLength() const { return m_FileLength; }
    // ceil(2^64 / block size), 0 for blocks of one byte: the block of a
    // position below 2^32 is the high word of position * reciprocal, exactly,
    // which costs a fraction of a division.
    uint64_t GetBlockReciprocal() const { return m_BlockReciprocal; }
    // Contiguous memory when the back end has it; the base logs and returns null.
    virtual void* GetAddressOfMemory();
    // Null, or the table of a back end whose blocks are always in memory: see m_ResidentBlocks.
    uint8_t* const* GetResidentBlocks() const { return m_ResidentBlocks; }

protected:
    const int m_CacheSize;
    const size_t m_FileLength;
    const uint64_t m_BlockReciprocal;
    // Set by a back end that lends block i as [blocks[i], blocks[i] +
    // min(block size, length - i * block size)) inside the stream and empty
    // past it, and does nothing on lock and unlock: readers then take blocks
    // from the table without calling it. Such a back end declares its
    // LockCacheBlock and UnlockCacheBlock final.
    uint8_t* const* m_ResidentBlocks = nullptr;
};

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    virtual bool CompleteWriting(size_t size) = 0;
    // The base does nothing and answers false.
    virtual bool WriteHeaderAndCloseFile(void* data, size_t position, size_t size);
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual int GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Copies [position, position + size) out of any back end, block by block.
void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size);
