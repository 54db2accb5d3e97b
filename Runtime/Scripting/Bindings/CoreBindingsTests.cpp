#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/DebugBindings.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/LogCallbackBindings.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace BindingsTest
{
    // A script class that owns a native object through its first field.
    class NativeOwner : public System::Object
    {
        VU2RID_CLASS(NativeOwner, System::Object)
    public:
        void* m_NativePtr;
    };

    // Listens to both log events of the engine assembly's Application and
    // records what each hands it.
    class LogRecorder : public System::Object
    {
        VU2RID_CLASS(LogRecorder, System::Object)
    public:
        struct Delivery
        {
            std::string message;
            int32_t type;
            // Through logMessageReceived (main-thread entries only), else
            // through logMessageReceivedThreaded.
            bool mainThreadEvent;
            bool threadAttached;
        };
        void OnMainThreadEntry(System::String* message, System::String*, ZuvevEngine::LogType type) { Record(message, type, true); }
        void OnAnyEntry(System::String* message, System::String*, ZuvevEngine::LogType type) { Record(message, type, false); }

        // The deliveries of the message in order; forgets every delivery.
        static std::vector<Delivery> Take(const std::string& message)
        {
            std::lock_guard<std::mutex> lock(s_Mutex);
            std::vector<Delivery> matching;
            for (const Delivery& delivery : s_Deliveries)
                if (delivery.message == message)
                    matching.push_back(delivery);
            s_Deliveries.clear();
            return matching;
        }

    private:
        static void Record(System::String* message, ZuvevEngine::LogType type, bool mainThreadEvent)
        {
            std::lock_guard<std::mutex> lock(s_Mutex);
            s_Deliveries.push_back({scripting_cpp_string_for(message).c_str(), (int32_t)type, mainThreadEvent, scripting_thread_current() != nullptr});
        }
        static inline std::mutex s_Mutex;
        static inline std::vector<Delivery> s_Deliveries;
    };
}
VU2RID_DESCRIBE(BindingsTest::NativeOwner) { VU2RID_FIELD(m_NativePtr); }
VU2RID_DESCRIBE(BindingsTest::LogRecorder)
{
    VU2RID_METHOD(OnMainThreadEntry);
    VU2RID_METHOD(OnAnyEntry);
}

namespace
{
    const char* const kAssembly = "Assembly-BindingsTest.dll";

    class CoreBindings : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            static const bool s_Queued = [] {
                Vu2Rid::QueueImageRegistration([] {
                    Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
                    Vu2Rid::RegisterClass<BindingsTest::NativeOwner>(image, "BindingsTest", "NativeOwner");
                    Vu2Rid::RegisterClass<BindingsTest::LogRecorder>(image, "BindingsTest", "LogRecorder");
                });
                return true;
            }();
            (void)s_Queued;
            MonoManagerTest::SetUp();
            RegisterAllInternalCalls();
        }

        template<class Fn>
        static Fn Call(const char* name) { return Vu2Rid::InternalCall<Fn>(name); }

        // The exception's full class name and message, or "" when f raises nothing.
        template<class F>
        static std::string Raised(F f) { return ::Raised(f, true); }
    };
}

// ---- random numbers ----

namespace
{
    Rand StateOf(uint32_t x, uint32_t y, uint32_t z, uint32_t w)
    {
        Rand r;
        r.x = x;
        r.y = y;
        r.z = z;
        r.w = w;
        return r;
    }
    // One xorshift128 step, written out here as the generator's definition.
    uint32_t Step(uint32_t s[4])
    {
        const uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ (t ^ (t >> 8));
        return s[3];
    }
    float T(uint32_t n) { return (float)(n & 0x7FFFFFU) * 1.1920930e-7F; }
    bool SameState(const Rand& a, const uint32_t s[4]) { return a.x == s[0] && a.y == s[1] && a.z == s[2] && a.w == s[3]; }
}

TEST_F(CoreBindings, RandomValueAndRange_FollowTheFormulas_FromAnInjectedState)
{
    auto value = Call<float (*)()>("ZuvevEngine.Random::get_value()");
    auto range = Call<float (*)(float, float)>("ZuvevEngine.Random::Range(System.Single,System.Single)");
    // x = 0 and w = 0x7FFFF0 make the next word 0x7FFFFF: the top end.
    struct Case
    {
        uint32_t state[4];
        float expected;
    } cases[] = {{{0, 5, 6, 0}, 0.0F}, {{0, 5, 6, 0x7FFFF0}, 1.0F}, {{123456789, 362436069, 521288629, 88675123}, -1.0F}};
    for (const Case& c : cases)
    {
        uint32_t s[4] = {c.state[0], c.state[1], c.state[2], c.state[3]};
        const float t = T(Step(s));
        if (c.expected >= 0.0F)
        {
            EXPECT_EQ(c.expected, t) << "an end of the range is reachable";
        }
        GetScriptingRand() = StateOf(c.state[0], c.state[1], c.state[2], c.state[3]);
        EXPECT_EQ(t, value());
        EXPECT_TRUE(SameState(GetScriptingRand(), s)) << "one draw";

        GetScriptingRand() = StateOf(c.state[0], c.state[1], c.state[2], c.state[3]);
        EXPECT_FLOAT_EQ(t * 2.0F + (1.0F - t) * 10.0F, range(2.0F, 10.0F));
    }
    GetScriptingRand() = StateOf(0, 5, 6, 0);
    EXPECT_EQ(1.0F, range(0.0F, 1.0F)) << "t = 0 gives the maximum";
}

TEST_F(CoreBindings, RandomRangeInt_EqualEndsDrawNothing_AndTheOpenEndIsNeverReturned)
{
    auto rangeInt = Call<int (*)(int, int)>("ZuvevEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
    GetScriptingRand() = StateOf(1, 2, 3, 4);
    EXPECT_EQ(5, rangeInt(5, 5));
    const uint32_t unchanged[4] = {1, 2, 3, 4};
    EXPECT_TRUE(SameState(GetScriptingRand(), unchanged));

    uint32_t s[4] = {1, 2, 3, 4};
    const uint32_t n = Step(s);
    EXPECT_EQ((int)(3 + n % 7), rangeInt(3, 10));

    bool seen1 = false, seen10 = false;
    for (int i = 0; i < 2000; ++i)
    {
        const int up = rangeInt(0, 10);
        EXPECT_TRUE(up >= 0 && up < 10) << up;
        const int down = rangeInt(10, 0);
        EXPECT_TRUE(down >= 1 && down <= 10) << down;
        seen1 |= down == 1;
        seen10 |= down == 10;
    }
    EXPECT_TRUE(seen1 && seen10);
}

TEST_F(CoreBindings, RandomUnitCircle_TakesTwoDraws_AngleFromTheFirst_RadiusFromTheSecond)
{
    auto circle = Call<void (*)(Vector2fIcall*)>("ZuvevEngine.Random::GetRandomUnitCircle(ZuvevEngine.Vector2&)");
    GetScriptingRand() = StateOf(11, 22, 33, 44);
    uint32_t s[4] = {11, 22, 33, 44};
    const float t1 = T(Step(s));
    const float t2 = T(Step(s));
    Vector2fIcall point{};
    circle(&point);
    EXPECT_TRUE(SameState(GetScriptingRand(), s));
    const float angle = (1.0F - t1) * 6.2831855F;
    const float radius = std::sqrt(1.0F - t2);
    EXPECT_FLOAT_EQ(std::cos(angle) * radius, point.x);
    EXPECT_FLOAT_EQ(std::sin(angle) * radius, point.y);
}

// ---- application, time, input, debug ----

TEST_F(CoreBindings, Application_AnswersItsVersionPlatformAndEditorFlag_AndStoresTheFrameRate)
{
    auto version = Call<ScriptingStringPtr (*)()>("ZuvevEngine.Application::get_zuvevVersion()");
    EXPECT_STREQ("5.3.2p4", scripting_cpp_string_for(version()).c_str());
    EXPECT_FALSE(Call<bool (*)()>("ZuvevEngine.Application::get_isEditor()")());
    EXPECT_EQ(8, Call<int (*)()>("ZuvevEngine.Application::get_platform()")());
    EXPECT_TRUE(Call<bool (*)()>("ZuvevEngine.Application::get_isPlaying()")());
    Call<void (*)(int)>("ZuvevEngine.Application::set_targetFrameRate(System.Int32)")(30);
    EXPECT_EQ(30, GetTargetFrameRate());
    SetTargetFrameRate(-1);
}

TEST_F(CoreBindings, TimeReads_AreTheTimeManagersFields_NarrowedToFloat)
{
    ManualTimeSource clock;
    TimeManager& time = *MakeManager<TimeManager>(ManagerContext::kTimeManager);
    StartTimeManagerAtZero(time);
    RunFramesUntil(time, clock, 1.3);
    Call<void (*)(float)>("ZuvevEngine.Time::set_timeScale(System.Single)")(0.5F);
    RunFramesUntil(time, clock, 2.1);
    time.StepFixedTime();

    struct Read
    {
        const char* name;
        float expected;
    } reads[] = {
        {"ZuvevEngine.Time::get_time()", (float)time.GetCurTime()},
        {"ZuvevEngine.Time::get_timeSinceLevelLoad()", (float)time.GetTimeSinceSceneLoad()},
        {"ZuvevEngine.Time::get_deltaTime()", time.GetDeltaTime()},
        {"ZuvevEngine.Time::get_unscaledTime()", (float)time.GetUnscaledTime()},
        {"ZuvevEngine.Time::get_unscaledDeltaTime()", (float)time.GetUnscaledDeltaTime()},
        {"ZuvevEngine.Time::get_fixedDeltaTime()", time.GetFixedDeltaTime()},
        {"ZuvevEngine.Time::get_timeScale()", 0.5F},
    };
    for (const Read& read : reads)
        EXPECT_EQ(read.expected, Call<float (*)()>(read.name)()) << read.name;
    EXPECT_EQ(time.GetFrameCount(), Call<int (*)()>("ZuvevEngine.Time::get_frameCount()")());
    // The real-time clock runs on between the reads.
    const float before = (float)time.GetRealtime();
    const float realtime = Call<float (*)()>("ZuvevEngine.Time::get_realtimeSinceStartup()")();
    EXPECT_TRUE(before <= realtime && realtime <= (float)time.GetRealtime());
    EXPECT_NE(0, time.GetFrameCount());
}

TEST_F(CoreBindings, InputIndices_OutsideTheirRange_RaiseArgumentExceptions)
{
    const char* buttons[] = {"ZuvevEngine.Input::GetMouseButton(System.Int32)", "ZuvevEngine.Input::GetMouseButtonDown(System.Int32)",
                             "ZuvevEngine.Input::GetMouseButtonUp(System.Int32)"};
    for (const char* name : buttons)
        for (int button : {7, -1})
            EXPECT_EQ("System.ArgumentException: Invalid mouse button index.", Raised([&] { Call<bool (*)(int)>(name)(button); }))
                << name << " " << button;

    auto count = Call<int (*)()>("ZuvevEngine.Input::get_touchCount()");
    auto touch = Call<Touch (*)(int)>("ZuvevEngine.Input::GetTouch(System.Int32)");
    for (int index : {count(), -1})
        EXPECT_EQ("System.ArgumentException: Index out of bounds.", Raised([&] { touch(index); })) << index;
}

TEST_F(CoreBindings, LogTypes_MapToTheirModes_AndInternalLogUsesThem)
{
    const struct
    {
        int type;
        int mode;
    } table[] = {{0, 0x4100}, {1, 0x204000}, {2, 0x4200}, {3, 0x4400}, {4, 0x24000}, {5, 0x204000}, {-1, 0x204000}, {99, 0x204000}};
    for (const auto& row : table)
        EXPECT_EQ(row.mode, LogModeForScriptLogType(row.type)) << row.type;

    LogCapture log;
    auto internalLog = Call<void (*)(int, ICallString, ScriptingObjectPtr)>(
        "ZuvevEngine.DebugLogHandler::Internal_Log(ZuvevEngine.LogType,System.String,ZuvevEngine.Object)");
    internalLog(2, ICallString{scripting_string_new("from a script")}, nullptr);
    ASSERT_EQ(1u, log.Count("from a script"));
    EXPECT_EQ(LogType_Warning, log.Entries().back().type);
}

// ---- the log callback ----

namespace
{
    typedef void (*SetDefined)(bool);
    SetDefined SetLogCallbackDefined()
    {
        return Vu2Rid::InternalCall<SetDefined>("ZuvevEngine.Application::SetLogCallbackDefined(System.Boolean)");
    }
    int CountOfImplementation()
    {
        int count = 0;
        const auto& callbacks = GlobalCallbacks::Get().logMessage;
        for (uint32_t i = 0; i < callbacks.GetNumRegistered(); ++i)
            count += callbacks[i] == &LogCallbackImplementation;
        return count;
    }
    void Filler(const char*, const char*, int, bool) {}
}

TEST_F(CoreBindings, LogCallback_IsAddedOnce_RemovedOnFalse_AndAFullListLogsAndAddsNothing)
{
    SetLogCallbackDefined()(true);
    SetLogCallbackDefined()(true);
    EXPECT_EQ(1, CountOfImplementation());
    SetLogCallbackDefined()(false);
    EXPECT_EQ(0, CountOfImplementation());

    auto& callbacks = GlobalCallbacks::Get().logMessage;
    const uint32_t before = callbacks.GetNumRegistered();
    while (callbacks.GetNumRegistered() < 64)
        callbacks.Register(&Filler);
    {
        LogCapture log;
        SetLogCallbackDefined()(true);
        EXPECT_EQ(1u, log.Count("Callback registration failed. Increase kMaxCallback."));
        EXPECT_EQ(LogType_Error, log.Entries().at(0).type);
    }
    EXPECT_EQ(0, CountOfImplementation());
    while (callbacks.GetNumRegistered() > before)
        callbacks.Unregister(&Filler);
}

class CoreBindingsLogDelivery : public CoreBindings
{
protected:
    // Listening to the script-side events defines the engine's log callback.
    void SetUp() override
    {
        CoreBindings::SetUp();
        MakeMonoManager({"ZuvevEngine.dll", kAssembly});
        auto* recorder = Vu2Rid::New<BindingsTest::LogRecorder>();
        m_MainThreadListener = Vu2Rid::NewDelegate<ZuvevEngine::LogCallback, &BindingsTest::LogRecorder::OnMainThreadEntry>(recorder);
        m_AnyListener = Vu2Rid::NewDelegate<ZuvevEngine::LogCallback, &BindingsTest::LogRecorder::OnAnyEntry>(recorder);
        ZuvevEngine::Application::add_logMessageReceived(m_MainThreadListener);
        ZuvevEngine::Application::add_logMessageReceivedThreaded(m_AnyListener);
        BindingsTest::LogRecorder::Take("");
    }
    void TearDown() override
    {
        ZuvevEngine::Application::remove_logMessageReceived(m_MainThreadListener);
        ZuvevEngine::Application::remove_logMessageReceivedThreaded(m_AnyListener);
        SetLogCallbackDefined()(false);
        CoreBindings::TearDown();
    }

    // Also held by the events' registered statics while listening.
    ZuvevEngine::LogCallback* m_MainThreadListener = nullptr;
    ZuvevEngine::LogCallback* m_AnyListener = nullptr;
};

TEST_F(CoreBindingsLogDelivery, MainAndWorkerThreadEntries_ReachTheScript_TheWorkerAttachedOnlyForTheCall)
{
    LogString("on the main thread");
    std::vector<BindingsTest::LogRecorder::Delivery> main = BindingsTest::LogRecorder::Take("on the main thread");
    ASSERT_EQ(2u, main.size()) << "a main-thread entry reaches both events";
    EXPECT_TRUE(main[0].mainThreadEvent);
    EXPECT_FALSE(main[1].mainThreadEvent);
    EXPECT_EQ(3, main[0].type);
    EXPECT_EQ(3, main[1].type);

    bool attachedAfter = true;
    std::thread worker([&] {
        LogString("on a worker");
        attachedAfter = scripting_thread_current() != nullptr;
    });
    worker.join();
    std::vector<BindingsTest::LogRecorder::Delivery> delivered = BindingsTest::LogRecorder::Take("on a worker");
    ASSERT_EQ(1u, delivered.size()) << "only the threaded event sees a worker's entry";
    EXPECT_FALSE(delivered[0].mainThreadEvent);
    EXPECT_TRUE(delivered[0].threadAttached);
    EXPECT_FALSE(attachedAfter);
}

TEST_F(CoreBindingsLogDelivery, AFullAttachTable_SkipsTheDelivery_AndAnAttachedThreadStaysAttached)
{
    std::latch attached(4), release(1);
    std::vector<std::thread> holders;
    for (int i = 0; i < 4; ++i)
        holders.emplace_back([&] {
            const bool got = AttachScriptingThread(scripting_domain_get()) != ThreadId();
            attached.count_down();
            release.wait();
            if (got)
                DetachScriptingThread(scripting_thread_current());
        });
    attached.wait();
    std::thread([] { LogString("with the table full"); }).join();
    release.count_down();
    for (std::thread& holder : holders)
        holder.join();
    EXPECT_TRUE(BindingsTest::LogRecorder::Take("with the table full").empty());

    bool stillAttached = false;
    std::thread loading([&] {
        ScriptingThreadPtr thread = scripting_thread_attach(scripting_domain_get());
        LogString("on an attached thread");
        stillAttached = scripting_thread_current() == thread;
        scripting_thread_detach(thread);
    });
    loading.join();
    EXPECT_EQ(1u, BindingsTest::LogRecorder::Take("on an attached thread").size());
    EXPECT_TRUE(stillAttached);
}

TEST_F(CoreBindingsLogDelivery, ChangingTheCallbackWhileAnotherThreadLogs_IsSafe)
{
    std::atomic<bool> done(false);
    std::thread logger([&] {
        while (!done.load())
            LogString("busy logging");
    });
    for (int i = 0; i < 200; ++i)
        SetLogCallbackDefined()(i % 2 == 0);
    done = true;
    logger.join();
    SetLogCallbackDefined()(true);
    EXPECT_EQ(1, CountOfImplementation());
    BindingsTest::LogRecorder::Take("");
}

// ---- asynchronous operations ----

namespace
{
    class TestOperation : public AsyncOperation
    {
    public:
        explicit TestOperation(std::atomic<int>* deleted) : m_Deleted(deleted) {}
        ~TestOperation() override { ++*m_Deleted; }
        bool IsDone() override { return false; }
        float GetProgress() override { return 0.25F; }
        int GetPriority() override { return m_Priority; }
        void SetPriority(int priority) override { m_Priority = priority; }

    private:
        std::atomic<int>* m_Deleted;
        int m_Priority = 3;
    };
    typedef ScriptingObjectWithIntPtrField<AsyncOperation> OperationArgument;

    ScriptingObjectPtr OwnerOf(AsyncOperation* operation)
    {
        ScriptingObjectPtr owner = scripting_object_new(Vu2Rid::ClassOf<BindingsTest::NativeOwner>());
        reinterpret_cast<BindingsTest::NativeOwner*>(owner)->m_NativePtr = operation;
        return owner;
    }
}

TEST_F(CoreBindings, AsyncOperationPriority_ANegativeValueLogsAndSetsZero)
{
    std::atomic<int> deleted(0);
    TestOperation* operation = new TestOperation(&deleted);
    ScriptingObjectPtr owner = OwnerOf(operation);
    auto setPriority = Call<void (*)(OperationArgument, int)>("ZuvevEngine.AsyncOperation::set_priority(System.Int32)");
    auto getPriority = Call<int (*)(OperationArgument)>("ZuvevEngine.AsyncOperation::get_priority()");
    {
        LogCapture log;
        setPriority(owner, -5);
        EXPECT_EQ(1u, log.Count("Priority can't be set to negative value"));
        EXPECT_EQ(LogType_Error, log.Entries().at(0).type);
    }
    EXPECT_EQ(0, getPriority(owner));
    setPriority(owner, 4);
    EXPECT_EQ(4, getPriority(owner));
    EXPECT_EQ(0.25F, Call<float (*)(OperationArgument)>("ZuvevEngine.AsyncOperation::get_progress()")(owner));
    operation->Release();
    EXPECT_EQ(1, deleted.load());

    reinterpret_cast<BindingsTest::NativeOwner*>(owner)->m_NativePtr = nullptr;
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { getPriority(owner); }));
}

TEST_F(CoreBindings, AsyncOperationInternalDestroy_FromTheFinalizerThread_ReleasesOnTheMainThread)
{
    std::atomic<int> deleted(0);
    TestOperation* operation = new TestOperation(&deleted);
    ScriptingObjectPtr owner = OwnerOf(operation);
    auto destroy = Call<void (*)(OperationArgument)>("ZuvevEngine.AsyncOperation::InternalDestroy()");
    std::thread finalizer([&] { destroy(owner); });
    finalizer.join();
    EXPECT_EQ(0, deleted.load()) << "released off the main thread";
    EXPECT_EQ(nullptr, reinterpret_cast<BindingsTest::NativeOwner*>(owner)->m_NativePtr);
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(1, deleted.load());
    destroy(owner);  // a second call finds nothing to release
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(1, deleted.load());
}

// ---- lights ----

#include "Runtime/Camera/Light.h"

TEST_F(CoreBindings, LightShadows_TakeNoneHardOrSoft_AndRefuseAnyOtherValue)
{
    Light light(kMemBaseObject, kCreateObjectDefault);
    ScriptingObjectPtr wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
    Scripting::SetCachedPtrOnScriptingWrapper(wrapper, &light);
    auto setShadows = Call<void (*)(ReadOnlyScriptingObjectOfType<Light>, int)>("ZuvevEngine.Light::set_shadows(ZuvevEngine.LightShadows)");
    for (int type : {2, 1, 0})
    {
        setShadows(wrapper, type);
        EXPECT_EQ(type, light.GetShadowType());
    }
    setShadows(wrapper, 2);
    for (int type : {3, -1})
        EXPECT_EQ("System.ArgumentException: Invalid value for shadows", Raised([&] { setShadows(wrapper, type); })) << type;
    EXPECT_EQ(2, light.GetShadowType());
    Scripting::SetCachedPtrOnScriptingWrapper(wrapper, nullptr);
    EXPECT_EQ("System.NullReferenceException: ", Raised([&] { setShadows(wrapper, 1); })) << "a destroyed light";
}
