#include <gtest/gtest.h>

#include "Runtime/Utilities/FNVHash.h"

TEST(FNVHash, CheckValues)
{
    EXPECT_EQ(0x5902879Eu, FNVHash(""));
    EXPECT_EQ(0x02062503u, FNVHash("abc"));
}

TEST(FNVHash, HighBytes_AreSignExtended)
{
    // 0xE9 as a signed char is 0xFFFFFFE9: the XOR flips the upper 24 bits
    // too, unlike an unsigned reading of the byte.
    uint32_t h = 0x811C9DC5u;
    h = (h ^ 0xFFFFFFE9u) * 0x01000193u;
    h += h << 13; h ^= h >> 7; h += h << 3; h ^= h >> 17; h += h << 5;
    EXPECT_EQ(h, FNVHash("\xE9"));
}

TEST(FNVHash, NullText_HashesLikeEmpty)
{
    EXPECT_EQ(FNVHash(""), FNVHash(nullptr));
}
