#include <gtest/gtest.h>

#include "Platform/SystemInfo/SystemInfo.h"

TEST(SystemInfo, ProcessorCounts_WithoutOverride_AreTheDeviceCount)
{
    systeminfo::SetProcessorCountOverride(0);
    EXPECT_GE(ZuvevDeviceCPUCount(), 1);
    EXPECT_EQ(ZuvevDeviceCPUCount(), systeminfo::GetProcessorCount());
    EXPECT_EQ(systeminfo::GetProcessorCount(), systeminfo::GetPhysicalProcessorCount());
}

TEST(SystemInfo, ProcessorCountOverride_ReplacesBothCountsUntilCleared)
{
    for (int count : {1, 200})
    {
        systeminfo::SetProcessorCountOverride(count);
        EXPECT_EQ(count, systeminfo::GetProcessorCount());
        EXPECT_EQ(count, systeminfo::GetPhysicalProcessorCount());
    }
    systeminfo::SetProcessorCountOverride(-3);
    EXPECT_EQ(ZuvevDeviceCPUCount(), systeminfo::GetProcessorCount());
    systeminfo::SetProcessorCountOverride(0);
    EXPECT_EQ(ZuvevDeviceCPUCount(), systeminfo::GetProcessorCount());
}
