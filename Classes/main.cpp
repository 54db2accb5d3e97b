// The player's main program: a headless driver in place of the phone's
// application shell. It reaches the engine only through the entry points, in
// the shell's order — parse the command line, start without graphics, select
// the build's first rendering API, report the view, start graphics, hand over
// the main display's surfaces made by the shell (not in batch mode, "-batchmode", which runs on the
// null device), load the first scene — then ticks: UI events, input, one
// player loop, the quit check; at the end it cleans up and exits 0.
// Ticks are paced at the target frame rate on a virtual clock (the engine's
// time source and the script runtime's clock advance one frame interval per
// tick), so runs are fast and repeatable; --real-time paces by the wall clock.
//
// Options (PlayerOptions.h, Classes/README.md): --frames N, --real-time,
// --screen WxH, --pause FRAME:FRAMES, --message FRAME:OBJECT:METHOD:TEXT,
// --touch FRAME:FINGER:down|move|up|cancel:X:Y, --touches FILE,
// --terminate FRAME, --screenshot FRAME:PATH, --kits FILE, --report FILE, --folders ROOT,
// --processors N, --seed N, --options FILE, then the bundle folder.
// --terminate: the shell terminates the application before that tick (it
// cleans up, and the driver's own clean-up at the end then does nothing).
// --touch: X and Y are view points from the top-left; the view is the
// screen at two pixels per point (640 x 1136 pixels are 320 x 568 points).
// Test hooks of the start-up failures: --test-refuse-device (the shell selects
// no rendering API), --test-refuse-gpu.
// The bundle folder holds "Data" (Tools/SampleData writes one).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Classes/PlayerOptions.h"

#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/GameServiceStandIn.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputScriptedTouches.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/Object.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Argv.h"
#include "Tools/PlayThrough/PlayThroughReport.h"
#include "Tools/SampleData/PlayerScriptImages.h"

namespace
{
    // The screen's pixels per view point, as on the phone the sample targets.
    constexpr float kPixelsPerPoint = 2.0F;

    // The virtual clock the engine and the script runtime read.
    ManualTimeSource s_Clock;
    int64_t s_ScriptEpochTicks = 0;
    int64_t VirtualUtcNowTicks() { return s_ScriptEpochTicks + int64_t(GetTimeSinceStartup() * 1e7); }
    int64_t VirtualMilliseconds() { return int64_t(GetTimeSinceStartup() * 1000.0); }
    const Vu2Rid::RuntimeClock s_ScriptClock = {&VirtualUtcNowTicks, &VirtualMilliseconds};

    // The 2D physics' fixed-step slot, counted for the summary.
    PlayerLoopCallback* s_Physics2DFixedUpdate = nullptr;
    int s_Physics2DSteps = 0;
    void CountPhysics2DFixedUpdate()
    {
        ++s_Physics2DSteps;
        s_Physics2DFixedUpdate();
    }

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
            else if (row.isNative && !IsClassRegistrationLinked(row.classID))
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
}

int main(int argc, char** argv)
{
    PlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), options, GetDriverTouches(), error))
    {
        std::fprintf(stderr, "player: %s\n%s\n", error.c_str(), kPlayerUsage);
        return 1;
    }
    // The engine works from the bundle's data folder: the paths the driver
    // keeps are taken from the folder it was started in.
    for (std::string* path : {&options.folders, &options.report, &options.screenshotPath})
        if (!path->empty())
            *path = std::filesystem::absolute(*path).string();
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
    if (!options.realTime)
    {
        SetTimeSource(&s_Clock);
        s_ScriptEpochTicks = 637800000000000000LL;  // a fixed date, so script clocks repeat
        Vu2Rid::SetRuntimeClock(&s_ScriptClock);
    }

    // The UI framework, the game with its kits and the sample join the
    // engine assembly when the runtime starts, in that order.
    PlayerScriptImages::QueueAll();
    if (!options.kits.empty() && !LoadKitModes(options.kits))
        return 1;
    // "GameCenter scripted": the engine's scripted game service, available
    // and signed out, its sign-in completing at the next pass.
    if (GetKitMode("GameCenter", "none") == "scripted")
    {
        GameCenter::ScriptedGameService service;
        service.available = true;
        service.localPlayer.playerID = "G:1";
        service.localPlayer.alias = "Player";
        GameCenter::SetScriptedGameService(service);
    }
    std::vector<const char*> arguments(argv, argv + argc);
    ZuvevParseCommandLine(int(arguments.size()), arguments.data());
    printf_console("Player: command line parsed, runtime initialized\n");

    ZuvevInitApplicationNoGraphics(options.bundle.c_str());
    printf_console("Player: engine started without graphics (scripting runtime, classes, modules, settings and input)\n");
    const bool registrationsOk = CheckRegistrations();

    // The shell selects the first rendering API of the build settings; the
    // refused-device hook selects none, so device creation fails.
    int apis[8] = {};
    ZuvevGetRenderingAPIs(8, apis);
    SetShellSelectedRenderingAPI(options.refuseDevice ? 0 : apis[0]);
    const bool batchMode = HasARGV("batchmode");

    // The main screen, its launch window and rendering view: the configured
    // screen at the phone's two pixels per point. The shell's display manager
    // takes them before graphics start (the engine reaches it through its
    // forwarders). A view without bounds (before its first layout) has its
    // touches dropped. In batch mode the null device has no surfaces, so the
    // screen's size is reported directly, before graphics start.
    display::ScreenDesc screenDesc;
    screenDesc.widthPoints = double(options.screenWidth) / kPixelsPerPoint;
    screenDesc.heightPoints = double(options.screenHeight) / kPixelsPerPoint;
    screenDesc.scale = kPixelsPerPoint;
    display::Screen* mainScreen = display::SetMainScreen(screenDesc);
    // They live for the process, as the launch window does (a start-up
    // failure ends the process from inside the engine).
    static display::Window* const mainWindow = new display::Window(mainScreen->Bounds());
    static display::View* const renderingView = new display::View(mainScreen->Bounds(), display::View::kRendering);
    mainWindow->SetScreen(mainScreen);
    renderingView->SetContentScaleFactor(kPixelsPerPoint);
    mainWindow->SetRootView(renderingView);
    mainWindow->SetHidden(false);
    DisplayManager::Initialize();
    DisplayManager::Instance().mainDisplay()->createWithWindow(mainWindow, renderingView);
    InstallShellFunctions();
    ShellSetGLView(renderingView);
    ZuvevReportResizeView(options.screenWidth, options.screenHeight, 1);
    if (batchMode)
        ViewInfo_OnBackbufferResized(options.screenWidth, options.screenHeight);
    SetGfxDeviceGPURefusedForTests(options.refuseGPU);
    ZuvevInitApplicationGraphics();
    // The engine's clean-up, with the displays' surfaces released before the
    // device goes (their records and contexts live for the process).
    const auto cleanUp = [] {
        if (IsEngineCleanedUp())
            return;
        DisplayManager::Instance().enumerateDisplaysWithBlock([](DisplayConnection& display) { display.destroySurfaceObjects(); });
        ZuvevCleanup();
    };
    // Graphics ready, as the application delegate hears it: the OpenGL ES
    // back-end, then the main display's surfaces at the screen's size, which
    // become the engine's back buffer; only the main display takes screenshots.
    ZuvevDisplaySurfaceBase* mainSurface = ShellMainDisplaySurface();
    GfxDevice* realDevice = GetUncheckedRealGfxDevice();
    if (!batchMode && mainSurface != nullptr && realDevice != nullptr && IsOpenGLESFamilyRenderer(realDevice->GetRenderer()))
    {
        InitRenderingGLES();
        _renderingInited = true;
        if (RenderPluginDelegate* delegate = ShellRenderDelegate())
            delegate->mainDisplayInited(mainSurface);
        ShellRecreateMainDisplaySurface({ 0, -1, -1, ZuvevGetSRGBRequested(), ZuvevDisableDepthAndStencilBuffers(), 0 });
        mainSurface->screenshotAllowed = 1;
        ZuvevReportBackbufferChange(mainSurface->engineColorBuffer, mainSurface->engineDepthBuffer);
    }
    if (!batchMode && (mainSurface == nullptr || mainSurface->engineColorBuffer == nullptr))
    {
        printf_console("Player: the main display's surfaces of %d x %d could not be made\n", options.screenWidth, options.screenHeight);
        cleanUp();
        return 1;
    }
    printf_console("Player: graphics started (%s, global managers)\n", DescribeDevice().c_str());
    // The global shader time start-up wrote, beside the clock it reads.
    if (const BuiltinShaderParamValues* values = GetCurrentBuiltinShaderParamValues())
        printf_console("Player: \"_Time\".y %.6f, %.6f s since the level loaded\n",
                       values->vectors[DadedoRoz::FastPropertyName("_Time").BuiltinIndex()].y, GetTimeManager().GetTimeSinceSceneLoad());
    else
        printf_console("Player: no device shader values after graphics start-up\n");
    ZuvevLoadApplication();
    printf_console("Player: first scene loaded\n");
    s_Physics2DFixedUpdate = gPlayerLoopCallbacks.Physics2DFixedUpdate;
    if (s_Physics2DFixedUpdate != nullptr)
        gPlayerLoopCallbacks.Physics2DFixedUpdate = &CountPhysics2DFixedUpdate;

    // The report reads the game after each frame the loop ran.
    std::unique_ptr<PlayThrough::Report> report;
    if (!options.report.empty())
    {
        report.reset(new PlayThrough::Report());
        PlayThrough::SetPanelReader(&PlayThrough::ReadMenuPanel);
    }
    int frames = 0;
    int pausedFrames = 0;
    double gameTime = 0.0;
    for (int tick = 0; tick < options.frames; ++tick)
    {
        if (tick == options.terminateAt)
        {
            cleanUp();
            break;
        }
        for (const PlayerOptions::Pause& pause : options.pauses)
        {
            if (pause.frame == tick)
                ZuvevPause(1);
            if (pause.frame + pause.length == tick)
                ZuvevPause(0);
        }
        for (const PlayerOptions::Message& message : options.messages)
            if (message.frame == tick)
                ZuvevSendMessage(message.object.c_str(), message.method.c_str(), message.text.c_str());

        const double interval = 1.0 / double(ZuvevGetTargetFPS());
        if (options.realTime)
            Thread::Sleep(interval);
        else
            s_Clock.AdvanceSeconds(interval);
        if (ZuvevIsPaused())
        {
            ++pausedFrames;  // a paused shell drives no frames
            continue;
        }
        ZuvevDeliverUIEvents();
        GetDriverTouches().Deliver(tick, GetTimeSinceStartup());
        ZuvevInputProcess();
        if (!batchMode)
            ZuvevStartFrame(mainSurface->engineColorBuffer, mainSurface->engineDepthBuffer);
        if (tick == options.screenshotFrame)
            QueueScreenshot(options.screenshotPath.c_str(), 1);  // as a script's capture request
        ZuvevPlayerLoop();  // presents through the shell, which takes a queued screenshot
        if (!batchMode)
            DisplayManager::Instance().endFrameRendering();
        if (tick == options.screenshotFrame)
        {
            const std::string shown = options.screenshotPath + ".frame";
            if (WriteShownFrame(*renderingView, shown))
                printf_console("Player: screenshot queued at tick %d; the frame shown written to %s\n", tick, shown.c_str());
            else
                printf_console("Player: screenshot queued at tick %d; no frame shown to write to %s\n", tick, shown.c_str());
        }
        ZuvevEndFrame();
        ++frames;
        if (report)
            report->AfterFrame();
        gameTime = GetTimeManager().GetCurTime();
        if (GetInputManager().ShouldQuit())
        {
            cleanUp();
            break;
        }
    }
    if (const b2World* world = GetPhysicsWorld2D())
        printf_console("Player: 2D physics: %s, %d fixed steps, gravity (%g, %g)\n",
                       GetPhysics2DSettingsPtr() != nullptr ? "settings loaded" : "no settings", s_Physics2DSteps, world->GetGravity().x,
                       world->GetGravity().y);
    bool reportOk = true;
    if (report)
    {
        report->Finish();
        reportOk = report->WriteTo(options.report, error);
        if (!reportOk)
            printf_console("Player: %s\n", error.c_str());
        report.reset();
        PlayThrough::SetPanelReader(nullptr);
    }
    cleanUp();  // does nothing when a quit already cleaned up
    printf_console("Player: summary: %d frames, %d paused ticks, %.3f s of game time; shut down\n", frames, pausedFrames, gameTime);
    if (!options.realTime)
    {
        Vu2Rid::SetRuntimeClock(nullptr);
        SetTimeSource(nullptr);
    }
    return registrationsOk && reportOk ? 0 : 1;
}
