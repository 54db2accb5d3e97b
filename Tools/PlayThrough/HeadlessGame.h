#pragma once
// The game started in process on its built data, as the player starts it in
// batch mode (the null device), then driven one tick at a time (UI events,
// the tick's scripted touches, input, ZuvevPlayerLoop) on a virtual clock,
// for the benchmarks and tests of a held run. One per process: the engine
// starts once; a test ends it with StopStartedGame. GAME_CONTENT_FOLDER names
// the built data.
//
// Threads: main thread.

#include <unistd.h>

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

namespace HeadlessPlay
{
    constexpr int kScreenWidth = 640, kScreenHeight = 1136;
    constexpr float kPixelsPerPoint = 2.0F;

    inline ManualTimeSource s_Clock;
    inline int64_t VirtualUtcNowTicks() { return 637800000000000000LL + int64_t(GetTimeSinceStartup() * 1e7); }
    inline int64_t VirtualMilliseconds() { return int64_t(GetTimeSinceStartup() * 1000.0); }
    inline const Vu2Rid::RuntimeClock s_ScriptClock = {&VirtualUtcNowTicks, &VirtualMilliseconds};

    inline PlayerLoopCallback* s_Physics2DFixedUpdate = nullptr;
    inline long s_Physics2DSteps = 0;
    inline void CountPhysics2DFixedUpdate()
    {
        ++s_Physics2DSteps;
        s_Physics2DFixedUpdate();
    }

    // The started game, kept for the process.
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
            static const char* arguments[] = {"HeadlessGame", "-batchmode"};
            ZuvevParseCommandLine(2, arguments);
            // The executable's main started the runtime before the entry
            // point named its file system, so it is started here, as the
            // entry point would have (and shut down with the runtime).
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

    inline HeadlessGame& StartedGame()
    {
        static HeadlessGame* game = new HeadlessGame();
        return *game;
    }

    // The engine's clean-up, as the player ends (its threads stop before the
    // process exits): the last call on the started game.
    inline void StopStartedGame()
    {
        ZuvevCleanup();
        Vu2Rid::SetRuntimeClock(nullptr);
        SetTimeSource(nullptr);
    }
}
