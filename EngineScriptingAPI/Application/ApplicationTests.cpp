#include "EngineScriptingAPI/Application/Application.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Application/Scene.h"
#include "EngineScriptingAPI/Diagnostics/ZuvevException.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Testing/LogCapture.h"

using ZuvevEngine::Application;
using ZuvevEngine::LogCallback;
using ZuvevEngine::SceneManagement::Scene;
using ZuvevEngine::SceneManagement::SceneManager;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptObjects;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace ApplicationTest
{
    // What the listeners saw, "listener: message (type)", in call order;
    // worker threads log too.
    std::mutex s_Lock;
    std::vector<std::string> s_Seen;

    void Record(const char* listener, System::String* message, ZuvevEngine::LogType type)
    {
        const std::string text = U8(message);
        if (text.rfind("probe", 0) != 0)
            return;  // entries the test did not make
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Seen.push_back(std::string(listener) + ": " + text + " (" + std::to_string(static_cast<int>(type)) + ")");
    }

    // Its Update takes a parameter: building its method cache logs a refusal.
    class Refused : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Refused, ZuvevEngine::MonoBehaviour)
    public:
        void Update(int32_t) {}
    };
    class Fresh : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Fresh, ZuvevEngine::MonoBehaviour)
    };

    class Listeners : public System::Object
    {
        VU2RID_CLASS(Listeners, System::Object)
    public:
        static void Main(System::String* message, System::String*, ZuvevEngine::LogType type) { Record("main", message, type); }
        static void Threaded(System::String* message, System::String*, ZuvevEngine::LogType type) { Record("threaded", message, type); }
        static void First(System::String* message, System::String*, ZuvevEngine::LogType type) { Record("first", message, type); }
        static void Second(System::String* message, System::String*, ZuvevEngine::LogType type) { Record("second", message, type); }
        static void Raising(System::String* message, System::String*, ZuvevEngine::LogType type)
        {
            Record("raising", message, type);
            Vu2Rid::RaiseException("System", "InvalidOperationException", "listener failed");
        }
        // On the first refused-method message, adds a component of a class
        // whose method cache does not exist yet to the game object in s_Owner.
        static inline ZuvevEngine::GameObject* s_Owner;
        static inline ZuvevEngine::Component* s_Added;
        static void AddingOnRefusal(System::String* message, System::String*, ZuvevEngine::LogType)
        {
            if (s_Owner == nullptr || s_Added != nullptr || U8(message).find("can not take parameters") == std::string::npos)
                return;
            s_Added = s_Owner->AddComponent(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Fresh>()));
        }
        // Logs from inside the listener: that entry never arrives.
        static void Logging(System::String* message, System::String*, ZuvevEngine::LogType type)
        {
            Record("logging", message, type);
            DebugStringToFile("probe nested", 0, __FILE__, __LINE__, kLog);
        }
    };
}
VU2RID_DESCRIBE(ApplicationTest::Refused) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(ApplicationTest::Fresh) {}
VU2RID_DESCRIBE(ApplicationTest::Listeners)
{
    VU2RID_METHOD(AddingOnRefusal);
    VU2RID_METHOD(Main);
    VU2RID_METHOD(Threaded);
    VU2RID_METHOD(First);
    VU2RID_METHOD(Second);
    VU2RID_METHOD(Logging);
    VU2RID_METHOD(Raising);
}

namespace
{
    using ApplicationTest::Listeners;

    void RegisterApplicationTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ApplicationTests.dll");
        Vu2Rid::RegisterClass<Listeners>(image, "Game", "Listeners");
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterApplicationTestImage), true);

    // After the engine assembly, whose classes these derive from.
    void RegisterApplicationComponentsImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ApplicationComponents.dll");
        Vu2Rid::RegisterClass<ApplicationTest::Refused>(image, "Game", "Refused");
        Vu2Rid::RegisterClass<ApplicationTest::Fresh>(image, "Game", "Fresh");
    }

    template<auto M>
    LogCallback* Listener()
    {
        return Vu2Rid::NewDelegate<LogCallback, M>();
    }

    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> lock(ApplicationTest::s_Lock);
        return ApplicationTest::s_Seen;
    }

    void Log(const char* message) { DebugStringToFile(message, 0, __FILE__, __LINE__, kLog); }

    // The engine's class table over the engine assembly, so the engine's
    // log callback finds Application.CallLogCallback; every listener and the
    // engine callback are gone after each test.
    class LogCallbacks : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            static const bool s_ComponentsQueued = (Vu2Rid::QueueImageRegistration(RegisterApplicationComponentsImage), true);
            (void)s_ComponentsQueued;
            ScriptObjects::SetUp();
            ApplicationTest::s_Seen.clear();
        }
        void TearDown() override
        {
            Application::RegisterLogCallback(nullptr);
            Application::s_LogCallbackHandler = nullptr;
            Application::s_LogCallbackHandlerThreaded = nullptr;
            Application::SetLogCallbackDefined(false);
            ScriptObjects::TearDown();
        }
    };
}

TEST_F(LogCallbacks, MainThreadListenersSeeMainThreadEntries_ThreadedListenersSeeAllAfterThem)
{
    Application::add_logMessageReceivedThreaded(Listener<&Listeners::Threaded>());
    Application::add_logMessageReceived(Listener<&Listeners::Main>());
    Log("probe main");
    std::thread worker([] { Log("probe worker"); });
    worker.join();
    EXPECT_EQ((std::vector<std::string>{"main: probe main (3)", "threaded: probe main (3)", "threaded: probe worker (3)"}), Seen());

    // Removing the listeners leaves the engine calling, with no one to reach.
    Application::remove_logMessageReceived(Listener<&Listeners::Main>());
    Application::remove_logMessageReceivedThreaded(Listener<&Listeners::Threaded>());
    Log("probe after");
    EXPECT_EQ(3u, Seen().size());
}

TEST_F(LogCallbacks, AListenerThatAddsAComponentOfANewClass_WhileACacheIsBuilt_AddsItAndOneCacheExists)
{
    using ApplicationTest::Fresh;
    using ApplicationTest::Refused;
    MonoManager& manager = *GetMonoManagerPtr();
    const std::string freshId = BuildScriptClassId(Vu2Rid::ClassOf<Fresh>());
    ASSERT_EQ(nullptr, manager.GetMonoScriptCache(freshId));
    Application::add_logMessageReceived(Listener<&Listeners::AddingOnRefusal>());
    LogCapture log;
    ZuvevEngine::GameObject* owner = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Owner"));
    Listeners::s_Owner = owner;
    Listeners::s_Added = nullptr;
    ZuvevEngine::Component* refused = owner->AddComponent(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Refused>()));
    Listeners::s_Owner = nullptr;

    EXPECT_NE(nullptr, refused);
    EXPECT_EQ(1u, log.Count("Update() can not take parameters."));
    ASSERT_NE(nullptr, Listeners::s_Added) << "the listener's add succeeded";
    EXPECT_EQ(Vu2Rid::ClassOf<Fresh>(), vu2rid_object_get_class(Listeners::s_Added));
    EXPECT_EQ(Listeners::s_Added, owner->GetComponent(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<Fresh>())));
    const auto* added = static_cast<const ::MonoBehaviour*>(Scripting::GetCachedPtrFromScriptingWrapper(Listeners::s_Added));
    ASSERT_NE(nullptr, added);
    EXPECT_NE(nullptr, added->GetScriptCache());
    EXPECT_EQ(added->GetScriptCache(), manager.GetMonoScriptCache(freshId)) << "the class's one cache, registered";
    ZuvevEngine::Object::DestroyImmediate(owner);
    Listeners::s_Added = nullptr;
    for (ScriptingClassPtr klass : {Vu2Rid::ClassOf<Refused>(), Vu2Rid::ClassOf<Fresh>()})
        if (MonoScript* script = MonoScriptManager::FindRuntimeScript(klass))
            DestroySingleObject(script);
}

TEST_F(LogCallbacks, ThreadsLogWhileTheMainThreadAddsAndRemovesAThreadedListener)
{
    // Under ThreadSanitizer this pins the hand-over of the threaded listener;
    // elsewhere it checks that every entry logged while the listener was in
    // place reached it.
    LogCapture quiet;
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t)
        workers.emplace_back([&] {
            while (!stop.load())
            {
                Log("probe racing");
                logged.fetch_add(1);
            }
        });
    LogCallback* listener = Listener<&Listeners::Threaded>();
    for (int i = 0; i < 200; ++i)
    {
        Application::add_logMessageReceivedThreaded(listener);
        Application::remove_logMessageReceivedThreaded(listener);
    }
    Application::add_logMessageReceivedThreaded(listener);
    const size_t before = Seen().size();
    const int loggedBefore = logged.load();
    while (logged.load() < loggedBefore + 20)
        std::this_thread::yield();
    stop.store(true);
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_GE(Seen().size(), before + 18) << "entries logged with the listener in place reach it";
    for (const std::string& seen : Seen())
        EXPECT_EQ("threaded: probe racing (3)", seen);
}

TEST_F(LogCallbacks, AnEntryLoggedFromInsideAListener_IsDropped)
{
    Application::add_logMessageReceived(Listener<&Listeners::Logging>());
    LogCapture log;
    Log("probe outer");
    EXPECT_EQ((std::vector<std::string>{"logging: probe outer (3)"}), Seen());
    EXPECT_EQ(1u, log.Count("probe outer"));
    EXPECT_EQ(0u, log.Count("probe nested")) << "neither dispatched nor printed";
}

TEST_F(LogCallbacks, RegisterLogCallback_KeepsOnlyTheLastListener_AndNullUnregisters)
{
    Application::RegisterLogCallback(Listener<&Listeners::First>());
    Application::RegisterLogCallback(Listener<&Listeners::Second>());
    Log("probe one");
    Application::RegisterLogCallback(nullptr);
    Log("probe two");
    EXPECT_EQ((std::vector<std::string>{"second: probe one (3)"}), Seen());

    // The threaded form is replaced the same way, from either event.
    Application::RegisterLogCallback(Listener<&Listeners::First>(), true);
    std::thread worker([] { Log("probe worker"); });
    worker.join();
    Application::RegisterLogCallback(Listener<&Listeners::Second>());
    Log("probe three");
    EXPECT_EQ((std::vector<std::string>{"second: probe one (3)", "first: probe worker (3)", "second: probe three (3)"}), Seen());
}

TEST_F(LogCallbacks, AListenersException_LeavesTheDispatch_AndTheEngineSwallowsIt)
{
    Application::add_logMessageReceived(Listener<&Listeners::Raising>());
    Application::add_logMessageReceived(Listener<&Listeners::Main>());
    Application::add_logMessageReceivedThreaded(Listener<&Listeners::Threaded>());
    auto dispatch = [](const char* message, bool mainThread) {
        return MessageRaisedBy(
            [&] { Application::CallLogCallback(Vu2Rid::NewString(message), nullptr, ZuvevEngine::LogType::Warning, mainThread); });
    };
    EXPECT_EQ("InvalidOperationException: listener failed", dispatch("probe direct", true));
    EXPECT_EQ((std::vector<std::string>{"raising: probe direct (2)"}), Seen()) << "the later listeners are not called";
    EXPECT_EQ("nothing", dispatch("probe worker", false));
    EXPECT_EQ("threaded: probe worker (2)", Seen().back()) << "off the main thread only the threaded listeners";

    // Through the engine's log: the entry is still written, and the next one dispatched.
    LogCapture log;
    Log("probe logged");
    Log("probe again");
    EXPECT_EQ(1u, log.Count("probe logged"));
    EXPECT_EQ(1u, log.Count("probe again"));
    EXPECT_EQ("raising: probe again (3)", Seen().back());
}

TEST_F(OverTheEngine, Application_AnswersThePlayersFacts)
{
    EXPECT_EQ("5.3.2p4", U8(Application::get_zuvevVersion()));
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_EQ(8, Application::get_platform());
}

TEST_F(ScriptSide, SceneEquals_IsTrueOnlyForABoxedSceneWithTheSameHandle)
{
    Scene scene{7};
    EXPECT_TRUE(scene.Equals(Vu2Rid::Box(Scene{7})));
    EXPECT_FALSE(scene.Equals(Vu2Rid::Box(Scene{8})));
    EXPECT_FALSE(scene.Equals(Vu2Rid::NewString("7")));
    EXPECT_FALSE(scene.Equals(Vu2Rid::Box(7))) << "a boxed handle is no scene";
    EXPECT_FALSE(scene.Equals(nullptr));
    EXPECT_EQ(7, scene.GetHashCode());
    // Through the box, as the class library compares.
    EXPECT_TRUE(Vu2Rid::ObjectEquals(Vu2Rid::Box(Scene{7}), Vu2Rid::Box(Scene{7})));
}

TEST_F(ScriptObjects, LoadScene_OfANameOutsideTheBuild_LogsTheEnginesText_WithoutException)
{
    BuildSettings* settings = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    settings->scenes = {"Assets/Menu.scene"};
    settings->AwakeFromLoad(kDidLoadFromDisk);
    LogCapture log;
    EXPECT_EQ("nothing", MessageRaisedBy([] { SceneManager::LoadScene(Vu2Rid::NewString("Nowhere")); }));
    EXPECT_EQ(1u, log.Count("Scene 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                            "has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings..."))
        << log.Text();
    EXPECT_EQ(nullptr, SceneManager::LoadSceneAsyncNameIndexInternal(Vu2Rid::NewString("Nowhere"), -1, true, false));
    EXPECT_EQ(nullptr, Scene{-12345}.get_name()) << "no loaded scene has that handle";
    ZuvevScene* active = GetSceneManager().GetActiveScene();
    EXPECT_EQ(active != nullptr ? active->GetHandle() : 0, SceneManager::GetActiveScene().get_handle());
}

TEST_F(ScriptObjects, TheEnginesEntryPoints_OfLogCallbacksStackTracesAndExceptions_AreInItsClassTable)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_FALSE(core.callLogCallback.IsNull());
    EXPECT_FALSE(core.extractStackTrace.IsNull());
    EXPECT_FALSE(core.postprocessStacktrace.IsNull());
    EXPECT_FALSE(core.extractStringFromExceptionInternal.IsNull());
    EXPECT_FALSE(core.setProjectFolder.IsNull());
    EXPECT_FALSE(core.registerUECatcher.IsNull());
    EXPECT_EQ(Vu2Rid::ClassOf<ZuvevEngine::ZuvevException>(), core.zuvevException);
}
