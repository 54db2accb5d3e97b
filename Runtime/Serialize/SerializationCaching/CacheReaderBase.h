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
    CacheReaderBase(int cacheSize, size_t fileLength) : m_CacheSize(cacheSize), m_FileLength(fileLength) {}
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
    // Contiguous memory when the back end has it; the base logs and returns null.
    virtual void* GetAddressOfMemory();

protected:
    const int m_CacheSize;
    const size_t m_FileLength;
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
