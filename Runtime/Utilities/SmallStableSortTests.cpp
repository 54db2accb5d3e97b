#include "Runtime/Utilities/SmallStableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/Allocator/HeapAllocationCount.h"

namespace
{
    // Keys with many repeats, each tagged with its first position.
    std::vector<std::pair<int, int>> Tagged(int count)
    {
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < count; ++i)
            items.push_back({(i * 7919) % 5, i});
        return items;
    }
    bool ByKey(const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; }
}

// Either side of the insertion sort's limit, and the degenerate ranges, the
// order is std::stable_sort's: by key, equal keys in their first order.
TEST(SmallStableSort, AnyLength_GivesTheStableOrder)
{
    for (int count : {0, 1, 2, 3, 17, int(kSmallStableSortLimit), int(kSmallStableSortLimit) + 1, 200})
    {
        std::vector<std::pair<int, int>> ours = Tagged(count), expected = ours;
        SmallStableSort(ours.begin(), ours.end(), ByKey);
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        EXPECT_EQ(expected, ours) << count << " items";
    }
}

TEST(SmallStableSort, UpToTheLimit_AllocatesNothing)
{
    std::vector<std::pair<int, int>> items = Tagged(int(kSmallStableSortLimit));
    const uint64_t before = GetHeapAllocationCountOnThisThread();
    SmallStableSort(items.begin(), items.end(), ByKey);
    EXPECT_EQ(before, GetHeapAllocationCountOnThisThread());
}
