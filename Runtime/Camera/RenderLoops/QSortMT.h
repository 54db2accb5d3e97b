#pragma once
// The sort every render list uses: an introspective quicksort over records in
// place that starts on the calling thread and hands sub-ranges of large
// arrays to at most four worker jobs. Not stable: ties are ordered only by
// what the comparator compares (the forward loop's sorters end with the
// object index, so their order is fixed).
//
// QSortMT (begin, end, less, fence) sorts; the array may be read once the
// fence it returns has been completed. less (a, b) is a strict weak order,
// copied by value into every job, called from several threads at once.
//
// Threads: any thread schedules; the sub-range jobs and the clean-up job run
// on the job system's workers (or at once on the caller without one). The
// job counter is the only value the jobs share; each job owns a disjoint
// part of the array.
//
// Cost: one 16-byte aligned state block from "TempJobAlloc" per call, freed
// by the clean-up job; records are swapped in place, nothing else is
// allocated. Fewer than 64 records never schedule a sort job.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <iterator>
#include <new>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobFence.h"

namespace qsort_internal
{
    enum
    {
        kMaxSortJobs = 4,
        kMinElementsToPartition = 32,  // below: insertion sort; also the smallest part handed to a job
    };

    // Median of three by compare-and-swap in place: afterwards *a <= *b <= *c.
    template<class T, class TLess>
    inline void _MedianOfThree(T a, T b, T c, TLess& less)
    {
        using std::iter_swap;
        if (less(*b, *a))
            iter_swap(a, b);
        if (less(*c, *b))
            iter_swap(b, c);
        if (less(*b, *a))
            iter_swap(a, b);
    }

    // Chooses the pivot of [begin, last] (k = last - begin) and swaps it to
    // last: above 64 elements the median of three medians of three spread
    // over the range, else the median of the first, middle and last.
    template<class T, class DiffType, class TLess>
    inline void _FindAndMovePivotToLastPosition(T begin, T last, DiffType k, TLess& less)
    {
        const DiffType mid = k / 2;
        if (k > 64)
        {
            const DiffType s = k / 8;
            _MedianOfThree(begin, begin + s, begin + 2 * s, less);
            _MedianOfThree(begin + (mid - s), begin + mid, begin + (mid + s), less);
            _MedianOfThree(begin + (k - 2 * s), begin + (k - s), last, less);
            _MedianOfThree(begin + s, begin + mid, begin + (k - s), less);
        }
        else
        {
            _MedianOfThree(begin, begin + mid, last, less);
        }
        std::iter_swap(begin + mid, last);
    }

    // The number of sort jobs a sort of n records may schedule:
    // clamp(floor(log2 n) - 5, 0, 4).
    template<class DiffType>
    inline int32_t _SortJobLimit(DiffType n)
    {
        if (n <= 0)
            return 0;
        const int32_t log2n = (int32_t)std::bit_width((uint64_t)n) - 1;
        return std::clamp(log2n - 5, 0, (int32_t)kMaxSortJobs);
    }

    template<class T, class DiffType, class TLess>
    struct _QSortMT
    {
        struct SortState;

        // One sub-range handed to a job.
        struct JobHeader
        {
            SortState* state;
            T begin;
            T end;
            DiffType budget;
            TLess less;
            JobFence fence;  // empty until the job is scheduled
        };

        struct alignas(16) SortState
        {
            // Raw storage: a header is constructed when its job is scheduled.
            alignas(JobHeader) unsigned char headers[kMaxSortJobs][sizeof(JobHeader)];
            bool used[kMaxSortJobs];
            std::atomic<int32_t> jobCounter;  // -1, raised once per sub-range asking for a job
            int32_t jobLimit;

            JobHeader& Header(int index) { return *std::launder(reinterpret_cast<JobHeader*>(headers[index])); }
        };

        // A state for a sort of n records, from "TempJobAlloc".
        static SortState* CreateState(DiffType n)
        {
            void* memory = ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(SortState), 16);
            SortState* state = new (memory) SortState;
            for (bool& used : state->used)
                used = false;
            state->jobCounter.store(-1, std::memory_order_relaxed);
            state->jobLimit = _SortJobLimit(n);
            return state;
        }

        // The number of job headers the sort has used so far.
        static int32_t JobsUsed(const SortState& state)
        {
            return std::min(state.jobCounter.load(std::memory_order_relaxed) + 1, state.jobLimit);
        }

        // Completes every scheduled job's fence. A header is only ever filled
        // by the caller before this runs or by the job of a lower header, so
        // waiting in header order sees every job.
        static void WaitForJobs(SortState& state)
        {
            for (int i = 0; i < kMaxSortJobs; ++i)
            {
                if (state.used[i])
                    SyncFence(state.Header(i).fence);
            }
        }

        // Job function: waits for the sort jobs, then frees the state.
        static void CleanupJob(void* userData)
        {
            SortState* state = static_cast<SortState*>(userData);
            WaitForJobs(*state);
            for (int i = 0; i < kMaxSortJobs; ++i)
            {
                if (state->used[i])
                    state->Header(i).~JobHeader();
            }
            state->~SortState();
            ZUVEV_FREE(kMemTempJobAlloc, state);
        }

        // Job function of one sub-range.
        static void ThreadedSort(void* userData)
        {
            JobHeader& header = *static_cast<JobHeader*>(userData);
            SortMTInternal(header.state, header.begin, header.end, header.budget, header.less);
        }

        // Sorts [begin, end): partitions while the budget lasts and the range
        // holds at least 32 records, handing the smaller part to a job while
        // the state has headers left; heap sort when the budget runs out,
        // insertion sort for what is left below 32.
        static void SortMTInternal(SortState* state, T begin, T end, DiffType budget, TLess less)
        {
            DiffType n = end - begin;
            while (budget >= 1 && n >= kMinElementsToPartition)
            {
                const T last = begin + (n - 1);
                _FindAndMovePivotToLastPosition(begin, last, n - 1, less);

                T i = begin;
                T j = last - 1;
                for (;;)
                {
                    while (i < last && less(*i, *last))
                        ++i;
                    while (j > begin && less(*last, *j))
                        --j;
                    if (!(i < j))
                        break;
                    std::iter_swap(i, j);
                    ++i;
                    --j;
                }
                std::iter_swap(i, last);

                budget = budget / 4 + budget / 2;
                const DiffType left = i - begin;
                const DiffType right = n - left - 1;
                if (left < right)
                {
                    HandOff(state, begin, i, left, less);
                    begin = i + 1;
                    n = right;
                }
                else
                {
                    HandOff(state, i + 1, end, right, less);
                    end = i;
                    n = left;
                }
            }

            if (n >= kMinElementsToPartition)
            {
                std::make_heap(begin, end, less);
                std::sort_heap(begin, end, less);
            }
            else if (n >= 2)
            {
                for (T k = begin + 1; k != end; ++k)
                {
                    for (T m = k; m != begin && less(*m, *(m - 1)); --m)
                        std::iter_swap(m, m - 1);
                }
            }
        }

    private:
        static void HandOff(SortState* state, T begin, T end, DiffType count, TLess& less)
        {
            if (count >= kMinElementsToPartition)
            {
                const int32_t index = state->jobCounter.fetch_add(1, std::memory_order_acq_rel) + 1;
                if (index < state->jobLimit)
                {
                    JobHeader* header = new (state->headers[index]) JobHeader{ state, begin, end, count, less, JobFence() };
                    state->used[index] = true;
                    ScheduleJobInternal(header->fence, ThreadedSort, header, kJobPriorityNormal);
                    return;
                }
                state->jobCounter.store(state->jobLimit, std::memory_order_relaxed);
            }
            SortMTInternal(state, begin, end, count, less);
        }
    };

    // The sort entry: sorts [begin, end) with the budget of its size, starting
    // on the calling thread, and schedules the clean-up job into fence (no
    // dependency). Complete the fence before reading the array.
    template<class T, class TLess>
    void QSortMT(T begin, T end, TLess less, JobFence& fence)
    {
        typedef typename std::iterator_traits<T>::difference_type DiffType;
        typedef _QSortMT<T, DiffType, TLess> Sorter;
        const DiffType n = end - begin;
        typename Sorter::SortState* state = Sorter::CreateState(n);
        Sorter::SortMTInternal(state, begin, end, n, less);
        ScheduleJobInternal(fence, Sorter::CleanupJob, state, kJobPriorityNormal);
    }
}
