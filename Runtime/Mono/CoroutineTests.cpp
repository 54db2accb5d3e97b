#include "Runtime/Mono/Coroutine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Export/WWWTestSupport.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CoroutineTestClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::vector<std::string>& Trace() { return ScriptTrace(); }
    typedef std::vector<std::string> Lines;

    // An operation whose completion the test decides.
    class TestOperation : public AsyncOperation
    {
    public:
        bool done = false;
        bool IsDone() override { return done; }
        float GetProgress() override { return done ? 1.0F : 0.0F; }
        void Complete()
        {
            done = true;
            InvokeCoroutine();
        }
    };

    ScriptingObjectPtr Boxed(float value) { return reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::Box(value)); }
    ScriptingObjectPtr Boxed(int32_t value) { return reinterpret_cast<ScriptingObjectPtr>(Vu2Rid::Box(value)); }

    Coroutine* RecordOf(ScriptingObjectPtr wrapper)
    {
        return wrapper != nullptr ? static_cast<Coroutine*>(reinterpret_cast<ZuvevEngine::Coroutine*>(wrapper)->m_NativePtr) : nullptr;
    }
}

class Coroutines : public ScriptComponentTest
{
protected:
    Coroutines() : ScriptComponentTest({"Assembly-CSharp.dll"}) {}

    void SetUp() override
    {
        CoroutineTest::Queue();
        ScriptComponentTest::SetUp();
        // The assembly's coroutine, operation and download handles let go of
        // the engine's objects through its bindings.
        RegisterAllInternalCalls();
        m_LiveBefore = Coroutine::GetLiveCount();
        m_Behaviour = &MakeScriptBehaviour("Runner", true);
        Trace().clear();
    }

    void TearDown() override
    {
        // The script side lets go of the records and operations it was
        // given, as the finalizer of each handle would.
        for (ScriptingGCHandle handle : m_Wrappers)
        {
            FinalizeHandle(reinterpret_cast<System::Object*>(scripting_gchandle_get_target(handle)));
            scripting_gchandle_free(handle);
        }
        m_Wrappers.clear();
        ScriptComponentTest::TearDown();
        EXPECT_EQ(m_LiveBefore, Coroutine::GetLiveCount()) << "every record is freed";
    }

    MonoBehaviour& MakeScriptBehaviour(const char* name, bool active)
    {
        return AddScript(MakeGameObject(name, active), Vu2Rid::ClassOf<CoroutineTest::Script>());
    }

    // Frames of a quarter second until the seconds have passed.
    void RunFramesForSeconds(double seconds)
    {
        for (double passed = 0.0; passed < seconds; passed += 0.25)
            RunFrame(0.25);
    }

    static void SetTimeScale(float scale) { GetTimeManager().SetTimeScale(scale); }

    // What the collector does to a handle of the assembly (a coroutine, an
    // operation or a download) it no longer reaches: its finalizer lets go of
    // the engine's object, and the release it posts runs. A second time does
    // nothing.
    static void FinalizeHandle(System::Object* handle)
    {
        handle->Finalize();
        GetMessageLoop()->ExecuteQueuedJobs();
    }

    // A handle of the assembly's class (an operation or a download) over the
    // native object, which takes over the caller's reference to it, as the
    // engine's own handles hold one. Kept alive, and finalized at the end of
    // the test unless the test does so first.
    System::Object* Handle(ScriptingClassPtr klass, void* native)
    {
        ScriptingObjectPtr object = scripting_object_new(klass);
        *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + kVu2RidObjectHeaderSize) = native;
        return reinterpret_cast<System::Object*>(Keep(object));
    }

public:
    // The wrapper, kept alive and finalized at the end of the test.
    ScriptingObjectPtr Keep(ScriptingObjectPtr wrapper)
    {
        if (wrapper != nullptr)
            m_Wrappers.push_back(scripting_gchandle_new(wrapper));
        return wrapper;
    }

protected:
    CoroutineTest::Script& Script() { return *reinterpret_cast<CoroutineTest::Script*>(m_Behaviour->GetInstance()); }

    // The trace of the frames, each opened by "frame N".
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Trace().push_back("frame " + std::to_string(++m_Frame));
            RunFrame();
        }
    }

    MonoBehaviour* m_Behaviour = nullptr;
    std::vector<ScriptingGCHandle> m_Wrappers;
    int m_LiveBefore = 0;
    int m_Frame = 0;
};

// ---- Where each kind of yield resumes

namespace
{
    struct ResumptionCase
    {
        const char* name;
        // Starts the routines; returns whether a start answered a record.
        std::function<bool(Coroutines&, MonoBehaviour&, CoroutineTest::Script&)> start;
        int frames;
        Lines trace;
        float timeScale = 1.0F;
    };

    bool ByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr argument = nullptr)
    {
        return behaviour.StartCoroutine(name, argument) != nullptr;
    }
}

TEST_F(Coroutines, Resumption_EachYieldKind_ResumesAtItsPointOfTheFrame)
{
    const ResumptionCase cases[] = {
        {"a routine that never yields ends inside the start",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "NeverYields"); }, 1,
         {"NeverYields", "frame 1", "FixedUpdate", "Update", "LateUpdate"}},
        {"three nulls resume after Update in each of the next three frames",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "ThreeNulls"); }, 4,
         {"ThreeNulls 1", "frame 1", "FixedUpdate", "Update", "ThreeNulls 2", "LateUpdate", "frame 2", "FixedUpdate", "Update", "ThreeNulls 3",
          "LateUpdate", "frame 3", "FixedUpdate", "Update", "ThreeNulls end", "LateUpdate", "frame 4", "FixedUpdate", "Update", "LateUpdate"}},
        {"a zero-second wait resumes next frame",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "Seconds", Boxed(0.0F)); }, 1,
         {"Seconds 1", "frame 1", "FixedUpdate", "Update", "Seconds end", "LateUpdate"}},
        {"time scale 0 holds a seconds wait but not a null wait",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) {
             return ByName(b, "Seconds", Boxed(0.01F)) && ByName(b, "ThreeNulls");
         },
         2,
         {"Seconds 1", "ThreeNulls 1", "frame 1", "Update", "ThreeNulls 2", "LateUpdate", "frame 2", "Update",
          "ThreeNulls 3", "LateUpdate"},
         0.0F},
        {"a fixed-update wait resumes in the next fixed-step pass",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "FixedStep"); }, 1,
         {"FixedStep 1", "frame 1", "FixedUpdate", "FixedStep end", "Update", "LateUpdate"}},
        {"an end-of-frame wait resumes in the frame's end pass",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "EndOfFrame"); }, 1,
         {"EndOfFrame 1", "frame 1", "FixedUpdate", "Update", "LateUpdate", "EndOfFrame end"}},
        {"a nested routine resumes its caller inside the step that ends it",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "Outer"); }, 1,
         {"Outer 1", "Inner 1", "frame 1", "FixedUpdate", "Update", "Inner end", "Outer end", "LateUpdate"}},
        {"a nested routine that ends in its first step resumes its caller next frame",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "OuterOfQuickInner"); }, 1,
         {"OuterOfQuickInner 1", "QuickInner", "frame 1", "FixedUpdate", "Update", "OuterOfQuickInner end", "LateUpdate"}},
        {"a yielded running coroutine resumes the yielder when it ends",
         [](Coroutines& f, MonoBehaviour& b, CoroutineTest::Script& s) {
             s.m_Awaited = reinterpret_cast<System::Object*>(f.Keep(b.StartCoroutineManaged("Inner", nullptr)));
             return ByName(b, "Await");
         },
         1, {"Inner 1", "Await 1", "frame 1", "FixedUpdate", "Update", "Inner end", "Await end", "LateUpdate"}},
        {"a plain object waits one frame",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script& s) {
             s.m_Awaited = Vu2Rid::New<System::Object>();
             return ByName(b, "Await");
         },
         1, {"Await 1", "frame 1", "FixedUpdate", "Update", "Await end", "LateUpdate"}},
        {"a void method started by name runs once and answers no record",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "Plain"); }, 1,
         {"Plain", "frame 1", "FixedUpdate", "Update", "LateUpdate"}},
        {"an exception in a step ends the routine",
         [](Coroutines&, MonoBehaviour& b, CoroutineTest::Script&) { return ByName(b, "ThrowsLater"); }, 2,
         {"ThrowsLater 1", "frame 1", "FixedUpdate", "Update", "ThrowsLater 2", "LateUpdate", "frame 2", "FixedUpdate", "Update", "LateUpdate"}},
    };
    const bool expectRecord[] = {false, true, true, true, true, true, true, true, true, true, false, true};
    static_assert(sizeof(expectRecord) / sizeof(expectRecord[0]) == sizeof(cases) / sizeof(cases[0]));

    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const ResumptionCase& c = cases[i];
        SCOPED_TRACE(c.name);
        SetTimeScale(c.timeScale);
        Trace().clear();
        m_Frame = 0;
        LogCapture log;
        EXPECT_EQ(expectRecord[i], c.start(*this, *m_Behaviour, Script()));
        Frames(c.frames);
        EXPECT_EQ(c.trace, Trace());
        m_Behaviour->StopAllCoroutines();
        Script().m_Awaited = nullptr;
        SetTimeScale(1.0F);
        if (i == sizeof(cases) / sizeof(cases[0]) - 1)
            EXPECT_TRUE(log.Contains("the routine failed"));
    }
}

TEST_F(Coroutines, StartReturningAnEnumerator_RunsAsACoroutine_AndAnEndOfFrameWaitEndsThatFrame)
{
    AddScript(MakeGameObject("Starter"), Vu2Rid::ClassOf<CoroutineTest::StartsAsRoutine>());
    Frames(2);
    EXPECT_EQ((Lines{"frame 1", "Start 1", "FixedUpdate", "Update", "LateUpdate", "Start end", "frame 2", "FixedUpdate",
                     "Update", "LateUpdate"}),
              Trace());
}

TEST_F(Coroutines, EngineMessageAnsweredByAnEnumerator_RunsAsACoroutineOfTheReceiver)
{
    MessageData none;
    m_Behaviour->GetGameObject().SendMessageAny(kTransformParentChanged, none);
    EXPECT_EQ(1u, m_Behaviour->GetActiveCoroutines().size_slow()) << "the routine waits on its null";
    Frames(1);
    EXPECT_EQ((Lines{"OnTransformParentChanged 1", "frame 1", "FixedUpdate", "Update", "OnTransformParentChanged end", "LateUpdate"}),
              Trace());
    EXPECT_TRUE(m_Behaviour->GetActiveCoroutines().empty());
}

TEST_F(Coroutines, YieldedFinishedCoroutine_ContinuesAtOnce)
{
    ScriptingObjectPtr finished = Keep(m_Behaviour->StartCoroutineManaged("Inner", nullptr));
    Frames(1);
    ASSERT_TRUE(RecordOf(finished)->done);
    Trace().clear();
    Script().m_Awaited = reinterpret_cast<System::Object*>(finished);

    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    EXPECT_EQ((Lines{"Await 1", "Await end"}), Trace());
}

TEST_F(Coroutines, SecondWaiterOnOneCoroutine_IsLogged_AndEndsAtThatYield)
{
    Script().m_Awaited = reinterpret_cast<System::Object*>(Keep(m_Behaviour->StartCoroutineManaged("Inner", nullptr)));
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    LogCapture log;
    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    EXPECT_TRUE(log.Contains("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!"));
    Frames(2);
    EXPECT_EQ((Lines{"Inner 1", "Await 1", "Await 1", "frame 1", "FixedUpdate", "Update", "Inner end", "Await end", "LateUpdate",
                     "frame 2", "FixedUpdate", "Update", "LateUpdate"}),
              Trace());
}

// ---- Stopping

TEST_F(Coroutines, StopCoroutineByName_EndsEveryTimerOrFrameWait_ButOnlyTheOldestOtherWait)
{
    for (int32_t kind : {0, 2, 1, 2})
        ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Waits", Boxed(kind)));
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("ThreeNulls", nullptr));
    Trace().clear();

    m_Behaviour->StopCoroutine("Waits");
    Frames(1);
    RunFramesForSeconds(2.0);

    // The two Inner routines were not started by name and run on; only the
    // younger of the two routines waiting on them is resumed.
    EXPECT_EQ((Lines{"frame 1", "FixedUpdate", "Update", "Inner end", "Inner end", "Waits 2 end", "ThreeNulls 2", "LateUpdate"}),
              Lines(Trace().begin(), Trace().begin() + 8));
    for (const std::string& line : Trace())
        EXPECT_TRUE(line != "Waits 0 end" && line != "Waits 1 end") << line;
}

TEST_F(Coroutines, StopByRecordAndByEnumerator_EndOnlyThatCoroutine)
{
    ScriptingObjectPtr timer = Keep(m_Behaviour->StartCoroutineManaged("Seconds", Boxed(0.0F)));
    ScriptingObjectPtr nulls = reinterpret_cast<ScriptingObjectPtr>(Script().ThreeNulls());
    Keep(m_Behaviour->StartCoroutineManaged2(nulls));
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Outer", nullptr));
    Trace().clear();

    m_Behaviour->StopCoroutineManaged(RecordOf(timer));
    m_Behaviour->StopCoroutineFromEnumeratorManaged(nulls);
    m_Behaviour->StopCoroutineManaged(nullptr);
    m_Behaviour->StopCoroutineFromEnumeratorManaged(nullptr);
    Frames(1);

    EXPECT_TRUE(RecordOf(timer)->done);
    EXPECT_EQ((Lines{"frame 1", "FixedUpdate", "Update", "Inner end", "Outer end", "LateUpdate"}), Trace());
    // Stopping a finished coroutine again does nothing.
    m_Behaviour->StopCoroutineManaged(RecordOf(timer));
}

TEST_F(Coroutines, Deactivation_StopsCoroutinesBeforeOnDisable_DisablingDoesNot)
{
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("ThreeNulls", nullptr));
    m_Behaviour->SetEnabled(false);
    Frames(1);
    m_Behaviour->SetEnabled(true);
    m_Behaviour->GetGameObject().SetSelfActive(false);
    m_Behaviour->GetGameObject().SetSelfActive(true);
    Frames(1);

    EXPECT_EQ((Lines{"ThreeNulls 1", "OnDisable, coroutines running: 1", "frame 1", "ThreeNulls 2",
                     "OnDisable, coroutines running: 0", "frame 2", "FixedUpdate", "Update", "LateUpdate"}),
              Trace());
}

TEST_F(Coroutines, DisabledInsideItsUpdate_OnDisableAtOnce_NoFurtherUpdates_CoroutinesRunOn)
{
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("ThreeNulls", nullptr));
    Script().m_DisableInUpdate = true;
    Frames(3);

    EXPECT_FALSE(m_Behaviour->GetEnabled());
    EXPECT_EQ((Lines{"ThreeNulls 1", "frame 1", "FixedUpdate", "Update", "OnDisable, coroutines running: 1", "ThreeNulls 2", "frame 2",
                     "ThreeNulls 3", "frame 3", "ThreeNulls end"}),
              Trace());
}

TEST_F(Coroutines, StartFailures_LogTheirTexts_AndAnswerNull)
{
    LogCapture log;
    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutine("NoSuchRoutine", nullptr));
    EXPECT_TRUE(log.Contains("Coroutine 'NoSuchRoutine' couldn't be started!"));
    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutineManaged2(Vu2Rid::New<System::Object>()));
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started!"));

    MonoBehaviour& inactive = MakeScriptBehaviour("Sleeper", false);
    log.Clear();
    EXPECT_EQ(nullptr, inactive.StartCoroutine("ThreeNulls", nullptr));
    EXPECT_EQ(nullptr, inactive.StartCoroutineManaged2(reinterpret_cast<ScriptingObjectPtr>(Script().ThreeNulls())));
    const std::string name = inactive.GetName();
    EXPECT_TRUE(log.Contains("Coroutine 'ThreeNulls' couldn't be started because the the game object '" + name + "' is inactive!"));
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the the game object '" + name + "' is inactive!"));
    EXPECT_TRUE(Trace().empty());
}

TEST_F(Coroutines, DestroyedBehaviour_EndsItsWaitingCoroutines)
{
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Outer", nullptr));
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Seconds", Boxed(1.0F)));
    ScriptingObjectPtr held = Keep(m_Behaviour->StartCoroutineManaged("ThreeNulls", nullptr));
    DestroyObjectHighLevel(&m_Behaviour->GetGameObject(), true);
    m_Behaviour = nullptr;
    Trace().clear();
    RunFramesForSeconds(2.0);

    EXPECT_TRUE(RecordOf(held)->done);
    for (const std::string& line : Trace())
        EXPECT_EQ(std::string::npos, line.find(" end")) << line;
}

// ---- Asynchronous operations and downloads

TEST_F(Coroutines, StartedByName_DestroyingItsBehaviourInTheFirstStep_AnswersNull)
{
    const int instanceID = m_Behaviour->GetInstanceID();
    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutine("DestroysItsBehaviour", nullptr));
    m_Behaviour = nullptr;
    EXPECT_EQ(nullptr, Object::IDToPointer(instanceID));
    Frames(1);
    EXPECT_EQ((Lines{"DestroysItsBehaviour 1", "OnDisable, coroutines running: 0", "frame 1"}), Trace());
}

TEST_F(Coroutines, AsyncOperation_ResumesOnCompletion_ASecondYielderGetsTheErrorAndResumesNextFrame)
{
    TestOperation* operation = new TestOperation();
    Script().m_Awaited = Handle(GetCoreScriptingClasses().asyncOperation, operation);
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    EXPECT_EQ(2, operation->GetRefCount()) << "the waiting coroutine holds the operation";
    LogCapture log;
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    EXPECT_TRUE(log.Contains("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once."));
    Frames(2);
    Trace().push_back("complete");
    operation->Complete();

    EXPECT_EQ((Lines{"Await 1", "Await 1", "frame 1", "FixedUpdate", "Update", "Await end", "LateUpdate", "frame 2", "FixedUpdate", "Update",
                     "LateUpdate", "complete", "Await end"}),
              Trace());
    EXPECT_EQ(1, operation->GetRefCount()) << "the finished coroutine let go of the operation";
}

TEST_F(Coroutines, StoppedWhileWaitingOnAnOperation_TheOperationNeverCallsItBack)
{
    TestOperation* operation = new TestOperation();
    Script().m_Awaited = Handle(GetCoreScriptingClasses().asyncOperation, operation);
    ScriptingObjectPtr waiting = Keep(m_Behaviour->StartCoroutineManaged("Await", nullptr));
    LogCapture log;
    m_Behaviour->StopCoroutineManaged(RecordOf(waiting));

    EXPECT_TRUE(RecordOf(waiting)->done);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Complete();
    EXPECT_EQ(Lines{"Await 1"}, Trace());
    EXPECT_FALSE(log.Contains("Coroutine continue failure"));
}

TEST_F(Coroutines, StoppingItselfInTheStepAnOperationResumed_FreesTheRecordOnce)
{
    TestOperation* operation = new TestOperation();
    Script().m_Awaited = Handle(GetCoreScriptingClasses().asyncOperation, operation);
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("AwaitThenStopAll", nullptr));
    operation->Complete();
    EXPECT_EQ((Lines{"Await 1", "Await end"}), Trace());
    EXPECT_EQ(1, operation->GetRefCount()) << "only the handle holds the operation";
}

TEST_F(Coroutines, Download_ResumesInTheFramePassAfterItIsDone_StoppedWaitsLetGoOfIt)
{
    ScriptingClassPtr wwwClass = GetCoreScriptingClasses().www;
    ASSERT_NE(nullptr, wwwClass);
    int destroyed = 0;
    StubWWW* download = new StubWWW(destroyed);
    System::Object* handle = Handle(wwwClass, download);
    Script().m_Awaited = handle;
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    Frames(1);
    download->done = true;
    Frames(1);
    EXPECT_EQ((Lines{"Await 1", "frame 1", "FixedUpdate", "Update", "LateUpdate", "frame 2", "FixedUpdate", "Update", "Await end", "LateUpdate"}), Trace());

    download->done = false;
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    m_Behaviour->StopAllCoroutines();

    // Stopped by its record or by its method's name, a coroutine takes its
    // download wait with it: the download's completion resumes nothing and
    // reports no failure.
    ScriptingObjectPtr stopped = Keep(m_Behaviour->StartCoroutineManaged("Await", nullptr));
    m_Behaviour->StopCoroutineManaged(RecordOf(stopped));
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
    m_Behaviour->StopCoroutine("Await");
    download->done = true;
    Trace().clear();
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(log.Contains("Coroutine continue failure"));
    EXPECT_TRUE(RecordOf(stopped)->done);
    EXPECT_EQ((Lines{"frame 3", "FixedUpdate", "Update", "LateUpdate"}), Trace());

    FinalizeHandle(handle);
    EXPECT_EQ(1, destroyed) << "no wait holds the download any more";

    // A script download without its native object: the routine ends at the yield.
    Script().m_Awaited = Handle(wwwClass, nullptr);
    EXPECT_EQ(nullptr, m_Behaviour->StartCoroutine("Await", nullptr));
}

// The resumed step drops its own download wait and queues a new one for
// another routine: the finished wait's removal after the step must not take
// the new wait with it (its record may sit where the old one was).
TEST_F(Coroutines, Download_ResumedStepThatStopsItselfAndStartsAnotherDownloadWait_KeepsTheNewWait)
{
    ScriptingClassPtr wwwClass = GetCoreScriptingClasses().www;
    ASSERT_NE(nullptr, wwwClass);
    int destroyed = 0;
    StubWWW* first = new StubWWW(destroyed);
    StubWWW* second = new StubWWW(destroyed);
    System::Object* firstHandle = Handle(wwwClass, first);
    System::Object* secondHandle = Handle(wwwClass, second);
    Script().m_Awaited = firstHandle;
    Script().m_Next = secondHandle;
    ASSERT_NE(nullptr, m_Behaviour->StartCoroutine("AwaitThenHandOver", nullptr));
    first->done = true;
    Frames(1);
    EXPECT_EQ((Lines{"HandOver 1", "frame 1", "FixedUpdate", "Update", "HandOver resumed", "Await 1", "LateUpdate"}), Trace());

    second->done = true;
    Trace().clear();
    LogCapture log;
    Frames(2);
    EXPECT_EQ((Lines{"frame 2", "FixedUpdate", "Update", "Await end", "LateUpdate", "frame 3", "FixedUpdate", "Update", "LateUpdate"}), Trace());
    EXPECT_FALSE(log.Contains("Coroutine continue failure"));

    FinalizeHandle(firstHandle);
    FinalizeHandle(secondHandle);
    EXPECT_EQ(2, destroyed);
}

// ---- Release of records the script side referred to

TEST_F(Coroutines, ScriptReferenceReleasedOffTheMainThread_IsFreedByAMessageLoopJob)
{
    ScriptingObjectPtr wrapper = m_Behaviour->StartCoroutineManaged("Inner", nullptr);
    Coroutine* record = RecordOf(wrapper);
    Frames(1);
    ASSERT_TRUE(record->done);
    reinterpret_cast<ZuvevEngine::Coroutine*>(wrapper)->m_NativePtr = nullptr;
    const int live = Coroutine::GetLiveCount();

    std::thread finalizer([record] { Coroutine::CleanupCoroutineGC(record); });
    finalizer.join();
    EXPECT_EQ(live, Coroutine::GetLiveCount()) << "nothing is freed off the main thread";
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(live - 1, Coroutine::GetLiveCount());
}

namespace
{
    // Finished coroutines whose wrappers only the managed heap refers to.
    __attribute__((noinline)) void MakeFinishedCoroutinesOnlyScriptRefersTo(MonoBehaviour& behaviour, int count,
                                                                          const std::function<void()>& frame)
    {
        for (int i = 0; i < count; ++i)
            behaviour.StartCoroutineManaged("Inner", nullptr);
        frame();
    }
}

TEST_F(Coroutines, FinishedCoroutineFinalizedOnTheFinalizerThread_IsFreedOnTheMainThreadByAMessageLoopJob)
{
    if (Vu2Rid::RuntimeTestsUnsupported())
        GTEST_SKIP() << "collects and finalizes";
    const int kCount = 200;
    const int before = Coroutine::GetLiveCount();
    MakeFinishedCoroutinesOnlyScriptRefersTo(*m_Behaviour, kCount, [this] { Frames(1); });
    ASSERT_EQ(before + kCount, Coroutine::GetLiveCount());

    int freed = 0;
    for (int round = 0; round < 50 && freed < kCount - 10; ++round)
    {
        vu2rid_gc_collect(0);
        Vu2Rid::WaitForPendingFinalizers();
        EXPECT_EQ(before + kCount - freed, Coroutine::GetLiveCount()) << "the finalizer thread frees nothing";
        GetMessageLoop()->ExecuteQueuedJobs();
        freed = before + kCount - Coroutine::GetLiveCount();
    }
    EXPECT_GE(freed, kCount / 2);
}
