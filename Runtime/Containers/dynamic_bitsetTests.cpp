#include "Runtime/Containers/dynamic_bitset.h"

#include <gtest/gtest.h>

TEST(dynamic_bitset, FindFirstAndNext_CrossBlocks)
{
    dynamic_bitset bits(200, false);
    EXPECT_EQ(bits.find_first(), dynamic_bitset::npos);
    bits.set(63);
    bits.set(64);
    bits.set(199);
    EXPECT_EQ(bits.find_first(), 63u);
    EXPECT_EQ(bits.find_next(63), 64u);
    EXPECT_EQ(bits.find_next(64), 199u);
    EXPECT_EQ(bits.find_next(199), dynamic_bitset::npos);
    bits.flip(63);
    bits.reset(64);
    EXPECT_EQ(bits.find_first(), 199u);
    EXPECT_EQ(bits.count(), 1u);
}

TEST(dynamic_bitset, Resize_NewBitsTakeTheValue_OldBitsAndUnusedTailKeepTheirs)
{
    struct Case { size_t from, to; bool value; size_t count; };
    const Case cases[] = {
        {0, 70, true, 70},      // whole blocks and a partial one
        {10, 70, true, 61},     // bit 3 of the first ten set below, bits 10..69 new
        {70, 10, false, 1},     // shrinking clears the tail: only bit 3 stays
        {70, 130, false, 1},
    };
    for (const Case& c : cases)
    {
        dynamic_bitset bits(c.from, false);
        if (c.from > 3)
            bits.set(3);
        ASSERT_TRUE(bits.resize(c.to, c.value));
        EXPECT_EQ(bits.size(), c.to);
        EXPECT_EQ(bits.count(), c.count) << c.from << " -> " << c.to;
        if (c.to > 3 && c.from > 3)
        {
            EXPECT_TRUE(bits.test(3));
        }
    }
    // Growing after shrinking sees no stale bits past the old size.
    dynamic_bitset bits(100, true);
    bits.resize(5);
    bits.resize(100, false);
    EXPECT_EQ(bits.count(), 5u);
    EXPECT_EQ(bits.find_next(4), dynamic_bitset::npos);
}
