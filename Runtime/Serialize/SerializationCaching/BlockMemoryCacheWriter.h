#pragma once
// A write back end over growing 256-byte memory blocks, for in-memory copies
// of objects (cloning). Read the result back with MemoryCacherReadBlocks over
// GetBlocks(), GetFileLength() and GetCacheSize().

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    enum { kCacheSize = 256 };

    explicit BlockMemoryCacheWriter(MemLabelIdentifier label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Records the length and frees the blocks past it; always true.
    bool CompleteWriting(size_t size) override;
    // Grows the block list to cover the block (new blocks of 256 bytes).
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    int GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Length; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    dynamic_array<uint8_t*> m_Blocks;
    int m_LockCount;
    size_t m_Length;
    MemLabelIdentifier m_Label;
};
