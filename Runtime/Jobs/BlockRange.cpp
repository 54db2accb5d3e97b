#include "Runtime/Jobs/BlockRange.h"

#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Logging/LogAssert.h"

int CalculateJobCountWithMinIndicesPerJob(int indexCount, int minIndicesPerJob)
{
    if (indexCount <= 0)
        return 0;
    int workers = (int)GetJobQueueThreadCount();
    if (workers == 0)
        return 1;
    int minimum = minIndicesPerJob > 0 ? minIndicesPerJob : 1;
    int count = 2 * workers + 2;
    int byMinimum = (int)(((int64_t)indexCount + minimum - 1) / minimum);
    if (byMinimum < count)
        count = byMinimum;
    return count < 16 ? count : 16;
}

int ConfigureBlockRanges(BlockRange* ranges, int indexCount, int jobCount)
{
    if (indexCount <= 0)
        return 0;
    if (jobCount < 1)
        jobCount = 1;
    int perRange = (int)(((int64_t)indexCount + jobCount - 1) / jobCount);
    int rangeCount = (int)(((int64_t)indexCount + perRange - 1) / perRange);
    for (int i = 0; i < rangeCount; ++i)
    {
        ranges[i].startIndex = (size_t)i * perRange;
        ranges[i].rangeSize = i == rangeCount - 1 ? (size_t)indexCount - ranges[i].startIndex : (size_t)perRange;
        ranges[i].rangesTotal = (size_t)rangeCount;
    }
    return rangeCount;
}

int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int indexCount, int minIndicesPerJob)
{
    return ConfigureBlockRanges(ranges, indexCount, CalculateJobCountWithMinIndicesPerJob(indexCount, minIndicesPerJob));
}

std::pair<size_t, size_t> AddGroupToWorkload(BlockRangeBalancedWorkload& workload, size_t groupSize,
                                             dynamic_array<BlockRange>& pieces, dynamic_array<uint32_t>& pieceGroups)
{
    const size_t firstPiece = pieces.size();
    if (workload.indicesPerJob == 0 && groupSize > 0)
    {
        ErrorString("AddGroupToWorkload: a workload needs at least one index per job");
        return std::make_pair(firstPiece, (size_t)0);
    }
    size_t done = 0;
    while (done < groupSize)
    {
        if (workload.jobIndicesUsed >= workload.indicesPerJob)
        {
            ++workload.jobIndex;  // wraps from the initial largest value to job 0
            workload.jobRanges[workload.jobIndex] = BlockRange{ pieces.size(), 0, 0 };
            workload.jobIndicesUsed = 0;
        }
        size_t room = workload.indicesPerJob - workload.jobIndicesUsed;
        size_t take = room < groupSize - done ? room : groupSize - done;
        pieces.push_back(BlockRange{ done, take, 0 });
        pieceGroups.push_back((uint32_t)workload.groupIndex);
        ++workload.jobRanges[workload.jobIndex].rangeSize;
        done += take;
        workload.jobIndicesUsed += take;
    }
    ++workload.groupIndex;
    return std::make_pair(firstPiece, pieces.size() - firstPiece);
}
