#include "Runtime/Allocator/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include "Runtime/Allocator/AllocatorTestFakes.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/HeapAllocationCount.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Gives a fake a run-time label for the length of a test.
    class ScopedCustomLabel
    {
    public:
        explicit ScopedCustomLabel(BaseAllocator& allocator) : m_Label(GetMemoryManager().AddCustomAllocator(&allocator)) {}
        ~ScopedCustomLabel() { GetMemoryManager().RemoveCustomAllocator(m_Label); }
        MemLabelIdentifier label() const { return m_Label; }
    private:
        MemLabelIdentifier m_Label;
    };

    const char* AllocatorNameOf(MemLabelIdentifier label)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
        return allocator ? allocator->GetName() : "(none)";
    }
}

TEST(MemoryManager, Routing_MapsEachLabelToItsAllocator)
{
    struct Route { MemLabelIdentifier label; const char* allocator; };
    const Route routes[] = {
        {kMemTempLabels, "ALLOC_DEFAULT"},       {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
        {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},    {kMemTempOverflow, "ALLOC_DEFAULT"},
        {kMemDefault, "ALLOC_DEFAULT"},          {kMemNewDelete, "IOS new_delete"},
        {kMemManager, "ALLOC_DEFAULT"},          {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX"},           {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},             {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"},        {kMemTexture, "ALLOC_GFX"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},    {kMemProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfiler, "ALLOC_PROFILER"},  {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemSTL, "ALLOC_DEFAULT"},              {kMemEditorMetric, "ALLOC_DEFAULT"},
    };
    for (const Route& route : routes)
        EXPECT_STREQ(route.allocator, AllocatorNameOf(route.label)) << "label " << route.label;

    const char* registered[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    ASSERT_EQ(6u, GetMemoryManager().GetNumberOfAllocators());
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_STREQ(registered[i], GetMemoryManager().GetRegisteredAllocator(i)->GetName());
    EXPECT_EQ(nullptr, GetMemoryManager().GetAllocator((MemLabelIdentifier)(kMemLabelCount + 3)));
}

// The test binary's environment has started the manager; the shutdown is
// checked in a forked child so the rest of the suite keeps its allocators.
TEST(MemoryManagerDeathTest, AfterStaticDestroy_EveryLabelRoutesToFallbackAndStillAllocates)
{
    EXPECT_EXIT(
        {
            MemoryManager& manager = GetMemoryManager();
            MemoryManager::StaticDestroy();
            bool ok = !manager.IsActive() && manager.GetNumberOfAllocators() == 0;
            for (int label = 0; label < kMemLabelCount; ++label)
                ok = ok && manager.GetAllocator((MemLabelIdentifier)label) == manager.GetFallbackAllocator()
                     && std::string(manager.GetAllocator((MemLabelIdentifier)label)->GetName()) == "ALLOC_FALLBACK";
            BaseAllocator* fallback = manager.GetFallbackAllocator();
            int live = fallback->GetNumberOfAllocations();
            void* p = malloc_internal(100, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            int* q = new int(7);
            ok = ok && p != nullptr && fallback->Contains(p) && fallback->Contains(q) && fallback->GetNumberOfAllocations() == live + 2;
            free_alloc_internal(p, kMemTempAlloc);
            delete q;
            ok = ok && fallback->GetNumberOfAllocations() == live;
            std::fflush(stdout);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, BlockFromFallback_IsReleasedAfterStartUpByLabelAndByDelete)
{
    // A block made before start-up lives in the fallback allocator.
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    int before = fallback->GetNumberOfAllocations();

    void* byLabel = fallback->Allocate(48, 16);
    void* byDelete = fallback->Allocate(48, 16);
    ASSERT_EQ(before + 2, fallback->GetNumberOfAllocations());

    // (Contains answers by pool range, so the live count tells the release.)
    free_alloc_internal(byLabel, kMemDynamicGeometry);
    EXPECT_EQ(before + 1, fallback->GetNumberOfAllocations());
    ::operator delete(byDelete);
    EXPECT_EQ(before, fallback->GetNumberOfAllocations());
}

TEST(MemoryManager, OverflowingSize_ReturnsNullWithoutReachingAnAllocator)
{
    CountingFakeAllocator fake;
    ScopedCustomLabel custom(fake);
    const uint64_t hugeSize = ~(uint64_t)0 - 31;   // 2^64 - 32

    LogCapture capture;
    EXPECT_EQ(nullptr, GetMemoryManager().Allocate(hugeSize, 16, custom.label(), 0, __FILE__, __LINE__));
    void* block = malloc_internal(16, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(nullptr, GetMemoryManager().Reallocate(block, hugeSize, 16, custom.label(), 0, __FILE__, __LINE__));

    EXPECT_EQ(2u, capture.Count("Overflow in memory allocator"));
    EXPECT_EQ(0, fake.allocateCalls);
    EXPECT_EQ(0, fake.reallocateCalls);
    EXPECT_FALSE(capture.Contains("Could not allocate memory"));
    free_alloc_internal(block, kMemDefault);
}

TEST(MemoryManager, AllocatorReturningNull_ProducesTheExactOutOfMemoryReport)
{
    CountingFakeAllocator failing(true);
    ScopedCustomLabel custom(failing);
    MemoryManager& manager = GetMemoryManager();

    // Nothing else allocates from the registered allocators while the report is built.
    std::string expected = "Could not allocate memory: System out of memory!\n"
                           "Trying to allocate: 1000B with 32 alignment. MemoryLabel: Custom\n"
                           "Allocation happend at: Line:42 in Some/File.cpp\n"
                           "Memory overview\n\n";
    for (uint32_t i = 0; i < manager.GetNumberOfAllocators(); ++i)
    {
        const BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
        char line[256];
        std::snprintf(line, sizeof(line), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedMemorySize());
        expected += line;
    }

    LogCapture capture;
    EXPECT_EQ(nullptr, manager.Allocate(1000, 20, custom.label(), 0, "Some/File.cpp", 42));
    ASSERT_EQ(2u, capture.Entries().size());
    EXPECT_EQ(expected, capture.Entries()[0].text);                      // printed
    EXPECT_EQ(0u, capture.Entries()[1].text.find(expected));              // logged once
    EXPECT_EQ(LogType_Error, capture.Entries()[1].type);

    capture.Clear();
    EXPECT_EQ(nullptr, manager.Allocate(1000, 16, custom.label(), kAllocateOptionReturnNullIfOutOfMemory, "", 0));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(2, failing.allocateCalls);
}

TEST(MemoryManager, ReallocateToAnotherAllocator_CopiesExactlyMinOfOldAndNewSize)
{
    struct Case { size_t oldSize; size_t newSize; };
    for (Case c : {Case{100, 300}, Case{300, 100}})
    {
        CountingFakeAllocator target;
        ScopedCustomLabel custom(target);
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(c.oldSize, 16, kMemDefault, 0, __FILE__, __LINE__));
        for (size_t i = 0; i < c.oldSize; ++i)
            block[i] = (unsigned char)(i & 0x7F);

        void* moved = realloc_internal(block, c.newSize, 16, custom.label(), 0, __FILE__, __LINE__);
        ASSERT_EQ(target.LiveBlock(), moved);
        size_t copied = c.oldSize < c.newSize ? c.oldSize : c.newSize;
        const unsigned char* bytes = target.LiveBlock();
        for (size_t i = 0; i < copied; ++i)
            ASSERT_EQ((unsigned char)(i & 0x7F), bytes[i]) << "byte " << i;
        for (size_t i = copied; i < target.BytesFromLiveBlock(); ++i)
            ASSERT_EQ(CountingFakeAllocator::kFill, bytes[i]) << "byte " << i << " written past the copy";
        EXPECT_FALSE(GetMemoryManager().GetAllocator(kMemDefault)->Contains(block));   // old block released
        free_alloc_internal(moved, custom.label());
        EXPECT_EQ(1, target.deallocateCalls);
    }
}

TEST(MemoryManager, SmallRequests_AreNormalisedAndServed)
{
    // Size 0 at alignment 4 gets a 16-byte-aligned block of at least one byte.
    void* p = malloc_internal(0, 4, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, (uintptr_t)p % 16);
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemDefault)->Contains(p));
    EXPECT_GE(GetMemoryManager().GetAllocator(kMemDefault)->GetPtrSize(p), 1u);
    free_alloc_internal(p, kMemDefault);

    // The plain operator new with size 0 takes 4 bytes under "NewDelete".
    void* n = ::operator new(0);
    BaseAllocator* newDelete = GetMemoryManager().GetAllocator(kMemNewDelete);
    EXPECT_TRUE(newDelete->Contains(n));
    EXPECT_GE(newDelete->GetPtrSize(n), 4u);
    ::operator delete(n);
    EXPECT_FALSE(newDelete->Contains(n));

    // Alignment 32 is kept.
    void* a = malloc_internal(10, 32, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(0u, (uintptr_t)a % 32);
    free_alloc_internal(a, kMemDefault);
}

TEST(MemoryManager, Reallocate_NullAllocatesAndZeroReleases)
{
    void* p = realloc_internal(nullptr, 64, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemDefault);
    EXPECT_TRUE(allocator->Contains(p));
    EXPECT_EQ(nullptr, realloc_internal(p, 0, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_FALSE(allocator->Contains(p));
}

// The thread's count takes every request of a lasting label (new, allocate,
// reallocate) and none of the scratch labels or of another thread.
TEST(MemoryManager, HeapAllocationCount_CountsThisThreadsLastingRequestsOnly)
{
    // Another thread's request counts on that thread alone.
    uint64_t otherBefore = 0, otherAfter = 0;
    std::thread other([&] {
        otherBefore = GetHeapAllocationCountOnThisThread();
        ::operator delete(::operator new(16));
        otherAfter = GetHeapAllocationCountOnThisThread();
    });
    other.join();
    EXPECT_EQ(otherBefore + 1, otherAfter);

    const uint64_t before = GetHeapAllocationCountOnThisThread();
    void* scratch = malloc_internal(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    free_alloc_internal(scratch, kMemTempAlloc);
    const uint64_t afterScratch = GetHeapAllocationCountOnThisThread();
    void* p = malloc_internal(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    p = realloc_internal(p, 4096, 16, kMemDefault, 0, __FILE__, __LINE__);
    free_alloc_internal(p, kMemDefault);
    ::operator delete(::operator new(16));  // a call, which the compiler may not elide
    const uint64_t after = GetHeapAllocationCountOnThisThread();
    EXPECT_EQ(before, afterScratch) << "scratch requests";
    EXPECT_EQ(before + 3, after) << "allocate, reallocate and new";
}

TEST(MemoryManager, ReleasingAPointerNoAllocatorOwns_IsLoggedAndIgnored)
{
    alignas(16) static unsigned char notFromAnyAllocator[64];
    LogCapture capture;
    free_alloc_internal(notFromAnyAllocator, kMemDefault);
    GetMemoryManager().Deallocate(notFromAnyAllocator);
    EXPECT_EQ(2u, capture.Count("no allocator owns"));
}

TEST(MemoryManager, TempAllocOnThreadWithoutAllocator_IsServedByTempJob)
{
    void* p = nullptr;
    bool ownedByTempJob = false;
    std::thread worker([&] {
        p = malloc_internal(128, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        ownedByTempJob = GetMemoryManager().GetAllocator(kMemTempJobAlloc)->Contains(p);
        free_alloc_internal(p, kMemTempAlloc);
    });
    worker.join();
    EXPECT_NE(nullptr, p);
    EXPECT_TRUE(ownedByTempJob);
}

TEST(MemoryManager, ThreadInitialize_GivesAThreadItsOwnTemporaryStack)
{
    BaseAllocator* threadTemp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    bool assigned = false, ownedByStack = false;
    std::thread worker([&] {
        GetMemoryManager().ThreadInitialize();
        assigned = threadTemp->IsAssigned();
        void* p = malloc_internal(128, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        ownedByStack = threadTemp->Contains(p) && !GetMemoryManager().GetAllocator(kMemTempJobAlloc)->Contains(p);
        free_alloc_internal(p, kMemTempAlloc);
        GetMemoryManager().ThreadCleanup();
        assigned = assigned && !threadTemp->IsAssigned();
    });
    worker.join();
    EXPECT_TRUE(assigned);
    EXPECT_TRUE(ownedByStack);
}

TEST(MemoryManager, SizeOverflowsInsideAllocators_AreLoggedAndAnswerNull)
{
    LogCapture capture;
    EXPECT_EQ(nullptr, MemoryManager::LowLevelCAllocate(SIZE_MAX / 2, 4));
    DynamicHeapAllocator<LowLevelAllocator> heap(64 * 1024, 0, true, nullptr, "TEST_POOLS");
    EXPECT_EQ(nullptr, heap.Allocate(SIZE_MAX - 40, 16));   // rounding would wrap
    EXPECT_EQ(2u, capture.Count("Size overflow in allocator."));
}

TEST(MemoryManager, SecondThreadTemporaryRouter_IsReportedAsNotAllowed)
{
    LogCapture capture;
    {
        TLSAllocator<StackAllocator> second("SECOND_TLS");
        EXPECT_EQ(1u, capture.Count("Only one instance of the TLS allocator is allowed because of TLS implementation"));
    }
    // The manager's router still serves this thread.
    void* p = malloc_internal(32, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTempAlloc)->Contains(p));
    free_alloc_internal(p, kMemTempAlloc);
}
