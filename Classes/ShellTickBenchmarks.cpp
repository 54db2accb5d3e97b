// One tick of the shell's frame clock (the checks, the UI events, the engine
// frame with its present) over the headless frame's 1,000 script objects on
// the OpenGL ES device, against the same engine calls and present made
// directly: the ratio is the shell's own cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "Classes/ShellGlobals.h"
#include "Classes/ZuvevAppController.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Application/Application.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tools/SampleData/HeadlessScriptScene.h"

namespace
{
    // The engine behind the shell: the player's entry points for every frame
    // call; the start makes the script scene on the OpenGL ES device instead
    // of loading a bundle.
    class SceneEngine : public ShellEngine
    {
    public:
        // The screen manager, in portrait, as the player's start makes it.
        void InitApplicationNoGraphics(const char*) override
        {
            InitScreenManager();
            GetScreenManager().RequestOrientation(kPortrait);
        }
        int GetRenderingAPIs(int capacity, int* apis) override
        {
            if (capacity < 1)
                return 0;
            apis[0] = apiOpenGLES3;
            return 1;
        }
        void InitApplicationGraphics() override
        {
            device = CreateGLESGfxDevice(kGfxLevelES3);
            if (device == nullptr)
            {
                std::fprintf(stderr, "BM_ShellTick: no OpenGL ES 3 device\n");
                std::exit(1);
            }
            SetRealGfxDevice(device);
            ZuvevGfxInitedCallback();
        }
        void LoadApplication() override { scene = new HeadlessScriptScene(device, 0); }
        void UpdateDisplayList() override {}
        int GetTargetFPS() override { return 60; }

        GfxDeviceGLES* device = nullptr;
        HeadlessScriptScene* scene = nullptr;
    };

    // The shell launched and started on a 160 x 284 point screen at scale 2
    // (320 x 568 pixels), its frame clock on the virtual refreshes, each
    // moving the scene's clock. Made once and kept for the process.
    struct ShellScene
    {
        app::Application application;
        SceneEngine engine;
        ZuvevAppController controller;

        ShellScene()
        {
            SetShellSystemVersionFlags("9.3");
            display::ScreenDesc desc;
            desc.widthPoints = 160;
            desc.heightPoints = 284;
            desc.scale = 2;
            display::SetMainScreen(desc);
            app::RunLoop::Main().UseVirtualClock(true);
            controller.setEngine(&engine);
            controller.setRefreshHook([this](double seconds) { engine.scene->clock.AdvanceSeconds(seconds); });
            controller.didFinishLaunchingWithOptions(application, {});
            controller.applicationDidBecomeActive(application);
            app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);  // the start
            if (engine.scene == nullptr || controller.displayLink() == nullptr || ShellMainDisplaySurface() == nullptr)
            {
                std::fprintf(stderr, "BM_ShellTick: the shell did not start\n");
                std::exit(1);
            }
            // Start is called and the reset's fixed step taken.
            for (int tick = 0; tick < 3; ++tick)
                Tick();
        }

        // One firing of the frame clock: the refresh, then the tick.
        void Tick() { controller.displayLink()->Refresh(); }

        // The frames the main display's layer showed so far.
        uint64_t Presents() const { return controller.zuvevView()->platformView()->Layer()->ShownImage().presentCount; }
    };

    ShellScene& Scene()
    {
        static ShellScene* scene = new ShellScene();
        return *scene;
    }
}

static void BM_ShellTick(benchmark::State& state)
{
    ShellScene& shell = Scene();
    const uint64_t firings = shell.controller.displayLink()->Firings();
    const uint64_t presents = shell.Presents();
    for (auto _ : state)
        shell.Tick();
    if (shell.controller.displayLink()->Firings() - firings != uint64_t(state.iterations()))
        state.SkipWithError("a refresh did not fire the tick");
    if (shell.Presents() - presents != uint64_t(state.iterations()))
        state.SkipWithError("a tick did not present once");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShellTick)->Unit(benchmark::kMicrosecond);

// The tick's engine calls and present, made directly: the clock, the main
// display's context, the UI events, input, the frame start, the player loop
// (which presents), the displays' frame end, the frame end.
static void BM_ShellTick_Baseline(benchmark::State& state)
{
    ShellScene& shell = Scene();
    HeadlessScriptScene& scene = *shell.engine.scene;
    const uint64_t presents = shell.Presents();
    for (auto _ : state)
    {
        scene.clock.AdvanceSeconds(HeadlessScriptScene::kFrameSeconds);
        ZuvevDisplaySurfaceBase* surface = ShellMainDisplaySurface();
        EAGLContextSetCurrentAutoRestore context(surface);
        ZuvevDeliverUIEvents();
        ZuvevInputProcess();
        ZuvevStartFrame(surface->engineColorBuffer, surface->engineDepthBuffer);
        ZuvevPlayerLoop();
        DisplayManager::Instance().endFrameRendering();
        ZuvevEndFrame();
    }
    if (shell.Presents() - presents != uint64_t(state.iterations()))
        state.SkipWithError("a frame did not present once");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShellTick_Baseline)->Unit(benchmark::kMicrosecond);
