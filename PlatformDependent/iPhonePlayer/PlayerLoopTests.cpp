#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/RenderBufferManagerStandIn.h"
#include "Runtime/Graphics/RenderManagerStandIn.h"
#include "Runtime/Graphics/ScreenManagerStandIn.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/StandInCallLog.h"

namespace PlayerLoopTest
{
    const char* const kAssembly = "Assembly-PlayerLoopTest.dll";

    // Traces each update phase and the application messages ("R.Update", ...).
    class Recorder : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Recorder, ZuvevEngine::MonoBehaviour)
    public:
        void Update() { TraceCall(this, "Update"); }
        void FixedUpdate() { TraceCall(this, "FixedUpdate"); }
        void LateUpdate() { TraceCall(this, "LateUpdate"); }
        void OnMessage(System::String*) { TraceCall(this, "OnMessage"); }
        void OnApplicationPause(bool paused) { TraceCall(this, paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
        void OnApplicationFocus(bool focused) { TraceCall(this, focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)"); }
        void OnApplicationQuit() { TraceCall(this, "OnApplicationQuit"); }
    };

    // Records the core table's mouse-event entry point until the input
    // facade's class of that name exists.
    class SendMouseEvents : public System::Object
    {
        VU2RID_CLASS(SendMouseEvents, System::Object)
    public:
        static void DoSendMouseEvents(int32_t mode) { ScriptTrace().push_back("SendMouseEvents(" + std::to_string(mode) + ")"); }
        static void SetMouseMoved() {}
    };

    // The banner's script entry points, counted.
    class ADBannerView : public System::Object
    {
        VU2RID_CLASS(ADBannerView, System::Object)
    public:
        static void FireBannerWasLoaded() { ScriptTrace().push_back("FireBannerWasLoaded"); }
        static void FireBannerWasClicked() { ScriptTrace().push_back("FireBannerWasClicked"); }
        static void FireBannerFailedToLoad() { ScriptTrace().push_back("FireBannerFailedToLoad"); }
    };

    void Queue()
    {
        static const bool s_Queued = [] {
            TestEngineImage::Queue();
            Vu2Rid::QueueImageRegistration([] {
                Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
                Vu2Rid::RegisterClass<Recorder>(image, "", "Recorder");
                Vu2Rid::RegisterClass<SendMouseEvents>(image, "ZuvevEngine", "SendMouseEvents");
                Vu2Rid::RegisterClass<ADBannerView>(image, "ZuvevEngine.iOS", "ADBannerView");
            });
            return true;
        }();
        (void)s_Queued;
    }
}

VU2RID_DESCRIBE(PlayerLoopTest::Recorder)
{
    VU2RID_METHOD(Update);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnMessage);
    VU2RID_METHOD(OnApplicationPause);
    VU2RID_METHOD(OnApplicationFocus);
    VU2RID_METHOD(OnApplicationQuit);
}
VU2RID_DESCRIBE(PlayerLoopTest::SendMouseEvents)
{
    VU2RID_METHOD(DoSendMouseEvents);
    VU2RID_METHOD(SetMouseMoved);
}
VU2RID_DESCRIBE(PlayerLoopTest::ADBannerView)
{
    VU2RID_METHOD(FireBannerWasLoaded);
    VU2RID_METHOD(FireBannerWasClicked);
    VU2RID_METHOD(FireBannerFailedToLoad);
}

namespace
{
    const bool s_Queued = (PlayerLoopTest::Queue(), true);
    using Trace = std::vector<std::string>;

    template<int Slot>
    void RecordSlot()
    {
        ScriptTrace().push_back("slot" + std::to_string(Slot));
    }
    template<int Slot>
    void RecordDisplaySlot(int display)
    {
        ScriptTrace().push_back("slot" + std::to_string(Slot) + "(" + std::to_string(display) + ")");
    }

    void FillEverySlot()
    {
#define FILL_SLOT(slot, name) gPlayerLoopCallbacks.name = &RecordSlot<slot>;
#define FILL_DISPLAY_SLOT(slot, name) gPlayerLoopCallbacks.name = &RecordDisplaySlot<slot>;
        ZUVEV_PLAYER_LOOP_SLOTS(FILL_SLOT, FILL_DISPLAY_SLOT)
#undef FILL_SLOT
#undef FILL_DISPLAY_SLOT
    }

    void RecordStandIn(const char* name) { ScriptTrace().push_back(name); }

    void RecordDevice(GfxDeviceNull::Call call)
    {
        switch (call)
        {
            case GfxDeviceNull::kBeginFrame: ScriptTrace().push_back("gfx.BeginFrame"); break;
            case GfxDeviceNull::kEndFrame: ScriptTrace().push_back("gfx.EndFrame"); break;
            case GfxDeviceNull::kPresentFrame: ScriptTrace().push_back("gfx.PresentFrame"); break;
            case GfxDeviceNull::kResetFrameStats: ScriptTrace().push_back("gfx.ResetFrameStats"); break;
            default: break;
        }
    }

    void RecordDelayedCall(Object*, void* userData)
    {
        ScriptTrace().push_back("delayed" + std::to_string(reinterpret_cast<intptr_t>(userData)));
    }

    class RecordingHook : public PlayerLoopHook
    {
    public:
        void Run() override { ScriptTrace().push_back("hook"); }
    };

    class PlayerLoopTests : public ScriptComponentTest
    {
    protected:
        PlayerLoopTests() : ScriptComponentTest({PlayerLoopTest::kAssembly}) {}

        void SetUp() override
        {
            ScriptComponentTest::SetUp();
            {
                // Rebuilt over the test assembly's entry points; the test
                // engine image lacks most of the table.
                LogCapture quiet;
                InitializeCoreScriptingClasses();
            }
            ResetPlayerLoopForTests();
            SetGfxDevice(&m_Device);
            SetRenderManagerPtr(&m_RenderManager);
            InitScreenManager();
            InitRenderBufferManager();
            MakeManager<InputManager>(ManagerContext::kInputManager);
            m_Build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
            m_Build->usesOnMouseEvents = false;
            m_Build->AwakeFromLoad(kDefaultAwakeFromLoad);
            StandInCallLog::Reset();
            ScriptTrace().clear();
        }

        void TearDown() override
        {
            StandInCallLog::SetObserver(nullptr);
            m_Device.SetCallObserver(nullptr);
            if (m_UpdateNode)
                m_UpdateNode->RemoveFromList();
            m_UpdateNode.reset();
            SetWorldPlayingForTests(true);
            ResetPlayerLoopForTests();
            CleanupRenderBufferManager();
            ReleaseScreenManager();
            SetRenderManagerPtr(nullptr);
            SetGfxDevice(nullptr);
            ScriptComponentTest::TearDown();
        }

        // A recording script component on "R", also in the plain update list,
        // a repeating delayed call in each pass the loop runs, one queued
        // script message and a raised will-pause event; then every call of
        // the next frame is traced.
        void RecordEverything()
        {
            Zuvev::GameObject& recorder = MakeGameObject("R");
            MonoBehaviour& behaviour = AddScript(recorder, ScriptClass("", "Recorder"));
            m_UpdateNode.reset(new BehaviourListNode(&behaviour));
            GetUpdateManager().AddBehaviour(*m_UpdateNode, 0);
            for (int mask : {DelayedCallManager::kRunAtFrameStart, DelayedCallManager::kRunInFixedStep,
                             DelayedCallManager::kRunInFrame, DelayedCallManager::kRunAtEndOfFrame})
                GetDelayedCallManager().CallDelayed(&RecordDelayedCall, PPtr<Object>(&recorder), -1.0F,
                                                    reinterpret_cast<void*>(intptr_t(mask)), -1.0F, nullptr, mask);
            FillEverySlot();
            StandInCallLog::SetObserver(&RecordStandIn);
            m_Device.SetCallObserver(&RecordDevice);
        }

        void Frame(double seconds = 0.02, bool batchMode = false, bool rendering = true)
        {
            m_Clock->AdvanceSeconds(seconds);
            PlayerLoop(batchMode, rendering, &m_Hook);
        }

        static bool Has(const Trace& trace, const std::string& entry)
        {
            return std::find(trace.begin(), trace.end(), entry) != trace.end();
        }

        GfxDeviceNull m_Device;
        RenderManager m_RenderManager;
        RecordingHook m_Hook;
        std::unique_ptr<BehaviourListNode> m_UpdateNode;
        BuildSettings* m_Build = nullptr;
    };
}

TEST_F(PlayerLoopTests, APlayingFrameWithOneFixedStep_CallsEverythingInTheFrameOrder)
{
    RecordEverything();
    m_Build->usesOnMouseEvents = true;
    ZuvevSendMessage("R", "OnMessage", "m");
    iphone::ShouldFireWillPause();
    Frame();
    const Trace expected = {
        "slot18", "slot17", "slot39", "slot34", "slot35",
        "RenderBufferManager::GarbageCollect", "slot19", "slot14",
        "delayed4",
        "R.OnApplicationPause(true)", "slot30",
        "slot31", "slot6", "R.FixedUpdate", "slot25", "slot9", "slot37", "slot2", "slot8", "slot28", "delayed1",
        "slot3", "slot7", "slot43", "SendMouseEvents(1)",
        "slot0", "slot32", "R.Update", "slot23", "delayed2", "slot1",
        "slot26", "slot10", "slot27", "slot36",
        "slot20", "R.LateUpdate", "slot38", "slot40", "slot24", "delayed2", "slot14", "slot15", "slot16", "slot22",
        "slot5", "slot21", "RenderManager::UpdateAllRenderers", "slot33", "hook",
        "SkinnedMeshRenderer::UpdateAllSkinnedMeshes", "R.OnMessage", "R.Update", "hook",
        "slot29", "slot11", "slot12",
        "RenderManager::RenderOffscreenCameras", "gfx.BeginFrame", "RenderManager::RenderCameras", "slot13(0)", "slot42(0)",
        "delayed32", "slot41", "gfx.EndFrame", "gfx.PresentFrame",
        "Shader::HandleShadersWithErrors",
        "gfx.ResetFrameStats",
    };
    EXPECT_EQ(expected, ScriptTrace());
}
