#pragma once
// A read back end over memory blocks that the caller owns (for example the
// blocks a BlockMemoryCacheWriter produced). Lends blocks without copying.

#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // blocks[i] holds bytes [i * blockSize, (i + 1) * blockSize) of a stream of totalLength bytes.
    MemoryCacherReadBlocks(uint8_t** blocks, size_t totalLength, int blockSize);

    bool DirectRead(void* destination, size_t position, size_t size) override;
    // A block past the end is lent empty. Readers take the blocks from the
    // table directly (m_ResidentBlocks), so these cannot be overridden.
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) final;
    void UnlockCacheBlock(int) final {}
    const char* GetPathName() const override { return "none"; }
    void* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
};
