#include "Runtime/Allocator/StackAllocator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    BaseAllocator* TempJob() { return GetMemoryManager().GetAllocator(kMemTempJobAlloc); }
}

TEST(StackAllocator, OutOfOrderFree_IsReclaimedOnceEverythingNewerIsReleased)
{
    StackAllocator stack(4096, "TEST_STACK");
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(100, 16);
    ASSERT_LT(a, b);
    stack.Deallocate(a);                  // not the newest: only marked
    EXPECT_EQ(1, stack.GetNumberOfAllocations());
    void* c = stack.Allocate(100, 16);
    EXPECT_GT(c, b);                      // a's space is still held below b
    stack.Deallocate(c);
    stack.Deallocate(b);                  // pops b and the freed a beneath it
    EXPECT_EQ(0, stack.GetNumberOfAllocations());
    EXPECT_EQ(0u, stack.GetAllocatedMemorySize());
    EXPECT_EQ(a, stack.Allocate(100, 16));
}

TEST(StackAllocator, Overflow_GoesToTempJobAndGrowsTheBlockAtFrameMaintenance)
{
    struct Case { size_t blockSize; size_t request; size_t grownTo; };
    const Case cases[] = {
        {1024, 3000, 4096},                          // 1024 + 3000 -> next power of two
        {64 * 1024, 1024 * 1024, 2 * 1024 * 1024},   // 1 MiB + 64 KiB -> 2 MiB
        {1024 * 1024, 1536 * 1024, 3 * 1024 * 1024}, // past 1 MiB: steps of 1 MiB
    };
    for (const Case& c : cases)
    {
        StackAllocator stack(c.blockSize, "TEST_STACK");
        void* p = stack.Allocate(c.request, 16);
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(TempJob()->Contains(p));
        EXPECT_TRUE(stack.IsOverflowAllocation(p));
        EXPECT_TRUE(stack.Contains(p));
        EXPECT_EQ(c.request, stack.GetPtrSize(p));

        stack.FrameMaintenance(false);                  // overflow still live: no change
        EXPECT_EQ(c.blockSize, stack.GetBlockSize());
        stack.Deallocate(p);
        stack.FrameMaintenance(false);
        EXPECT_EQ(c.grownTo, stack.GetBlockSize()) << "block " << c.blockSize << " request " << c.request;

        void* inBlock = stack.Allocate(c.request, 16);  // now fits
        EXPECT_FALSE(stack.IsOverflowAllocation(inBlock));
        stack.Deallocate(inBlock);
        stack.FrameMaintenance(false);                  // no new overflow: unchanged
        EXPECT_EQ(c.grownTo, stack.GetBlockSize());
    }
}

TEST(StackAllocator, Reallocate_GrowsNewestInPlaceAndMovesOthersWithTheirContents)
{
    StackAllocator stack(4096, "TEST_STACK");
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    std::memset(a, 'a', 64);
    EXPECT_EQ(a, stack.Reallocate(a, 256, 16));           // newest: in place
    EXPECT_EQ(256u, stack.GetPtrSize(a));
    char* b = static_cast<char*>(stack.Allocate(32, 16));
    char* moved = static_cast<char*>(stack.Reallocate(a, 512, 16));   // not the newest: moves
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(a, moved);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ('a', moved[i]);
    EXPECT_EQ(moved, stack.Reallocate(moved, 100, 16));   // shrinking stays
    // Growing beyond the block goes to the overflow allocator, contents kept.
    char* big = static_cast<char*>(stack.Reallocate(moved, 8192, 16));
    ASSERT_NE(nullptr, big);
    EXPECT_TRUE(stack.IsOverflowAllocation(big));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ('a', big[i]);
    stack.Deallocate(big);
    stack.Deallocate(b);
    EXPECT_EQ(0, stack.GetNumberOfAllocations());
}

TEST(StackAllocator, SetBlockSize_ResizesAnEmptyBlockAndRefusesWhileAllocationsLive)
{
    StackAllocator stack(4096, "TEST_STACK");
    stack.SetBlockSize(256 * 1024);
    EXPECT_EQ(256u * 1024, stack.GetBlockSize());
    EXPECT_EQ(256u * 1024, stack.GetReservedMemorySize());

    void* p = stack.Allocate(16, 16);
    LogCapture capture;
    stack.SetBlockSize(8192);                             // the block could move under p
    EXPECT_EQ(256u * 1024, stack.GetBlockSize());
    EXPECT_EQ(1u, capture.Count("Cannot resize the temporary allocator"));
    stack.Deallocate(p);
}
