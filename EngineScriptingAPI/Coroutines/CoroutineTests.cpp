// Coroutines written as script code over the engine assembly's classes, run
// by the player's frames: what each yielded value means, stopping, the
// asynchronous-operation handles, Resources, AssetBundle and SetupCoroutine.
#include "EngineScriptingAPI/Coroutines/Coroutine.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Coroutines/AssetBundle.h"
#include "EngineScriptingAPI/Coroutines/AsyncOperation.h"
#include "EngineScriptingAPI/Coroutines/Resources.h"
#include "EngineScriptingAPI/Coroutines/SetupCoroutine.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;
using System::Collections::IEnumerator;
typedef std::vector<std::string> Lines;

namespace CoroutineScripts
{
    // What the routines did, in order.
    Lines& ScriptTrace()
    {
        static Lines trace;
        return trace;
    }
    void Record(const std::string& entry) { ScriptTrace().push_back(entry); }

    // What a suspended routine holds (value 42). Counts the finalizations of
    // dropped payloads and of the one being watched, whose address is kept
    // hidden so that the static does not keep it alive (finalizer thread).
    class Payload : public System::Object
    {
        VU2RID_CLASS(Payload, System::Object)
    public:
        static constexpr int32_t kHeld = 42;
        static constexpr uintptr_t kHide = 0x5a5a5a5a5a5a5a5aull;
        int32_t m_Value;
        System::String* m_Text;
        static inline std::atomic<int> s_FinalizedDropped{0};
        static inline std::atomic<int> s_FinalizedWatched{0};
        static inline std::atomic<uintptr_t> s_Watched{0};
        static void Watch(Payload* payload) { s_Watched = reinterpret_cast<uintptr_t>(payload) ^ kHide; }
        void Finalize() override
        {
            if ((reinterpret_cast<uintptr_t>(this) ^ kHide) == s_Watched)
                ++s_FinalizedWatched;
            else if (m_Value != kHeld)
                ++s_FinalizedDropped;
        }
    };

    class Runner : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Runner, ZuvevEngine::MonoBehaviour)
    public:
        System::Object* m_Awaited;

        void Update() { Record("Update"); }

        IEnumerator* NeverYields()
        {
            Record("NeverYields");
            co_return;
        }
        IEnumerator* TwoNulls()
        {
            Record("TwoNulls 1");
            co_yield nullptr;
            Record("TwoNulls 2");
            co_yield nullptr;
            Record("TwoNulls end");
        }
        IEnumerator* Seconds(float seconds)
        {
            Record("Seconds 1");
            co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(seconds);
            Record("Seconds end");
        }
        IEnumerator* FixedStep()
        {
            Record("FixedStep 1");
            co_yield Vu2Rid::New<ZuvevEngine::WaitForFixedUpdate>();
            Record("FixedStep end");
        }
        IEnumerator* EndOfFrame()
        {
            Record("EndOfFrame 1");
            co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
            Record("EndOfFrame end");
        }
        // One WaitForSeconds yielded twice.
        IEnumerator* SameWaitTwice()
        {
            ZuvevEngine::WaitForSeconds* wait = Vu2Rid::New<ZuvevEngine::WaitForSeconds>(0.5f);
            co_yield wait;
            Record("SameWaitTwice 1");
            co_yield wait;
            Record("SameWaitTwice end");
        }
        IEnumerator* Inner()
        {
            Record("Inner 1");
            co_yield nullptr;
            Record("Inner end");
        }
        // Yields m_Awaited (a coroutine, an operation).
        IEnumerator* Await()
        {
            Record("Await 1");
            co_yield m_Awaited;
            Record("Await end");
        }
        // A parameter no boxed Int32 is passed to directly: the engine starts
        // it through SetupCoroutine.InvokeMember, which widens the argument.
        IEnumerator* LongSteps(int64_t steps)
        {
            for (int64_t step = 1; step <= steps; ++step)
            {
                Record("LongSteps " + std::to_string(step));
                co_yield nullptr;
            }
        }
        void Widened(int64_t value) { Record("Widened " + std::to_string(value)); }
        IEnumerator* ThrowsLater()
        {
            Record("ThrowsLater 1");
            co_yield nullptr;
            Vu2Rid::RaiseException("System", "InvalidOperationException", "the routine failed");
        }

        // Holds a payload reachable only from its own frame across a yield.
        IEnumerator* HoldsAcrossYield()
        {
            Payload* held = Vu2Rid::New<Payload>();
            held->m_Value = Payload::kHeld;
            held->m_Text = Vu2Rid::NewString("kept");
            Payload::Watch(held);
            co_yield nullptr;
            Record("held " + std::to_string(held->m_Value) + " " + U8(held->m_Text));
        }
    };

    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CoroutineScripts.dll");
        Vu2Rid::RegisterClass<Payload>(image, "CoroutineScripts", "Payload");
        Vu2Rid::RegisterClass<Runner>(image, "CoroutineScripts", "Runner");
    }
    // After the engine assembly, whose classes these derive from: once the
    // runtime runs (registration is then at once), once per process.
    void Register()
    {
        static const bool s_Registered = (Vu2Rid::QueueImageRegistration(RegisterImage), true);
        (void)s_Registered;
    }
}

VU2RID_DESCRIBE(CoroutineScripts::Payload)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Text);
    VU2RID_VIRTUAL(Finalize);
}
VU2RID_DESCRIBE(CoroutineScripts::Runner)
{
    VU2RID_FIELD(m_Awaited);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(NeverYields);
    VU2RID_METHOD(TwoNulls);
    VU2RID_METHOD(Seconds);
    VU2RID_METHOD(FixedStep);
    VU2RID_METHOD(EndOfFrame);
    VU2RID_METHOD(SameWaitTwice);
    VU2RID_METHOD(Inner);
    VU2RID_METHOD(Await);
    VU2RID_METHOD(LongSteps);
    VU2RID_METHOD(Widened);
    VU2RID_METHOD(ThrowsLater);
    VU2RID_METHOD(HoldsAcrossYield);
}

namespace
{
    using CoroutineScripts::Runner;
    using CoroutineScripts::ScriptTrace;

    // An operation whose completion the test decides.
    class TestOperation : public ::AsyncOperation
    {
    public:
        bool done = false;
        int priority = 0;
        bool IsDone() override { return done; }
        float GetProgress() override { return done ? 1.0F : 0.25F; }
        int GetPriority() override { return priority; }
        void SetPriority(int value) override { priority = value; }
        void Complete()
        {
            done = true;
            InvokeCoroutine();
        }
    };

    // Script code over the engine with a script component class of its own
    // and the player's frames.
    class ScriptCoroutines : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            CoroutineScripts::Register();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, "CoroutineScripts.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            // The step a reset leaves due: frames then take one step per 0.02 s.
            while (GetTimeManager().StepFixedTime())
            {
            }
            m_Runner = MakeRunner("Runner");
            ScriptTrace().clear();
        }

        void TearDown() override
        {
            // The script side lets go of the handles it was given, as their
            // finalizers would.
            for (ScriptingGCHandle handle : m_Kept)
            {
                if (auto* coroutine = Vu2Rid::As<ZuvevEngine::Coroutine>(reinterpret_cast<System::Object*>(scripting_gchandle_get_target(handle))))
                    coroutine->Finalize();
                scripting_gchandle_free(handle);
            }
            m_Kept.clear();
            for (int id : m_Made)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            GetDelayedCallManager().ClearAll();
            if (MessageLoop* loop = GetMessageLoop())
                loop->ExecuteQueuedJobs();
            ScriptTrace().clear();
            OverTheEngine::TearDown();
        }

        // A script component on a new active game object, made from script code.
        Runner* MakeRunner(const char* name)
        {
            ZuvevEngine::GameObject* gameObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(name));
            m_Made.push_back(gameObject->GetInstanceID());
            Runner* runner = gameObject->AddComponent<Runner>();
            EXPECT_NE(nullptr, runner);
            return runner;
        }

        // Kept alive (as a script field would) until the test ends.
        template<class T>
        T* Keep(T* object)
        {
            if (object != nullptr)
                m_Kept.push_back(scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(static_cast<System::Object*>(object))));
            return object;
        }

        // Frames of the given length, each opened by "frame N" in the trace.
        void Frames(int count, double seconds = 0.02)
        {
            for (int i = 0; i < count; ++i)
            {
                ScriptTrace().push_back("frame " + std::to_string(++m_Frame));
                RunScriptFrame(*m_Clock, seconds);
            }
        }

        // The trace without the Update lines.
        static Lines Steps()
        {
            Lines steps;
            for (const std::string& line : ScriptTrace())
                if (line != "Update")
                    steps.push_back(line);
            return steps;
        }

        ScopedManualTimeSource m_Clock;
        Runner* m_Runner = nullptr;
        int m_Frame = 0;

    private:
        std::vector<ScriptingGCHandle> m_Kept;
        std::vector<int> m_Made;
    };

    template<class T>
    System::Type* TypeOf()
    {
        return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>());
    }
}

// ---- what a yielded value means

TEST_F(ScriptCoroutines, ARoutineThatFinishesAtOnce_RunsInsideTheStart_AndReturnsNull)
{
    EXPECT_EQ(nullptr, m_Runner->StartCoroutine(m_Runner->NeverYields()));
    EXPECT_EQ(Lines({"NeverYields"}), ScriptTrace());
    EXPECT_EQ(nullptr, m_Runner->StartCoroutine(Vu2Rid::NewString("NeverYields")));
}

TEST_F(ScriptCoroutines, EachYieldInstruction_ResumesInItsPassOfTheFrame)
{
    struct Case
    {
        const char* name;
        IEnumerator* (*routine)(Runner*);
        double frameSeconds;
        int frames;
        Lines trace;
    } cases[] = {
        // After Update of each of the next two frames.
        {"two nulls", [](Runner* r) { return r->TwoNulls(); }, 0.02, 3,
         {"TwoNulls 1", "frame 1", "Update", "TwoNulls 2", "frame 2", "Update", "TwoNulls end", "frame 3", "Update"}},
        // Before the frame's Update: the fixed step comes first.
        {"fixed update", [](Runner* r) { return r->FixedStep(); }, 0.02, 3, {"FixedStep 1", "frame 1", "FixedStep end", "Update", "frame 2", "Update", "frame 3", "Update"}},
        {"end of frame", [](Runner* r) { return r->EndOfFrame(); }, 0.02, 3, {"EndOfFrame 1", "frame 1", "Update", "EndOfFrame end", "frame 2", "Update", "frame 3", "Update"}},
        // One instance yielded twice waits twice: 0.5 s each with frames of 0.25 s.
        {"one wait twice", [](Runner* r) { return r->SameWaitTwice(); }, 0.25, 4,
         {"frame 1", "Update", "frame 2", "Update", "SameWaitTwice 1", "frame 3", "Update", "frame 4", "Update", "SameWaitTwice end"}},
    };
    for (const Case& c : cases)
    {
        ScriptTrace().clear();
        m_Frame = 0;
        Keep(m_Runner->StartCoroutine(c.routine(m_Runner)));
        Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(c.trace, ScriptTrace()) << c.name;
        m_Runner->StopAllCoroutines();
    }
}

TEST_F(ScriptCoroutines, WaitForSeconds_ResumesOnceGameTimeHasAdvancedBySeconds_AndZeroSecondsMeansTheNextFrame)
{
    struct Case
    {
        float seconds;
        int resumedInFrame;
    } cases[] = {{0.0f, 1}, {0.5f, 2}, {1.0f, 4}};
    for (const Case& c : cases)
    {
        ScriptTrace().clear();
        m_Frame = 0;
        Keep(m_Runner->StartCoroutine(m_Runner->Seconds(c.seconds)));
        EXPECT_EQ(Lines({"Seconds 1"}), Steps()) << "not in the starting frame: " << c.seconds;
        Frames(5, 0.25);
        const Lines steps = Steps();
        const Lines expected = [&] {
            Lines lines = {"Seconds 1"};
            for (int frame = 1; frame <= 5; ++frame)
            {
                lines.push_back("frame " + std::to_string(frame));
                if (frame == c.resumedInFrame)
                    lines.push_back("Seconds end");
            }
            return lines;
        }();
        EXPECT_EQ(expected, steps) << c.seconds << " s";
    }
}

TEST_F(ScriptCoroutines, WaitingOnACoroutine_ResumesInTheStepThatEndsIt_AndAThirdWaiterErrsAndStaysSuspended)
{
    ZuvevEngine::Coroutine* inner = Keep(m_Runner->StartCoroutine(m_Runner->Inner()));
    ASSERT_NE(nullptr, inner);
    m_Runner->m_Awaited = inner;
    EXPECT_NE(nullptr, Keep(m_Runner->StartCoroutine(m_Runner->Await())));
    LogCapture log;
    Runner* other = MakeRunner("Other");
    other->m_Awaited = inner;
    Keep(other->StartCoroutine(other->Await()));
    EXPECT_TRUE(log.Contains("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!"));
    Frames(3);
    EXPECT_EQ(Lines({"Inner 1", "Await 1", "Await 1", "frame 1", "Inner end", "Await end", "frame 2", "frame 3"}), Steps());

    // A finished coroutine yielded continues at once.
    ScriptTrace().clear();
    EXPECT_EQ(nullptr, m_Runner->StartCoroutine(m_Runner->Await()));
    EXPECT_EQ(Lines({"Await 1", "Await end"}), Steps());
}

TEST_F(ScriptCoroutines, OneUnfinishedOperationYieldedTwice_TheFirstWaitsForIt_TheSecondErrsAndResumesNextFrame)
{
    auto* native = new TestOperation();
    auto* operation = Vu2Rid::New<ZuvevEngine::AsyncOperation>();
    operation->m_NativePtr = native;
    m_Runner->m_Awaited = operation;
    EXPECT_FALSE(operation->get_isDone());
    EXPECT_FLOAT_EQ(0.25f, operation->get_progress());

    Keep(m_Runner->StartCoroutine(m_Runner->Await()));
    LogCapture log;
    Keep(m_Runner->StartCoroutine(m_Runner->Await()));
    EXPECT_TRUE(log.Contains("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be "
                             "yielded once."));
    Frames(2);
    EXPECT_EQ(Lines({"Await 1", "Await 1", "frame 1", "Await end", "frame 2"}), Steps());
    native->Complete();
    EXPECT_EQ(Lines({"Await 1", "Await 1", "frame 1", "Await end", "frame 2", "Await end"}), Steps()) << "resumed by the completion";
    EXPECT_TRUE(operation->get_isDone());

    // The handle's reference goes with its finalizer, on the main thread's loop.
    ASSERT_EQ(1, native->GetRefCount());
    operation->Finalize();
    EXPECT_EQ(nullptr, operation->m_NativePtr);
    GetMessageLoop()->ExecuteQueuedJobs();
}

TEST_F(ScriptCoroutines, AsyncOperationMembers_ReachTheOperation_AndWithoutOneRaiseGetRef)
{
    auto* native = new TestOperation();
    auto* operation = Vu2Rid::New<ZuvevEngine::AsyncOperation>();
    operation->m_NativePtr = native;
    operation->set_priority(3);
    EXPECT_EQ(3, operation->get_priority());
    LogCapture log;
    operation->set_priority(-2);
    EXPECT_TRUE(log.Contains("Priority can't be set to negative value"));
    EXPECT_EQ(0, operation->get_priority());
    EXPECT_TRUE(operation->get_allowSceneActivation());
    operation->Finalize();
    GetMessageLoop()->ExecuteQueuedJobs();

    auto* empty = Vu2Rid::New<ZuvevEngine::AsyncOperation>();
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { empty->get_isDone(); }));
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([&] { empty->set_priority(1); }));
    EXPECT_EQ("nothing", MessageRaisedBy([&] { empty->Finalize(); }));
    auto* bundleLoad = Vu2Rid::New<ZuvevEngine::AssetBundleCreateRequest>();
    EXPECT_EQ(nullptr, bundleLoad->get_assetBundle()) << "no operation: no bundle";
}

TEST_F(ScriptCoroutines, RoutinesThatCannotStart_LogWhyAndReturnNull_AndOneThatThrowsEndsAlone)
{
    struct Case
    {
        const char* name;
        const char* method;
        System::Object* argument;
        const char* logged;
    } cases[] = {
        {"unknown method", "Nope", nullptr, "Coroutine 'Nope' couldn't be started!"},
        {"argument missing", "Seconds", nullptr, "Calling function Seconds with no parameters but the function requires 1."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, m_Runner->StartCoroutine(Vu2Rid::NewString(c.method), c.argument)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }

    Keep(m_Runner->StartCoroutine(m_Runner->ThrowsLater()));
    Keep(m_Runner->StartCoroutine(m_Runner->TwoNulls()));
    {
        LogCapture log;
        Frames(2);
        // Logged once with the behaviour as context (the text comes from the
        // assembly's stack-trace utilities).
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(m_Runner->GetInstanceID(), log.Entries()[0].instanceID);
    }
    EXPECT_EQ(Lines({"ThrowsLater 1", "TwoNulls 1", "frame 1", "TwoNulls 2", "frame 2", "TwoNulls end"}), Steps());

    ZuvevEngine::GameObject* host = m_Runner->get_gameObject();
    host->SetActive(false);
    LogCapture log;
    EXPECT_EQ(nullptr, m_Runner->StartCoroutine(m_Runner->TwoNulls()));
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the the game object 'Runner' is inactive!"));
    host->SetActive(true);
}

// ---- stopping

TEST_F(ScriptCoroutines, StopCoroutineByName_CancelsEveryRoutineOfThatMethodWaitingOnSeconds)
{
    Keep(m_Runner->StartCoroutine(Vu2Rid::NewString("Seconds"), Vu2Rid::Box(1.0f)));
    Keep(m_Runner->StartCoroutine(Vu2Rid::NewString("Seconds"), Vu2Rid::Box(1.0f)));
    Keep(m_Runner->StartCoroutine(m_Runner->TwoNulls()));
    m_Runner->StopCoroutine(Vu2Rid::NewString("Seconds"));
    Frames(8, 0.25);
    const Lines steps = Steps();
    EXPECT_EQ(0, std::count(steps.begin(), steps.end(), "Seconds end"));
    EXPECT_EQ(2, std::count(steps.begin(), steps.end(), "Seconds 1"));
    EXPECT_EQ(1, std::count(steps.begin(), steps.end(), "TwoNulls end")) << "another method's routine goes on";
}

TEST_F(ScriptCoroutines, StopCoroutine_ByHandle_AndByEnumerator_StopExactlyThatRoutine)
{
    ZuvevEngine::Coroutine* first = Keep(m_Runner->StartCoroutine(m_Runner->Inner()));
    IEnumerator* routine = m_Runner->TwoNulls();
    Keep(m_Runner->StartCoroutine(routine));
    Keep(m_Runner->StartCoroutine(m_Runner->Seconds(0.0f)));
    m_Runner->StopCoroutine(first);
    m_Runner->StopCoroutine(routine);
    Frames(3);
    EXPECT_EQ(Lines({"Inner 1", "TwoNulls 1", "Seconds 1", "frame 1", "Seconds end", "frame 2", "frame 3"}), Steps());
    // Stopping a handle whose routine is over does nothing.
    EXPECT_EQ("nothing", MessageRaisedBy([&] { m_Runner->StopCoroutine(first); }));
}

// ---- the handle's release

TEST_F(ScriptCoroutines, CoroutineFinalizer_HandsTheRecordOfAFinishedRoutineBack_Once)
{
    ZuvevEngine::Coroutine* handle = m_Runner->StartCoroutine(m_Runner->Inner());
    ASSERT_NE(nullptr, handle);
    Frames(1);
    const int live = ::Coroutine::GetLiveCount();
    handle->Finalize();
    EXPECT_EQ(live - 1, ::Coroutine::GetLiveCount());
    EXPECT_EQ(nullptr, handle->m_NativePtr);
    handle->Finalize();
    EXPECT_EQ(live - 1, ::Coroutine::GetLiveCount()) << "a second release does nothing";
}

namespace
{
    // Handles of finished routines that only the managed heap refers to.
    __attribute__((noinline)) void DropHandlesOfFinishedRoutines(Runner* runner, int count)
    {
        for (int i = 0; i < count; ++i)
            runner->StartCoroutine(runner->Inner());
    }
}

TEST_F(ScriptCoroutines, DroppedHandles_AreFinalizedByTheCollector_AndTheirRecordsFreedOnTheMainThread)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    const int kCount = 200;
    const int before = ::Coroutine::GetLiveCount();
    DropHandlesOfFinishedRoutines(m_Runner, kCount);
    Frames(1);
    ASSERT_EQ(before + kCount, ::Coroutine::GetLiveCount());
    int freed = 0;
    for (int round = 0; round < 50 && freed < kCount / 2; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
        Frames(1);
        freed = before + kCount - ::Coroutine::GetLiveCount();
    }
    EXPECT_GE(freed, kCount / 2);
}

// ---- SetupCoroutine.InvokeMember

TEST_F(ScriptCoroutines, InvokeMember_RunsAMethodWhoseArgumentNeededConversion)
{
    EXPECT_EQ(nullptr, ZuvevEngine::SetupCoroutine::InvokeMember(m_Runner, Vu2Rid::NewString("Widened"), Vu2Rid::Box(int32_t{7})));
    EXPECT_EQ(Lines({"Widened 7"}), ScriptTrace());
    EXPECT_EQ("MissingMethodException",
              MessageRaisedBy([&] { ZuvevEngine::SetupCoroutine::InvokeMember(m_Runner, Vu2Rid::NewString("Widened"), Vu2Rid::NewString("7")); })
                  .substr(0, 22));
    EXPECT_EQ("MissingMethodException",
              MessageRaisedBy([&] { ZuvevEngine::SetupCoroutine::InvokeMember(m_Runner, Vu2Rid::NewString("Widened"), nullptr); }).substr(0, 22));

    // Started by name with an Int32 for its Int64 parameter: the engine goes
    // through InvokeMember and runs the routine it returns.
    ScriptTrace().clear();
    EXPECT_NE(nullptr, Keep(m_Runner->StartCoroutine(Vu2Rid::NewString("LongSteps"), Vu2Rid::Box(int32_t{2}))));
    Frames(2);
    EXPECT_EQ(Lines({"LongSteps 1", "frame 1", "LongSteps 2", "frame 2"}), Steps());
}

// ---- Resources and AssetBundle

TEST_F(ScriptCoroutines, ResourcesLoad_WithOneArgument_FindsAnyEngineObjectAtThePath)
{
    ZuvevEngine::GameObject* hero = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Hero"));
    ResourceManagerData table;
    table.container.insert(std::make_pair(ZuvevStr("prefabs/hero"), PPtr<::Object>(hero->GetInstanceID())));
    ResourceManager* resources = MakeManager<ResourceManager>(ManagerContext::kResourceManager);
    ASSERT_TRUE(ReadResourceManagerData(*resources, table));

    EXPECT_TRUE(ZuvevEngine::ObjectRef(ZuvevEngine::Resources::Load(Vu2Rid::NewString("Prefabs/Hero"))) == ZuvevEngine::ObjectRef(hero));
    EXPECT_TRUE(ZuvevEngine::ObjectRef(ZuvevEngine::Resources::Load(Vu2Rid::NewString("prefabs/hero"), TypeOf<ZuvevEngine::Transform>())) ==
                ZuvevEngine::ObjectRef(hero->get_transform()));
    EXPECT_EQ(nullptr, ZuvevEngine::Resources::Load(Vu2Rid::NewString("prefabs/villain")));
    EXPECT_EQ("NullReferenceException: (null)", MessageRaisedBy([] { ZuvevEngine::Resources::Load(Vu2Rid::NewString("prefabs/hero"), nullptr); }));

    auto* request = Vu2Rid::New<ZuvevEngine::ResourceRequest>();
    request->path = Vu2Rid::NewString("prefabs/hero");
    request->assetType = TypeOf<ZuvevEngine::GameObject>();
    EXPECT_TRUE(ZuvevEngine::ObjectRef(request->get_asset()) == ZuvevEngine::ObjectRef(hero));
    ZuvevEngine::Object::DestroyImmediate(hero);
}

TEST_F(ScriptCoroutines, AssetBundleLoadAsset_ChecksItsArgumentsBeforeAnyEngineCall)
{
    // A bundle wrapper with no engine object: the engine, once called, raises
    // NullReferenceException with no message.
    auto* bundle = static_cast<ZuvevEngine::AssetBundle*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<ZuvevEngine::AssetBundle>()));
    System::Type* type = TypeOf<ZuvevEngine::GameObject>();
    struct Case
    {
        System::String* name;
        System::Type* type;
        const char* raised;
    } cases[] = {
        {nullptr, type, "NullReferenceException: The input asset name cannot be null."},
        {Vu2Rid::NewString(""), type, "ArgumentException: The input asset name cannot be empty."},
        {Vu2Rid::NewString(""), nullptr, "ArgumentException: The input asset name cannot be empty."},
        {Vu2Rid::NewString("hero"), nullptr, "NullReferenceException: The input type cannot be null."},
        {Vu2Rid::NewString("hero"), type, "NullReferenceException: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.raised, MessageRaisedBy([&] { bundle->LoadAsset(c.name, c.type); })) << c.raised;

    // A request loads through LoadAsset, so the same checks apply; without a
    // bundle it raises.
    auto* request = Vu2Rid::New<ZuvevEngine::AssetBundleRequest>();
    request->assetName = Vu2Rid::NewString("");
    request->assetType = type;
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { request->get_asset(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { request->get_allAssets(); }).substr(0, 22));
    request->bundle = bundle;
    EXPECT_EQ("ArgumentException: The input asset name cannot be empty.", MessageRaisedBy([&] { request->get_asset(); }));
}

// ---- Resources.ConvertObjects

TEST_F(ScriptCoroutines, ConvertObjects_CastsEachElement_AndNullStaysNull)
{
    EXPECT_FALSE(static_cast<bool>(ZuvevEngine::Resources::ConvertObjects<ZuvevEngine::GameObject>(Vu2Rid::ArrayOf<ZuvevEngine::Object*>())));
    auto objects = Vu2Rid::ArrayOf<ZuvevEngine::Object*>::New(2);
    objects[0] = m_Runner->get_gameObject();
    Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> converted = ZuvevEngine::Resources::ConvertObjects<ZuvevEngine::GameObject>(objects);
    ASSERT_EQ(2u, converted.Length());
    EXPECT_EQ(objects[0], converted[0]);
    EXPECT_EQ(nullptr, converted[1]);
    objects[1] = m_Runner;
    EXPECT_EQ("InvalidCastException", MessageRaisedBy([&] { ZuvevEngine::Resources::ConvertObjects<ZuvevEngine::GameObject>(objects); }).substr(0, 20));
}

// ---- collector safety

namespace
{
    // Started here, so no pointer to the routine's payload stays on the test's stack.
    __attribute__((noinline)) ZuvevEngine::Coroutine* StartHoldingRoutine(Runner* runner) { return runner->StartCoroutine(runner->HoldsAcrossYield()); }

    __attribute__((noinline)) void DropPayloads(int count)
    {
        for (int i = 0; i < count; ++i)
            Vu2Rid::New<CoroutineScripts::Payload>()->m_Text = Vu2Rid::NewString("garbage");
    }
}

TEST_F(ScriptCoroutines, AnIteratorRoutineSuspendedAcrossAFullCollection_StillSeesTheObjectsItHolds)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    CoroutineScripts::Payload::s_FinalizedWatched = 0;
    ASSERT_NE(nullptr, Keep(StartHoldingRoutine(m_Runner)));
    const int finalizedBefore = CoroutineScripts::Payload::s_FinalizedDropped;
    const int kDropped = 2000;
    int finalized = 0;
    for (int round = 0; round < 50 && finalized < kDropped / 2; ++round)
    {
        DropPayloads(kDropped);
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
        finalized = CoroutineScripts::Payload::s_FinalizedDropped - finalizedBefore;
    }
    ASSERT_GE(finalized, kDropped / 2) << "the collections freed the dropped payloads";
    EXPECT_EQ(0, CoroutineScripts::Payload::s_FinalizedWatched.load());
    Frames(1);
    EXPECT_EQ(Lines({"frame 1", "held 42 kept"}), Steps());
}
