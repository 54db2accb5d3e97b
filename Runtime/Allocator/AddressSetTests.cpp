#include "Runtime/Allocator/AddressSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

TEST(AddressSet, InsertEraseContains_MatchAReferenceSetThroughGrowthAndErasedSlots)
{
    AddressSet set;
    std::set<uintptr_t> reference;
    // A deterministic mix of inserts and erases over a bounded range of addresses,
    // enough to grow the table several times and to leave erased markers behind.
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        uintptr_t address = ((state >> 33) % 3000 + 1) * 16 + ((uintptr_t)0x7f00 << 32);
        if ((state >> 20) & 1)
            EXPECT_EQ(reference.insert(address).second, set.Insert((void*)address));
        else
            EXPECT_EQ(reference.erase(address) == 1, set.Erase((void*)address));
    }
    EXPECT_EQ(reference.size(), set.Size());
    for (uintptr_t address = 16; address <= 3001 * 16; address += 16)
    {
        uintptr_t key = address + ((uintptr_t)0x7f00 << 32);
        ASSERT_EQ(reference.count(key) == 1, set.Contains((void*)key));
    }
}

TEST(AddressSet, EmptySet_AnswersNoWithoutATable)
{
    AddressSet set;
    EXPECT_FALSE(set.Contains((void*)0x1000));
    EXPECT_FALSE(set.Erase((void*)0x1000));
    EXPECT_EQ(0u, set.MemoryUsage());
}

TEST(AddressSet, ChurnOfOneShardsAddresses_StaysExactAndKeepsProbesShort)
{
    // Addresses as an owner that splits them over 64 sets by the top bits of a
    // multiplicative hash hands them to one set, allocated and freed in waves the
    // way a loader's objects are: many live at once, then most released.
    std::vector<uintptr_t> pool;
    for (uintptr_t address = (uintptr_t)0x7f00 << 32; pool.size() < 6000; address += 16)
        if ((((address >> 4) * 0x9E3779B97F4A7C15ull) >> 58) == 5)
            pool.push_back(address);
    AddressSet set;
    std::set<uintptr_t> reference;
    uint64_t state = 99;
    for (int wave = 0; wave < 6; ++wave)
    {
        for (int i = 0; i < 4000; ++i)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            uintptr_t address = pool[(state >> 33) % pool.size()];
            ASSERT_EQ(reference.insert(address).second, set.Insert((void*)address));
        }
        for (int i = 0; i < 3500; ++i)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            uintptr_t address = pool[(state >> 33) % pool.size()];
            ASSERT_EQ(reference.erase(address) == 1, set.Erase((void*)address));
        }
        ASSERT_EQ(reference.size(), set.Size());
        size_t longest = 0;
        for (uintptr_t address : pool)
        {
            ASSERT_EQ(reference.count(address) == 1, set.Contains((void*)address));
            longest = std::max(longest, set.ProbeLength((void*)address));
        }
        // At most half the slots are taken, so a sound spread stays far below this;
        // addresses crowded into a corner of the table probe through hundreds.
        EXPECT_LT(longest, 48u) << "wave " << wave;
    }
}
