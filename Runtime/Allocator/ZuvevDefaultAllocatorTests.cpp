#include "Runtime/Allocator/ZuvevDefaultAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef ZuvevDefaultAllocator<LowLevelAllocator> DefaultAllocator;
}

TEST(ZuvevDefaultAllocator, AlignedBlock_HasMarkedPaddingAndKeepsContentsThroughGrowingReallocate)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(100, 64));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, (uintptr_t)p % 64);
    EXPECT_EQ(100u, allocator.GetPtrSize(p));
    // The word below the block is the size header; below it the padding length, then 0xAA bytes.
    uint32_t padding;
    std::memcpy(&padding, p - 12, 4);
    ASSERT_GT(padding, 4u);
    for (uint32_t i = 13; i <= padding + 8; ++i)
        EXPECT_EQ(0xAA, p[-(int)i]) << "padding byte " << i;

    for (int i = 0; i < 100; ++i)
        p[i] = (unsigned char)(i * 7);
    // Grow far enough that the system heap moves the block.
    unsigned char* q = p;
    for (size_t size : {(size_t)4096, (size_t)1 << 20})
    {
        q = static_cast<unsigned char*>(allocator.Reallocate(q, size, 64));
        ASSERT_NE(nullptr, q);
        EXPECT_EQ(0u, (uintptr_t)q % 64);
        EXPECT_EQ(size, allocator.GetPtrSize(q));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ((unsigned char)(i * 7), q[i]) << "byte " << i << " at size " << size;
    }
    EXPECT_TRUE(allocator.Contains(q));
    allocator.Deallocate(q);
    EXPECT_FALSE(allocator.Contains(q));
}

TEST(ZuvevDefaultAllocator, Statistics_FollowAllocationsAndKeepThePeak)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    void* a = allocator.Allocate(1000, 16);
    void* b = allocator.Allocate(500, 16);
    EXPECT_EQ(1500u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(1500u + 2 * 23, allocator.GetReservedMemorySize());
    EXPECT_EQ(2, allocator.GetNumberOfAllocations());
    EXPECT_GT(allocator.GetBookKeepingMemorySize(), 2u * 23);   // plus the tree nodes
    allocator.Deallocate(a);
    allocator.Deallocate(b);
    EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(0u, allocator.GetReservedMemorySize());
    // Only emptied tree nodes kept for reuse remain: at most one path per block (each may sit in its own region).
    EXPECT_LE(allocator.GetBookKeepingMemorySize(), 2 * (1032u + 1032u + 264u + 136u));
    EXPECT_EQ(1500u, allocator.GetPeakAllocatedMemorySize());
}

TEST(ZuvevDefaultAllocator, Contains_IsExactForOwnBlocksAndForeignPointers)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    DefaultAllocator other("TEST_OTHER");
    std::vector<void*> mine, theirs;
    // Sizes from tiny to mapped, so blocks land in several address regions.
    for (size_t size : {16u, 256u, 4096u, 65536u, 1u << 20, 4u << 20})
    {
        mine.push_back(allocator.Allocate(size, 16));
        theirs.push_back(other.Allocate(size, 16));
    }
    alignas(16) unsigned char onStack[32];
    for (size_t i = 0; i < mine.size(); ++i)
    {
        EXPECT_TRUE(allocator.Contains(mine[i]));
        EXPECT_FALSE(allocator.Contains(theirs[i]));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(mine[i]) + 16));   // inside, not the start
    }
    EXPECT_FALSE(allocator.Contains(onStack));
    for (size_t i = 0; i < mine.size(); ++i)
    {
        allocator.Deallocate(mine[i]);
        other.Deallocate(theirs[i]);
        EXPECT_FALSE(allocator.Contains(mine[i]));
    }
}

TEST(ZuvevDefaultAllocator, ManyBlocksFreedInMixedOrder_OwnershipStaysExactAcrossTreeNodes)
{
    // Thousands of blocks span many leaves (8 KiB of address each) and several
    // third-level nodes: freeing some of them must never drop a node that
    // still holds a live block.
    DefaultAllocator allocator("TEST_DEFAULT");
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(allocator.Allocate(16 + (i % 7) * 48, 16));
    for (size_t i = 0; i < blocks.size(); i += 3)
    {
        allocator.Deallocate(blocks[i]);
        blocks[i] = nullptr;
    }
    for (size_t i = blocks.size(); i-- > 0;)
        if (blocks[i] != nullptr && i % 2 == 0)
        {
            allocator.Deallocate(blocks[i]);
            blocks[i] = nullptr;
        }
    int live = 0;
    for (void* block : blocks)
        if (block != nullptr)
        {
            EXPECT_TRUE(allocator.Contains(block));
            ++live;
        }
    EXPECT_EQ(live, allocator.GetNumberOfAllocations());
    std::vector<void*> all = blocks;
    for (void*& block : blocks)
        if (block != nullptr)
            allocator.Deallocate(block);
    EXPECT_EQ(0, allocator.GetNumberOfAllocations());
    for (void* block : all)
        if (block != nullptr)
        {
            EXPECT_FALSE(allocator.Contains(block));
        }
}

TEST(ZuvevDefaultAllocator, BatchesReleasedAndAllocatedAgain_StayExactThroughKeptLeaves)
{
    // Released leaves stay in the tree for the next batch and the last leaf
    // reached is remembered: neither may answer for a block that is gone, nor
    // for another allocator's block in the same leaf.
    DefaultAllocator allocator("TEST_DEFAULT");
    DefaultAllocator other("TEST_OTHER");
    for (int round = 0; round < 20; ++round)
    {
        std::vector<char*> mine;
        std::vector<void*> theirs;
        for (int i = 0; i < 64; ++i)
        {
            mine.push_back(static_cast<char*>(allocator.Allocate(16 + (size_t)((i * 97 + round) % 4000), 16)));
            if (i % 8 == 0)
                theirs.push_back(other.Allocate(32, 16));
        }
        for (char* p : mine)
        {
            ASSERT_TRUE(allocator.Contains(p));
            ASSERT_FALSE(allocator.Contains(p + 16));
        }
        for (void* p : theirs)
            ASSERT_FALSE(allocator.Contains(p));
        for (size_t i = 0; i < mine.size(); ++i)
        {
            allocator.Deallocate(mine[i]);
            ASSERT_FALSE(allocator.Contains(mine[i]));
            if (i + 1 < mine.size())
            {
                ASSERT_TRUE(allocator.Contains(mine[i + 1]));
            }
        }
        for (void* p : theirs)
            other.Deallocate(p);
        EXPECT_EQ(0, allocator.GetNumberOfAllocations());
    }
}

TEST(ZuvevDefaultAllocator, HighAndLowRegions_NeverShareASlot)
{
    // Tests first claim slots with foreign high addresses; the low address must
    // still be told apart by its own upper bits. Nothing is allocated at these
    // addresses: only the address record is exercised, through foreign pointers.
    DefaultAllocator allocator("TEST_DEFAULT");
    void* block = allocator.Allocate(32, 16);
    uintptr_t address = (uintptr_t)block;
    uintptr_t low = address & 0xFFFFFFFFu;                         // same low bits, upper 0
    uintptr_t otherRegion = address ^ ((uintptr_t)1 << 40);        // same low bits, another region
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains((void*)low));
    EXPECT_FALSE(allocator.Contains((void*)otherRegion));
    allocator.Deallocate(block);
}

TEST(ZuvevDefaultAllocator, BeyondFiveRegions_OwnershipStaysExact)
{
    // The sanitizers' heaps keep each size class in a region of its own, so
    // blocks of many sizes spread over more than five 4 GiB regions; the
    // system heap of a plain build keeps them together.
    DefaultAllocator allocator("TEST_DEFAULT");
    std::vector<void*> blocks;
    LogCapture capture;
    for (int round = 0; round < 4; ++round)
        for (size_t size = 16; size <= (1u << 22); size *= 2)
            blocks.push_back(allocator.Allocate(size, 16));
    std::set<uintptr_t> regions;
    for (void* p : blocks)
        regions.insert((uintptr_t)p >> 32);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    ASSERT_GT(regions.size(), 5u);
#else
    if (regions.size() <= 5)
    {
        for (void* p : blocks)
            allocator.Deallocate(p);
        GTEST_SKIP() << "needs a heap that spreads over more than five regions (a sanitizer's)";
    }
#endif
    // The first block outside the five trees went to the exact set, which says so once.
    EXPECT_EQ(1u, capture.Count("Using memoryadresses from more that 16GB of memory"));
    for (void* p : blocks)
    {
        ASSERT_TRUE(allocator.Contains(p));
        // Exact: the next granule of a live block is not a block.
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(p) + 16));
    }
    for (void* p : blocks)
    {
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p));
    }
    EXPECT_EQ(0, allocator.GetNumberOfAllocations());
}
