#include <gtest/gtest.h>

#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobQueue.h"

TEST(BlockRange, ConfigureBlockRanges_SplitsIntoEqualRangesWithTheRestLast)
{
    struct Case { int indices, jobs; std::vector<std::pair<size_t, size_t>> ranges; };
    const Case cases[] = {
        { 10, 4, { { 0, 3 }, { 3, 3 }, { 6, 3 }, { 9, 1 } } },
        { 10, 3, { { 0, 4 }, { 4, 4 }, { 8, 2 } } },
        { 3, 8, { { 0, 1 }, { 1, 1 }, { 2, 1 } } },
        { 7, 1, { { 0, 7 } } },
        { 0, 4, {} },
        { 5, 0, { { 0, 5 } } },  // no jobs counts as one
    };
    for (const Case& c : cases)
    {
        BlockRange ranges[16] = {};
        int count = ConfigureBlockRanges(ranges, c.indices, c.jobs);
        ASSERT_EQ((int)c.ranges.size(), count) << c.indices << " into " << c.jobs;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(c.ranges[i].first, ranges[i].startIndex);
            EXPECT_EQ(c.ranges[i].second, ranges[i].rangeSize);
            EXPECT_EQ((size_t)count, ranges[i].rangesTotal);
        }
    }
}

TEST(BlockRange, CalculateJobCount_FollowsWorkerCountMinimumAndCap)
{
    struct Case { int cores, indices, minimum, jobs; };
    const Case cases[] = {
        { 4, 1000, 256, 4 },     // 3 workers
        { 1, 1000, 256, 1 },     // no workers
        { 200, 100000, 1, 16 },  // 128 workers, capped
        { 4, 100000, 1, 8 },     // 2 x 3 + 2
        { 4, 0, 1, 0 },
        { 4, 10, 0, 8 },         // a minimum of 0 counts as 1
    };
    for (int cores : { 1, 4, 200 })
    {
        systeminfo::SetProcessorCountOverride(cores);
        CreateJobSystem();
        for (const Case& c : cases)
        {
            if (c.cores != cores)
                continue;
            EXPECT_EQ(c.jobs, CalculateJobCountWithMinIndicesPerJob(c.indices, c.minimum))
                << c.cores << " cores, " << c.indices << " indices, minimum " << c.minimum;
        }
        DestroyJobSystem();
    }
    systeminfo::SetProcessorCountOverride(0);
}

TEST(BlockRange, AddGroupToWorkload_SplitsGroupsAcrossJobsOfEqualCapacity)
{
    BlockRange jobRanges[2] = {};
    BlockRangeBalancedWorkload workload{ (size_t)-1, (size_t)-1, 0, jobRanges, 100 };
    dynamic_array<BlockRange> pieces;
    dynamic_array<uint32_t> pieceGroups;

    std::pair<size_t, size_t> first = AddGroupToWorkload(workload, 150, pieces, pieceGroups);
    std::pair<size_t, size_t> empty = AddGroupToWorkload(workload, 0, pieces, pieceGroups);
    std::pair<size_t, size_t> second = AddGroupToWorkload(workload, 30, pieces, pieceGroups);

    EXPECT_EQ(std::make_pair((size_t)0, (size_t)2), first);
    EXPECT_EQ(std::make_pair((size_t)2, (size_t)0), empty);
    EXPECT_EQ(std::make_pair((size_t)2, (size_t)1), second);
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ(0u, pieces[0].startIndex);
    EXPECT_EQ(100u, pieces[0].rangeSize);
    EXPECT_EQ(100u, pieces[1].startIndex);
    EXPECT_EQ(50u, pieces[1].rangeSize);
    EXPECT_EQ(0u, pieces[2].startIndex);
    EXPECT_EQ(30u, pieces[2].rangeSize);
    EXPECT_EQ(0u, pieceGroups[0]);
    EXPECT_EQ(0u, pieceGroups[1]);
    EXPECT_EQ(2u, pieceGroups[2]);  // the empty group took index 1
    EXPECT_EQ(0u, jobRanges[0].startIndex);
    EXPECT_EQ(1u, jobRanges[0].rangeSize);
    EXPECT_EQ(1u, jobRanges[1].startIndex);
    EXPECT_EQ(2u, jobRanges[1].rangeSize);
    EXPECT_EQ(3u, workload.groupIndex);
}
