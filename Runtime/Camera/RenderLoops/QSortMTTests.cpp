#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Camera/RenderLoops/QSortMTTestSupport.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"

using namespace QSortMTTestSupport;

namespace
{
    // Counts its calls across jobs.
    struct KeysSorter
    {
        std::atomic<int>* calls;
        bool operator()(const PassRecord& a, const PassRecord& b) const
        {
            calls->fetch_add(1, std::memory_order_relaxed);
            return KeysLess(a, b);
        }
    };

    bool SameRecord(const PassRecord& a, const PassRecord& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    // clamp(floor(log2 n) - 5, 0, 4)
    int ExpectedJobLimit(int n)
    {
        return n < 64 ? 0 : n < 128 ? 1 : n < 256 ? 2 : n < 512 ? 3 : 4;
    }

    // Bytes of "TempJobAlloc" blocks that still hold a live piece.
    size_t TempJobAllocations() { return GetMemoryManager().GetAllocator(kMemTempJobAlloc)->GetAllocatedMemorySize(); }

    typedef qsort_internal::_QSortMT<PassRecord*, std::ptrdiff_t, ForwardSorter> ForwardQSort;

    // A sort of one size and order on a job system of 7 workers.
    class QSortMTTest : public ::testing::TestWithParam<std::tuple<int, Order>>
    {
    protected:
        void SetUp() override
        {
            systeminfo::SetProcessorCountOverride(8);
            CreateJobSystem();
            n = std::get<0>(GetParam());
            order = std::get<1>(GetParam());
            records = MakeRecords(n, order);
        }
        void TearDown() override
        {
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }

        int n = 0;
        Order order = kRandom;
        std::vector<PassRecord> records;
    };
}

TEST_P(QSortMTTest, ForwardSorter_GivesStdSortOrderAndFreesItsState)
{
    std::vector<PassRecord> expected = records;
    std::sort(expected.begin(), expected.end(), ForwardSorter());

    const size_t allocationsBefore = TempJobAllocations();
    JobFence fence;
    qsort_internal::QSortMT(records.data(), records.data() + records.size(), ForwardSorter(), fence);
    SyncFence(fence);

    EXPECT_EQ(allocationsBefore, TempJobAllocations());
    ASSERT_EQ(expected.size(), records.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), records.begin(), SameRecord));
}

TEST_P(QSortMTTest, KeysOnly_OrdersTiesAnyWayButKeepsEveryRecord)
{
    // Without the object index many records compare equal (all of them for
    // the all-equal input): the result is ordered and a permutation.
    std::vector<PassRecord> expected = records;
    std::atomic<int> calls{ 0 };
    JobFence fence;
    qsort_internal::QSortMT(records.data(), records.data() + records.size(), KeysSorter{ &calls }, fence);
    SyncFence(fence);

    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), KeysLess));
    auto byIndex = [](const PassRecord& a, const PassRecord& b) { return a.objectIndex < b.objectIndex; };
    std::sort(records.begin(), records.end(), byIndex);
    std::sort(expected.begin(), expected.end(), byIndex);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), records.begin(), SameRecord));
    if (n < 2)
    {
        EXPECT_EQ(0, calls.load());
    }
}

TEST_P(QSortMTTest, JobHeaders_StayWithinTheLimitOfTheSize)
{
    const size_t allocationsBefore = TempJobAllocations();
    ForwardQSort::SortState* state = ForwardQSort::CreateState(n);
    EXPECT_LT(allocationsBefore, TempJobAllocations());
    EXPECT_EQ(ExpectedJobLimit(n), state->jobLimit);
    ForwardQSort::SortMTInternal(state, records.data(), records.data() + records.size(), n, ForwardSorter());
    ForwardQSort::WaitForJobs(*state);

    const int used = ForwardQSort::JobsUsed(*state);
    EXPECT_LE(used, ExpectedJobLimit(n));
    // A large array hands off enough parts of 32 or more to take every header.
    if (n >= 100000)
    {
        EXPECT_EQ(4, used);
    }
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), ForwardSorter()));
    ForwardQSort::CleanupJob(state);
    EXPECT_EQ(allocationsBefore, TempJobAllocations());
}

INSTANTIATE_TEST_SUITE_P(SizesAndOrders, QSortMTTest,
                         ::testing::Combine(::testing::Values(0, 1, 31, 63, 64, 127, 128, 511, 512, 100000),
                                            ::testing::Values(kRandom, kSorted, kReversed, kAllEqual)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Order>>& info) {
                             return std::string(kOrderNames[std::get<1>(info.param)]) + "_" + std::to_string(std::get<0>(info.param));
                         });

TEST(QSortMT, WithoutWorkers_TheWaitsRunEveryJobOnTheCallingThread)
{
    // One processor: a job system without workers. The clean-up job runs in
    // the caller's wait and waits for the sort jobs in turn.
    systeminfo::SetProcessorCountOverride(1);
    CreateJobSystem();
    std::vector<PassRecord> records = MakeRecords(5000, kRandom);
    std::vector<PassRecord> expected = records;
    std::sort(expected.begin(), expected.end(), ForwardSorter());
    JobFence fence;
    qsort_internal::QSortMT(records.data(), records.data() + records.size(), ForwardSorter(), fence);
    SyncFence(fence);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), records.begin(), SameRecord));
    DestroyJobSystem();
    systeminfo::SetProcessorCountOverride(0);
}
