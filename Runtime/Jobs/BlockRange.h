#pragma once
// Cutting an index range into per-job slices for the job system.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Runtime/Containers/dynamic_array.h"

struct BlockRange
{
    size_t startIndex;
    size_t rangeSize;
    size_t rangesTotal;  // how many ranges the split produced
};

// 1 without worker threads; otherwise min(2 x workers + 2, ceil(count / minimum), 16).
// 0 for no indices. A minimum below 1 counts as 1.
int CalculateJobCountWithMinIndicesPerJob(int indexCount, int minIndicesPerJob);
// Splits into at most jobCount equal ranges (the last one takes the rest);
// returns the number of ranges. `ranges` holds at least jobCount entries.
int ConfigureBlockRanges(BlockRange* ranges, int indexCount, int jobCount);
// At most 16 ranges.
int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int indexCount, int minIndicesPerJob);

// Fills jobs of indicesPerJob indices each with groups of different sizes; a
// group may be split across jobs. Before the first group: jobIndex and
// jobIndicesUsed the largest size_t, groupIndex 0, indicesPerJob
// ceil(total / job count), jobRanges one entry per job.
struct BlockRangeBalancedWorkload
{
    size_t jobIndex;
    size_t jobIndicesUsed;
    size_t groupIndex;
    BlockRange* jobRanges;  // per job: its first piece and number of pieces
    size_t indicesPerJob;
};

// Appends the group's pieces (start within the group, size) and their group
// indices; returns (index of the group's first piece, pieces added).
std::pair<size_t, size_t> AddGroupToWorkload(BlockRangeBalancedWorkload& workload, size_t groupSize,
                                             dynamic_array<BlockRange>& pieces, dynamic_array<uint32_t>& pieceGroups);
