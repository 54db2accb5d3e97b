#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Guid/PlatformGuid.h"

TEST(PlatformGuid, CreateUUIDBytes_MarksVersion4AndVariant)
{
    uint8_t bytes[16];
    ASSERT_TRUE(PlatformCreateUUIDBytes(bytes));
    EXPECT_EQ(0x40, bytes[6] & 0xF0);
    EXPECT_EQ(0x80, bytes[8] & 0xC0);
}

TEST(PlatformGuid, CreateUUIDBytes_TwoCallsDiffer)
{
    uint8_t a[16], b[16];
    ASSERT_TRUE(PlatformCreateUUIDBytes(a));
    ASSERT_TRUE(PlatformCreateUUIDBytes(b));
    EXPECT_NE(0, std::memcmp(a, b, 16));
}
