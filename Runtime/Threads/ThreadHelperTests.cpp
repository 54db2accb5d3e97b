#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <vector>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"

namespace
{
    std::vector<timespec> s_ThreadHelperSleeps;

    int RecordSleep(const timespec* duration, timespec*)
    {
        s_ThreadHelperSleeps.push_back(*duration);
        return 0;
    }

    class ThreadHelperSleep : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_ThreadHelperSleeps.clear();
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
        s_ThreadHelperSleeps.clear();
        ThreadHelper::Sleep(c.seconds);
        ASSERT_EQ(1u, s_ThreadHelperSleeps.size()) << c.seconds;
        EXPECT_EQ(c.sec, (long)s_ThreadHelperSleeps[0].tv_sec) << c.seconds;
        EXPECT_EQ(c.nsec, (long)s_ThreadHelperSleeps[0].tv_nsec) << c.seconds;
    }
}

TEST_F(ThreadHelperSleep, ThreadSleep_GoesThroughTheSameCall_AndNaNDoesNotSleep)
{
    Thread::Sleep(2.25);
    ThreadHelper::Sleep(std::nan(""));
    ASSERT_EQ(1u, s_ThreadHelperSleeps.size());
    EXPECT_EQ(2, (long)s_ThreadHelperSleeps[0].tv_sec);
    EXPECT_EQ(250000000, (long)s_ThreadHelperSleeps[0].tv_nsec);
}

namespace
{
    // The system's own sleep, with what it answered recorded.
    struct SystemSleep { timespec duration; int result; int error; };
    std::vector<SystemSleep> s_SystemSleeps;

    int RecordSystemSleep(const timespec* duration, timespec* remaining)
    {
        errno = 0;
        const int result = nanosleep(duration, remaining);
        s_SystemSleeps.push_back({*duration, result, errno});
        return result;
    }
}

// A negative duration returns at once because the system refuses the negative
// whole seconds it becomes, before sleeping at all; a short positive one sleeps.
TEST(ThreadHelper, Sleep_OfNegativeDuration_IsRefusedBySystemWithoutSleeping)
{
    s_SystemSleeps.clear();
    ThreadHelper::SetSleepFunction(&RecordSystemSleep);
    ThreadHelper::Sleep(-1.0);
    ThreadHelper::Sleep(0.0001);
    ThreadHelper::SetSleepFunction(nullptr);

    ASSERT_EQ(2u, s_SystemSleeps.size());
    EXPECT_LT((long)s_SystemSleeps[0].duration.tv_sec, 0);
    EXPECT_EQ(-1, s_SystemSleeps[0].result);
    EXPECT_EQ(EINVAL, s_SystemSleeps[0].error);
    EXPECT_EQ(0, (long)s_SystemSleeps[1].duration.tv_sec);
    EXPECT_EQ(100000, (long)s_SystemSleeps[1].duration.tv_nsec);
    EXPECT_EQ(0, s_SystemSleeps[1].result);
}
