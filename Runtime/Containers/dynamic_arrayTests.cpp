#include "Runtime/Containers/dynamic_array.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Allocator/AllocatorTestFakes.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::vector<int> Contents(const dynamic_array<int>& a)
    {
        return std::vector<int>(a.begin(), a.end());
    }
}

TEST(DynamicArray, PushBack_OnEmptyArray_GrowsCapacityOneTwoFourEight)
{
    dynamic_array<int> a(kMemTempAlloc);
    EXPECT_EQ(nullptr, a.data());
    EXPECT_EQ(0u, a.capacity());
    const size_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    {
        a.push_back((int)i);
        EXPECT_EQ(expected[i], a.capacity()) << "after push " << i + 1;
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), Contents(a));
    EXPECT_EQ(kMemTempAlloc, a.get_memory_label());
}

TEST(DynamicArray, PushBack_OfOwnElementDuringGrowth_CopiesTheValue)
{
    dynamic_array<int> a;
    a.push_back(41);
    a.push_back(a[0]);  // capacity 1 -> 2: the source moves
    a.push_back(a[1]);  // capacity 2 -> 4
    EXPECT_EQ((std::vector<int>{41, 41, 41}), Contents(a));
}

TEST(DynamicArray, PushBackConstruct_DefaultConstructsTheElement)
{
    struct Point { int x = 3; int y = 4; };
    dynamic_array<Point> a;
    Point* p = a.push_back_construct();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3, p->x);
    EXPECT_EQ(4, p->y);
    EXPECT_EQ(1u, a.size());
}

TEST(DynamicArray, AssignExternal_GrownByOne_CopiesToOwnedStorageAndLeavesBufferUntouched)
{
    int buffer[3] = {10, 20, 30};
    {
        dynamic_array<int> a;
        a.assign_external(buffer, buffer + 3);
        EXPECT_FALSE(a.owns_data());
        EXPECT_EQ(buffer, a.data());
        EXPECT_EQ(3u, a.capacity());

        a.push_back(40);
        EXPECT_TRUE(a.owns_data());
        EXPECT_NE(buffer, a.data());
        EXPECT_EQ(6u, a.capacity());
        EXPECT_EQ((std::vector<int>{10, 20, 30, 40}), Contents(a));
        a[0] = 99;
    }
    // A free of the stack buffer would abort under the address sanitizer.
    EXPECT_EQ(10, buffer[0]);
    EXPECT_EQ(30, buffer[2]);
}

TEST(DynamicArray, Destroy_OfExternalView_FreesNothing)
{
    int buffer[4] = {1, 2, 3, 4};
    {
        dynamic_array<int> a;
        a.push_back(7);  // owned storage first: assign_external releases it
        a.assign_external(buffer, buffer + 4);
        a.shrink_to_fit();  // never reallocates a view
        a.resize_initialized(2, 0);
        EXPECT_EQ(buffer, a.data());
        EXPECT_EQ(4u, a.capacity());
        dynamic_array<int> moved(static_cast<dynamic_array<int>&&>(a));
        EXPECT_FALSE(moved.owns_data());
    }
    EXPECT_EQ(4, buffer[3]);
}

TEST(DynamicArray, ResizeInitialized_FillsNewElementsAndGrowsPerFlag)
{
    struct Case { size_t startCapacity; bool doubleOnGrow; size_t expectedCapacity; };
    const Case cases[] = {
        {2, false, 5},
        {4, false, 5},
        {4, true, 8},
        {2, true, 5},   // doubling (4) would not hold 5 elements
    };
    for (const Case& c : cases)
    {
        dynamic_array<int> a;
        a.reserve(c.startCapacity);
        a.push_back(1);
        a.push_back(2);
        ASSERT_TRUE(a.resize_initialized(5, 7, c.doubleOnGrow));
        EXPECT_EQ((std::vector<int>{1, 2, 7, 7, 7}), Contents(a));
        EXPECT_EQ(c.expectedCapacity, a.capacity()) << "start " << c.startCapacity << " flag " << c.doubleOnGrow;
    }

    dynamic_array<int> a;
    a.resize_initialized(5, 1);
    a.resize_initialized(2, 9);
    EXPECT_EQ((std::vector<int>{1, 1}), Contents(a));
    EXPECT_EQ(5u, a.capacity());
}

TEST(DynamicArray, Insert_GrowsAndShiftsAndAcceptsRangesFromItself)
{
    dynamic_array<int> a;
    const int first[] = {1, 2, 5};
    a.assign(first, first + 3);
    const int middle[] = {3, 4};
    int* at = a.insert(a.begin() + 2, middle, middle + 2);
    ASSERT_NE(nullptr, at);
    EXPECT_EQ(a.begin() + 2, at);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), Contents(a));
    EXPECT_EQ(6u, a.capacity());  // 2 x 3 holds 5

    // Source overlapping the insertion point, with and without growth.
    a.insert(a.begin() + 1, a.begin(), a.begin() + 3);
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3, 2, 3, 4, 5}), Contents(a));
    a.reserve(32);
    a.insert(a.begin() + 2, a.begin() + 1, a.begin() + 4);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 2, 3, 2, 3, 2, 3, 4, 5}), Contents(a));

    int big[40];
    for (int i = 0; i < 40; ++i)
        big[i] = i;
    dynamic_array<int> b;
    b.push_back(-1);
    b.insert(b.begin(), big, big + 40);
    EXPECT_EQ(41u, b.capacity());  // the new size beats doubling
    EXPECT_EQ(-1, b.back());
    EXPECT_EQ(39, b[39]);
}

TEST(DynamicArray, CopyAndAssign_CopyContentsWithTheRightLabel)
{
    dynamic_array<int> source(kMemTempAlloc);
    for (int i = 0; i < 5; ++i)
        source.push_back(i);  // capacity 8

    dynamic_array<int> copy(source);
    EXPECT_EQ(kMemTempAlloc, copy.get_memory_label());
    EXPECT_EQ(5u, copy.capacity());
    EXPECT_NE(source.data(), copy.data());
    EXPECT_EQ(Contents(source), Contents(copy));

    dynamic_array<int> relabelled(source, kMemUtility);
    EXPECT_EQ(kMemUtility, relabelled.get_memory_label());

    dynamic_array<int> assigned(kMemFile);
    assigned.push_back(100);
    assigned = source;
    EXPECT_EQ(kMemFile, assigned.get_memory_label());
    EXPECT_EQ(Contents(source), Contents(assigned));
    EXPECT_EQ(5u, assigned.capacity());

    assigned = assigned;
    EXPECT_EQ(Contents(source), Contents(assigned));

    dynamic_array<int> empty;
    dynamic_array<int> emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.data());
}

TEST(DynamicArray, ShrinkToFit_ReducesOwnedStorageToSize)
{
    dynamic_array<int> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(i);
    a.shrink_to_fit();
    EXPECT_EQ(5u, a.capacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Contents(a));
    a.clear();
    a.shrink_to_fit();
    EXPECT_EQ(0u, a.capacity());
    EXPECT_EQ(nullptr, a.data());
}

TEST(DynamicArray, Reserve_WhoseByteSizeOverflows_FailsCleanlyAndKeepsContents)
{
    struct Big { char bytes[64]; };
    dynamic_array<Big> a;
    a.push_back_construct();
    Big* data = a.data();
    const size_t counts[] = {SIZE_MAX, SIZE_MAX / 64 + 1, (size_t(1) << 63) / 64 + 1};
    for (size_t n : counts)
    {
        LogCapture log;
        EXPECT_FALSE(a.reserve(n)) << n;
        EXPECT_TRUE(log.Contains("dynamic_array: requested capacity overflows")) << n;
        EXPECT_FALSE(a.resize_initialized(n, Big()));
        EXPECT_EQ(data, a.data());
        EXPECT_EQ(1u, a.size());
        EXPECT_EQ(1u, a.capacity());
    }
}

TEST(DynamicArray, StorageTheAllocatorRefuses_FailsCleanlyAndKeepsContents)
{
    // Allocators that answer null at sane sizes: one refuses everything, the
    // other serves one block of at most 64 bytes and refuses every reallocation.
    CountingFakeAllocator refusing(true);
    CountingFakeAllocator oneBlock(false, 64);
    MemoryManager& manager = GetMemoryManager();
    const MemLabelIdentifier refusingLabel = manager.AddCustomAllocator(&refusing);
    const MemLabelIdentifier oneBlockLabel = manager.AddCustomAllocator(&oneBlock);
    {
        LogCapture log;
        dynamic_array<int> empty(refusingLabel);
        EXPECT_FALSE(empty.reserve(16));
        EXPECT_EQ(nullptr, empty.push_back());
        EXPECT_EQ(nullptr, empty.data());
        EXPECT_EQ(0u, empty.capacity());
        EXPECT_EQ(2u, log.Count("dynamic_array: could not allocate storage"));

        // A view that cannot be copied to storage of its own stays a view.
        int buffer[3] = {5, 6, 7};
        dynamic_array<int> view(refusingLabel);
        view.assign_external(buffer, buffer + 3);
        EXPECT_FALSE(view.push_back(8));
        EXPECT_EQ(buffer, view.data());
        EXPECT_FALSE(view.owns_data());
        EXPECT_EQ((std::vector<int>{5, 6, 7}), Contents(view));

        // Owned storage that cannot be reallocated.
        dynamic_array<int> owned(oneBlockLabel);
        ASSERT_TRUE(owned.reserve(4));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(owned.push_back(i));
        const int* data = owned.data();
        EXPECT_FALSE(owned.push_back(4));
        EXPECT_FALSE(owned.resize_initialized(10, 7));
        EXPECT_EQ(nullptr, owned.insert(owned.begin(), 9));
        EXPECT_EQ(data, owned.data());
        EXPECT_EQ(4u, owned.capacity());
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Contents(owned));
        EXPECT_EQ(3, oneBlock.reallocateCalls);
        EXPECT_EQ(6u, log.Count("dynamic_array: could not allocate storage"));
    }
    manager.RemoveCustomAllocator(oneBlockLabel);
    manager.RemoveCustomAllocator(refusingLabel);
}

TEST(DynamicArray, Erase_MovesTheTailDown)
{
    dynamic_array<int> a;
    const int values[] = {0, 1, 2, 3, 4};
    a.assign(values, values + 5);
    a.erase(a.begin() + 1, a.begin() + 3);
    a.erase(a.begin());
    EXPECT_EQ((std::vector<int>{3, 4}), Contents(a));
}
