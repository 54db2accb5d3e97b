#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "External/GameKit/GameCenter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellPlayer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Export/ZuvevWebStream.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Word.h"

#include <cmath>

PlayerLoopCallbacks gPlayerLoopCallbacks;
void (*g_PresentCallback)(int phase) = nullptr;

namespace
{
    bool s_InsidePlayerLoop = false;
    bool s_HasFrameToPresent = false;
    bool s_IsFirstFrame = false;
    // Decided once per process: whether the build's version sends focus events.
    int s_FocusEventsSupported = -1;

    // Temporary render textures unused for longer than this are released each frame.
    const int kRenderTextureMaxUnusedFrames = 15;

    template<class Slot>
    inline void Call(Slot* slot)
    {
        if (slot != nullptr)
            slot();
    }

    inline void CallDisplay(PlayerLoopDisplayCallback* slot, int display)
    {
        if (slot != nullptr)
            slot(display);
    }

    // Adds the scope's duration, in machine ticks, to one frame counter.
    class FrameTimer
    {
    public:
        explicit FrameTimer(uint64_t& counter) : m_Counter(counter), m_Start(GetMonotonicTicks()) {}
        ~FrameTimer() { m_Counter += GetMonotonicTicks() - m_Start; }
        FrameTimer(const FrameTimer&) = delete;
        FrameTimer& operator=(const FrameTimer&) = delete;

    private:
        uint64_t& m_Counter;
        uint64_t m_Start;
    };

    // Clears the recursion guard on every exit of the frame.
    class InsideLoopScope
    {
    public:
        InsideLoopScope() { s_InsidePlayerLoop = true; }
        ~InsideLoopScope() { s_InsidePlayerLoop = false; }
    };

    void RunDelayedCalls(int mask)
    {
        FrameTimer timer(GetFrameStats().coroutineTime);
        GetDelayedCallManager().Update(mask);
    }

    // One fixed step of a playing world.
    void FixedStep(bool firstStep)
    {
        FrameStats& stats = GetFrameStats();
        Call(gPlayerLoopCallbacks.DirectorFixedAdvanceTime);
        if (firstStep)
            Call(gPlayerLoopCallbacks.PhysicsResetInterpolatedTransformPosition);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            FrameTimer timer(stats.fixedBehaviourManagerTime);
            GetFixedBehaviourManager().Update();
            Call(gPlayerLoopCallbacks.DirectorFixedUpdate);
        }
        {
            FrameTimer timer(stats.animationUpdateTime);
            Call(gPlayerLoopCallbacks.LegacyFixedAnimationUpdate);
        }
        Call(gPlayerLoopCallbacks.FixedUpdateBeforePhysicsHook);
        {
            FrameTimer timer(stats.fixedPhysicsTime);
            Call(gPlayerLoopCallbacks.PhysicsFixedUpdate);
            Call(gPlayerLoopCallbacks.Physics2DFixedUpdate);
        }
        Call(gPlayerLoopCallbacks.DirectorFixedUpdatePostPhysics);
        RunDelayedCalls(DelayedCallManager::kRunInFixedStep);
    }

    void SendMouseEventsToScripts()
    {
        // Without the script assemblies there is no script side to tell.
        if (GetMonoManagerPtr() == nullptr)
            return;
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        if (core == nullptr || core->doSendMouseEvents.IsNull())
            return;
        ScriptingInvocation invocation(core->doSendMouseEvents);
        invocation.Arguments().AddInt(1);
        invocation.Invoke();
    }
}

float GetActualTargetFrameRate(int vSyncCount)
{
    float rate;
    if (vSyncCount >= 1)
    {
        ScreenManager* screen = GetScreenManagerPtr();
        int refreshRate = screen != nullptr ? screen->GetCurrentResolution().refreshRate : 0;
        if (refreshRate <= 0)
            refreshRate = 60;
        rate = float(refreshRate) / float(vSyncCount);
    }
    else
        rate = float(GetTargetFrameRate());
    if (rate <= 0.0F || rate > 1000.0F)
        rate = 1000.0F;
    return rate;
}

void PlayerUpdateTime()
{
    // The vSync count paces the shell (GetActualTargetFrameRate); the time
    // manager itself advances by the clock alone.
    GetTimeManager().Update();
}

void ProcessMouseInWindow()
{
    ScreenManager* screen = GetScreenManagerPtr();
    InputManager* input = GetInputManagerPtr();
    if (screen == nullptr || input == nullptr)
        return;
    const Vector2f& mouse = input->GetMousePosition();
    const bool inside = mouse.x >= 0.0F && mouse.x <= float(screen->GetWidth()) && mouse.y >= 0.0F && mouse.y <= float(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

void PresentAndSync()
{
    if (g_PresentCallback != nullptr)
        g_PresentCallback(1);
    GfxDevice& device = GetGfxDevice();
    device.SetInvertProjectionMatrix(false);
    device.PresentFrame();
    s_HasFrameToPresent = false;
    if (g_PresentCallback != nullptr)
        g_PresentCallback(0);
    GetFrameStats() = FrameStats();
}

void PresentAfterDraw(int presentMode)
{
    if (presentMode == 1 || !s_IsFirstFrame)
        PresentAndSync();
    s_IsFirstFrame = true;
}

void PlayerSendFrameComplete()
{
    RunDelayedCalls(DelayedCallManager::kRunAtEndOfFrame);
    Call(gPlayerLoopCallbacks.FrameCompleteHook);
}

void PlayerRender(bool presentImmediately)
{
    GfxDevice& device = GetGfxDevice();
    while (!device.IsValidState())
    {
        if (!device.HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    RenderManager* renderManager = GetRenderManagerPtr();
    if (renderManager != nullptr)
        renderManager->RenderOffscreenCameras();
    if (!device.IsInsideFrame())
        device.BeginFrame();

    ScreenManager* screen = GetScreenManagerPtr();
    const int displays = ZuvevDisplayManager_DisplayCount();
    for (int display = 0; display < displays; ++display)
    {
        if (!ZuvevDisplayManager_DisplayAvailable(display))
            continue;
        if (screen != nullptr)
            screen->SetupDisplay(0);
        device.SetDisplayTarget((unsigned)display);
        if (renderManager != nullptr)
            renderManager->RenderCameras(display);
        CallDisplay(gPlayerLoopCallbacks.CanvasManagerRenderOverlays, display);
        const int eyes = screen != nullptr && screen->IsStereoscopic() ? 2 : 1;
        for (int eye = 0; eye < eyes; ++eye)
        {
            if (eyes == 2)
                device.SetStereoTarget((StereoscopicEye)eye);
            const bool sRGBWrite = device.GetSRGBWrite();
            device.SetSRGBWrite(false);
            CallDisplay(gPlayerLoopCallbacks.IMGUIRenderOverlays, display);
            device.SetSRGBWrite(sRGBWrite);
        }
        if (eyes == 2)
            device.SetStereoTarget(kStereoscopicEyeLeft);
    }

    device.EndGeometryJobFrame();
    s_HasFrameToPresent = true;
    if (presentImmediately)
    {
        device.EndFrame();
        device.SetInvertProjectionMatrix(false);
        device.PresentFrame();
        s_HasFrameToPresent = false;
    }
    if (screen != nullptr)
        screen->SetupDisplay(0);
}

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHook* hook)
{
    // The guard comes first: a refused recursive call must not advance time
    // or run any slot.
    if (s_InsidePlayerLoop)
    {
        ErrorString("An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
                    "Please contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.");
        return;
    }
    InsideLoopScope inside;
    FrameStats& stats = GetFrameStats();

    PlayerUpdateTime();
    GetAsyncUploadManager().TimeSlicedUpdate();
    Call(gPlayerLoopCallbacks.FrameStartHookA);
    Call(gPlayerLoopCallbacks.FrameStartHookB);
    Call(gPlayerLoopCallbacks.PlayerLoopBeginHook);

    GfxDevice& device = GetGfxDevice();
    if (!device.IsValidState() && !device.HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        return;
    }

    const int presentMode = device.GetPresentMode();
    Call(gPlayerLoopCallbacks.PreMainThreadJobsHookA);
    Call(gPlayerLoopCallbacks.PreMainThreadJobsHookB);
    if (BackgroundJobQueue* background = GetBackgroundJobQueue())
        background->ExecuteMainThreadJobs();
    if (!batchMode)
        ProcessMouseInWindow();
    const bool playing = IsWorldPlaying();

    if (presentMode == 0)
    {
        if (!batchMode && s_HasFrameToPresent)
            PresentAndSync();
        device.ResetFrameStats();
    }

    UpdateAllZuvevWebStreams();
    GetPreloadManager().UpdatePreloading();
    if (performRendering)
        Zuvev::GetRendererScene().NotifyInvisible();
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
        buffers->GarbageCollect(kRenderTextureMaxUnusedFrames);
    Call(gPlayerLoopCallbacks.TextRenderingGarbageCollect);
    Call(gPlayerLoopCallbacks.UpdateCanvasRectTransform);

    if (playing)
        GetInputManager().ProcessInput();
    RunDelayedCalls(DelayedCallManager::kRunAtFrameStart);

    TimeManager& time = GetTimeManager();
    if (std::abs(time.GetTimeScale()) <= 1e-6F)
        Call(gPlayerLoopCallbacks.PhysicsRefreshWhenPaused);
    iphone::DeliverPlatformEvents();
    if (MessageLoop* loop = GetMessageLoop())
        loop->ExecuteQueuedJobs();
    Call(gPlayerLoopCallbacks.DirectorAdvanceTime);

    int fixedSteps = 0;
    while (time.StepFixedTime())
    {
        if (playing)
            FixedStep(fixedSteps == 0);
        ++fixedSteps;
    }
    stats.fixedUpdateCount = fixedSteps;

    if (playing)
    {
        Call(gPlayerLoopCallbacks.PhysicsUpdate);
        Call(gPlayerLoopCallbacks.Physics2DUpdate);
    }
    InputManager& input = GetInputManager();
    const bool textFieldInputBefore = input.GetTextFieldInput();
    Call(gPlayerLoopCallbacks.IMGUISendQueuedEvents);
    BuildSettings* build = GetBuildSettingsPtr();
    if (playing && build != nullptr && build->usesOnMouseEvents)
        SendMouseEventsToScripts();

    Call(gPlayerLoopCallbacks.PreUpdateHook);
    Call(gPlayerLoopCallbacks.WindUpdate);
    {
        FrameTimer timer(stats.dynamicBehaviourManagerTime);
        GetBehaviourManager().Update();
        Call(gPlayerLoopCallbacks.DirectorUpdate);
    }
    RunDelayedCalls(DelayedCallManager::kRunInFrame);
    Call(gPlayerLoopCallbacks.PostUpdateHook);

    if (playing)
    {
        {
            FrameTimer timer(stats.animationUpdateTime);
            Call(gPlayerLoopCallbacks.DirectorUpdateAnimationBegin);
            Call(gPlayerLoopCallbacks.LegacyAnimationUpdate);
            Call(gPlayerLoopCallbacks.DirectorUpdateAnimationEnd);
        }
        // The network manager, then the master-server interface.
        for (int slot : {ManagerContext::kNetworkManager, ManagerContext::kMasterServerInterface})
            if (GameManager* manager = GetManagerPtrFromContextOfType<GameManager>(slot))
                manager->NetworkUpdate();
        Call(gPlayerLoopCallbacks.PostNetworkUpdateHook);
    }

    Call(gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll);
    {
        FrameTimer timer(stats.dynamicBehaviourManagerTime);
        GetLateBehaviourManager().Update();
        Call(gPlayerLoopCallbacks.PostLateUpdateHookA);
        Call(gPlayerLoopCallbacks.PostLateUpdateHookB);
        Call(gPlayerLoopCallbacks.DirectorLateUpdate);
    }
    RunDelayedCalls(DelayedCallManager::kRunInFrame);
    Call(gPlayerLoopCallbacks.UpdateCanvasRectTransform);
    Call(gPlayerLoopCallbacks.AlignCanvasRectTransformWithCamera);
    Call(gPlayerLoopCallbacks.WillRenderCanvases);
    if (IAudio* audio = GetIAudio())
        audio->Update();
    Call(gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems);

    RenderManager* renderManager = GetRenderManagerPtr();
    if (performRendering && device.IsValidState())
        Call(gPlayerLoopCallbacks.PhysicsSkinnedClothUpdate);
    Call(gPlayerLoopCallbacks.ParticleSystemEndUpdateAll);
    if (ISubstanceSystem* substance = GetSubstanceSystemPtr())
        substance->Update(false);
    if (renderManager != nullptr)
        renderManager->UpdateAllRenderers();
    Call(gPlayerLoopCallbacks.UpdateRazeradovRuntimeManager);
    if (hook != nullptr)
        hook->Run();

    if (performRendering && device.IsValidState())
    {
        FrameTimer timer(stats.skinMeshUpdateTime);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateFrame);
    }
    WebScripting::Get().ProcessSendMessages();
    GetUpdateManager().Update();
    if (hook != nullptr)
        hook->Run();

    if (performRendering && device.IsValidState())
    {
        if (IAudio* audio = GetIAudio())
            audio->UpdateVideoTextures();
        Call(gPlayerLoopCallbacks.DirectorRenderImage);
    }
    Call(gPlayerLoopCallbacks.CanvasManagerEmitWorldGeometry);
    ExecuteOneJobInMainThread();
    Call(gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry);

    if (performRendering)
    {
        FrameTimer timer(stats.renderTime);
        if (batchMode)
        {
            if (renderManager != nullptr)
                renderManager->BatchModeUpdate();
        }
        else
            PlayerRender(false);
        PlayerSendFrameComplete();
        if (!batchMode)
        {
            device.EndFrame();
            PresentAfterDraw(presentMode);
        }
    }

    Zuvev::GetRendererScene().ClearIntermediateRenderers();
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        if (screen->SetRequestedResolution())
        {
            s_HasFrameToPresent = false;
            s_IsFirstFrame = false;
        }
    }

    input.InputEndFrame();
    GetGUIEventManager().ClearEvents();
    Shader::HandleShadersWithErrors();
    if (input.GetTextFieldInput() && !textFieldInputBefore)
        input.ResetInputAxes();

    GetMemoryManager().FrameMaintenance(false);
    GameCenter::ExecuteGameCenterCallbacks();
    DynamicVBO::NextFrame();
    device.SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
    if (presentMode == 1)
        device.ResetFrameStats();
}

void SetPlayerPause(PlayerPause pause, bool notify)
{
    const PlayerPause current = GetPlayerPause();
    if (pause == current || (pause == kPlayerPausing && current == kPlayerPaused) || GetBuildSettingsPtr() == nullptr)
        return;
    // No VR device imposes a state of its own, and no application interface
    // overrides the audio pause in this player.
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPause(pause != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPause(pause != kPlayerRunning);
    if (pause == kPlayerPaused)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetAllowCursorLock(false);
        }
    }
    else if (pause == kPlayerRunning)
        ResetInputAfterPause();
    SetPlayerPauseState(pause);
    if (pause != kPlayerPausing && notify)
        GlobalCallbacks::Get().playerPauseChanged.Invoke(pause == kPlayerPaused);
}

void SetPlayerFocus(bool focused)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (!focused)
        ResetInput();
    if (s_FocusEventsSupported < 0)
        s_FocusEventsSupported = build->GetNumericVersion() > GetNumericVersion("2.6.1f3") ? 1 : 0;
    if (s_FocusEventsSupported == 1)
        SendMessageToEveryone(kPlayerFocus, MessageData::Bool(focused));
}

bool NotifyPlayerQuit(bool force)
{
    if (GetManagerPtrFromContext(ManagerContext::kPlayerSettings) == nullptr)
        return true;
    InputManager& input = GetInputManager();
    input.QuitApplication();
    SendMessageToEveryone(kPlayerQuit, MessageData());
    if (!force && !input.ShouldQuit())
        return false;
    for (int slot : {ManagerContext::kNetworkManager, ManagerContext::kMasterServerInterface})
        if (GameManager* manager = GetManagerPtrFromContextOfType<GameManager>(slot))
            manager->NetworkOnApplicationQuit();
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(kCursorNone);
        screen->SetAllowCursorLock(false);
    }
    StopPreloadManager();
    return true;
}

bool GetHasFrameToPresent() { return s_HasFrameToPresent; }
bool GetIsFirstFramePresented() { return s_IsFirstFrame; }

void ResetPlayerLoopForTests()
{
    gPlayerLoopCallbacks = PlayerLoopCallbacks();
    s_InsidePlayerLoop = false;
    s_HasFrameToPresent = false;
    s_IsFirstFrame = false;
    s_FocusEventsSupported = -1;
    g_PresentCallback = nullptr;
    GetFrameStats() = FrameStats();
    SetPlayerPauseState(kPlayerRunning);
}
