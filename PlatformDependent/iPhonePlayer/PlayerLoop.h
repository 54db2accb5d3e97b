#pragma once
// The player loop: one frame of the engine per display-link tick (PlayerLoop),
// the 44 module slots it calls at fixed places, pause, focus and quit, the
// target frame rate, presenting, and the per-frame timing record; and the
// deferred shell events the frame delivers.
//
// The state accessors of the first block are defined in library iPhoneInput
// (PlayerLoopState.cpp), so the platform input below the loop reads them;
// everything else lives in library PlayerLoop (PlayerLoop.cpp,
// PlatformEvents.cpp).
//
// Threads: main thread.

#include <cstdint>

// ---------------------------------------------------------------- state (library iPhoneInput)

// Per-frame timings in machine absolute-time ticks and the fixed-step count;
// the graphics contexts copy them, in this order, into what they present.
struct FrameStats
{
    uint64_t fixedBehaviourManagerTime = 0;
    uint64_t fixedPhysicsTime = 0;
    uint64_t dynamicBehaviourManagerTime = 0;
    uint64_t coroutineTime = 0;
    uint64_t skinMeshUpdateTime = 0;
    uint64_t animationUpdateTime = 0;
    uint64_t renderTime = 0;
    int32_t fixedUpdateCount = 0;
};
FrameStats& GetFrameStats();

enum PlayerPause
{
    kPlayerRunning = 0,
    kPlayerPausing = 1,   // audio paused and the shell's input step skipped; frames go on
    kPlayerPaused = 2,
};
PlayerPause GetPlayerPause();
// Stores the state without any of SetPlayerPause's effects: SetPlayerPause
// itself, and tests of the layers below the loop.
void SetPlayerPauseState(PlayerPause pause);

// The frame rate scripts ask for (-1 at start: the platform default); the
// shell is told (ZuvevFramerateChangeCallback) so it paces its ticks.
void SetTargetFrameRate(int rate);
int GetTargetFrameRate();

namespace iphone
{
    // Raise a deferred event; the next frame delivers it once however often
    // it was raised (DeliverPlatformEvents, DeliverZuvevUIEvents).
    void ShouldFireDisplaysUpdated();
    void ShouldFireAdBannerWasClicked();
    void ShouldFireAdBannerWasLoaded();
    void ShouldFireAdBannerFailedToLoad();
    void ShouldFireAdInterstitialWasLoaded();
    void ShouldFireAdInterstitialWasViewed();
    void ShouldFireWillPause();
    void ShouldFireWillResume();
    void ShouldFireShowKeyboard();

    // The raised flags; delivery clears them.
    struct PlatformEventFlags
    {
        bool displaysUpdated = false;
        bool adBannerClicked = false;
        bool adBannerLoaded = false;
        bool adBannerFailedToLoad = false;
        bool adInterstitialLoaded = false;
        bool adInterstitialViewed = false;
        bool avCaptureAuth = false;
        bool willPause = false;
        bool willResume = false;
        bool keyboardShouldShow = false;
    };
    PlatformEventFlags& GetPlatformEventFlags();
    bool IsShowKeyboardPending();
    void ClearShowKeyboardPending();
}

// ---------------------------------------------------------------- the loop (library PlayerLoop)

typedef void PlayerLoopCallback();
typedef void PlayerLoopDisplayCallback(int display);

// X(slot, name) for the slots without argument, D(slot, name) for the two
// that take the display index, in slot order.
#define ZUVEV_PLAYER_LOOP_SLOTS(X, D) \
    X(0, PreUpdateHook) \
    X(1, PostUpdateHook) \
    X(2, PhysicsFixedUpdate) \
    X(3, PhysicsUpdate) \
    X(4, PhysicsRefreshWhenPaused) \
    X(5, PhysicsSkinnedClothUpdate) \
    X(6, PhysicsResetInterpolatedTransformPosition) \
    X(7, Physics2DUpdate) \
    X(8, Physics2DFixedUpdate) \
    X(9, LegacyFixedAnimationUpdate) \
    X(10, LegacyAnimationUpdate) \
    X(11, CanvasManagerEmitWorldGeometry) \
    X(12, CanvasmanagerEmitScreenSpaceCameraGeometry) \
    D(13, CanvasManagerRenderOverlays) \
    X(14, UpdateCanvasRectTransform) \
    X(15, AlignCanvasRectTransformWithCamera) \
    X(16, WillRenderCanvases) \
    X(17, FrameStartHookB) \
    X(18, FrameStartHookA) \
    X(19, TextRenderingGarbageCollect) \
    X(20, ParticleSystemBeginUpdateAll) \
    X(21, ParticleSystemEndUpdateAll) \
    X(22, ParticlesLegacyUpdateAllParticleSystems) \
    X(23, DirectorUpdate) \
    X(24, DirectorLateUpdate) \
    X(25, DirectorFixedUpdate) \
    X(26, DirectorUpdateAnimationBegin) \
    X(27, DirectorUpdateAnimationEnd) \
    X(28, DirectorFixedUpdatePostPhysics) \
    X(29, DirectorRenderImage) \
    X(30, DirectorAdvanceTime) \
    X(31, DirectorFixedAdvanceTime) \
    X(32, WindUpdate) \
    X(33, UpdateRazeradovRuntimeManager) \
    X(34, PreMainThreadJobsHookA) \
    X(35, PreMainThreadJobsHookB) \
    X(36, PostNetworkUpdateHook) \
    X(37, FixedUpdateBeforePhysicsHook) \
    X(38, PostLateUpdateHookA) \
    X(39, PlayerLoopBeginHook) \
    X(40, PostLateUpdateHookB) \
    X(41, FrameCompleteHook) \
    D(42, IMGUIRenderOverlays) \
    X(43, IMGUISendQueuedEvents)

// The module slots; null when unset. Modules fill them at their
// initialisation, nothing clears them.
struct PlayerLoopCallbacks
{
#define ZUVEV_PLAYER_LOOP_SLOT(slot, name) PlayerLoopCallback* name = nullptr;
#define ZUVEV_PLAYER_LOOP_DISPLAY_SLOT(slot, name) PlayerLoopDisplayCallback* name = nullptr;
    ZUVEV_PLAYER_LOOP_SLOTS(ZUVEV_PLAYER_LOOP_SLOT, ZUVEV_PLAYER_LOOP_DISPLAY_SLOT)
#undef ZUVEV_PLAYER_LOOP_SLOT
#undef ZUVEV_PLAYER_LOOP_DISPLAY_SLOT
};
extern PlayerLoopCallbacks gPlayerLoopCallbacks;

// What a caller of PlayerLoop may run twice per frame, after the renderer
// updates and after the script messages.
class PlayerLoopHook
{
public:
    virtual ~PlayerLoopHook() {}
    virtual void Run() = 0;
};

// One frame. The entry point passes batch mode false and rendering true.
// A call from inside a frame logs an error and does nothing at all.
void PlayerLoop(bool batchMode = false, bool performRendering = true, PlayerLoopHook* hook = nullptr);

// Changes the pause state; nothing before the build settings are loaded, and
// a request to go pausing while paused is ignored. notify runs the pause
// callbacks of GlobalCallbacks.
void SetPlayerPause(PlayerPause pause, bool notify);
// Nothing before the build settings are loaded; focus loss resets input;
// "OnApplicationFocus" reaches every game object when the build's version
// is newer than 2.6.1f3.
void SetPlayerFocus(bool focused);
// Sends "OnApplicationQuit" to every game object and stops what must stop
// before shutdown; false when the quit was cancelled (never when forced).
bool NotifyPlayerQuit(bool force);

// The frame rate the player paces to: the refresh rate over the vSync count
// when that is at least 1, else the target frame rate; 1000 for anything at
// or below 0 or above 1000.
float GetActualTargetFrameRate(int vSyncCount);
// Advances the time manager by the clock (the vSync count paces the shell instead).
void PlayerUpdateTime();

// Renders every active display; presents at once when asked (without the
// present callback or zeroing the statistics).
void PlayerRender(bool presentImmediately);
// Presents the frame waiting to be presented and zeroes the statistics.
void PresentAndSync();
// Mode 1 presents now; mode 0 only the first frame, and the first after a
// resolution change (later ones are presented at the start of the next loop).
void PresentAfterDraw(int presentMode);
// The end-of-frame delayed calls, then the frame-complete slot.
void PlayerSendFrameComplete();
// Whether the mouse is inside the screen, edges included.
void ProcessMouseInWindow();

// Called before (1) and after (0) each present when set; nothing sets it.
extern void (*g_PresentCallback)(int phase);

// Test controls: whether a frame waits to be presented, whether the first
// present happened, and back to the start state (state and slots cleared).
bool GetHasFrameToPresent();
bool GetIsFirstFramePresented();
void ResetPlayerLoopForTests();

namespace iphone
{
    // The deferred shell events, delivered by the frame after its input: the
    // script entry points of displays, banners and interstitials, the capture
    // authorization, then "OnApplicationPause" true and false.
    void DeliverPlatformEvents();
    // Before the loop, from the shell: shows the keyboard when asked.
    void DeliverZuvevUIEvents();
}
