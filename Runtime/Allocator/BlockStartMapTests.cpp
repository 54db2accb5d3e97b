#include "Runtime/Allocator/BlockStartMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

// The map never reads the addresses it records, so made-up ones serve.
TEST(BlockStartMap, MarkClearContains_MatchAReferenceSetAcrossLeavesAndNodes)
{
    BlockStartMap map;
    std::set<uintptr_t> reference;
    // Three spots: inside one leaf, across a leaf boundary (16 MiB) and across a
    // node boundary (64 GiB), each a few hundred granules wide.
    const uintptr_t bases[] = {(uintptr_t)0x5500 << 32, ((uintptr_t)0x5500 << 32) + (16u << 20) - 1600,
                               ((uintptr_t)0x10 << 32) - 1600};
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        uintptr_t address = bases[(state >> 40) % 3] + ((state >> 33) % 200) * 16;
        if ((state >> 20) & 1)
        {
            ASSERT_TRUE(map.Mark((void*)address));
            reference.insert(address);
        }
        else
            ASSERT_EQ(reference.erase(address) == 1, map.Clear((void*)address));
    }
    for (uintptr_t base : bases)
        for (uintptr_t address = base - 64; address < base + 201 * 16; address += 16)
            ASSERT_EQ(reference.count(address) == 1, map.Contains((void*)address)) << std::hex << address;
}

TEST(BlockStartMap, AddressesItCannotHold_AreRefusedAndNeverFound)
{
    BlockStartMap map;
    EXPECT_EQ(0u, map.MemoryUsage());
    EXPECT_FALSE(map.Contains((void*)0x1000));   // no leaf yet: nothing is made by a test
    EXPECT_EQ(0u, map.MemoryUsage());

    ASSERT_TRUE(map.Mark((void*)0x1000));
    EXPECT_GT(map.MemoryUsage(), 0u);
    EXPECT_TRUE(map.Contains((void*)0x1000));
    EXPECT_FALSE(map.Contains((void*)0x1010));
    EXPECT_FALSE(map.Contains((void*)0x1008));   // inside the marked granule, not its start

    const uintptr_t refused[] = {0x1008, 0x1001, (uintptr_t)1 << 48, ~(uintptr_t)15};
    for (uintptr_t address : refused)
    {
        EXPECT_FALSE(map.Mark((void*)address)) << std::hex << address;
        EXPECT_FALSE(map.Contains((void*)address)) << std::hex << address;
        EXPECT_FALSE(map.Clear((void*)address)) << std::hex << address;
    }
    EXPECT_TRUE(map.Clear((void*)0x1000));
    EXPECT_FALSE(map.Clear((void*)0x1000));
    EXPECT_FALSE(map.Contains((void*)0x1000));
}

TEST(BlockStartMap, EightThreads_MarkAndClearNeighbouringGranulesOfOneLeaf)
{
    // Each thread owns every eighth granule of one range: their marks share
    // bytes' cache lines and, at first, the making of the leaf.
    BlockStartMap map;
    const uintptr_t base = (uintptr_t)0x6600 << 32;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&map, &wrong, base, t] {
            for (int round = 0; round < 200; ++round)
            {
                for (uintptr_t i = t; i < 4096; i += 8)
                    if (!map.Mark((void*)(base + i * 16)))
                        wrong.fetch_add(1);
                for (uintptr_t i = t; i < 4096; i += 8)
                    if (!map.Contains((void*)(base + i * 16)) || !map.Clear((void*)(base + i * 16)))
                        wrong.fetch_add(1);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    for (uintptr_t i = 0; i < 4096; ++i)
        ASSERT_FALSE(map.Contains((void*)(base + i * 16)));
}
