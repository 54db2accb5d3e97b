#include "Runtime/Allocator/AddressSet.h"

#include <gtest/gtest.h>

#include <set>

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
