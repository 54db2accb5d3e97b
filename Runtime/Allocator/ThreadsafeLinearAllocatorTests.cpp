#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const int kBlockSize = 256 * 1024;
    const int kMaxBlocks = 64;

    int OverflowAllocations() { return GetMemoryManager().GetAllocator(kMemTempOverflow)->GetNumberOfAllocations(); }
}

TEST(ThreadsafeLinearAllocator, RequestReachingTheBlockSize_GoesToTempOverflow)
{
    ThreadsafeLinearAllocator allocator(kBlockSize, kMaxBlocks, "TEST_LINEAR");
    struct Case { size_t size; int align; bool overflows; };
    const Case cases[] = {
        {262112, 16, false},   // 262112 + 16 + 15 = 262143: fits
        {262113, 16, true},    // reaches 262144
        {262080, 64, true},    // 262080 + 64 + 15 = 262159
        {100, 16, false},
    };
    for (const Case& c : cases)
    {
        int before = OverflowAllocations();
        void* p = allocator.Allocate(c.size, c.align);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0u, (uintptr_t)p % c.align);
        EXPECT_EQ(c.overflows ? before + 1 : before, OverflowAllocations()) << "size " << c.size;
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_EQ(c.size, allocator.GetPtrSize(p));
        allocator.Deallocate(p);
        EXPECT_EQ(before, OverflowAllocations());
    }
}

TEST(ThreadsafeLinearAllocator, AllBlocksInUse_OverflowsUntilABlockEmpties)
{
    ThreadsafeLinearAllocator allocator(kBlockSize, kMaxBlocks, "TEST_LINEAR");
    // One piece of 200,000 bytes fills a block, so each takes a new one.
    std::vector<void*> pieces;
    for (int i = 0; i < kMaxBlocks; ++i)
        pieces.push_back(allocator.Allocate(200000, 16));
    EXPECT_EQ((size_t)kBlockSize * kMaxBlocks, allocator.GetReservedMemorySize());

    int before = OverflowAllocations();
    void* overflow = allocator.Allocate(200000, 16);
    EXPECT_EQ(before + 1, OverflowAllocations());
    void* small = allocator.Allocate(16, 16);             // no current block: overflows too
    EXPECT_EQ(before + 2, OverflowAllocations());

    allocator.Deallocate(pieces[10]);                     // block 10 empties and becomes current
    void* reused = allocator.Allocate(200000, 16);
    EXPECT_EQ(before + 2, OverflowAllocations());
    EXPECT_EQ(pieces[10], reused);
    pieces[10] = reused;

    allocator.Deallocate(overflow);
    allocator.Deallocate(small);
    for (void* p : pieces)
        allocator.Deallocate(p);
    EXPECT_EQ(before, OverflowAllocations());
    EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
}

TEST(ThreadsafeLinearAllocator, BadReleases_AreLoggedAndLeaksReportedAtCleanup)
{
    ThreadsafeLinearAllocator allocator(kBlockSize, kMaxBlocks, "TEST_LINEAR");
    void* p = allocator.Allocate(64, 16);
    void* live = allocator.Allocate(64, 16);
    LogCapture capture;
    allocator.Deallocate(p);
    EXPECT_TRUE(capture.Entries().empty());
    allocator.Deallocate(p);
    EXPECT_EQ(1u, capture.Count("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"));

    allocator.FrameMaintenance(false);
    EXPECT_EQ(0u, capture.Count("remaining Allocations"));
    allocator.FrameMaintenance(true);
    EXPECT_EQ(1u, capture.Count("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance"));
    allocator.Deallocate(live);
}

TEST(ThreadsafeLinearAllocator, Reallocate_StaysWhenItFitsAndMovesWithContentsOtherwise)
{
    ThreadsafeLinearAllocator allocator(kBlockSize, kMaxBlocks, "TEST_LINEAR");
    char* p = static_cast<char*>(allocator.Allocate(128, 16));
    std::memset(p, 'x', 128);
    EXPECT_EQ(p, allocator.Reallocate(p, 64, 16));
    char* grown = static_cast<char*>(allocator.Reallocate(p, 1000, 16));
    ASSERT_NE(p, grown);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ('x', grown[i]);
    allocator.Deallocate(grown);
}

// Eight threads share a linear allocator with small blocks, so blocks fill,
// empty, get reset and become current again all the time (and overflow when all
// are busy). Each piece carries its thread's pattern; an overlap would show as a
// pattern overwritten by another thread.
TEST(ThreadsafeLinearAllocator, EightThreads_NeverHandOutOverlappingMemory)
{
    ThreadsafeLinearAllocator allocator(4096, 4, "TEST_LINEAR");
    const int kThreads = 8;
    const int kIterations = 20000;
    const int kLivePerThread = 8;
    std::atomic<int> corrupted{0};
    std::atomic<bool> go{false};

    auto worker = [&](int thread) {
        while (!go.load())
            std::this_thread::yield();
        struct Piece { unsigned char* p; size_t size; };
        Piece live[kLivePerThread] = {};
        uint32_t state = 0x9E3779B9u * (thread + 1);
        const unsigned char pattern = (unsigned char)(0x11 * (thread + 1));
        for (int i = 0; i < kIterations; ++i)
        {
            state = state * 1664525u + 1013904223u;
            Piece& slot = live[(state >> 8) % kLivePerThread];
            if (slot.p)
            {
                for (size_t b = 0; b < slot.size; ++b)
                    if (slot.p[b] != pattern)
                    {
                        corrupted.fetch_add(1);
                        break;
                    }
                allocator.Deallocate(slot.p);
                slot.p = nullptr;
            }
            size_t size = 16 + (state >> 20) % 700;
            slot.p = static_cast<unsigned char*>(allocator.Allocate(size, 16));
            if (slot.p == nullptr)
                continue;
            slot.size = size;
            std::memset(slot.p, pattern, size);
        }
        for (Piece& slot : live)
            if (slot.p)
            {
                for (size_t b = 0; b < slot.size; ++b)
                    if (slot.p[b] != pattern)
                    {
                        corrupted.fetch_add(1);
                        break;
                    }
                allocator.Deallocate(slot.p);
            }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(worker, t);
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, corrupted.load());
    EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
}

TEST(ThreadsafeLinearAllocator, EightThreadsThroughTheManager_KeepTheirPatterns)
{
    // The same through "TempJobAlloc" of the running manager, as jobs use it.
    const int kThreads = 8;
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&corrupted, t] {
            const unsigned char pattern = (unsigned char)(0x21 + t);
            for (int i = 0; i < 5000; ++i)
            {
                size_t size = 32 + (size_t)((i * 37 + t * 11) % 2000);
                unsigned char* a = static_cast<unsigned char*>(malloc_internal(size, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
                unsigned char* b = static_cast<unsigned char*>(malloc_internal(size / 2, 32, kMemTempJobAlloc, 0, __FILE__, __LINE__));
                std::memset(a, pattern, size);
                std::memset(b, pattern, size / 2);
                for (size_t k = 0; k < size; ++k)
                    if (a[k] != pattern || (k < size / 2 && b[k] != pattern))
                    {
                        corrupted.fetch_add(1);
                        break;
                    }
                free_alloc_internal(b, kMemTempJobAlloc);
                free_alloc_internal(a, kMemTempJobAlloc);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, corrupted.load());
}
