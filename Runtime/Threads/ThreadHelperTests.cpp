#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"

namespace
{
    std::vector<timespec> s_Sleeps;

    int RecordSleep(const timespec* duration, timespec*)
    {
        s_Sleeps.push_back(*duration);
        return 0;
    }

    class ThreadHelperSleep : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Sleeps.clear();
            ThreadHelper::SetSleepFunction(&RecordSleep);
        }
        void TearDown() override { ThreadHelper::SetSleepFunction(nullptr); }
    };
}

TEST_F(ThreadHelperSleep, Seconds_ConvertToWholeSecondsAndMicrosecondNanoseconds)
{
    struct Case { double seconds; long sec; long nsec; };
    const Case cases[] = {
        {1.5, 1, 500000000},
        {0.0000004, 0, 0},            // below a microsecond
        {0.0, 0, 0},
        {0.25, 0, 250000000},
        {3.0, 3, 0},
        {-0.5, -1, 500000000},        // negative: the next lower whole number
        {1000000.99, 1000000, 990000000},  // float rounds the whole seconds up
        {1.0e30, 1125899906842624L, 0},    // clamped to 2^50 s
    };
    for (const Case& c : cases)
    {
        s_Sleeps.clear();
        ThreadHelper::Sleep(c.seconds);
        ASSERT_EQ(1u, s_Sleeps.size()) << c.seconds;
        EXPECT_EQ(c.sec, (long)s_Sleeps[0].tv_sec) << c.seconds;
        EXPECT_EQ(c.nsec, (long)s_Sleeps[0].tv_nsec) << c.seconds;
    }
}

TEST_F(ThreadHelperSleep, ThreadSleep_GoesThroughTheSameCall_AndNaNDoesNotSleep)
{
    Thread::Sleep(2.25);
    ThreadHelper::Sleep(std::nan(""));
    ASSERT_EQ(1u, s_Sleeps.size());
    EXPECT_EQ(2, (long)s_Sleeps[0].tv_sec);
    EXPECT_EQ(250000000, (long)s_Sleeps[0].tv_nsec);
}

TEST(ThreadHelper, Sleep_OfNegativeDuration_ReturnsAtOnce)
{
    ThreadHelper::Sleep(-1.0);
    ThreadHelper::Sleep(0.0001);
}
