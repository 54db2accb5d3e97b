#include <gtest/gtest.h>

#include "Runtime/Jobs/AtomicList.h"

namespace
{
    struct AtomicListFixture : ::testing::Test
    {
        AtomicList list;
        AtomicNode a{}, b{}, c{};
        AtomicListFixture() { list.Init(); }
    };
}

TEST_F(AtomicListFixture, Clear_FailsOnStaleTagWithoutRetryAndSucceedsOnCurrentPair)
{
    list.Reset(&a, 6);
    EXPECT_EQ(nullptr, list.Clear(&a, 4));
    EXPECT_EQ(&a, list.Peek());
    EXPECT_EQ(6u, list.Tag());

    EXPECT_EQ(&a, list.Clear(&a, 6));
    EXPECT_EQ(nullptr, list.Peek());
    EXPECT_EQ(7u, list.Tag());
}

TEST_F(AtomicListFixture, Add_PrependsOnMatchingTagAndLeavesItUnchanged)
{
    list.Reset(&a, 3);
    a.Link(nullptr);
    b.Link(&c);
    EXPECT_TRUE(list.Add(&b, &c, 3));
    uint64_t tag = 0;
    EXPECT_EQ(&b, list.Load(tag));
    EXPECT_EQ(3u, tag);
    EXPECT_EQ(&c, b.Next());
    EXPECT_EQ(&a, c.Next());
}

TEST_F(AtomicListFixture, Add_WithStaleTagReturnsFalseAndDoesNotLinkLast)
{
    list.Reset(&a, 5);
    c.Link(nullptr);
    EXPECT_FALSE(list.Add(&b, &c, 4));
    EXPECT_EQ(nullptr, c.Next());
    EXPECT_EQ(&a, list.Peek());
}

TEST_F(AtomicListFixture, Touch_ReturnsChainAndSetsNewTagEvenWhenEmpty)
{
    EXPECT_EQ(nullptr, list.Touch(9));
    EXPECT_EQ(9u, list.Tag());

    list.Reset(&a, 9);
    EXPECT_EQ(&a, list.Touch(10));
    EXPECT_EQ(nullptr, list.Peek());
    EXPECT_EQ(10u, list.Tag());
}
