// A script exception on its way into the engine's log: caught by the
// engine's call of a message method, turned into text by StackTraceUtility
// and cleaned, with the frame of the script that threw.

#include <string>
#include <vector>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Testing/LogCapture.h"

using ZuvevEngine::Application;
using ZuvevEngine::GameObject;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::U8;

namespace ScriptExceptionTest
{
    int s_Updates = 0;
    std::vector<std::string> s_Received;

    // Logs an error from its Update, as Debug.LogError does.
    class Talker : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Talker, ZuvevEngine::MonoBehaviour)
    public:
        void Update() { ZuvevEngine::Debug::LogError(Vu2Rid::NewString("talking")); }
    };

    class Thrower : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Thrower, ZuvevEngine::MonoBehaviour)
    public:
        void Update()
        {
            ++s_Updates;
            Vu2Rid::RaiseException("System", "InvalidOperationException", "boom");
        }
        // What a log listener gets: the message and the cleaned stack text.
        static void Received(System::String* message, System::String* stackTrace, ZuvevEngine::LogType type)
        {
            s_Received.push_back(U8(message) + "|" + U8(stackTrace) + "|" + std::to_string(static_cast<int>(type)));
        }
    };
}
VU2RID_DESCRIBE(ScriptExceptionTest::Talker) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(ScriptExceptionTest::Thrower)
{
    VU2RID_METHOD(Update);
    VU2RID_METHOD(Received);
}

namespace
{
    using ScriptExceptionTest::Talker;
    using ScriptExceptionTest::Thrower;

    const char kTestAssembly[] = "Assembly-ScriptExceptionTests.dll";
    void RegisterScriptExceptionTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kTestAssembly);
        Vu2Rid::RegisterClass<Talker>(image, "Game", "Talker");
        Vu2Rid::RegisterClass<Thrower>(image, "Game", "Thrower");
    }

    class ScriptExceptions : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            // Once the engine assembly is in: the script's base lives there.
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(RegisterScriptExceptionTestImage), true);
            (void)s_Registered;
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, kTestAssembly});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        void TearDown() override
        {
            Application::s_LogCallbackHandler = nullptr;
            Application::SetLogCallbackDefined(false);
            OverTheEngine::TearDown();
        }
    };
}

TEST_F(ScriptExceptions, AnExceptionInUpdate_IsLoggedOnceWithTheCleanedTrace_AndTheNextFrameStillCallsUpdate)
{
    GameObject* host = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Host"));
    ASSERT_NE(nullptr, host->AddComponent<Thrower>());
    Application::add_logMessageReceived(Vu2Rid::NewDelegate<ZuvevEngine::LogCallback, &Thrower::Received>());
    ScriptExceptionTest::s_Updates = 0;
    ScriptExceptionTest::s_Received.clear();

    LogCapture log;
    GetBehaviourManager().Update();
    std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size()) << log.Text();
    EXPECT_EQ(kScriptingExceptionLogMode, entries[0].mode);
    EXPECT_EQ(0u, entries[0].text.find("InvalidOperationException: boom\n  at Game.Thrower.Update ()")) << entries[0].text;
    ASSERT_EQ(1u, ScriptExceptionTest::s_Received.size());
    EXPECT_EQ("InvalidOperationException: boom|Game.Thrower.Update ()\n|4", ScriptExceptionTest::s_Received[0]);

    GetBehaviourManager().Update();
    EXPECT_EQ(2, ScriptExceptionTest::s_Updates) << "the next frame calls Update again";
    EXPECT_EQ(2u, ScriptExceptionTest::s_Received.size());
    ZuvevEngine::Object::DestroyImmediate(host);
}

TEST_F(ScriptExceptions, AnEntryLoggedFromAScriptsUpdate_CarriesTheScriptsFrame_WithoutTheUtilitysOwn)
{
    GameObject* host = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Host"));
    ASSERT_NE(nullptr, host->AddComponent<Talker>());
    Application::add_logMessageReceived(Vu2Rid::NewDelegate<ZuvevEngine::LogCallback, &Thrower::Received>());
    ScriptExceptionTest::s_Received.clear();

    GetBehaviourManager().Update();
    ASSERT_EQ(1u, ScriptExceptionTest::s_Received.size());
    EXPECT_EQ("talking|Game.Talker:Update()\n|0", ScriptExceptionTest::s_Received[0]);
    ZuvevEngine::Object::DestroyImmediate(host);
}
