#pragma once
// Small-object allocator of the world: fixed block sizes up to 640 bytes carved
// from 16 KiB chunks, one free list per size. Larger requests go to the heap.
// Memory goes back to the heap only when the allocator is destroyed. Not thread-safe.

#include "External/Box2D/Common/b2Settings.h"

const int32 b2_chunkSize = 16 * 1024;
const int32 b2_maxBlockSize = 640;
const int32 b2_blockSizes = 14;
const int32 b2_chunkArrayIncrement = 128;

struct b2Block;
struct b2Chunk;

class b2BlockAllocator
{
public:
    b2BlockAllocator();
    ~b2BlockAllocator();

    // Size 0 returns null.
    void* Allocate(int32 size);
    // size must be the one the block was allocated with (checked in debug builds).
    void Free(void* p, int32 size);
    // Forgets every block at once; chunks stay allocated for reuse.
    void Clear();

    int32 GetChunkCount() const { return m_chunkCount; }
    int32 GetChunkCapacity() const { return m_chunkSpace; }

    static int32 s_blockSizes[b2_blockSizes];
    static uint8 s_blockSizeLookup[b2_maxBlockSize + 1];
    static bool s_blockSizeLookupInitialized;

private:
    b2Chunk* m_chunks;
    int32 m_chunkCount;
    int32 m_chunkSpace;
    b2Block* m_freeLists[b2_blockSizes];
};
