#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> PoolHeap;
    const uint32_t kPoolSize = 64 * 1024;
}

TEST(DynamicHeapAllocator, Pool_IsReturnedToTheSystemOnItsLastFree)
{
    PoolHeap heap(kPoolSize, 0, true, nullptr, "TEST_POOLS");
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(heap.Allocate(100, 16));
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ((size_t)kPoolSize, heap.GetReservedMemorySize());
    EXPECT_TRUE(heap.CheckIntegrity());

    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        heap.Deallocate(blocks[i]);
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(blocks.back());
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
}

TEST(DynamicHeapAllocator, LargeRequest_GetsItsOwnBlockWithExactOwnership)
{
    PoolHeap heap(kPoolSize, 0, true, nullptr, "TEST_POOLS");
    unsigned char* large = static_cast<unsigned char*>(heap.Allocate(kPoolSize, 32));
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, (uintptr_t)large % 32);
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_FALSE(heap.Contains(large + 16));
    EXPECT_EQ((size_t)kPoolSize, heap.GetPtrSize(large));
    EXPECT_EQ((size_t)kPoolSize, heap.GetAllocatedMemorySize());
    EXPECT_TRUE(heap.TryDeallocate(large));
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    int local;
    EXPECT_FALSE(heap.TryDeallocate(&local));
}

TEST(DynamicHeapAllocator, Reallocate_KeepsContentsAcrossPoolAndLargeBlocks)
{
    PoolHeap heap(kPoolSize, 0, true, nullptr, "TEST_POOLS");
    unsigned char* p = static_cast<unsigned char*>(heap.Allocate(64, 16));
    for (int i = 0; i < 64; ++i)
        p[i] = (unsigned char)i;
    // Grow within the pool, then beyond it (no size header in a pool block), then shrink back.
    for (size_t size : {(size_t)1000, (size_t)kPoolSize * 2, (size_t)200})
    {
        p = static_cast<unsigned char*>(heap.Reallocate(p, size, 16));
        ASSERT_NE(nullptr, p);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ((unsigned char)i, p[i]) << "byte " << i << " at size " << size;
        EXPECT_GE(heap.GetPtrSize(p), size);
    }
    EXPECT_EQ(1, heap.GetNumberOfAllocations());
    EXPECT_EQ(nullptr, heap.Reallocate(p, 0, 16));
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    EXPECT_EQ(0, heap.GetPoolCount());
}

TEST(DynamicHeapAllocator, ReallocateOfForeignPointer_ReturnsNull)
{
    PoolHeap heap(kPoolSize, 0, true, nullptr, "TEST_POOLS");
    alignas(16) unsigned char foreign[64];
    EXPECT_EQ(nullptr, heap.Reallocate(foreign, 128, 16));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ALLOCATOR_TESTS_REFUSE_LARGE_REQUESTS 1
#endif

TEST(DynamicHeapAllocator, PoolTheSystemRefuses_IsHalvedAndRecordsTheSizeObtained)
{
#if !defined(ALLOCATOR_TESTS_REFUSE_LARGE_REQUESTS)
    GTEST_SKIP() << "needs the sanitizer's limit on single requests (AllocatorTestOptions.cpp)";
#endif
    // 40 MiB and 20 MiB are refused (above 16 MiB); 10 MiB is granted.
    const uint32_t requested = 40u << 20;
    const size_t obtained = 10u << 20;
    PoolHeap heap(requested, 0, true, nullptr, "TEST_POOLS");
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i)
        blocks.push_back(heap.Allocate(64 * 1024, 16));
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ(obtained, heap.GetReservedMemorySize());
    EXPECT_TRUE(heap.CheckIntegrity());
    // More than the obtained pool holds: a second pool, never past the first one's end.
    for (int i = 0; i < 100; ++i)
        blocks.push_back(heap.Allocate(64 * 1024, 16));
    EXPECT_EQ(2, heap.GetPoolCount());
    EXPECT_EQ(2 * obtained, heap.GetReservedMemorySize());
    for (void* p : blocks)
        heap.Deallocate(p);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
}
