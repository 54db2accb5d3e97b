#include "Runtime/Utilities/MemoryPool.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Testing/LogCapture.h"

TEST(MemoryPool, Sizes_RoundBlocksUpToEightAndBubblesToWholePages)
{
    struct Case { int block; int bubble; int expectedBlock; int expectedBubble; int expectedBlocksPerBubble; };
    const Case cases[] = {
        {3, 4096, 8, 4096, 512},
        {32, 5000, 32, 8192, 256},
        {24, 32 * 1024, 24, 32768, 1365},
        {48, 1, 48, 4096, 85},
        {10000, 4096, 10000, 12288, 1},  // a bubble always holds a block
    };
    for (const Case& c : cases)
    {
        MemoryPool pool(false, "test", c.block, c.bubble);
        EXPECT_EQ(c.expectedBlock, pool.GetBlockSize());
        EXPECT_EQ(c.expectedBubble, pool.GetBubbleSize());
        EXPECT_EQ(c.expectedBlocksPerBubble, pool.GetBlocksPerBubble());
        EXPECT_EQ(0u, pool.GetBubbleCount());
    }
}

TEST(MemoryPool, Allocate_HandsOutBubbleBlocksInAddressOrderThenAddsBubble)
{
    MemoryPool pool(false, "test", 32, 5000, kMemPoolAlloc, 16);
    std::vector<char*> blocks;
    for (int i = 0; i < 256; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(1u, pool.GetBubbleCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(blocks[0]) % 16);
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(blocks[0] + 32 * i, blocks[i]);

    char* next = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(2u, pool.GetBubbleCount());
    EXPECT_TRUE(next < blocks[0] || next >= blocks[0] + 8192);
    for (char* block : blocks)
        std::memset(block, 0xAB, 32);  // whole blocks are usable
}

TEST(MemoryPool, Deallocate_ReusesLastFreedFirst)
{
    MemoryPool pool(false, "test", 16, 4096);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    pool.Deallocate(nullptr);
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

TEST(MemoryPool, Deallocate_OfFreshBubbleBlocksComesBeforeOlderFreeBlocks)
{
    MemoryPool pool(false, "test", 2048, 4096);  // two blocks per bubble
    void* first = pool.Allocate();
    pool.Allocate();
    pool.Deallocate(first);
    void* again = pool.Allocate();
    EXPECT_EQ(first, again);
    void* third = pool.Allocate();  // second bubble
    EXPECT_EQ(2u, pool.GetBubbleCount());
    pool.Deallocate(again);
    pool.AllocNewBubble();
    // The new bubble's blocks go before the block freed earlier.
    EXPECT_NE(again, pool.Allocate());
    EXPECT_NE(nullptr, third);
}

TEST(MemoryPool, AllocateLargerThanBlock_LogsAndReturnsNull)
{
    MemoryPool pool(false, "test", 32, 4096);
    LogCapture log;
    EXPECT_EQ(nullptr, pool.Allocate(33));
    EXPECT_TRUE(log.Contains("requested larger amount than block size! requested: 33, blocksize: 32"));
    EXPECT_EQ(LogType_Error, log.Entries().at(0).type);
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_NE(nullptr, pool.Allocate(32));
}

TEST(MemoryPool, DeallocateAll_ReleasesEveryBubbleAndStartsOver)
{
    MemoryPool pool(false, "test", 64, 4096);
    for (int i = 0; i < 200; ++i)
        pool.Allocate();
    EXPECT_EQ(4u, pool.GetBubbleCount());
    pool.DeallocateAll();
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

TEST(MemoryPool, SharedNodePools_ServeNodeContainersByNodeSize)
{
    MemoryPool& pool24 = memory_pool_impl<24>::get_pool();
    EXPECT_EQ(&pool24, &memory_pool_impl<24>::get_pool());
    EXPECT_NE(static_cast<void*>(&pool24), static_cast<void*>(&memory_pool_impl<48>::get_pool()));
    EXPECT_EQ(32768, pool24.GetBubbleSize());
    EXPECT_EQ(24, pool24.GetBlockSize());

    // A list node of an int is two links and the value: 24 bytes.
    std::list<int, memory_pool<int> > list;
    for (int i = 0; i < 2000; ++i)
        list.push_back(i);
    EXPECT_EQ(2u, pool24.GetBubbleCount());  // 1,365 nodes per bubble
    int sum = 0;
    for (int v : list)
        sum += v;
    EXPECT_EQ(1999 * 1000, sum);

    std::map<int, int, std::less<int>, memory_pool<std::pair<const int, int> > > map;
    for (int i = 0; i < 100; ++i)
        map[i] = i * 2;
    EXPECT_EQ(198, map[99]);
    std::vector<int, memory_pool<int> > array(10, 3);  // array requests bypass the pools
    EXPECT_EQ(3, array[9]);
}

namespace
{
    // Exits with 0 when node containers used across runtime cleanup go on
    // working: a pool with nodes in use is kept (reported), an empty one is
    // destroyed and made anew on its next use.
    void UseNodeContainersAcrossRuntimeCleanup()
    {
        std::list<int, memory_pool<int> > list;  // 24-byte nodes
        for (int i = 0; i < 3; ++i)
            list.push_back(i);
        std::set<int64_t, std::less<int64_t>, memory_pool<int64_t> > set;  // 40-byte nodes
        set.insert(1);
        set.clear();
        LogCapture log;
        MemoryPool::StaticDestroy(nullptr);

        list.push_back(3);
        list.pop_front();
        int sum = 0;
        for (int v : list)
            sum += v;
        set.insert(5);
        bool ok = sum == 1 + 2 + 3 && memory_pool_impl<24>::get_pool().GetBlocksInUse() == 3 && *set.begin() == 5 &&
                  memory_pool_impl<40>::get_pool().GetBlocksInUse() == 1;
        list.clear();
        set.clear();
#if !defined(NDEBUG)
        ok = ok && log.Count("A memory pool of 24-byte blocks still has 3 blocks in use at runtime cleanup; it is kept, not destroyed") == 1 &&
             log.Entries().size() == 1;
#endif
        std::exit(ok ? 0 : 1);
    }
}

TEST(MemoryPool, SharedNodePools_InUseAtRuntimeCleanup_AreKeptForTheirContainers)
{
    // Runtime cleanup destroys the shared pools of the whole process: done in a child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UseNodeContainersAcrossRuntimeCleanup(), ::testing::ExitedWithCode(0), "");
}
