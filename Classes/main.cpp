// The player's main program: the application shell on its headless
// back-end. The shell's entry (ZuvevShellMain) starts the engine through its
// entry points and runs the application with the player's delegate,
// `PlayerAppController`; the back-end gives it the main screen (the
// configured pixels at --scale pixels per point), a virtual 60 Hz display (each
// refresh advances the engine's time source and the script runtime's clock
// by 1/60 s, so runs are fast and repeatable, and script generators made
// without a seed take theirs from the run's --seed; --real-time paces by the
// steady clock) and plays the driver's options as its script, tick by tick
// (a tick is one firing of the frame clock): --frames N (ticks, then the
// application terminates), --pause FRAME:FRAMES (resign active, then become
// active), --message, --touch/--touches (through the rendering view's touch
// methods, before the tick's input), --terminate FRAME, --screenshot FRAME:PATH (any
// number, one a tick), and the play-through's report (--frame-hashes N adds a hash of
// the shown frame every N ticks). "-batchmode" runs on the null device without
// rendering, as the engine's headless tests and the play-through do.
//
// Options (PlayerOptions.h, Classes/README.md): --frames N, --real-time,
// --screen WxH, --scale S, --pause FRAME:FRAMES, --message FRAME:OBJECT:METHOD:TEXT,
// --touch FRAME:FINGER:down|move|up|cancel:X:Y, --touches FILE,
// --terminate FRAME, --screenshot FRAME:PATH, --kits FILE, --report FILE, --frame-hashes N, --folders ROOT,
// --processors N, --seed N, --options FILE, then the bundle folder.
// --window: the windowed back-end (Classes/WindowedBackEnd.h).
// Test hooks of the start-up failures: --test-refuse-device (the shell
// selects no rendering API), --test-refuse-gpu; of the quit: --test-quit
// FRAME (the engine's quit request raised at that tick, as by a script).
// The bundle folder holds "Data" (Tools/SampleData writes one).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/HeadlessScriptClock.h"
#include "Classes/HeadlessTouches.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Classes/PlayerOptions.h"
#include "Classes/ShellGlobals.h"
#include "Classes/ShellMain.h"
#include "Classes/WindowedBackEnd.h"
#include "Classes/ZuvevAppController.h"
#include "Libraries/Plugins/iOS/OrvantaController.h"
#include "Platform/Application/Application.h"
#include "Platform/Device/ShellView.h"

#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "External/GameKit/GameCenter.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/BaseClasses/Object.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Argv.h"
#include "Tools/PlayThrough/PlayThroughReport.h"
#include "Classes/AudioOutFile.h"
#include "Tools/SampleData/PlayerScriptImages.h"

namespace
{
    PlayerOptions s_Options;
    bool s_BatchMode = false;

    // The virtual clock the engine reads (the script runtime's follows it,
    // HeadlessScriptClock.h).
    ManualTimeSource s_Clock;

    // The 2D physics' fixed-step slot, counted for the summary.
    PlayerLoopCallback* s_Physics2DFixedUpdate = nullptr;
    int s_Physics2DSteps = 0;
    void CountPhysics2DFixedUpdate()
    {
        ++s_Physics2DSteps;
        s_Physics2DFixedUpdate();
    }

    // What the run did, for the summary and the exit status.
    int s_Tick = -1;       // the frame clock's firings so far, less one
    int s_Frames = 0;
    int s_PausedTicks = 0;
    double s_GameTime = 0.0;
    bool s_RegistrationsOk = true;
    bool s_ReportOk = true;
    bool s_SurfacesFailed = false;
    std::unique_ptr<PlayThrough::Report> s_Report;
    bool s_AudioOutOk = true;

    // The start-up line's name of the device: the OpenGL ES level it runs
    // at (the driver's context may be of a later version).
    std::string DescribeDevice()
    {
        const GfxDevice* device = GetUncheckedGfxDevice();
        if (device == nullptr || !IsOpenGLESFamilyRenderer(device->GetRenderer()))
            return "null device";
        switch (GetGraphicsCaps().gles.featureLevel)
        {
            case 1: return "OpenGL ES 2.0 device";
            case 2: return "OpenGL ES 3.0 device";
            case 3: return "OpenGL ES 3.1 device";
            case 4: return "OpenGL ES 3.1 device with the extension pack";
            default: return "OpenGL device";
        }
    }

    // The picture the view's layer shows, as a binary PPM file (RGB, rows
    // from the top): what a screenshot of the same frame must hold.
    bool WriteShownFrame(const display::View& view, const std::string& path)
    {
        const display::GLLayer* layer = view.Layer();
        if (layer == nullptr || layer->ShownImage().pixels.empty())
            return false;
        const display::LayerImage& image = layer->ShownImage();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
        std::vector<uint8_t> rgb((size_t)image.width * (size_t)image.height * 3);
        for (size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3)
        {
            rgb[o] = image.pixels[i];
            rgb[o + 1] = image.pixels[i + 1];
            rgb[o + 2] = image.pixels[i + 2];
        }
        const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
        return std::fclose(file) == 0 && written;
    }

    // False when a class of the class table was registered from its row alone
    // (a release link dropped its registration) or a linked module did not
    // register.
    bool CheckRegistrations()
    {
        bool ok = true;
        std::set<std::string> registered;
        for (const char* name : ModuleManager::Get().GetRegisteredModules())
            registered.insert(name);
        std::istringstream linked(PLAYER_LINKED_MODULES);
        for (std::string name; linked >> name;)
            if (registered.count(name) == 0)
            {
                printf_console("Player: module %s is linked but did not register\n", name.c_str());
                ok = false;
            }
        std::string dropped;
        std::string missing;
        for (size_t i = 0; i < GetClassTableSize(); ++i)
        {
            const ClassTableRecord& row = GetClassTable()[i];
            const std::string entry = " " + std::to_string(row.classID) + " " + row.name;
            if (Object::ClassIDToRTTI(row.classID) == nullptr)
                missing += entry;
            else if (row.isNative && !IsClassRegistrationLinked(row.classID) && !IsClassLeftOutOfThePlayer(row.classID))
                dropped += entry;
        }
        if (!missing.empty())
            printf_console("Player: class table rows not registered:%s\n", missing.c_str());
        if (!dropped.empty())
            printf_console("Player: classes whose registration the link dropped:%s\n", dropped.c_str());
        ok = ok && missing.empty() && dropped.empty();
        if (ok)
            printf_console("Player: every linked module and every class of the class table registered\n");
        return ok;
    }

    // The delegate's rendering view, whose layer shows the main display's frames.
    const display::View* MainView()
    {
        return ZuvevAppController::Current() != nullptr ? ZuvevAppController::Current()->zuvevView()->platformView() : nullptr;
    }

    // The engine as the script drives it: the shell's calls, with the
    // tick's touches before its input, a queued screenshot around its frame
    // and the report after it.
    class ScriptedEngine : public ShellEngine
    {
    public:
        void InputProcess() override
        {
            ZuvevView* view = ZuvevAppController::Current() != nullptr ? dynamic_cast<ZuvevView*>(ZuvevAppController::Current()->zuvevView()) : nullptr;
            if (s_Tick >= 0 && view != nullptr)
                PlayScriptedTouches(HeadlessTouchScript(), s_Tick, GetTimeSinceStartup(), *view);
            ShellEngine::InputProcess();
        }

        void PlayerLoop() override
        {
            const PlayerOptions::Screenshot* screenshot = nullptr;
            for (const PlayerOptions::Screenshot& shot : s_Options.screenshots)
                if (s_Tick >= 0 && s_Tick == shot.frame)
                    screenshot = &shot;
            if (screenshot != nullptr)
                QueueScreenshot(screenshot->path.c_str(), 1);  // as a script's capture request
            ShellEngine::PlayerLoop();  // presents through the shell, which takes a queued screenshot
            ++s_Frames;
            if (s_Report)
            {
                s_Report->AfterFrame();
                // The frame just presented, as the main display's layer shows it.
                if (s_Options.frameHashes > 0 && s_Tick >= 0 && s_Tick % s_Options.frameHashes == 0)
                {
                    const display::View* view = MainView();
                    const display::GLLayer* layer = view != nullptr ? view->Layer() : nullptr;
                    if (layer != nullptr)
                        s_Report->AddFrameHash(layer->ShownImage().pixels.data(), layer->ShownImage().pixels.size());
                }
            }
            if (GetTimeManagerPtr() != nullptr)
                s_GameTime = GetTimeManager().GetCurTime();
            if (screenshot != nullptr)
            {
                const std::string shown = screenshot->path + ".frame";
                const display::View* view = MainView();
                if (view != nullptr && WriteShownFrame(*view, shown))
                    printf_console("Player: screenshot queued at tick %d; the frame shown written to %s\n", s_Tick, shown.c_str());
                else
                    printf_console("Player: screenshot queued at tick %d; no frame shown to write to %s\n", s_Tick, shown.c_str());
            }
        }

        void InitApplicationGraphics() override
        {
            SetGfxDeviceGPURefusedForTests(s_Options.refuseGPU);
            ShellEngine::InitApplicationGraphics();
        }

        void LoadApplication() override
        {
            ZuvevDisplaySurfaceBase* mainSurface = ShellMainDisplaySurface();
            if (!s_BatchMode && (mainSurface == nullptr || mainSurface->engineColorBuffer == nullptr))
            {
                printf_console("Player: the main display's surfaces of %d x %d could not be made\n", s_Options.screenWidth, s_Options.screenHeight);
                s_SurfacesFailed = true;
                app::Application::Shared()->Terminate();
                return;
            }
            printf_console("Player: graphics started (%s, global managers)\n", DescribeDevice().c_str());
            // The global shader time start-up wrote, beside the clock it reads.
            if (const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues())
                printf_console("Player: \"_Time\".y %.6f, %.6f s since the level loaded\n",
                               values->vectors[DadedoRoz::FastPropertyName("_Time").BuiltinIndex()].y, GetTimeManager().GetTimeSinceSceneLoad());
            else
                printf_console("Player: no device shader values after graphics start-up\n");
            ShellEngine::LoadApplication();
            printf_console("Player: first scene loaded\n");
            s_Physics2DFixedUpdate = gPlayerLoopCallbacks.Physics2DFixedUpdate;
            if (s_Physics2DFixedUpdate != nullptr)
                gPlayerLoopCallbacks.Physics2DFixedUpdate = &CountPhysics2DFixedUpdate;
            // The kit is up (the global managers loaded): its output goes to the file from here.
            if (!s_Options.audioOut.empty())
            {
                std::string error;
                s_AudioOutOk = AudioOutFile::Start(s_Options.audioOut, error);
                if (!s_AudioOutOk)
                    printf_console("Player: %s\n", error.c_str());
            }
            // The report reads the game after each frame the loop ran.
            if (!s_Options.report.empty())
            {
                s_Report.reset(new PlayThrough::Report());
                PlayThrough::SetPanelReader(&PlayThrough::ReadMenuPanel);
            }
        }
    };
    ScriptedEngine s_Engine;

    // The player's application delegate: the driver's checks at start and
    // its summary lines at the end; the rendering-API hook. It is the
    // publisher's delegate, with the cross-promotion.
    class PlayerAppController : public OrvantaController
    {
    public:
        PlayerAppController()
        {
            setEngine(&s_Engine);
            setBundlePath(s_Options.bundle);
            setRendersNothing(s_BatchMode);
            setFrameClockSource(s_Options.realTime ? FrameClock::kSteadyClock : FrameClock::kVirtualRefresh);
            if (!s_Options.realTime)
                setRefreshHook([](double seconds) { s_Clock.AdvanceSeconds(seconds); });
            setTickHook([this] { Tick(); });
        }

        void preStartZuvev() override
        {
            printf_console("Player: engine started without graphics (scripting runtime, classes, modules, settings and input)\n");
            s_RegistrationsOk = CheckRegistrations();
        }

        void applicationWillTerminate(app::Application& application) override
        {
            if (!terminated())
            {
                if (const b2World* world = GetPhysicsWorld2D())
                    printf_console("Player: 2D physics: %s, %d fixed steps, gravity (%g, %g)\n",
                                   GetPhysics2DSettingsPtr() != nullptr ? "settings loaded" : "no settings", s_Physics2DSteps, world->GetGravity().x,
                                   world->GetGravity().y);
                if (GetDynamicsSDK() != nullptr)
                {
                    const PhysicsManager* physics = GetPhysicsManagerPtr();
                    printf_console("Player: 3D physics: %s, %.2f s simulated\n", physics != nullptr ? "manager loaded" : "no manager",
                                   physics != nullptr ? physics->GetSimulatedTime() : 0.0);
                }
                if (s_Report)
                {
                    std::string error;
                    s_Report->Finish();
                    s_ReportOk = s_Report->WriteTo(s_Options.report, error);
                    if (!s_ReportOk)
                        printf_console("Player: %s\n", error.c_str());
                    s_Report.reset();
                    PlayThrough::SetPanelReader(nullptr);
                }
                if (!s_Options.audioOut.empty() && s_AudioOutOk)
                {
                    const long long frames = AudioOutFile::Stop();
                    s_AudioOutOk = frames >= 0;
                    if (s_AudioOutOk)
                        printf_console("Player: audio out: %lld frames\n", frames);
                    else
                        printf_console("Player: --audio-out: cannot write %s\n", s_Options.audioOut.c_str());
                }
                WindowedBackEnd::Close();  // while the engine's allocator still frees
            }
            ZuvevAppController::applicationWillTerminate(application);
        }

    protected:
        // The refused-device hook: the driver gives no context, so no API is
        // selected. In batch mode the null device renders nothing: the API
        // is taken without a context (the driver stays unloaded).
        bool createDataContext(int majorVersion) override
        {
            if (s_Options.refuseDevice)
                return false;
            return s_BatchMode || ZuvevAppController::createDataContext(majorVersion);
        }

    private:
        // The script of one tick, before its frame.
        void Tick()
        {
            app::Application& application = *app::Application::Shared();
            ++s_Tick;
            if (s_Tick == s_Options.frames || s_Tick == s_Options.terminateAt)
            {
                application.Terminate();
                return;
            }
            for (const PlayerOptions::Pause& pause : s_Options.pauses)
            {
                if (pause.frame == 0)
                    continue;  // the launch waited those ticks out
                if (pause.frame == s_Tick)
                    application.Deactivate();
                if (pause.frame + pause.length == s_Tick)
                    application.Activate();
            }
            for (const PlayerOptions::Message& message : s_Options.messages)
                if (message.frame == s_Tick)
                    ZuvevSendMessage(message.object.c_str(), message.method.c_str(), message.text.c_str());
            if (s_Tick == s_Options.quitAt)
                GetInputManager().QuitApplication();
            if (_didResignActive || ZuvevIsPaused())
                ++s_PausedTicks;  // no frame this tick
        }
    };
    ZUVEV_APP_CONTROLLER_SUBCLASS(PlayerAppController);

    // The headless back-end: the main screen is laid out already; in batch
    // mode the null device has no surfaces, so the screen's size is the back
    // buffer's. The application becomes active after the screen's first
    // frame interval (one tick), or, when a pause starts at tick 0, after
    // that many ticks more, which count as paused: until then the screen
    // refreshes (the clocks advance) with nothing drawn.
    app::RunLoopTimer* s_LaunchRefreshes = nullptr;
    void StartHeadless(app::Application& application)
    {
        // The engine takes its touches from the delegate's rendering view,
        // laid out at the screen's bounds.
        if (ZuvevAppController* controller = ZuvevAppController::Current(); controller != nullptr && controller->zuvevView() != nullptr)
            ShellSetGLView(controller->zuvevView()->platformView());
        if (s_BatchMode)
            ViewInfo_OnBackbufferResized(s_Options.screenWidth, s_Options.screenHeight);
        if (s_Options.realTime)
        {
            application.Activate();
            return;
        }
        int inactiveTicks = 0;
        for (const PlayerOptions::Pause& pause : s_Options.pauses)
            if (pause.frame == 0)
                inactiveTicks = std::max(inactiveTicks, pause.length);
        s_PausedTicks += inactiveTicks;
        s_Tick = inactiveTicks - 1;
        const int fps = std::max(1, ZuvevGetTargetFPS());
        const int refreshes = (inactiveTicks + 1) * std::max(1, int(60.0f / float(fps)));
        static int s_Refreshed = 0;
        s_LaunchRefreshes = new app::RunLoopTimer(
            [refreshes, &application] {
                s_Clock.AdvanceSeconds(1.0 / FrameClock::kRefreshRate);
                if (++s_Refreshed < refreshes)
                    return;
                s_LaunchRefreshes->Invalidate();
                application.Activate();
            },
            1.0 / FrameClock::kRefreshRate);
        app::RunLoop::Main().AddTimer(*s_LaunchRefreshes, app::kCommonRunLoopModes);
    }
}

int main(int argc, char** argv)
{
    // The player names its delegate at the start of main, after every static
    // initialiser (the publisher's delegate names itself in one), before the
    // shell reads the name.
    AppControllerClassName = "PlayerAppController";
    PlayerOptions& options = s_Options;
    std::string error;
    // --window: the windowed back-end, in real time until the window closes (or --frames).
    const bool windowed = std::find_if(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--window") == 0; }) != argv + argc;
    if (windowed)
        options.frames = -1;
    if (!ParsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), options, HeadlessTouchScript(), error))
    {
        std::fprintf(stderr, "player: %s\n%s\n", error.c_str(), kPlayerUsage);
        return 1;
    }
    s_BatchMode = std::find_if(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "-batchmode") == 0; }) != argv + argc;
    if (s_BatchMode && options.frameHashes > 0)
    {
        std::fprintf(stderr, "player: --frame-hashes needs the rendering device: in -batchmode no frame is shown\n%s\n", kPlayerUsage);
        return 1;
    }
    // The engine works from the bundle's data folder: the paths the driver
    // keeps are taken from the folder it was started in.
    for (std::string* path : {&options.folders, &options.report, &options.audioOut})
        if (!path->empty())
            *path = std::filesystem::absolute(*path).string();
    for (PlayerOptions::Screenshot& shot : options.screenshots)
        shot.path = std::filesystem::absolute(shot.path).string();
    // The shell's folders exist before the application starts, as the
    // operating system makes them on the phone.
    if (!options.folders.empty())
    {
        SetPlatformFoldersRoot(options.folders.c_str());
        std::error_code failed;
        const std::string folders[] = {ZuvevDocumentsDir(), ZuvevCachesDir(), std::string(ZuvevLibraryDir()) + "/Preferences"};
        for (const std::string& folder : folders)
            if (!std::filesystem::create_directories(folder, failed) && failed)
            {
                std::fprintf(stderr, "player: --folders: cannot make %s: %s\n", folder.c_str(), failed.message().c_str());
                return 1;
            }
    }
    if (options.processors > 0)
        systeminfo::SetProcessorCountOverride(options.processors);
    if (options.hasSeed)
        GetScriptingRand().Seed(options.seed);
    options.realTime = options.realTime || windowed;
    if (!options.realTime)
    {
        SetTimeSource(&s_Clock);
        InstallHeadlessScriptClock(options.hasSeed ? static_cast<uint64_t>(options.seed) : 0);
    }

    // The UI framework, the game with its kits and the sample join the
    // engine assembly when the runtime starts, in that order.
    PlayerScriptImages::QueueAll();
    if (!options.kits.empty() && !LoadKitModes(options.kits))
        return 1;
    // The game service's views take the player's focus and show on the
    // root view controller ("GameCenter local" loads the device's service).
    GameCenter::Presentation presentation;
    presentation.setPlayerFocus = [](bool focused) { SetPlayerFocus(focused); };
    presentation.rootViewController = []() -> display::ViewController* {
        ZuvevRootControllerHooks* root = ZuvevGetGLViewController();
        return root != nullptr ? root->currentController() : nullptr;
    };
    GameCenter::SetGameCenterPresentation(presentation);

    // The main screen: the configured pixels at --scale pixels per point
    // (two, as on the phone the sample targets, by default).
    display::ScreenDesc screenDesc;
    screenDesc.widthPoints = double(options.screenWidth) / options.scale;
    screenDesc.heightPoints = double(options.screenHeight) / options.scale;
    screenDesc.scale = options.scale;
    display::SetMainScreen(screenDesc);
    if (windowed && !WindowedBackEnd::OpenMainWindow(std::vector<std::string>(argv + 1, argv + argc), screenDesc, error))
    {
        std::fprintf(stderr, "player: --window: %s\n", error.c_str());
        return 1;
    }
    if (!options.realTime)
        app::RunLoop::Main().UseVirtualClock(true);

    const int status = ZuvevShellMain(argc, argv, windowed ? &WindowedBackEnd::Start : &StartHeadless);
    printf_console("Player: summary: %d frames, %d paused ticks, %.3f s of game time; shut down\n", s_Frames, s_PausedTicks, s_GameTime);
    // The game switches its light's shadows off: tests pin that no frame prepared a map.
    printf_console("Player: shadow maps prepared: %d\n", GetPrepareShadowMapsCount());
    if (!options.realTime)
    {
        RemoveHeadlessScriptClock();
        SetTimeSource(nullptr);
    }
    return status == 0 && s_RegistrationsOk && s_ReportOk && s_AudioOutOk && !s_SurfacesFailed ? 0 : 1;
}
