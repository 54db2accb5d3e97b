#include <gtest/gtest.h>

#include "Runtime/Utilities/DateTime.h"

TEST(DateTime, UnixTimeToZuvevTime_SplitsSecondsWithoutEpochShift)
{
    DateTime time;
    UnixTimeToZuvevTime(0x0000123487654321LL, time);
    EXPECT_EQ(0x1234, time.highSeconds);
    EXPECT_EQ(0x87654321u, time.lowSeconds);
    EXPECT_EQ(0, time.fraction);
}
