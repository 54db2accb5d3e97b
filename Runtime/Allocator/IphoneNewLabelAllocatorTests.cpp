#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const size_t kImpossibleSize = (size_t)1 << 62;
}

// Both records of block starts: the lock-free map, and the address set that
// takes the blocks the map cannot hold.
class IphoneNewLabelAllocatorRecords : public ::testing::TestWithParam<bool>
{
protected:
    IphoneNewLabelAllocatorRecords()
    {
        if (GetParam())
            allocator.RecordOutsideTheMapForTesting();
    }
    IphoneNewLabelAllocator allocator{"TEST_NEW"};
};
INSTANTIATE_TEST_SUITE_P(, IphoneNewLabelAllocatorRecords, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AddressSet" : "Map"; });

TEST_P(IphoneNewLabelAllocatorRecords, Contains_AnswersOnlyForItsOwnLiveBlocks)
{
    char* own = static_cast<char*>(allocator.Allocate(100, 16));
    void* foreign = std::malloc(100);   // a live system-heap block it did not hand out
    EXPECT_TRUE(allocator.Contains(own));
    EXPECT_GE(allocator.GetPtrSize(own), 100u);
    EXPECT_FALSE(allocator.Contains(own + 16));
    EXPECT_FALSE(allocator.Contains(own + 8));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_EQ(0u, allocator.GetPtrSize(foreign));
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    EXPECT_TRUE(allocator.TryDeallocate(own));
    EXPECT_FALSE(allocator.Contains(own));
    EXPECT_FALSE(allocator.TryDeallocate(own));
    std::free(foreign);
}

TEST(IphoneNewLabelAllocator, Reallocate_KeepsContentsAndAlignment)
{
    IphoneNewLabelAllocator allocator("TEST_NEW");
    for (int align : {16, 64})
    {
        char* p = static_cast<char*>(allocator.Allocate(40, align));
        std::memset(p, 'q', 40);
        char* grown = static_cast<char*>(allocator.Reallocate(p, 5000, align));
        ASSERT_NE(nullptr, grown);
        EXPECT_EQ(0u, (uintptr_t)grown % align);
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ('q', grown[i]);
        EXPECT_TRUE(allocator.Contains(grown));
        allocator.Deallocate(grown);
    }
}

TEST(IphoneNewLabelAllocator, FailedReallocate_ReturnsNullAndKeepsTheOldBlock)
{
    IphoneNewLabelAllocator allocator("TEST_NEW");
    for (int align : {16, 64})   // the realloc and the posix_memalign paths
    {
        char* p = static_cast<char*>(allocator.Allocate(32, align));
        std::memset(p, 'k', 32);
        EXPECT_EQ(nullptr, allocator.Reallocate(p, kImpossibleSize, align));
        EXPECT_TRUE(allocator.Contains(p));
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ('k', p[i]);
        allocator.Deallocate(p);
    }
}

TEST(IphoneNewLabelAllocator, ReallocateToSizeZero_ReleasesTheBlockAndForgetsIt)
{
    IphoneNewLabelAllocator allocator("TEST_NEW");
    for (int align : {16, 64})
    {
        void* p = allocator.Allocate(32, align);
        EXPECT_EQ(nullptr, allocator.Reallocate(p, 0, align));
        EXPECT_FALSE(allocator.Contains(p)) << align;
        EXPECT_FALSE(allocator.TryDeallocate(p)) << align;
    }
}

TEST(IphoneNewLabelAllocator, MovedBlockThatCannotBeRecorded_IsReturnedAndKeptOnTheUntrackedList)
{
    IphoneNewLabelAllocator allocator("TEST_NEW");
    LogCapture log;
    std::vector<char*> kept;
    for (int align : {16, 64})   // the realloc and the posix_memalign paths
    {
        char* p = static_cast<char*>(allocator.Allocate(40, align));
        std::memset(p, 'm', 40);
        allocator.FailNextRecordsForTesting(1);
        char* moved = static_cast<char*>(allocator.Reallocate(p, 100000, align));
        ASSERT_NE(nullptr, moved);
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ('m', moved[i]);
        EXPECT_TRUE(allocator.Contains(moved));
        EXPECT_GE(allocator.GetPtrSize(moved), 100000u);
        kept.push_back(moved);
    }
    EXPECT_EQ(2u, log.Count("a reallocated block could not be recorded in the address set; it is kept on the untracked list"));

    // The list is short: past it a block is still returned, never released.
    auto reallocateUnrecorded = [&allocator]() {
        void* block = allocator.Allocate(16, 16);
        allocator.FailNextRecordsForTesting(1);
        return static_cast<char*>(allocator.Reallocate(block, 64, 16));
    };
    while (kept.size() < 64)
        kept.push_back(reallocateUnrecorded());
    char* lost = reallocateUnrecorded();
    ASSERT_NE(nullptr, lost);
    EXPECT_FALSE(allocator.Contains(lost));
    EXPECT_EQ(1u, log.Count("the untracked list is full; the block can never be released"));
    std::free(lost);

    for (char* p : kept)
        EXPECT_TRUE(allocator.TryDeallocate(p));
    for (char* p : kept)
        EXPECT_FALSE(allocator.Contains(p));
}

TEST_P(IphoneNewLabelAllocatorRecords, EightThreads_TrackTheirBlocksExactly)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, &wrong, t] {
            void* live[16] = {};
            for (int i = 0; i < 4000; ++i)
            {
                void*& slot = live[(i * 7 + t) % 16];
                if (slot)
                {
                    if (!allocator.Contains(slot))
                        wrong.fetch_add(1);
                    allocator.Deallocate(slot);
                }
                slot = allocator.Allocate(16 + (size_t)(i % 300), 16);
            }
            for (void* p : live)
                if (p && !allocator.TryDeallocate(p))
                    wrong.fetch_add(1);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

TEST(DynamicHeapAllocator, LargeRequestTheSystemRefuses_ProbesFiveTimesThenReportsAndReturnsNull)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(64 * 1024, 0, true, nullptr, "TEST_POOLS");
    LogCapture capture;
    EXPECT_EQ(nullptr, heap.Allocate(kImpossibleSize, 16));
    ASSERT_EQ(5u, capture.Entries().size());
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_EQ("DynamicHeapAllocator allocation probe " + std::to_string(attempt)
                      + " failed - Could not get memory for large allocation 4611686018427387904.\n",
                  capture.Entries()[attempt - 1].text);
    EXPECT_EQ("DynamicHeapAllocator out of memory - Could not get memory for large allocation 4611686018427387904!\n",
              capture.Entries()[4].text);
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
}
