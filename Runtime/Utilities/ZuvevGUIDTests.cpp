#include <gtest/gtest.h>

#include <set>

#include "Runtime/Utilities/ZuvevGUID.h"

TEST(ZuvevGUID, ToString_WritesEachWordLeastSignificantNibbleFirst)
{
    ZuvevGUID guid(0x12345678, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ("87654321" "0000000000000000" "ffffffff", GUIDToString(guid));
}

TEST(ZuvevGUID, ToStringBuffer_WritesExactly32CharactersAndNoTerminator)
{
    char buffer[34];
    memset(buffer, '#', sizeof(buffer));
    GUIDToString(ZuvevGUID(0xA, 0xB, 0xC, 0xD), buffer);
    EXPECT_EQ(std::string("a0000000b0000000c0000000d0000000##"), std::string(buffer, 34));
}

TEST(ZuvevGUID, Init_GivesDistinctValidGUIDsThatRoundTrip)
{
    std::set<ZuvevGUID> seen;
    for (int i = 0; i < 16; ++i)
    {
        ZuvevGUID guid;
        guid.Init();
        EXPECT_TRUE(guid.IsValid());
        EXPECT_EQ(guid, StringToGUID(GUIDToString(guid)));
        seen.insert(guid);
    }
    EXPECT_EQ(16u, seen.size());
}

TEST(ZuvevGUID, FromMalformedText_IsZero)
{
    const char* cases[] = {"", "8765432100000000000000000ffffffff", "876543210000000000000000ffffffx"};
    for (const char* text : cases)
        EXPECT_FALSE(StringToGUID(text).IsValid()) << text;
}
