#include "Runtime/zevuvaz/CRCKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>

// First in its suite, which ctest runs as a process of its own: the two
// threads make the process's first calls.
TEST(ZevuvazNameKeys, TwoThreadsFirstCalls_BuildOneTable)
{
    const zevuvaz::ReservedKeyword* seen[2] = {};
    std::thread first([&] { seen[0] = zevuvaz::ReserveKeywordTable(); });
    std::thread second([&] { seen[1] = zevuvaz::ReserveKeywordTable(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(zevuvaz::crc32("DynamicCurve"), seen[1][zevuvaz::eDynamicCurve].id);
}

TEST(ZevuvazNameKeys, EveryReservedKeyIsTheCRCOfItsName_AndNoNameRepeats)
{
    EXPECT_EQ(0x969C9947u, zevuvaz::crc32("m_Color.r"));
    EXPECT_EQ(0xBE047A60u, zevuvaz::CRCKey(zevuvaz::eT));
    EXPECT_EQ(zevuvaz::crc32("T", 1), zevuvaz::CRCKey(zevuvaz::eT));
    const zevuvaz::ReservedKeyword* table = zevuvaz::ReserveKeywordTable();
    std::set<std::string> names;
    for (int i = 0; i < zevuvaz::eLastString; ++i)
    {
        ASSERT_NE(nullptr, table[i].str) << i;
        EXPECT_EQ(zevuvaz::crc32(table[i].str), table[i].id) << table[i].str;
        EXPECT_TRUE(names.insert(table[i].str).second) << table[i].str;
    }
    EXPECT_EQ(103u, names.size());
    const char* const tail[] = {"PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ",
                                "QuaternionW", "ScaleX",    "ScaleY",    "ScaleZ",      "DynamicCurve"};
    EXPECT_STREQ("GravityWeight", table[zevuvaz::eGravityWeight].str);
    for (int i = 0; i < 11; ++i)
        EXPECT_STREQ(tail[i], table[zevuvaz::ePositionX + i].str);
}
