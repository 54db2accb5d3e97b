#include <gtest/gtest.h>

#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SpookyV2.h"

TEST(Hash128, ToString_WritesBytesInMemoryOrder)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.hashData.u8[i] = (uint8_t)i;
    EXPECT_EQ("000102030405060708090a0b0c0d0e0f", Hash128ToString(hash));
}

TEST(Hash128, Reset_GivesZero)
{
    Hash128 hash(1, 2);
    hash.Reset();
    EXPECT_FALSE(hash.IsValid());
    EXPECT_EQ(std::string(32, '0'), Hash128ToString(hash));
}

TEST(Hash128, TextRoundTrip)
{
    uint64_t h1 = 0, h2 = 0;
    SpookyHash::Hash128("some content", 12, &h1, &h2);
    Hash128 hash(h1, h2);
    std::string text = Hash128ToString(hash);
    EXPECT_EQ(hash, StringToHash128(text));

    std::string upper = text;
    for (char& c : upper)
        c = (char)toupper(c);
    EXPECT_EQ(hash, StringToHash128(upper));
}

TEST(Hash128, FromMalformedText_IsZero)
{
    const char* cases[] = {"", "0011", "000102030405060708090a0b0c0d0e0", "000102030405060708090a0b0c0d0e0f0",
                           "000102030405060708090a0b0c0d0e0g"};
    for (const char* text : cases)
        EXPECT_FALSE(StringToHash128(text).IsValid()) << text;
}
