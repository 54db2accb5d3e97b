#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/iOS/Advertising.h"
#include "Platform/KitJournal/KitJournal.h"
#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/GUILayerTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Director/Core/DirectorPlayer.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Testing/LogCapture.h"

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
        // From the engine assembly's mouse events, when a camera finds R under the mouse.
        void OnMouseEnter() { TraceCall(this, "OnMouseEnter"); }
        void OnMouseOver() { TraceCall(this, "OnMouseOver"); }
    };

    // Traces the camera messages of the camera it is on ("Camera.OnPreCull", ...).
    class CameraRecorder : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(CameraRecorder, ZuvevEngine::MonoBehaviour)
    public:
        void OnPreCull() { TraceCall(this, "OnPreCull"); }
        void OnPreRender() { TraceCall(this, "OnPreRender"); }
        void OnPostRender() { TraceCall(this, "OnPostRender"); }
    };

    // Callbacks of the engine assembly's banner events, traced by name.
    class BannerListener : public System::Object
    {
        VU2RID_CLASS(BannerListener, System::Object)
    public:
        static void Loaded() { ScriptTrace().push_back("BannerWasLoaded"); }
        static void Clicked() { ScriptTrace().push_back("BannerWasClicked"); }
        static void FailedToLoad() { ScriptTrace().push_back("BannerFailedToLoad"); }
    };

    // The classes derive from the engine assembly's, so they are queued after
    // it: from the fixture, never from a static initialiser (which may run
    // before the assembly's own).
    void Queue()
    {
        static const bool s_Queued = [] {
            Vu2Rid::QueueImageRegistration([] {
                Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
                Vu2Rid::RegisterClass<Recorder>(image, "", "Recorder");
                Vu2Rid::RegisterClass<CameraRecorder>(image, "", "CameraRecorder");
                Vu2Rid::RegisterClass<BannerListener>(image, "", "BannerListener");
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
    VU2RID_METHOD(OnMouseEnter);
    VU2RID_METHOD(OnMouseOver);
}
VU2RID_DESCRIBE(PlayerLoopTest::CameraRecorder)
{
    VU2RID_METHOD(OnPreCull);
    VU2RID_METHOD(OnPreRender);
    VU2RID_METHOD(OnPostRender);
}
VU2RID_DESCRIBE(PlayerLoopTest::BannerListener)
{
    VU2RID_METHOD(Loaded);
    VU2RID_METHOD(Clicked);
    VU2RID_METHOD(FailedToLoad);
}

namespace
{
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

    void RecordUpdateAllRenderers() { ScriptTrace().push_back("renderers.UpdateAll"); }

    // The skinned-mesh step shows in the trace as the geometry jobs it schedules.
    class LoopDevice : public GfxDeviceNull
    {
    public:
        void ScheduleGeometryJobsInternal(GeometryJobFunc* function, const GeometryJobInstruction* instructions, unsigned count) override
        {
            if (traceGeometryJobs)
                ScriptTrace().push_back("gfx.ScheduleGeometryJobs(" + std::to_string(count) + ")");
            GfxDeviceNull::ScheduleGeometryJobsInternal(function, instructions, count);
        }
        bool traceGeometryJobs = false;
    };

    // A skinned renderer made from code; drawing is not the engine's.
    class LoopSkinnedRenderer : public SkinnedMeshRenderer
    {
    public:
        LoopSkinnedRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : SkinnedMeshRenderer(label, mode) {}
        void Render(int, const ChannelAssigns&) override {}
    };

    void RecordDevice(GfxDeviceNull::Call call)
    {
        switch (call)
        {
            case GfxDeviceNull::kBeginFrame: ScriptTrace().push_back("gfx.BeginFrame"); break;
            case GfxDeviceNull::kEndFrame: ScriptTrace().push_back("gfx.EndFrame"); break;
            case GfxDeviceNull::kPresentFrame: ScriptTrace().push_back("gfx.PresentFrame"); break;
            case GfxDeviceNull::kResetFrameStats: ScriptTrace().push_back("gfx.ResetFrameStats"); break;
            case GfxDeviceNull::kDestroyRenderSurfacePlatform: ScriptTrace().push_back("gfx.DestroyRenderSurface"); break;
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

    public:
        void SetUp() override
        {
            PlayerLoopTest::Queue();
            ScriptComponentTest::SetUp();
            // The engine assembly's mouse events read the input through its internal calls.
            RegisterAllInternalCalls();
            InitializeCoreScriptingClasses();
            ResetPlayerLoopForTests();
            SetGfxDevice(&m_Device);
            RenderManager::InitializeClass();
            m_SavedUpdateAllRenderers = RenderManagerInternal::UpdateAllRenderersCallback();
            InitScreenManager();
            InitRenderBufferManager();
            MakeManager<InputManager>(ManagerContext::kInputManager);
            m_Build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
            m_Build->usesOnMouseEvents = false;
            m_Build->AwakeFromLoad(kDefaultAwakeFromLoad);
            m_FrameManagers = std::make_unique<CameraFrameManagers>();
            ScriptTrace().clear();
        }

        void TearDown() override
        {
            m_Device.SetCallObserver(nullptr);
            m_Device.traceGeometryJobs = false;
            if (SkinnedMeshRenderer* skinned = dynamic_instanceID_cast_object<SkinnedMeshRenderer>(Object::IDToPointer(m_SkinnedID)))
            {
                skinned->EndCurrentSkinningInstance();
                skinned->RemoveFromActiveList();
            }
            if (Object* mesh = Object::IDToPointer(m_SkinnedMeshID))
                DestroySingleObject(mesh);
            m_SkinnedID = m_SkinnedMeshID = 0;
            if (m_OwnsJobSystem)
                DestroyJobSystem();
            m_OwnsJobSystem = false;
            if (m_UpdateNode)
                m_UpdateNode->RemoveFromList();
            m_UpdateNode.reset();
            SetWorldPlayingForTests(true);
            ResetPlayerLoopForTests();
            CleanupRenderBufferManager();
            ReleaseScreenManager();
            g_ViewInfo = ViewInfo();
            SetRenderManagerUpdateAllRenderersCallback(m_SavedUpdateAllRenderers);
            m_FrameManagers.reset();
            ScriptComponentTest::TearDown();
            RenderManager::CleanupClass();
            SetGfxDevice(nullptr);
        }

        // A recording script component on "R", also in the plain update list,
        // a repeating delayed call in each pass the loop runs, one queued
        // script message and a raised will-pause event; then every call of
        // the next frame is traced.
        MonoBehaviour& RecordEverything()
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
            // The skinned-mesh step's geometry jobs run on the job system, as in the player.
            if (!JobQueueCreated())
            {
                CreateJobSystem();
                m_OwnsJobSystem = true;
            }
            AddSkinnedRenderer(recorder);
            SetRenderManagerUpdateAllRenderersCallback(&RecordUpdateAllRenderers);
            m_Device.SetCallObserver(&RecordDevice);
            m_Device.traceGeometryJobs = true;
            return behaviour;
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

        // A skinned renderer on the active list, with a one-triangle mesh: one
        // geometry job a frame.
        void AddSkinnedRenderer(Zuvev::GameObject& gameObject)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            const Vector3f positions[] = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0} };
            mesh->SetVertices(positions, 3);
            const uint32_t indices[] = { 0, 1, 2 };
            EXPECT_TRUE(mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles));
            m_SkinnedMeshID = mesh->GetInstanceID();
            LoopSkinnedRenderer* skinned = ZUVEV_NEW_ALIGNED(LoopSkinnedRenderer, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(skinned);
            skinned->Reset();
            Zuvev::GameObject::AddComponentInternal(gameObject, *skinned);
            skinned->SetMesh(mesh);
            skinned->AddToActiveList();
            m_SkinnedID = skinned->GetInstanceID();
        }

        LoopDevice m_Device;
        int m_SkinnedID = 0;
        int m_SkinnedMeshID = 0;
        bool m_OwnsJobSystem = false;
        std::unique_ptr<CameraFrameManagers> m_FrameManagers;
        void (*m_SavedUpdateAllRenderers)() = nullptr;
        RecordingHook m_Hook;
        std::unique_ptr<BehaviourListNode> m_UpdateNode;
        BuildSettings* m_Build = nullptr;
    };
}

// The mouse events are the engine assembly's own: a camera whose GUI layer
// finds R under the mouse makes R hear them where the loop sends them.
TEST_F(PlayerLoopTests, APlayingFrameWithOneFixedStep_CallsEverythingInTheFrameOrder)
{
    MonoBehaviour& recorder = RecordEverything();
    RegisterTestGUIElementClass();
    GetScriptingManager().RebuildClassIDToScriptingClass();  // the script side wraps the test element as a behaviour
    ViewInfo_OnViewResized(640, 1136, 1);
    Zuvev::GameObject& camera = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
    auto* element = static_cast<TestGUIElement*>(AddComponentUnchecked(recorder.GetGameObject(), TestGUIElement::kClassID, nullptr, nullptr, nullptr));
    ASSERT_NE(nullptr, element);
    element->m_ScreenRect = Rectf(0.0F, 0.0F, 640.0F, 1136.0F);
    AddScript(camera, ScriptClass("", "CameraRecorder"));
    // A camera drawing into a texture renders before the displays.
    Zuvev::GameObject& offScreen = CreateGameObject("Target", "Transform", "Camera", nullptr);
    AddScript(offScreen, ScriptClass("", "CameraRecorder"));
    RenderTexture* target = CreateObjectFromCode<RenderTexture>();
    target->SetWidth(32);
    target->SetHeight(32);
    offScreen.QueryComponent<Camera>()->SetTargetTexture(target);
    m_Build->usesOnMouseEvents = true;
    ZuvevSendMessage("R", "OnMessage", "m");
    iphone::ShouldFireWillPause();
    // A temporary texture returned 15 collections ago: this frame's collection
    // is its 16th, so the device destroys its colour and depth surfaces there.
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
    RenderTexture* temporary = GetRenderBufferManager().GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0, kRTReadWriteDefault, 1);
    ASSERT_NE(nullptr, temporary);
    ASSERT_TRUE(temporary->IsCreated());
    GetRenderBufferManager().ReleaseTempBuffer(temporary);
    for (int frame = 0; frame < 15; ++frame)
        GetRenderBufferManager().GarbageCollect(15);
    Frame();
    GetGraphicsCaps() = savedCaps;
    const Trace expected = {
        "slot18", "slot17", "slot39", "slot34", "slot35",
        "gfx.DestroyRenderSurface", "gfx.DestroyRenderSurface", "slot19", "slot14",
        "delayed4",
        "R.OnApplicationPause(true)", "slot30",
        "slot31", "slot6", "R.FixedUpdate", "slot25", "slot9", "slot37", "slot2", "slot8", "slot28", "delayed1",
        "slot3", "slot7", "slot43", "R.OnMouseEnter", "R.OnMouseOver",
        "slot0", "slot32", "R.Update", "slot23", "delayed2", "slot1",
        "slot26", "slot10", "slot27", "slot36",
        "slot20", "R.LateUpdate", "slot38", "slot40", "slot24", "delayed2", "slot14", "slot15", "slot16", "slot22",
        "slot5", "slot21", "renderers.UpdateAll", "slot33", "hook",
        "gfx.ScheduleGeometryJobs(1)", "R.OnMessage", "R.Update", "hook",
        "slot29", "slot11", "slot12",
        // The first camera render begins the device's frame.
        "Target.OnPreCull", "gfx.BeginFrame", "Target.OnPreRender", "Target.OnPostRender",
        "Camera.OnPreCull", "Camera.OnPreRender", "Camera.OnPostRender", "slot13(0)", "slot42(0)",
        "delayed32", "slot41", "gfx.EndFrame", "gfx.PresentFrame",
        "gfx.ResetFrameStats",
    };
    EXPECT_EQ(expected, ScriptTrace());
    DestroyObjectHighLevel(&camera, true);
    DestroyObjectHighLevel(&offScreen, true);
    DestroySingleObject(target);
}

namespace
{
    int s_FixedStepsSeen = -1;
    // Slot 1 runs after the fixed steps and before anything presents.
    void ReadFixedUpdateCount()
    {
        s_FixedStepsSeen = GetFrameStats().fixedUpdateCount;
        ScriptTrace().push_back("slot1");
    }
}

TEST_F(PlayerLoopTests, FrameVariants_TakeOnlyTheStepsTheirStateCallsFor)
{
    struct Case
    {
        const char* name;
        std::function<void(PlayerLoopTests&)> before;  // state, then the frame
        std::vector<std::string> present;
        std::vector<std::string> absent;
        int fixedSteps;
    };
    const Case cases[] = {
        {"not playing",
         [](PlayerLoopTests& t) { SetWorldPlayingForTests(false); t.Frame(); },
         {"R.Update", "Camera.OnPreCull", "Camera.OnPostRender"},
         {"slot31", "slot6", "R.FixedUpdate", "slot2", "slot8", "slot28", "delayed1", "slot3", "slot7", "slot26", "slot36"},
         1},
        {"time scale 0",
         [](PlayerLoopTests& t) { GetTimeManager().SetTimeScale(0.0F); t.Frame(); t.Frame(); },
         {"slot4", "R.Update"},
         {},
         -1},
        {"fixed time ahead of frame time",
         [](PlayerLoopTests& t) { t.Frame(0.005); },
         {"R.Update"},
         {"slot6", "R.FixedUpdate"},
         0},
        {"first frame after a reset",
         [](PlayerLoopTests& t) { GetTimeManager().ResetTime(true); t.Frame(5.0); },
         {"slot6", "R.FixedUpdate"},
         {},
         1},
        {"batch mode",
         [](PlayerLoopTests& t) { t.Frame(0.02, true); },
         {"delayed32", "slot41"},
         {"Camera.OnPreCull", "gfx.BeginFrame", "gfx.PresentFrame"},
         1},
        {"rendering off",
         [](PlayerLoopTests& t) { t.Frame(0.02, false, false); },
         {"R.Update"},
         {"delayed32", "slot41", "slot5", "slot29", "Camera.OnPreCull", "gfx.ScheduleGeometryJobs(1)"},
         1},
    };
    RecordEverything();
    Zuvev::GameObject& camera = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    AddScript(camera, ScriptClass("", "CameraRecorder"));
    gPlayerLoopCallbacks.PostUpdateHook = &ReadFixedUpdateCount;
    for (const Case& c : cases)
    {
        // A frame that catches the clock up first, so each case starts alike.
        Frame(0.02);
        ScriptTrace().clear();
        s_FixedStepsSeen = -1;
        c.before(*this);
        for (const std::string& entry : c.present)
            EXPECT_TRUE(Has(ScriptTrace(), entry)) << c.name << ": " << entry;
        for (const std::string& entry : c.absent)
            EXPECT_FALSE(Has(ScriptTrace(), entry)) << c.name << ": " << entry;
        if (c.fixedSteps >= 0)
        {
            EXPECT_EQ(c.fixedSteps, s_FixedStepsSeen) << c.name;
        }
        SetWorldPlayingForTests(true);
        GetTimeManager().SetTimeScale(1.0F);
    }
    // Time scale 0: slot 4 in every frame of the case.
    ScriptTrace().clear();
    GetTimeManager().SetTimeScale(0.0F);
    Frame();
    Frame();
    EXPECT_EQ(2, std::count(ScriptTrace().begin(), ScriptTrace().end(), "slot4"));
    GetTimeManager().SetTimeScale(1.0F);
    DestroyObjectHighLevel(&camera, true);
}

namespace
{
    void ReenterPlayerLoop()
    {
        ScriptTrace().push_back("slot39");
        PlayerLoop();
    }
}

TEST_F(PlayerLoopTests, ARecursiveCall_IsRefusedWithAnError_AndLeavesTimeAndTheFrameCountAlone)
{
    RecordEverything();
    gPlayerLoopCallbacks.PlayerLoopBeginHook = &ReenterPlayerLoop;
    Frame();
    const int frames = GetTimeManager().GetFrameCount();
    const double time = GetTimeManager().GetCurTime();
    ScriptTrace().clear();
    LogCapture log;
    m_Clock->AdvanceSeconds(0.02);
    PlayerLoop();
    EXPECT_EQ(1, log.Count("the PlayerLoop internal function has been called recursively"));
    EXPECT_EQ(1, std::count(ScriptTrace().begin(), ScriptTrace().end(), "slot18")) << "the inner call ran nothing";
    EXPECT_EQ(1, std::count(ScriptTrace().begin(), ScriptTrace().end(), "R.LateUpdate"));
    EXPECT_EQ(frames + 1, GetTimeManager().GetFrameCount());
    EXPECT_GT(GetTimeManager().GetCurTime(), time);

    // The guard is cleared after the frame: the next one runs.
    gPlayerLoopCallbacks.PlayerLoopBeginHook = nullptr;
    log.Clear();
    Frame();
    EXPECT_EQ("", log.Text());
}

TEST_F(PlayerLoopTests, PresentMode0_PresentsTheFirstFrameAtOnce_LaterOnesAtTheNextLoop_AndAgainAtOnceAfterAResolutionChange)
{
    m_Device.SetPresentMode(0);
    Frame();
    EXPECT_EQ(1, m_Device.GetCallCount(GfxDeviceNull::kPresentFrame));
    EXPECT_FALSE(GetHasFrameToPresent());
    Frame();
    EXPECT_EQ(1, m_Device.GetCallCount(GfxDeviceNull::kPresentFrame)) << "waits for the next loop";
    EXPECT_TRUE(GetHasFrameToPresent());
    Frame();
    EXPECT_EQ(2, m_Device.GetCallCount(GfxDeviceNull::kPresentFrame)) << "the previous frame, at the loop's start";

    GetScreenManager().RequestResolution(320, 480, true, 60);
    Frame();  // applies the change: the waiting frame is dropped
    EXPECT_FALSE(GetHasFrameToPresent());
    const int presented = m_Device.GetCallCount(GfxDeviceNull::kPresentFrame);
    Frame();
    EXPECT_EQ(presented + 1, m_Device.GetCallCount(GfxDeviceNull::kPresentFrame)) << "presented right after drawing";
    EXPECT_FALSE(GetHasFrameToPresent());

    m_Device.SetPresentMode(1);
    m_Device.ResetCallCounts();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(3, m_Device.GetCallCount(GfxDeviceNull::kPresentFrame));
}

TEST_F(PlayerLoopTests, Pause_IgnoresPausingWhilePaused_AndTheFirstFrameAfterResumingAdvancesOneScaledStep)
{
    Frame();
    SetPlayerPause(kPlayerPaused, true);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    SetPlayerPause(kPlayerPausing, true);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());

    GetTimeManager().SetTimeScale(0.5F);
    m_Clock->AdvanceSeconds(30.0);  // paused: the shell drives no frames
    SetPlayerPause(kPlayerRunning, true);
    PlayerLoop();  // no audio module is registered: nothing else is asked
    EXPECT_FLOAT_EQ(0.02F * 0.5F, GetTimeManager().GetDeltaTime());
    GetTimeManager().SetTimeScale(1.0F);
}

TEST_F(PlayerLoopTests, Focus_IsSentOnlyForBuildsNewerThan261_AndQuitSendsOnApplicationQuit)
{
    Zuvev::GameObject& recorder = MakeGameObject("R");
    AddScript(recorder, ScriptClass("", "Recorder"));
    struct Case
    {
        const char* version;
        bool sent;
    };
    for (const Case& c : {Case{"1.6.0", false}, Case{"5.3.2p4", true}})
    {
        ResetPlayerLoopForTests();
        m_Build->m_Version = c.version;
        m_Build->AwakeFromLoad(kDefaultAwakeFromLoad);
        ScriptTrace().clear();
        SetPlayerFocus(true);
        EXPECT_EQ(c.sent, Has(ScriptTrace(), "R.OnApplicationFocus(true)")) << c.version;
    }

    ScriptTrace().clear();
    EXPECT_TRUE(NotifyPlayerQuit(false)) << "without player settings there is nothing to tell";
    EXPECT_TRUE(ScriptTrace().empty());
    MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    EXPECT_TRUE(NotifyPlayerQuit(true));
    EXPECT_EQ((Trace{"R.OnApplicationQuit"}), ScriptTrace());
    EXPECT_TRUE(GetInputManager().ShouldQuit());
}

TEST_F(PlayerLoopTests, DeferredEvents_AreDeliveredOncePerFrame_PauseBeforeResume)
{
    using ZuvevEngine::iOS::ADBannerView;
    using PlayerLoopTest::BannerListener;
    ADBannerView::add_onBannerWasLoaded(Vu2Rid::NewDelegate<ADBannerView::BannerWasLoadedDelegate, &BannerListener::Loaded>());
    ADBannerView::add_onBannerWasClicked(Vu2Rid::NewDelegate<ADBannerView::BannerWasClickedDelegate, &BannerListener::Clicked>());
    ADBannerView::add_onBannerFailedToLoad(Vu2Rid::NewDelegate<ADBannerView::BannerFailedToLoadDelegate, &BannerListener::FailedToLoad>());
    Zuvev::GameObject& recorder = MakeGameObject("R");
    AddScript(recorder, ScriptClass("", "Recorder"));
    iphone::ShouldFireWillResume();
    iphone::ShouldFireWillPause();
    for (int i = 0; i < 4; ++i)
        iphone::ShouldFireAdBannerWasLoaded();
    // The platform kits' replies come once per frame, after the deferred events.
    RegisterKitPump("test kit", [] { ScriptTrace().push_back("kit replies"); });
    Frame();
    EXPECT_EQ(1, std::count(ScriptTrace().begin(), ScriptTrace().end(), "kit replies"));
    EXPECT_LT(std::find(ScriptTrace().begin(), ScriptTrace().end(), "R.OnApplicationPause(false)"),
              std::find(ScriptTrace().begin(), ScriptTrace().end(), "kit replies"));
    ScriptTrace().erase(std::remove(ScriptTrace().begin(), ScriptTrace().end(), "kit replies"), ScriptTrace().end());
    EXPECT_EQ((Trace{"BannerWasLoaded", "R.OnApplicationPause(true)", "R.OnApplicationPause(false)"}),
              Trace(ScriptTrace().begin(), ScriptTrace().begin() + std::min<size_t>(3, ScriptTrace().size())));
    EXPECT_EQ(1, std::count(ScriptTrace().begin(), ScriptTrace().end(), "BannerWasLoaded"));
    EXPECT_FALSE(Has(ScriptTrace(), "BannerWasClicked"));
    EXPECT_FALSE(Has(ScriptTrace(), "BannerFailedToLoad"));
    ScriptTrace().clear();
    Frame();
    EXPECT_FALSE(Has(ScriptTrace(), "BannerWasLoaded"));
    EXPECT_FALSE(Has(ScriptTrace(), "R.OnApplicationPause(true)"));
    EXPECT_EQ(1, std::count(ScriptTrace().begin(), ScriptTrace().end(), "kit replies"));
    UnregisterKitPump("test kit");
    ADBannerView::onBannerWasLoaded = nullptr;
    ADBannerView::onBannerWasClicked = nullptr;
    ADBannerView::onBannerFailedToLoad = nullptr;
}

namespace
{
    // A released playable that traces its destruction.
    class TracedPlayable : public Playable
    {
    public:
        explicit TracedPlayable(const char* name) : m_Name(name) {}
        ~TracedPlayable() override { ScriptTrace().push_back(m_Name); }

    private:
        const char* m_Name;
    };

    void ReleasePlayable(const char* name)
    {
        TracedPlayable* playable = ZUVEV_NEW(TracedPlayable, kMemDirector)(name);
        playable->ScheduleForDestruction();
    }

    // A director player that asks for every stage and traces "director <stage>".
    class TracingPlayer : public DirectorPlayer
    {
    public:
        explicit TracingPlayer(DirectorUpdateMode mode = kDirectorUpdateModeGameTime, DirectorStage prepare = kDirectorStageUpdate, bool traces = true)
            : DirectorPlayer(kMemBaseObject, kCreateObjectFromNonMainThread), m_Mode(mode), m_Prepare(prepare), m_Traces(traces)
        {
        }
        ~TracingPlayer() override { Stop(); }
        void GetStages(dynamic_array<StageDesc>& stages) override
        {
            if (!m_Traces)
                return;
            static const DirectorProcessCallback callbacks[] = {&Trace<0>, &Trace<1>, &Trace<2>, &Trace<3>, &Trace<4>, &Trace<5>, &Trace<6>};
            for (int stage = 0; stage < kDirectorStageCount; ++stage)
                stages.push_back(StageDesc{callbacks[stage], (DirectorStage)stage});
        }
        DirectorUpdateMode GetTimeUpdateMode() const override { return m_Mode; }
        void SetPrepareStage() override { m_Controller->SetPrepareStage(m_Prepare); }

    private:
        template<int Stage>
        static void Trace(const dynamic_array<DirectorJob>&)
        {
            ScriptTrace().push_back("director " + std::to_string(Stage));
        }
        DirectorUpdateMode m_Mode;
        DirectorStage m_Prepare;
        bool m_Traces;
    };

    int s_FixedSteps = 0;
    void CountFixedStep()
    {
        ++s_FixedSteps;
    }

    void ReleaseFromTheUpdateHook()
    {
        ScriptTrace().push_back("slot0");
        ReleasePlayable("~released in the update");
    }
}

// The director's stages run where the loop's slots are, each after the
// playables released before it were destroyed (once).
TEST_F(PlayerLoopTests, DirectorStages_RunInTheLoopsOrder_EachAfterItsPendingDestructions)
{
    RecordEverything();
    DirectorManager::InitializeClass();
    gPlayerLoopCallbacks.PreUpdateHook = &ReleaseFromTheUpdateHook;
    Playable root;
    TracingPlayer player;
    player.Play(&root, nullptr);
    ReleasePlayable("~released before the frame");
    gPlayerLoopCallbacks.FixedUpdateBeforePhysicsHook = &CountFixedStep;
    s_FixedSteps = 0;
    Frame();
    ASSERT_EQ(1, s_FixedSteps);
    Trace director;
    for (const std::string& entry : ScriptTrace())
        if (entry.rfind("director ", 0) == 0 || entry[0] == '~' || entry == "R.FixedUpdate" || entry == "R.Update" || entry == "R.LateUpdate")
            director.push_back(entry);
    // The second "R.Update" is the plain update list's, which runs before rendering.
    EXPECT_EQ((Trace{"R.FixedUpdate", "~released before the frame", "director 0", "director 1", "R.Update", "~released in the update", "director 2",
                     "director 3", "director 4", "R.LateUpdate", "director 5", "R.Update", "director 6"}),
              director);
    player.Stop();
    GetDirectorManager().StopPlayableControllersScheduledForRemoval();
}

// Game time and the DSP clock advance by the frame's delta, unscaled time by
// the unscaled delta; a graph prepared at FixedUpdate advances once per fixed
// step by the fixed delta.
TEST_F(PlayerLoopTests, DirectorTime_AdvancesByEachModesDelta_AndFixedGraphsOncePerFixedStep)
{
    RecordEverything();
    DirectorManager::InitializeClass();
    GetTimeManager().SetTimeScale(0.5F);
    Playable roots[4];
    TracingPlayer dsp(kDirectorUpdateModeDSPClock, kDirectorStageUpdate, false);
    TracingPlayer game(kDirectorUpdateModeGameTime, kDirectorStageUpdate, false);
    TracingPlayer unscaled(kDirectorUpdateModeUnscaledGameTime, kDirectorStageUpdate, false);
    TracingPlayer fixed(kDirectorUpdateModeUnscaledGameTime, kDirectorStageFixedUpdate, false);
    TracingPlayer* players[] = {&dsp, &game, &unscaled, &fixed};
    for (int i = 0; i < 4; ++i)
        players[i]->Play(&roots[i], nullptr);
    gPlayerLoopCallbacks.FixedUpdateBeforePhysicsHook = &CountFixedStep;
    std::vector<int> stepsSeen;
    // At time scale 0.5, 0.12 s of frame time hold three fixed steps of 0.02.
    for (const double seconds : {0.04, 0.12, 0.002, 0.002, 0.002})
    {
        double before[4];
        uint32_t frames[4];
        for (int i = 0; i < 4; ++i)
        {
            before[i] = players[i]->GetTime();
            frames[i] = players[i]->GetController()->GetFrameData().frameId;
        }
        s_FixedSteps = 0;
        Frame(seconds);
        const TimeManager& time = GetTimeManager();
        const int steps = s_FixedSteps;
        stepsSeen.push_back(steps);
        EXPECT_NEAR(time.GetDeltaTime(), dsp.GetTime() - before[0], 1e-6) << seconds;
        EXPECT_NEAR(time.GetDeltaTime(), game.GetTime() - before[1], 1e-6) << seconds;
        EXPECT_NEAR(time.GetUnscaledDeltaTime(), unscaled.GetTime() - before[2], 1e-6) << seconds;
        EXPECT_NEAR(steps * time.GetFixedDeltaTime(), fixed.GetTime() - before[3], 1e-6) << seconds;
        EXPECT_EQ(frames[0] + 1, dsp.GetController()->GetFrameData().frameId) << seconds;
        EXPECT_EQ(frames[3] + steps, fixed.GetController()->GetFrameData().frameId) << seconds;
        EXPECT_EQ(0.5F, game.GetController()->GetFrameData().timeScale);
    }
    EXPECT_NE(stepsSeen.end(), std::find(stepsSeen.begin(), stepsSeen.end(), 3)) << "a frame of three fixed steps: " << stepsSeen[1];
    EXPECT_NE(stepsSeen.end(), std::find(stepsSeen.begin() + 2, stepsSeen.end(), 0)) << "a frame without one";
    GetTimeManager().SetTimeScale(1.0F);
    for (TracingPlayer* player : players)
        player->Stop();
    GetDirectorManager().StopPlayableControllersScheduledForRemoval();
}

namespace
{
    Shader* s_ShaderToWatch = nullptr;
    bool s_SupportedAtPresent = false;
    void NoteShaderAtPresent(GfxDeviceNull::Call call)
    {
        if (call == GfxDeviceNull::kPresentFrame)
            s_SupportedAtPresent = s_ShaderToWatch->IsSupported();
    }
}

// Passes that found their programs unusable mark the shader while drawing;
// it takes the default shader after the frame is presented.
TEST_F(PlayerLoopTests, AShaderMarkedWithErrors_IsDemotedAfterPresent)
{
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    LogCapture log;  // the null device compiles no program of the text's
    ASSERT_TRUE(shader->SetScript(std::string("Shader \"Marked\" { SubShader { Pass {"
                                              " Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"\" } } } } }")));
    Shader::MarkShaderHasErrors(shader);
    s_ShaderToWatch = shader;
    m_Device.SetCallObserver(&NoteShaderAtPresent);
    Frame();
    EXPECT_TRUE(s_SupportedAtPresent);
    EXPECT_FALSE(shader->IsSupported());
    DestroySingleObject(shader);
}

namespace
{
    // A scene renderer whose world box follows a position the test moves.
    class MovingRenderer : public BaseRenderer
    {
    public:
        MovingRenderer() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelAssigns&) override {}
        int GetLayer() const override { return 0; }
        int GetMaterialCount() const override { return 0; }
        PPtr<Zuvev::Material> GetMaterial(int) const override { return PPtr<Zuvev::Material>(); }
        void UpdateTransformInfo() override
        {
            m_TransformInfo.worldMatrix.SetTranslate(position);
            m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::one);
            TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
        }
        void MoveTo(const Vector3f& to)
        {
            position = to;
            m_TransformDirty = true;
        }
        Vector3f position = Vector3f::zero;
    };
    void IgnoreHandleChange(BaseRenderer&, int) {}
}

// Without graphics the frame's render step refreshes the renderer scene's
// moved bounds and drops the cameras' one-frame renderers, and no camera is
// culled or rendered.
TEST_F(PlayerLoopTests, BatchMode_RefreshesDirtyBoundsAndClearsOneFrameRenderers_WithoutCullingOrDrawing)
{
    Zuvev::GameObject& cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    AddScript(cameraObject, ScriptClass("", "CameraRecorder"));
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    const Zuvev::RendererSceneHooks installed = scene.GetHooks();
    Zuvev::RendererSceneHooks hooks;
    hooks.notifySceneHandleChange = &IgnoreHandleChange;
    scene.SetHooks(hooks);
    MovingRenderer renderer;
    const int handle = scene.AddRenderer(&renderer);
    renderer.MoveTo(Vector3f(5.0F, 0.0F, 0.0F));
    scene.SetDirtyAABB(handle);
    AddCanvasIntermediateRenderer(nullptr, nullptr, 0, nullptr, Matrix4x4f::identity, 0, AABB::zero, PPtr<Zuvev::Material>(), 0,
                                  kShadowCastingOff, false, &camera);
    ASSERT_EQ(1, camera.GetIntermediateRenderers().GetRendererCount());
    ScriptTrace().clear();

    Frame(0.02, true);
    EXPECT_FLOAT_EQ(5.0F, scene.GetRendererAABB(handle).GetCenter().x) << "the moved renderer's bounds";
    EXPECT_EQ(0, camera.GetIntermediateRenderers().GetRendererCount());
    EXPECT_FALSE(Has(ScriptTrace(), "Camera.OnPreCull"));
    EXPECT_FALSE(Has(ScriptTrace(), "Camera.OnPostRender")) << "nothing is rendered";

    // The same frame with graphics culls and renders the camera.
    Frame(0.02, false);
    EXPECT_TRUE(Has(ScriptTrace(), "Camera.OnPreCull"));
    EXPECT_TRUE(Has(ScriptTrace(), "Camera.OnPostRender"));

    scene.RemoveRenderer(handle);
    scene.NotifyInvisible();
    scene.NotifyInvisible();
    scene.SetHooks(installed);
    DestroyObjectHighLevel(&cameraObject, true);
}

TEST(PlayerLoopRates, TheActualTargetFrameRate_FollowsVSyncOrTheTarget_Within1000)
{
    struct Case
    {
        int vSync;
        int target;
        float expected;
    };
    const Case cases[] = {{0, -1, 1000.0F}, {0, 30, 30.0F}, {0, 5000, 1000.0F}, {2, -1, 30.0F}, {1, 20, 60.0F}};
    for (const Case& c : cases)
    {
        SetTargetFrameRate(c.target);
        EXPECT_FLOAT_EQ(c.expected, GetActualTargetFrameRate(c.vSync)) << c.vSync << " " << c.target;
    }
    SetTargetFrameRate(-1);
}
