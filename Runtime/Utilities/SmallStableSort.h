#pragma once
// A stable sort that allocates nothing for the short ranges of a frame's work
// (query hits, job lists): an insertion sort up to kSmallStableSortLimit
// elements, std::stable_sort (which takes a temporary buffer from the heap)
// beyond. Any thread.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

constexpr std::ptrdiff_t kSmallStableSortLimit = 64;

template<class RandomIt, class Less>
void SmallStableSort(RandomIt first, RandomIt last, Less less)
{
    if (last - first > kSmallStableSortLimit)
    {
        std::stable_sort(first, last, less);
        return;
    }
    for (RandomIt next = first == last ? last : first + 1; next != last; ++next)
    {
        // Equal elements stay behind the ones already placed.
        auto value = std::move(*next);
        RandomIt hole = next;
        for (; hole != first && less(value, *(hole - 1)); --hole)
            *hole = std::move(*(hole - 1));
        *hole = std::move(value);
    }
}
