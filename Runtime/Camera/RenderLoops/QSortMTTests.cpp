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
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"

namespace
{
    // A forward pass record as the opaque sorter sees it: 40 bytes.
    struct PassRecord
    {
        uint32_t layering;
        int32_t queue;
        uint32_t passWord;  // bit 24: first pass of the object; bits 0-7 the pass index
        float distance;
        uint32_t lightmaps;
        int32_t staticBatch;
        int32_t shader;
        int32_t material;
        uint32_t priority;
        int32_t objectIndex;
    };
    static_assert(sizeof(PassRecord) == 40);

    // The opaque forward order without its last key, so equal keys stay equal.
    bool KeysLess(const PassRecord& a, const PassRecord& b)
    {
        if (a.layering != b.layering)
            return a.layering < b.layering;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        const uint32_t firstA = a.passWord & (1u << 24), firstB = b.passWord & (1u << 24);
        if (firstA != firstB)
            return firstA > firstB;
        if (a.lightmaps != b.lightmaps)
            return a.lightmaps < b.lightmaps;
        if (a.staticBatch != b.staticBatch)
            return a.staticBatch > b.staticBatch;
        if (a.shader != b.shader)
            return a.shader < b.shader;
        if (a.material != b.material)
            return a.material < b.material;
        if ((a.passWord & 0xFF) != (b.passWord & 0xFF))
            return (a.passWord & 0xFF) < (b.passWord & 0xFF);
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.priority > b.priority;
    }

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

    // Ends with the object index, as the forward sorters do: a total order.
    struct ForwardSorter
    {
        bool operator()(const PassRecord& a, const PassRecord& b) const
        {
            if (KeysLess(a, b))
                return true;
            if (KeysLess(b, a))
                return false;
            return a.objectIndex < b.objectIndex;
        }
    };

    bool SameRecord(const PassRecord& a, const PassRecord& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    enum Order { kRandom, kSorted, kReversed, kAllEqual };
    const char* const kOrderNames[] = { "Random", "Sorted", "Reversed", "AllEqual" };

    // Few distinct values per key, so that many records tie on the keys.
    std::vector<PassRecord> MakeRecords(int n, Order order)
    {
        std::mt19937 random(1234u + (unsigned)n);
        std::vector<PassRecord> records((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            PassRecord& r = records[(size_t)i];
            r = PassRecord{ 0, 2000, 0, -1.0F, 0xFFFFFFFFu, 0, 7, 9, 0, i };
            if (order == kAllEqual)
                continue;
            r.layering = 0x80008000u + random() % 2;
            r.queue = 2000 + (int)(random() % 3);
            r.passWord = (random() % 2 ? 1u << 24 : 0u) | random() % 2;
            r.distance = -(float)(random() % 50);
            r.lightmaps = random() % 2 ? 0xFFFFFFFFu : 0x00010002u;
            r.staticBatch = (int)(random() % 3);
            r.shader = (int)(random() % 4);
            r.material = (int)(random() % 4);
            r.priority = random() % 2;
        }
        std::shuffle(records.begin(), records.end(), random);
        if (order == kSorted || order == kReversed)
            std::sort(records.begin(), records.end(), ForwardSorter());
        if (order == kReversed)
            std::reverse(records.begin(), records.end());
        return records;
    }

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

TEST(QSortMT, WithoutJobSystem_SortsOnTheCallingThread)
{
    std::vector<PassRecord> records = MakeRecords(5000, kRandom);
    std::vector<PassRecord> expected = records;
    std::sort(expected.begin(), expected.end(), ForwardSorter());
    JobFence fence;
    qsort_internal::QSortMT(records.data(), records.data() + records.size(), ForwardSorter(), fence);
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), records.begin(), SameRecord));
}
