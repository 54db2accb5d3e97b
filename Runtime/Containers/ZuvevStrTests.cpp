#include "Runtime/Containers/ZuvevStr.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(ZuvevStr, Compare_WithStandardStrings_ChecksLengthThenCharactersUpToNul)
{
    const ZuvevStr withNulB(std::string("ab\0b", 4));
    const ZuvevStr withNulC(std::string("ab\0c", 4));
    EXPECT_TRUE(withNulB == withNulC);
    EXPECT_FALSE(withNulB != withNulC);
    EXPECT_TRUE(withNulB == std::string("ab\0x", 4));
    EXPECT_TRUE(std::string("ab\0x", 4) == withNulB);

    const ZuvevStr name("Main Camera");
    EXPECT_TRUE(name == std::string("Main Camera"));
    EXPECT_TRUE(std::string("Main Camera") == name);
    EXPECT_TRUE(name != std::string("Main Camera "));
    EXPECT_TRUE(name != std::string("Main Camerb"));
    EXPECT_TRUE(name == "Main Camera");
    EXPECT_TRUE(name != "Main");
    EXPECT_TRUE(name == ZuvevStr("Main Camera"));
}

TEST(ZuvevStr, WorksAsStandardStringAndMapKey)
{
    ZuvevStr path("Assets");
    path += "/Scenes";
    ZuvevStr full = path + "/level0";
    EXPECT_EQ(std::string("Assets/Scenes/level0"), std::string(full.c_str()));
    std::map<ZuvevStr, int> byName;
    byName[ZuvevStr("b")] = 2;
    byName[ZuvevStr("a")] = 1;
    EXPECT_EQ("a", std::string(byName.begin()->first.c_str()));
    ZuvevStr fromStd(std::string("copy"));
    EXPECT_TRUE(fromStd == "copy");
}

TEST(StlAllocator, SizesAboveLimit_RaiseTheContainersLengthError)
{
    std::vector<char, stl_allocator<char, kMemUtility, 16> > v;
    EXPECT_EQ(0x7FFFFFFFu, v.max_size());
    EXPECT_THROW(v.reserve(0x80000000u), std::length_error);
    v.assign(100, 'x');
    EXPECT_EQ(100u, v.size());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(v.data()) % 16);
}
