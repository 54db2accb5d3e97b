#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "External/Box2D/Common/b2BlockAllocator.h"
#include "External/Box2D/Common/b2GrowableStack.h"
#include "External/Box2D/Common/b2StackAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
TEST(BlockAllocator, BlockAllocator_SizeLookup_MapsEachRequestToSmallestClass)
{
    b2BlockAllocator allocator;
    const int32 sizes[b2_blockSizes] = { 16, 32, 64, 96, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640 };
    for (int32 i = 0; i < b2_blockSizes; ++i)
        EXPECT_EQ(sizes[i], b2BlockAllocator::s_blockSizes[i]);
    for (int32 size = 1; size <= b2_maxBlockSize; ++size)
    {
        int32 index = b2BlockAllocator::s_blockSizeLookup[size];
        ASSERT_GE(b2BlockAllocator::s_blockSizes[index], size);
        if (index > 0)
        {
            ASSERT_LT(b2BlockAllocator::s_blockSizes[index - 1], size) << size;
        }
    }
}

TEST(BlockAllocator, BlockAllocator_ZeroAndLargeRequests_NullAndHeap)
{
    b2BlockAllocator allocator;
    EXPECT_EQ(nullptr, allocator.Allocate(0));
    void* big = allocator.Allocate(641);
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(0, allocator.GetChunkCount()) << "641 bytes go to the heap, not a chunk";
    memset(big, 0xAB, 641);
    allocator.Free(big, 641);
    allocator.Free(nullptr, 0);
}

TEST(BlockAllocator, BlockAllocator_Chunks_CarvedInAddressOrderAndGrowWhenExhausted)
{
    b2BlockAllocator allocator;
    // 1 to 16 bytes share the 16-byte class: 1024 blocks per 16 KiB chunk.
    std::vector<char*> blocks;
    for (int32 i = 0; i < 1024; ++i)
        blocks.push_back((char*)allocator.Allocate(1 + i % 16));
    EXPECT_EQ(1, allocator.GetChunkCount());
    for (int32 i = 1; i < 1024; ++i)
        ASSERT_EQ(blocks[i - 1] + 16, blocks[i]);

    blocks.push_back((char*)allocator.Allocate(16));
    EXPECT_EQ(2, allocator.GetChunkCount());

    // A freed block is handed out again first.
    allocator.Free(blocks[10], 16);
    EXPECT_EQ(blocks[10], allocator.Allocate(8));

    // Another size class takes its own chunk.
    allocator.Allocate(600);
    EXPECT_EQ(3, allocator.GetChunkCount());
}

TEST(BlockAllocator, BlockAllocator_ChunkArray_GrowsBy128)
{
    b2BlockAllocator allocator;
    EXPECT_EQ(128, allocator.GetChunkCapacity());
    // 640-byte blocks: 25 per chunk; 129 chunks need 3201 blocks.
    std::set<void*> distinct;
    for (int32 i = 0; i < 25 * 129; ++i)
        distinct.insert(allocator.Allocate(640));
    EXPECT_EQ(129, allocator.GetChunkCount());
    EXPECT_EQ(256, allocator.GetChunkCapacity());
    EXPECT_EQ((size_t)(25 * 129), distinct.size());
}

#if !defined(NDEBUG)
TEST(BlockAllocator, BlockAllocator_FreeWithWrongSize_AssertsInDebug)
{
    b2BlockAllocator allocator;
    void* p = allocator.Allocate(100);  // 128-byte class
    LogCapture capture;
    allocator.Free(p, 20);
    EXPECT_TRUE(capture.Contains("size does not match")) << capture.Text();
}
#endif

TEST(StackAllocator, StackAllocator_LastInFirstOut_ReusesBufferAndTracksPeak)
{
    b2StackAllocator allocator;
    char* a = (char*)allocator.Allocate(100);
    char* b = (char*)allocator.Allocate(200);
    EXPECT_EQ(a + 100, b);
    EXPECT_EQ(300, allocator.GetMaxAllocation());
    allocator.Free(b);
    allocator.Free(a);
    EXPECT_EQ(a, allocator.Allocate(50));
    EXPECT_EQ(300, allocator.GetMaxAllocation());
    allocator.Free(a);
}

TEST(StackAllocator, StackAllocator_BeyondBuffer_ComesFromHeapAndReturnsThere)
{
    b2StackAllocator allocator;
    char* a = (char*)allocator.Allocate(102000);
    char* b = (char*)allocator.Allocate(401);  // 102401 would overrun the buffer
    EXPECT_FALSE(b >= a && b < a + b2_stackSize);
    memset(b, 1, 401);
    char* c;
    allocator.Free(b);
    c = (char*)allocator.Allocate(400);  // fits exactly
    EXPECT_EQ(a + 102000, c);
    allocator.Free(c);
    allocator.Free(a);
    EXPECT_EQ(102401, allocator.GetMaxAllocation());
}

TEST(StackAllocator, StackAllocator_HeapBlockGivenBack_ReusedAtSameDepthUntilOutgrown)
{
    b2StackAllocator allocator;
    char* buffer = (char*)allocator.Allocate(b2_stackSize);
    char* first = (char*)allocator.Allocate(4000);
    memset(first, 1, 4000);
    allocator.Free(first);

    // Same depth, no larger: the kept block comes back.
    char* again = (char*)allocator.Allocate(3000);
    EXPECT_EQ(first, again);
    memset(again, 2, 3000);
    // One deeper: a block of its own.
    char* deeper = (char*)allocator.Allocate(100);
    EXPECT_NE(again, deeper);
    memset(deeper, 3, 100);
    allocator.Free(deeper);
    allocator.Free(again);

    // Larger than the kept block: a fresh one, which is then kept instead.
    char* larger = (char*)allocator.Allocate(8000);
    memset(larger, 4, 8000);
    allocator.Free(larger);
    EXPECT_EQ(larger, allocator.Allocate(8000));
    allocator.Free(larger);
    allocator.Free(buffer);
    EXPECT_EQ(0, allocator.GetEntryCount());
    EXPECT_EQ(b2_stackSize + 8000, allocator.GetMaxAllocation());
}

TEST(StackAllocator, StackAllocator_MoreThan32Outstanding_RefusedWithDebugAssert)
{
    b2StackAllocator allocator;
    void* blocks[b2_maxStackEntries];
    for (int32 i = 0; i < b2_maxStackEntries; ++i)
        blocks[i] = allocator.Allocate(8);
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, allocator.Allocate(8));
#if !defined(NDEBUG)
        EXPECT_TRUE(capture.Contains("more than 32")) << capture.Text();
#endif
    }
    EXPECT_EQ(b2_maxStackEntries, allocator.GetEntryCount());
    for (int32 i = b2_maxStackEntries - 1; i >= 0; --i)
        allocator.Free(blocks[i]);
    EXPECT_EQ(0, allocator.GetEntryCount());
}

#if !defined(NDEBUG)
TEST(StackAllocator, StackAllocator_FreeOutOfOrder_AssertsInDebug)
{
    b2StackAllocator allocator;
    void* a = allocator.Allocate(8);
    void* b = allocator.Allocate(8);
    {
        LogCapture capture;
        allocator.Free(a);
        EXPECT_TRUE(capture.Contains("last-in first-out")) << capture.Text();
    }
    (void)b;
}
#endif

TEST(GrowableStack, GrowableStack_BeyondInPlaceStorage_DoublesAndKeepsOrder)
{
    b2GrowableStack<int32, 256> stack;
    for (int32 i = 0; i < 1000; ++i)
        stack.Push(i);
    EXPECT_EQ(1024, stack.GetCapacity());
    for (int32 i = 999; i >= 0; --i)
        ASSERT_EQ(i, stack.Pop());
    EXPECT_EQ(0, stack.GetCount());
}
}

TEST(GrowableStack, GrowableStack_PushIf_PushesOnlyWhenAskedAcrossGrowth)
{
    b2GrowableStack<int32, 256> stack;
    for (int32 i = 0; i < 256; ++i)
        stack.PushIf(i, i % 2 == 0);
    EXPECT_EQ(128, stack.GetCount());
    for (int32 i = 0; i < 256; ++i)
        stack.PushIf(1000 + i, true);
    stack.PushIf(-5, false);
    EXPECT_EQ(384, stack.GetCount());
    EXPECT_EQ(512, stack.GetCapacity());
    for (int32 i = 255; i >= 0; --i)
        ASSERT_EQ(1000 + i, stack.Pop());
    for (int32 i = 254; i >= 0; i -= 2)
        ASSERT_EQ(i, stack.Pop());
    EXPECT_EQ(0, stack.GetCount());
}
