// Registration refusals, typed internal calls, checked array indexing, the
// ThreadSanitizer mode, the wait for pending finalizers and the finalizers
// that shutdown and the engine's clean-up run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Platform/ManagedRuntime/ManagedRuntimeTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Testing/LogCapture.h"

extern char** environ;

namespace Strict
{
    class Foo : public System::Object
    {
        VU2RID_CLASS(Foo, System::Object)
    };

    class WithArray : public System::Object
    {
        VU2RID_CLASS(WithArray, System::Object)
    public:
        int32_t m_Values[4];
    };

    class Uncovered : public System::Object
    {
        VU2RID_CLASS(Uncovered, System::Object)
    public:
        int32_t m_Registered;
        int64_t m_Forgotten;
    };

    class HoldsList : public System::Object
    {
        VU2RID_CLASS(HoldsList, System::Object)
    public:
        System::Collections::Generic::List<Foo*>* m_List;
    };

    class Tiny : public System::Object
    {
        VU2RID_CLASS(Tiny, System::Object)
    public:
        int64_t m_Value;
    };

    // Owns a native record (malloc'd), released by its finalizer.
    class Owner : public System::Object
    {
        VU2RID_CLASS(Owner, System::Object)
    public:
        void* m_Native;
        static int s_LiveNatives;
        void Ctor()
        {
            m_Native = malloc(64);
            ++s_LiveNatives;
        }
        void Finalize() override
        {
            free(m_Native);
            m_Native = nullptr;
            --s_LiveNatives;
        }
        static Owner* s_Kept;
    };
    int Owner::s_LiveNatives;
    Owner* Owner::s_Kept;

    // Owns a block of the engine's allocator; its finalizer takes a while and
    // records whether the engine's core (its allocators) was still up.
    class StrictProbe : public System::Object
    {
        VU2RID_CLASS(StrictProbe, System::Object)
    public:
        void* m_Native;
        static std::atomic<int> s_Created, s_Started, s_FinishedWhileUp, s_FinishedAfter;
        static std::atomic<int> s_FinalizeMilliseconds;
        static StrictProbe* s_Kept;
        void Ctor()
        {
            m_Native = ZUVEV_MALLOC(kMemDefault, 64);
            ++s_Created;
        }
        void Finalize() override
        {
            ++s_Started;
            std::this_thread::sleep_for(std::chrono::milliseconds(s_FinalizeMilliseconds.load()));
            ZUVEV_FREE(kMemDefault, m_Native);
            ++(IsRuntimeInitialized() ? s_FinishedWhileUp : s_FinishedAfter);
        }
    };
    std::atomic<int> StrictProbe::s_Created, StrictProbe::s_Started, StrictProbe::s_FinishedWhileUp, StrictProbe::s_FinishedAfter;
    std::atomic<int> StrictProbe::s_FinalizeMilliseconds{1};
    StrictProbe* StrictProbe::s_Kept;

    void TakesInt(int32_t) {}
    void TakesFloat(float) {}
}

VU2RID_DESCRIBE(Strict::Foo) {}
VU2RID_DESCRIBE(Strict::WithArray) { VU2RID_FIELD(m_Values); }
VU2RID_DESCRIBE(Strict::Uncovered) { VU2RID_FIELD(m_Registered); }
VU2RID_DESCRIBE(Strict::HoldsList) { VU2RID_FIELD(m_List); }
VU2RID_DESCRIBE(Strict::Tiny) { VU2RID_FIELD(m_Value); }
VU2RID_DESCRIBE(Strict::Owner)
{
    VU2RID_FIELD(m_Native);
    VU2RID_STATIC_FIELD(s_Kept);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Finalize);
}
VU2RID_DESCRIBE(Strict::StrictProbe)
{
    VU2RID_FIELD(m_Native);
    VU2RID_STATIC_FIELD(s_Kept);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Finalize);
}

namespace
{
    using namespace Strict;
    using namespace ManagedRuntimeTest;

    void RegisterStrict()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Strict.dll");
        Vu2Rid::RegisterClass<Foo>(image, "Strict", "Foo");
        Vu2Rid::RegisterClass<Tiny>(image, "Strict", "Tiny");
        Vu2Rid::RegisterClass<Owner>(image, "Strict", "Owner");
        Vu2Rid::RegisterClass<StrictProbe>(image, "Strict", "Probe");
    }

    void RegisterHoldsList()
    {
        Vu2Rid::RegisterClass<HoldsList>(Vu2Rid::RegisterImage("Strict.dll"), "Strict", "HoldsList");
    }

    class ManagedRuntimeStrictness : public ManagedRuntimeTest::RuntimeWithImage<RegisterStrict>
    {
    };
}

TEST_F(ManagedRuntimeStrictness, Refusals_NameTheClassTheMemberAndTheType)
{
    LogCapture log;
    Vu2RidImage* image = Vu2Rid::RegisterImage("Strict.dll");
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<WithArray>(image, "Strict", "WithArray"));
    EXPECT_TRUE(log.Contains("Script class 'WithArray' is refused: member 'm_Values' of type 'int [4]' is not a registered type")) << log.Text();
    EXPECT_EQ(nullptr, Vu2Rid::RegisterClass<Uncovered>(image, "Strict", "Uncovered"));
    EXPECT_TRUE(log.Contains("Script class 'Uncovered' (Strict::Uncovered) is refused: bytes 20..32 are covered by no registered field"))
        << log.Text();

    // A reference may name a later class; one still unregistered when its image is done is reported.
    log.Clear();
    Vu2Rid::QueueImageRegistration(RegisterHoldsList);
    EXPECT_TRUE(log.Contains("Script class 'HoldsList': member 'm_List' of type 'System::Collections::Generic::List<Strict::Foo*>' "
                             "refers to a class that is not registered"))
        << log.Text();
}

TEST_F(ManagedRuntimeStrictness, InternalCalls_RecordTheirSignature_AndALookupOfAnotherRaisesNamingBoth)
{
    LogCapture log;
    EXPECT_FALSE(Vu2Rid::RegisterInternalCall("Strict.C::M(System.Int32)", &TakesFloat));
    EXPECT_TRUE(log.Contains("Internal call Strict.C::M(System.Int32) is refused: its function takes (System.Single)")) << log.Text();
    EXPECT_TRUE(Vu2Rid::RegisterInternalCall("Strict.C::M(System.Int32)", &TakesInt));

    EXPECT_EQ(&TakesInt, Vu2Rid::InternalCall<void (*)(int32_t)>("Strict.C::M(System.Int32)"));
    EXPECT_EQ("MissingMethodException: Strict.C::M(System.Int32): registered as void (*)(int), looked up as void (*)(float)",
              MessageRaisedBy([] { Vu2Rid::InternalCall<void (*)(float)>("Strict.C::M(System.Int32)"); }));
    EXPECT_EQ("MissingMethodException: Strict.C::Absent()", MessageRaisedBy([] { Vu2Rid::InternalCall<void (*)()>("Strict.C::Absent()"); }));

    vu2rid_add_internal_call("Strict.C::Untyped", reinterpret_cast<const void*>(&TakesInt));
    std::vector<std::string> untyped = Vu2Rid::UntypedInternalCalls();
    EXPECT_NE(untyped.end(), std::find(untyped.begin(), untyped.end(), "Strict.C::Untyped"));
    EXPECT_EQ(untyped.end(), std::find(untyped.begin(), untyped.end(), "Strict.C::M(System.Int32)"));
}

TEST_F(ManagedRuntimeStrictness, ArrayIndexing_IsChecked)
{
    Vu2Rid::ArrayOf<int32_t> numbers = Vu2Rid::ArrayOf<int32_t>::New(3);
    numbers[2] = 5;
    EXPECT_EQ(5, numbers[2]);
    EXPECT_EQ("IndexOutOfRangeException: Index was outside the bounds of the array.", MessageRaisedBy([&] { numbers[3] = 1; }));
    Vu2Rid::ArrayOf<int32_t> none;
    EXPECT_EQ("NullReferenceException: ", MessageRaisedBy([&] { none[0] = 1; }));
}

namespace
{
    void AllocateAndCheck(std::atomic<int>* failures)
    {
        Vu2RidThread* thread = vu2rid_thread_attach(vu2rid_domain_get());
        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 20000; ++i)
        {
            Tiny* tiny = Vu2Rid::New<Tiny>();
            failures->fetch_add(tiny->m_Value != 0);
            tiny->m_Value = i;
        }
        failures->fetch_add(vu2rid_gc_allocation_count() - before != 20000);
        vu2rid_thread_detach(thread);
    }
}

// Runs under ThreadSanitizer too: there the runtime is in its ThreadSanitizer mode.
TEST_F(ManagedRuntimeStrictness, TwoAttachedThreads_AllocateZeroedObjects_AndCountTheirOwnAllocations)
{
    std::atomic<int> failures{0};
    std::thread first(AllocateAndCheck, &failures);
    std::thread second(AllocateAndCheck, &failures);
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
}

// A thread that starts the collector by attaching, then detaches and ends,
// leaves no registration behind: a later collection does not stall on it. In
// a fresh process, where no thread has started the collector yet.
TEST(ManagedRuntimeCollectorStart, AThreadThatStartedTheCollector_IsUnregisteredWhenItDetaches)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread([] { vu2rid_thread_detach(vu2rid_thread_attach(vu2rid_domain_get())); }).join();
            vu2rid_thread_attach(vu2rid_domain_get());
            vu2rid_gc_collect(0);
            fprintf(stderr, "collected\n");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "collected");
}

namespace
{
    // Out of line, so that no pointer to the objects stays on the caller's stack.
    template <typename T>
    __attribute__((noinline)) void Drop(int count)
    {
        for (int i = 0; i < count; ++i)
            Vu2Rid::New<T>();
    }
}

TEST_F(ManagedRuntimeStrictness, CollectionOff_FreesNothingUntilItIsOnAgain)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    vu2rid_gc_disable();
    uint64_t before = Vu2Rid::GetFinalizedObjectCount();
    Drop<Owner>(2000);
    vu2rid_gc_collect(0);
    Vu2Rid::WaitForPendingFinalizers();
    EXPECT_EQ(before, Vu2Rid::GetFinalizedObjectCount());
    vu2rid_gc_enable();
    for (int round = 0; round < 50 && Vu2Rid::GetFinalizedObjectCount() - before < 1000; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
    }
    EXPECT_GE(Vu2Rid::GetFinalizedObjectCount() - before, 1000u);
}

// The wait ends only once every finalizer queued before it has run to its
// end, not when the last one has merely been taken from the queue.
TEST_F(ManagedRuntimeStrictness, WaitForPendingFinalizers_ReturnsWhenTheQueuedFinalizersHaveFinished)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    StrictProbe::s_FinalizeMilliseconds = 20;
    const int before = StrictProbe::s_FinishedWhileUp.load();
    for (int round = 0; round < 50 && StrictProbe::s_FinishedWhileUp.load() == before; ++round)
    {
        Drop<StrictProbe>(2);
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
        EXPECT_EQ(StrictProbe::s_Started.load(), StrictProbe::s_FinishedWhileUp.load());
    }
    EXPECT_GT(StrictProbe::s_FinishedWhileUp.load(), before);
    StrictProbe::s_FinalizeMilliseconds = 1;
}

// The engine's clean-up runs every finalizer, whether queued by a collection
// (the finalizer thread may be on it), held by a handle or by a static field,
// before the allocators are destroyed, and none after. In a fresh process, as
// the clean-up ends the runtime for good.
TEST_F(ManagedRuntimeStrictness, RuntimeCleanup_RunsEveryFinalizerBeforeTheAllocatorsGo)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StrictProbe::s_Kept = Vu2Rid::New<StrictProbe>();
            vu2rid_gchandle_new(Vu2Rid::New<StrictProbe>(), false);
            Drop<StrictProbe>(200);
            vu2rid_gc_collect(0);
            RuntimeCleanup();
            fprintf(stderr, "created %d, finished while up %d, after %d\n", StrictProbe::s_Created.load(),
                    StrictProbe::s_FinishedWhileUp.load(), StrictProbe::s_FinishedAfter.load());
            const bool all = StrictProbe::s_FinishedWhileUp.load() == StrictProbe::s_Created.load();
            fprintf(stderr, "all while up %d, none after %d\n", all, StrictProbe::s_FinishedAfter.load() == 0);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "all while up 1, none after 1");
}

// The child's half of the test below: shutdown finalizes what is still alive.
TEST_F(ManagedRuntimeStrictness, ShutdownChild)
{
    if (getenv("VU2RID_SHUTDOWN_CHILD") == nullptr)
        GTEST_SKIP() << "runs in the child process of Shutdown_FinalizesLiveObjectsOwningNativeRecords";
    Owner::s_Kept = Vu2Rid::New<Owner>();
    uint32_t handle = vu2rid_gchandle_new(Vu2Rid::New<Owner>(), true);
    Vu2Rid::New<Owner>();
    ASSERT_EQ(3, Owner::s_LiveNatives);
    vu2rid_shutdown();
    EXPECT_EQ(0, Owner::s_LiveNatives);
    EXPECT_FALSE(vu2rid_is_shutting_down());
    (void)handle;
}

TEST_F(ManagedRuntimeStrictness, Shutdown_FinalizesLiveObjectsOwningNativeRecords)
{
    if (getenv("VU2RID_SHUTDOWN_CHILD") != nullptr)
        GTEST_SKIP();
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    std::string filter = "--gtest_filter=ManagedRuntimeStrictness.ShutdownChild";
    char* argv[] = {self, filter.data(), nullptr};
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
        variables.push_back(*e);
    variables.push_back("VU2RID_SHUTDOWN_CHILD=1");
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(0, posix_spawn(&child, self, &actions, nullptr, argv, envp.data()));
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}
