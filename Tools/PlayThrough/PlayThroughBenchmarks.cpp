// A frame of the game during a held run: the engine started through its
// entry points on the built game data, as the player starts it, then one
// tick each (UI events, input, ZuvevPlayerLoop) with the screen held,
// against the 2D world's fixed steps those frames take, alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Game/GameLogic.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/SampleData/PlayerScriptImages.h"

namespace
{
    constexpr int kScreenWidth = 640, kScreenHeight = 1136;
    constexpr float kPixelsPerPoint = 2.0F;

    ManualTimeSource s_Clock;
    int64_t VirtualUtcNowTicks() { return 637800000000000000LL + int64_t(GetTimeSinceStartup() * 1e7); }
    int64_t VirtualMilliseconds() { return int64_t(GetTimeSinceStartup() * 1000.0); }
    const Vu2Rid::RuntimeClock s_ScriptClock = {&VirtualUtcNowTicks, &VirtualMilliseconds};

    PlayerLoopCallback* s_Physics2DFixedUpdate = nullptr;
    long s_Physics2DSteps = 0;
    void CountPhysics2DFixedUpdate()
    {
        ++s_Physics2DSteps;
        s_Physics2DFixedUpdate();
    }

    // The started game, kept for the process (both benchmarks run over it).
    struct HeadlessGame
    {
        display::TouchScript touches;
        int tick = 0;
        // A run is held: false when the game did not start one.
        bool playing = false;
        bool held = false;

        HeadlessGame()
        {
            const std::string root = (std::filesystem::temp_directory_path() / ("headless-game-" + std::to_string(::getpid()))).string();
            SetPlatformFoldersRoot(root.c_str());
            std::error_code ignored;
            for (const std::string& folder : {std::string(ZuvevDocumentsDir()), std::string(ZuvevCachesDir()), std::string(ZuvevLibraryDir()) + "/Preferences"})
                std::filesystem::create_directories(folder, ignored);
            SetTimeSource(&s_Clock);
            Vu2Rid::SetRuntimeClock(&s_ScriptClock);
            PlayerScriptImages::QueueAll();
            // In batch mode, as the play-through runs: the null device. The
            // command line is kept, not copied: it outlives the game.
            static const char* arguments[] = {"PlayThroughBenchmarks", "-batchmode"};
            ZuvevParseCommandLine(2, arguments);
            // The benchmarks' main started the runtime before the entry point
            // named its file system, so it is started here, as the entry
            // point would have (and shut down with the runtime).
            FileSystem::Start();
            ZuvevInitApplicationNoGraphics(GAME_CONTENT_FOLDER);
            SetShellScreenSize(kScreenWidth, kScreenHeight);
            display::View& view = TestShellView();
            view.SetFrame({ 0.0, 0.0, double(float(kScreenWidth) / kPixelsPerPoint), double(float(kScreenHeight) / kPixelsPerPoint) });
            ZuvevReportResizeView(kScreenWidth, kScreenHeight, 1);
            ViewInfo_OnBackbufferResized(kScreenWidth, kScreenHeight);
            ZuvevInitApplicationGraphics();
            ZuvevLoadApplication();
            s_Physics2DFixedUpdate = gPlayerLoopCallbacks.Physics2DFixedUpdate;
            if (s_Physics2DFixedUpdate != nullptr)
                gPlayerLoopCallbacks.Physics2DFixedUpdate = &CountPhysics2DFixedUpdate;
            HoldARun();
        }

        int State()
        {
            ZuvevEngine::ObjectRef<Game::GameLogic> logic = Game::GameLogic::instance;
            return logic ? logic->gameState : -1;
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
        }

        // Drives the game, as the play-through's touches do, until a run is
        // held (a fresh one): an ended run is released, waited for and retried; in the menu,
        // the open screen is tapped once the fade is over, then held.
        // playing is false when the game does not get there.
        void HoldARun()
        {
            // A run already measured is held to its end: each measurement
            // starts with a fresh one.
            for (int frame = 0; frame < 3000 && held && State() == Game::kGameStatePlaying; ++frame)
                Frame();
            for (int attempt = 0; attempt < 20 && State() != Game::kGameStatePlaying; ++attempt)
            {
                if (held)
                {
                    touches.Add(tick, 0, display::TouchScript::kUp, 160.0F, 300.0F);
                    held = false;
                }
                if (State() == Game::kGameStateGameOver)
                {
                    Frames(120);  // the game-over panel
                    touches.Add(tick, 0, display::TouchScript::kDown, 160.0F, 388.0F);
                    touches.Add(tick + 2, 0, display::TouchScript::kUp, 160.0F, 388.0F);
                    Frames(60);
                }
                else
                {
                    Frames(40);  // the fade
                    touches.Add(tick, 0, display::TouchScript::kDown, 160.0F, 300.0F);
                    touches.Add(tick + 2, 0, display::TouchScript::kUp, 160.0F, 300.0F);
                    Frames(10);
                }
            }
            playing = State() == Game::kGameStatePlaying && s_Physics2DFixedUpdate != nullptr;
            if (playing && !held)
            {
                touches.Add(tick, 0, display::TouchScript::kDown, 160.0F, 300.0F);
                held = true;
                Frames(2);
            }
        }

        void Frame()
        {
            s_Clock.AdvanceSeconds(1.0 / double(ZuvevGetTargetFPS()));
            ZuvevDeliverUIEvents();
            touches.Deliver(tick, GetTimeSinceStartup(), ZuvevGetGLView(), SendTouchesToEngine);
            ZuvevInputProcess();
            ZuvevPlayerLoop();
            ++tick;
        }
    };

    HeadlessGame& StartedGame()
    {
        static HeadlessGame* game = new HeadlessGame();
        return *game;
    }

    // The fixed steps per frame of the measured frames, for the baseline.
    double s_StepsPerFrame = 0.0;
}

static void BM_HeadlessGameFrame(benchmark::State& state)
{
    HeadlessGame& game = StartedGame();
    game.HoldARun();
    if (!game.playing)
    {
        state.SkipWithError("the game did not start a held run");
        return;
    }
    const uint64_t allocations = vu2rid_gc_allocation_count();
    const long steps = s_Physics2DSteps;
    for (auto _ : state)
        game.Frame();
    s_StepsPerFrame = double(s_Physics2DSteps - steps) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
    state.counters["fixed_steps_per_frame"] = s_StepsPerFrame;
    // 1 when every measured frame was one of the held run.
    state.counters["still_playing"] = game.State() == Game::kGameStatePlaying ? 1.0 : 0.0;
}
// The shortest held run of the game's data lasts about 300 frames: 240 of them.
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

// The same frames' 2D fixed steps alone, through the loop's 2D slot.
static void BM_HeadlessGameFrame_Baseline(benchmark::State& state)
{
    HeadlessGame& game = StartedGame();
    // Before any measured frames (the repetitions interleave), the steps of
    // 60 held frames.
    if (s_StepsPerFrame <= 0.0)
    {
        game.HoldARun();
        const long steps = s_Physics2DSteps;
        game.Frames(60);
        s_StepsPerFrame = game.playing ? double(s_Physics2DSteps - steps) / 60.0 : 0.0;
    }
    if (!game.playing || s_StepsPerFrame <= 0.0)
    {
        state.SkipWithError("no measured frames of a held run");
        return;
    }
    double owed = 0.0;
    for (auto _ : state)
    {
        for (owed += s_StepsPerFrame; owed >= 1.0; owed -= 1.0)
            s_Physics2DFixedUpdate();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessGameFrame_Baseline)->Unit(benchmark::kMicrosecond);
