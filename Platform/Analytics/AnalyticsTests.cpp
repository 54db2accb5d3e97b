#include "Platform/Analytics/Analytics.h"

#include <gtest/gtest.h>

TEST(PlatformAnalytics, EachSessionIsCounted_WithTheLatestKeyAndFlag)
{
    ResetAnalytics();
    EXPECT_EQ(0, AnalyticsSessionCount());
    AnalyticsStartSession("first", true);
    AnalyticsStartSession("key", false);
    EXPECT_EQ(2, AnalyticsSessionCount());
    EXPECT_EQ("key", AnalyticsKey());
    EXPECT_FALSE(AnalyticsCrashReporting());
    ResetAnalytics();
    EXPECT_EQ(0, AnalyticsSessionCount());
    EXPECT_EQ("", AnalyticsKey());
}
