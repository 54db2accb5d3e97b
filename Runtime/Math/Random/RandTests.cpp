#include "Runtime/Math/Random/Rand.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Rand, SeedZero_StateIsExact)
{
    Rand r(12);
    r.Seed(0);
    EXPECT_EQ(r.x, 0U);
    EXPECT_EQ(r.y, 1U);
    EXPECT_EQ(r.z, 1812433254U);
    EXPECT_EQ(r.w, 0x714ACB3FU);
}

TEST(Rand, NextUInt_FollowsTheXorshiftStep)
{
    // The first five draws after three seeds, worked out apart from this code.
    struct Case { uint32_t seed; uint32_t draws[5]; };
    const Case cases[] = {
        {0, {0x714AC516U, 0x714AC336U, 0x215638C0U, 0x06621CE6U, 0x21270B49U}},
        {1, {0xDBFFF5AAU, 0x8BE31B0AU, 0xACD72A7AU, 0x883AF03AU, 0xAC4C1632U}},
        {12345, {0x294B1DECU, 0xDAF324CCU, 0x2144297FU, 0x52F52EA2U, 0x2320FD6DU}},
    };
    for (const Case& c : cases)
    {
        Rand r(c.seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.draws[i], r.NextUInt()) << "seed " << c.seed << " draw " << i;
    }
    // The state shifts down one word per draw.
    Rand r(0);
    r.NextUInt();
    EXPECT_EQ(1U, r.x);
    EXPECT_EQ(1812433254U, r.y);
    EXPECT_EQ(0x714ACB3FU, r.z);
    EXPECT_EQ(0x714AC516U, r.w);
}

TEST(Rand, NextFloat_AllLowBitsSet_IsExactlyOne)
{
    Rand r;
    // Arrange the state so that the next draw's low 23 bits are all ones: with
    // x = y = z = 0 and w = 0x7FFFFF the step gives w ^ (w >> 19) ^ 0.
    r.x = r.y = r.z = 0;
    r.w = 0x7FFFFFU ^ (0x7FFFFFU >> 19);
    // w ^ (w >> 19) must have all 23 low bits set; check the arrangement first.
    ASSERT_EQ((r.w ^ (r.w >> 19)) & 0x7FFFFFU, 0x7FFFFFU);
    EXPECT_EQ(r.NextFloat(), 1.0F);

    r.x = r.y = r.z = r.w = 0;
    EXPECT_EQ(r.NextFloat(), 0.0F);
}

TEST(Rand, RangedFloat_ZeroDrawGivesMax)
{
    Rand r;
    r.x = r.y = r.z = r.w = 0;  // the next draw is 0, so t = 0
    EXPECT_EQ(RangedRandom(r, 2.0F, 5.0F), 5.0F);
}

TEST(Rand, RangedInt_EqualBoundsDrawNothing_AndRangesAreHalfOpen)
{
    Rand r(1234);
    Rand before = r;
    EXPECT_EQ(RangedRandom(r, 5, 5), 5);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof(Rand)), 0);

    bool sawLow = false, sawTen = false;
    for (int i = 0; i < 2000; ++i)
    {
        const int up = RangedRandom(r, 0, 10);
        EXPECT_GE(up, 0);
        EXPECT_LT(up, 10);
        const int down = RangedRandom(r, 10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        sawLow |= down == 1;
        sawTen |= down == 10;
    }
    EXPECT_TRUE(sawLow && sawTen);

    // The extreme span does not overflow.
    const int wide = RangedRandom(r, INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Rand, RangedInt_UsesOneDrawModuloTheSpan)
{
    Rand a(77), b(77);
    const uint32_t draw = b.NextUInt();
    EXPECT_EQ(RangedRandom(a, -3, 4), -3 + (int)(draw % 7));
}

TEST(Rand, PointInsideUnitCircle_StaysInsideAndUsesTwoDraws)
{
    Rand r(5), reference(5);
    for (int i = 0; i < 500; ++i)
    {
        const Vector2f p = RandomPointInsideUnitCircle(r);
        EXPECT_LE(SqrMagnitude(p), 1.0F + 1e-6F);
        reference.NextUInt();
        reference.NextUInt();
    }
    EXPECT_EQ(r.w, reference.w);
}
