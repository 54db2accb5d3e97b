// The application delegate's logic over a recording engine: launch and the
// deferred start, the frame clock, the API selection, the life cycle, quit.
#include "Classes/ZuvevAppController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/ShellContextGLES.h"
#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/SystemInfo/SystemInfo.h"

namespace
{
std::vector<std::string> s_Log;

class RecordingEngine : public ShellEngine
{
public:
    std::vector<int> apis = { apiOpenGLES3 };
    int targetFPS = 60;
    int backgroundBehavior = 0;
    bool paused = false;
    bool quitInNextFrame = false;
    int scriptQuitAfterFrames = -1;  // a script's Application.Quit after this many frames
    int frames = 0;

    void InitApplicationNoGraphics(const char*) override { s_Log.push_back("InitApplicationNoGraphics"); }
    void InitApplicationGraphics() override { s_Log.push_back("InitApplicationGraphics"); }
    void LoadApplication() override { s_Log.push_back("LoadApplication"); }
    bool QuitRequestedByScripts() override { return scriptQuitAfterFrames >= 0 && frames >= scriptQuitAfterFrames; }
    void PlayerLoop() override
    {
        ++frames;
        s_Log.push_back(_skipPresent ? "PlayerLoop unshown" : "PlayerLoop");
        if (quitInNextFrame)
        {
            quitInNextFrame = false;
            s_Log.push_back("Cleanup in loop");
            ZuvevRequestQuit();
        }
    }
    void Cleanup() override { s_Log.push_back("Cleanup"); }
    void SetPlayerFocus(int focused) override { s_Log.push_back("SetPlayerFocus " + std::to_string(focused)); }
    void Pause(int pause) override
    {
        paused = pause != 0;
        s_Log.push_back("Pause " + std::to_string(pause));
    }
    int IsPaused() override { return paused ? 1 : 0; }
    void WillPause(int behavior) override { s_Log.push_back("WillPause " + std::to_string(behavior)); }
    void WillResume() override { s_Log.push_back("WillResume"); }
    int GetAppBackgroundBehavior() override { return backgroundBehavior; }
    void InputProcess() override { s_Log.push_back("InputProcess"); }
    void DeliverUIEvents() override { s_Log.push_back("DeliverUIEvents"); }
    // As the engine answers: 30 for 0 or below, at most 60.
    int GetTargetFPS() override { return targetFPS <= 0 ? 30 : targetFPS > 60 ? 60 : targetFPS; }
    int GetRenderingAPIs(int capacity, int* out) override
    {
        int n = 0;
        for (int api : apis)
            if (n < capacity)
                out[n++] = api;
        return n;
    }
    void StartFrame(ZuvevRenderSurface*, ZuvevRenderSurface*) override { s_Log.push_back("StartFrame"); }
    void EndFrame() override { s_Log.push_back("EndFrame"); }
    void UpdateDisplayList() override { s_Log.push_back("UpdateDisplayList"); }
    void SendLocalNotification(const void*) override { s_Log.push_back("SendLocalNotification"); }
    void SendRemoteNotification(const void*) override { s_Log.push_back("SendRemoteNotification"); }
};

class RecordingView : public ZuvevRenderingViewHooks
{
public:
    RecordingView() : view(display::Rect{ 0, 0, 160, 284 }, display::View::kRendering) {}
    display::View* platformView() override { return &view; }
    void initializeForAPI(int api) override { s_Log.push_back("initializeForAPI " + std::to_string(api)); }
    void recreateGLESSurface() override { s_Log.push_back("recreateGLESSurface"); }
    void recreateGLESSurfaceIfNeeded() override { s_Log.push_back("recreateGLESSurfaceIfNeeded"); }
    int contentOrientation() const override { return 1; }
    display::View view;
};

class TestController : public ZuvevAppController
{
public:
    std::vector<int> contextsGiven = { 2, 3 };  // OpenGL ES major versions the driver gives
    bool realDriver = false;                     // probe the machine's driver instead
    void* metalDevice = nullptr;
    int contextsAsked = 0;
    bool metalAsked = false;

    std::unique_ptr<ZuvevRenderingViewHooks> createZuvevView() override { return std::make_unique<RecordingView>(); }
    // The view handling needs the shell's own rendering view: with a recording view, a plain root.
    std::unique_ptr<ZuvevRootControllerHooks> createRootViewController() override { return std::make_unique<ZuvevRootControllerHooks>(); }
    void useMetalFramework(const std::string& path) { m_MetalFrameworkPath = path; }

protected:
    bool createDataContext(int major) override
    {
        if (realDriver)
            return ZuvevAppController::createDataContext(major);
        ++contextsAsked;
        return std::find(contextsGiven.begin(), contextsGiven.end(), major) != contextsGiven.end();
    }
    void* createMetalDevice(app::Bundle&) override
    {
        metalAsked = true;
        return metalDevice;
    }
};

class AppControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Log.clear();
        ResetShellFlagsForTests();
        SetShellSystemVersionFlags("9.3");
        app::SetAssertionHandler([this](const char* message, const char*, int) { assertions.push_back(message); });
        display::ScreenDesc desc;
        desc.widthPoints = 160;
        desc.heightPoints = 284;
        desc.scale = 2;
        display::SetMainScreen(desc);
        app::RunLoop::Main().UseVirtualClock(true);
        controller = std::make_unique<TestController>();
        controller->setEngine(&engine);
    }

    void TearDown() override
    {
        controller.reset();
        DisplayManager::DestroyInstance();
        KeyboardDelegate::DestroyInstance();  // each launch makes it
        app::RunLoop::Main().UseVirtualClock(false);
        systeminfo::SetProcessorCountOverride(0);
        app::SetAssertionHandler(nullptr);
        // Leave no deferred call or timer behind for the next test.
        while (app::RunLoop::Main().PendingCallCount() > 0)
            app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    }

    void Launch() { controller->didFinishLaunchingWithOptions(application, {}); }
    // Launch, become active, one run-loop pass: the engine runs.
    void Start()
    {
        Launch();
        controller->applicationDidBecomeActive(application);
        app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
        s_Log.clear();
    }
    static std::vector<std::string> Take()
    {
        std::vector<std::string> log;
        log.swap(s_Log);
        return log;
    }

    app::Application application;
    RecordingEngine engine;
    std::unique_ptr<TestController> controller;
    std::vector<std::string> assertions;
};

const std::vector<std::string> kTick = { "recreateGLESSurfaceIfNeeded", "DeliverUIEvents", "InputProcess", "StartFrame", "PlayerLoop", "EndFrame" };

TEST_F(AppControllerTest, Launch_StartsWithoutGraphics_TheFirstActivationStartsOnTheNextPass)
{
    Launch();
    EXPECT_EQ((std::vector<std::string>{ "InitApplicationNoGraphics", "initializeForAPI 3" }), Take());
    EXPECT_TRUE(app::Device::Current().IsGeneratingOrientationNotifications());
    EXPECT_NE(nullptr, SplashScreen::Instance()) << "the splash shows until the game does";
    EXPECT_EQ(SplashScreenController::Instance(), controller->window()->RootViewController());
    EXPECT_NE(nullptr, KeyboardDelegate::Existing()) << "the keyboard's class set-up";
    controller->applicationDidBecomeActive(application);
    controller->applicationDidBecomeActive(application);  // scheduled once
    EXPECT_TRUE(Take().empty()) << "no graphics before the run loop's next pass";
    EXPECT_EQ(1, app::RunLoop::Main().PendingCallCount());
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ((std::vector<std::string>{ "InitApplicationGraphics", "UpdateDisplayList", "LoadApplication", "recreateGLESSurface",
                                         // showGameUI: a frame unshown, then a presented one
                                         "InputProcess", "StartFrame", "PlayerLoop unshown", "EndFrame", "recreateGLESSurfaceIfNeeded",
                                         "DeliverUIEvents", "InputProcess", "StartFrame", "PlayerLoop", "EndFrame", "SetPlayerFocus 1" }),
              Take());
    EXPECT_TRUE(_zuvevAppReady);
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    EXPECT_EQ(nullptr, controller->window()->RootViewController());
    ASSERT_NE(nullptr, controller->displayLink());
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ(0, app::RunLoop::Main().PendingCallCount());

    controller->startZuvev(application);
    ASSERT_FALSE(assertions.empty());
    EXPECT_EQ("[ZuvevAppController startZuvev:] called after Zuvev has been initialized", assertions.front());
}

TEST_F(AppControllerTest, TheBundlesIndicatorStyle_SpinsOverTheSplash_ShowGameUIHidesBoth)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("AppControllerSplash" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Application");
    std::ofstream(root / "Application" / kBundleInfoFilename) << "Zuvev_LoadingActivityIndicatorStyle=2\n";
    SetPlatformFoldersRoot(root.c_str());
    ResetBundleInfo();
    Launch();
    ASSERT_NE(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(2, ActivityIndicator::Instance()->Style());
    EXPECT_EQ(SplashScreen::Instance(), ActivityIndicator::Instance()->Superview());
    controller->applicationDidBecomeActive(application);
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    SetPlatformFoldersRoot(nullptr);
    ResetBundleInfo();
    std::filesystem::remove_all(root);
}

TEST_F(AppControllerTest, FrameClock_IntervalAtCreation_AndOnLaterChanges)
{
    struct Case
    {
        int target;
        int interval;
    };
    for (const Case& c : { Case{ 60, 1 }, Case{ 45, 1 }, Case{ 30, 2 }, Case{ 20, 3 }, Case{ 0, 2 }, Case{ -1, 2 }, Case{ 120, 1 } })
    {
        TestController fresh;
        fresh.setEngine(&engine);
        engine.targetFPS = c.target;
        fresh.createDisplayLink();
        EXPECT_EQ(c.interval, fresh.displayLink()->FrameInterval()) << "target " << c.target;
    }
    engine.targetFPS = 30;
    controller->createDisplayLink();
    for (const Case& c : { Case{ 120, 1 }, Case{ -1, 1 }, Case{ 0, 1 }, Case{ 25, 2 } })
    {
        controller->callbackFramerateChange(c.target);
        EXPECT_EQ(c.interval, controller->displayLink()->FrameInterval()) << "change to " << c.target;
    }
}

TEST_F(AppControllerTest, FrameClock_PumpsInputOnlyAtInterval1OnSeveralCores)
{
    struct Case
    {
        int target;
        int cores;
        bool pumps;
    };
    for (const Case& c : { Case{ 60, 4, true }, Case{ 60, 1, false }, Case{ 30, 4, false } })
    {
        systeminfo::SetProcessorCountOverride(c.cores);
        TestController fresh;
        fresh.setEngine(&engine);
        engine.targetFPS = c.target;
        fresh.createDisplayLink();
        EXPECT_EQ(c.pumps, fresh.pumpsInput()) << c.target << " fps, " << c.cores << " cores";
    }
}

TEST_F(AppControllerTest, Ticks_120RefreshesAtInterval2Give60_ResignedTicksCallNothing_PausedEngineGetsNoFrame)
{
    engine.targetFPS = 30;
    Start();
    FrameClock& link = *controller->displayLink();
    for (int i = 0; i < 120; ++i)
        link.Refresh();
    EXPECT_EQ(60u, link.Firings());
    int frames = 0;
    for (const std::string& call : Take())
        frames += call == "PlayerLoop";
    EXPECT_EQ(60, frames);

    engine.backgroundBehavior = -1;  // resign without pausing the engine
    controller->applicationWillResignActive(application);
    Take();
    link.Refresh();
    link.Refresh();
    EXPECT_TRUE(Take().empty());

    controller->applicationDidBecomeActive(application);
    engine.paused = true;
    Take();
    link.Refresh();
    link.Refresh();
    EXPECT_EQ((std::vector<std::string>{ "recreateGLESSurfaceIfNeeded", "DeliverUIEvents" }), Take());
}

struct SelectionCase
{
    std::vector<int> apis;
    const char* version;
    std::vector<int> contextsGiven;
    bool metalDevice;
    int selected;
};

TEST_F(AppControllerTest, SelectRenderingAPI_ByListSystemVersionAndWhatTheSystemGives)
{
    const std::filesystem::path fakeMetal = std::filesystem::temp_directory_path() / ("FakeMetal" + std::to_string(getpid()) + ".framework");
    std::filesystem::create_directories(fakeMetal);
    const SelectionCase cases[] = {
        { { apiMetal, apiOpenGLES3 }, "7.1", { 2, 3 }, true, apiOpenGLES3 },   // Metal needs 8.0
        { { apiMetal, apiOpenGLES3, apiOpenGLES2 }, "6.1", { 2, 3 }, true, apiOpenGLES2 },
        { { apiMetal, apiOpenGLES3 }, "6.1", { 2, 3 }, true, apiNone },
        { { apiMetal }, "9.3", {}, true, apiMetal },
        { { apiMetal, apiOpenGLES3 }, "9.3", { 3 }, false, apiOpenGLES3 },  // no device: the next entry
        { { apiOpenGLES3, apiOpenGLES2 }, "9.3", {}, false, apiNone },      // the driver refuses contexts
        { { 7, apiOpenGLES2 }, "9.3", { 2 }, false, apiOpenGLES2 },         // an unknown code is skipped
    };
    for (const SelectionCase& c : cases)
    {
        SetShellSystemVersionFlags(c.version);
        TestController fresh;
        fresh.setEngine(&engine);
        fresh.useMetalFramework(fakeMetal.string());
        engine.apis = c.apis;
        fresh.contextsGiven = c.contextsGiven;
        static int device;
        fresh.metalDevice = c.metalDevice ? &device : nullptr;
        fresh.selectRenderingAPI();
        EXPECT_EQ(c.selected, ShellSelectedRenderingAPI()) << c.version << ", " << c.apis.size() << " listed";
        app::Bundle* bundle = app::Bundle::WithPath(fakeMetal.string());
        if (fresh.metalAsked)
            EXPECT_EQ(c.selected == apiMetal, bundle->IsLoaded()) << "a bundle without a device is unloaded";
        bundle->Unload();
    }
    std::filesystem::remove_all(fakeMetal);

    TestController twice;
    twice.setEngine(&engine);
    twice.contextsGiven = {};
    engine.apis = { apiOpenGLES3 };
    EXPECT_EQ(0, twice.renderingAPI());
    twice.selectRenderingAPI();
    twice.selectRenderingAPI();
    EXPECT_EQ((std::vector<std::string>{ "[ZuvevAppController renderingAPI] called before [ZuvevAppController selectRenderingApi]",
                                         "[ZuvevAppController selectRenderingApi] called twice" }),
              assertions);
    EXPECT_EQ(3, twice.contextsAsked + 2) << "the second call probes nothing";
}

TEST_F(AppControllerTest, SelectRenderingAPI_OnThisMachinesDriver_TheSamplesOpenGLES3_MakesTheDataContextAtThatVersion)
{
    engine.apis = { apiOpenGLES3 };
    controller->realDriver = true;
    controller->selectRenderingAPI();
    EXPECT_EQ(apiOpenGLES3, controller->renderingAPI());
    ASSERT_NE(nullptr, ShellDataContext());
    EXPECT_EQ(3, egl::GetContextMajorVersion(static_cast<egl::Context>(ShellDataContext())));
    // The engine asks the installed shell for both.
    InstallShellFunctions();
    EXPECT_EQ(apiOpenGLES3, ZuvevSelectedRenderingAPI());
    EXPECT_EQ(ShellDataContext(), ZuvevGetDataContextEAGL());
    ZuvevShellSetFunctions(nullptr);
}

struct ResignCase
{
    int behavior;
    bool pausedBefore;
    const char* version;
    std::vector<std::string> calls;
    bool snapshot;
};

TEST_F(AppControllerTest, ResignActive_ByBackgroundBehaviourPauseAndSystem_ThenBecomeActiveResumesOnlyItsOwnPause)
{
    const ResignCase cases[] = {
        { 0, false, "9.3", { "SetPlayerFocus 0", "WillPause 0", "recreateGLESSurfaceIfNeeded", "DeliverUIEvents", "InputProcess", "StartFrame", "PlayerLoop", "EndFrame", "Pause 1" }, true },
        { 1, false, "7.1", { "SetPlayerFocus 0", "WillPause 1", "recreateGLESSurfaceIfNeeded", "DeliverUIEvents", "InputProcess", "StartFrame", "PlayerLoop", "EndFrame", "Pause 1" }, false },
        { -1, false, "9.3", { "SetPlayerFocus 0" }, false },
        { 2, false, "9.3", { "SetPlayerFocus 0" }, false },
        { 0, true, "9.3", { "SetPlayerFocus 0" }, false },
    };
    for (const ResignCase& c : cases)
    {
        SCOPED_TRACE("behaviour " + std::to_string(c.behavior) + (c.pausedBefore ? ", paused" : "") + " on " + c.version);
        TearDown();
        SetUp();
        SetShellSystemVersionFlags(c.version);
        Start();
        engine.backgroundBehavior = c.behavior;
        engine.paused = c.pausedBefore;
        controller->applicationWillResignActive(application);
        EXPECT_EQ(c.calls, Take());
        EXPECT_EQ(c.snapshot, controller->hasSnapshotView());
        EXPECT_EQ(c.pausedBefore, _wasPausedExternal);
        EXPECT_TRUE(_didResignActive);
        controller->applicationDidBecomeActive(application);
        const bool shellPaused = !c.pausedBefore && c.behavior >= 0 && c.behavior < 2;
        EXPECT_EQ(shellPaused ? (std::vector<std::string>{ "Pause 0", "WillResume", "SetPlayerFocus 1" }) : (std::vector<std::string>{ "SetPlayerFocus 1" }),
                  Take());
        EXPECT_FALSE(controller->hasSnapshotView());
        EXPECT_FALSE(_didResignActive);
    }
}

TEST_F(AppControllerTest, BeforeTheEngineIsReady_ResignOnlyMarks_TerminateCleansUpOnce)
{
    Launch();
    Take();
    controller->applicationWillResignActive(application);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(_didResignActive);
    controller->applicationWillTerminate(application);
    controller->applicationWillTerminate(application);
    EXPECT_EQ(std::vector<std::string>{ "Cleanup" }, Take());
}

TEST_F(AppControllerTest, Notifications_PostBeforeTheEngineCalls_AURLAlonePostsOnlyURL)
{
    Launch();
    Take();
    std::vector<std::string> keys;
    int observer = 0;
    app::NotificationCenter& center = app::NotificationCenter::Default();
    center.AddObserver(&observer, kZuvevDidReceiveLocalNotification, [](const app::Notification& n) { s_Log.push_back("post " + n.name); });
    center.AddObserver(&observer, kZuvevDidReceiveRemoteNotification, [](const app::Notification& n) { s_Log.push_back("post " + n.name); });
    center.AddObserver(&observer, kZuvevOnOpenURL, [&](const app::Notification& n) {
        for (const auto& entry : *static_cast<const std::map<std::string, const void*>*>(n.userInfo))
            keys.push_back(entry.first);
    });
    int payload = 0;
    controller->didReceiveLocalNotification(application, &payload);
    int completed = -1;
    controller->didReceiveRemoteNotification(application, &payload, [&](int result) { completed = result; });
    EXPECT_EQ((std::vector<std::string>{ "post kZuvevDidReceiveLocalNotification", "SendLocalNotification", "post kZuvevDidReceiveRemoteNotification",
                                         "SendRemoteNotification" }),
              Take());
    EXPECT_EQ(1, completed);
    EXPECT_TRUE(controller->openURL(application, "game://open", "", nullptr));
    EXPECT_EQ(std::vector<std::string>{ "url" }, keys);
    center.RemoveObserver(&observer);
}

TEST_F(AppControllerTest, Quit_WithoutAHandler_SkipsTheRestOfTheFrame_EndsTheLoop_WithOneRunsTheHandler)
{
    Start();
    engine.quitInNextFrame = true;
    controller->displayLink()->Refresh();
    EXPECT_EQ((std::vector<std::string>{ "recreateGLESSurfaceIfNeeded", "DeliverUIEvents", "InputProcess", "StartFrame", "PlayerLoop", "Cleanup in loop" }),
              Take());
    EXPECT_TRUE(controller->quitRequested());
    EXPECT_TRUE(app::RunLoop::Main().IsStopped());
    EXPECT_TRUE(_didResignActive);
    controller->displayLink()->Refresh();
    EXPECT_TRUE(Take().empty()) << "no frame after the quit";

    TearDown();
    SetUp();
    Start();
    int handled = 0;
    controller->setQuitHandler([&] { ++handled; });
    ZuvevRequestQuit();
    EXPECT_EQ(1, handled);
    EXPECT_FALSE(controller->quitRequested());
}

// The delegate the application main makes by name, on the recording engine.
RecordingEngine s_MainEngine;
struct RecordedAppController : TestController
{
    RecordedAppController() { setEngine(&s_MainEngine); }
};
ZUVEV_APP_CONTROLLER_SUBCLASS(RecordedAppController);

TEST_F(AppControllerTest, AScriptQuit_WithoutAHandler_EndsTheRunThroughTheTerminatePathOnce_ThenMainAnswers0)
{
    controller.reset();
    const char* previous = AppControllerClassName;
    AppControllerClassName = "RecordedAppController";
    // The engine outlives the test: a repeated run starts it from no frames.
    s_MainEngine.frames = 0;
    s_MainEngine.quitInNextFrame = false;
    s_MainEngine.scriptQuitAfterFrames = 5;
    s_Log.clear();
    const int status = app::ApplicationMain(0, nullptr, AppControllerClassName, [](app::Application& application) {
        EXPECT_NE(nullptr, dynamic_cast<RecordedAppController*>(application.Delegate()));
        application.Activate();
    });
    AppControllerClassName = previous;
    EXPECT_EQ(0, status);
    EXPECT_EQ(5, s_MainEngine.frames) << "the frame that saw the quit is the last";
    const std::vector<std::string> log = Take();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "Cleanup"));
    EXPECT_EQ("Cleanup", log.back());
    EXPECT_EQ(std::vector<std::string>{ "PlayerLoop" }, std::vector<std::string>(log.end() - 2, log.end() - 1)) << "the quit frame's end is skipped";
}

struct DeprecatedSubclass : ZuvevAppController {};

TEST_F(AppControllerTest, ASubclassStillImplementingADroppedMethod_IsRefusedAtInit)
{
    const char* previous = AppControllerClassName;
    for (const char* method : { "createZuvevViewImpl", "createViewHierarchyImpl", "createViewHierarchy" })
    {
        const app::ClassRegistration<DeprecatedSubclass> registration("DeprecatedSubclass", "ZuvevAppController", {}, { method });
        AppControllerClassName = "DeprecatedSubclass";
        DeprecatedSubclass made;
        EXPECT_TRUE(app::ClassRegistry::Shared().IsSubclassOf("DeprecatedSubclass", "ZuvevAppController"));
    }
    AppControllerClassName = previous;
    app::ClassRegistry::Shared().Unregister("DeprecatedSubclass");
    EXPECT_EQ((std::vector<std::string>{ "createZuvevViewImpl is deprecated and will not be called. Override createZuvevView",
                                         "createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController",
                                         "createViewHierarchy is deprecated and will not be implemented. Use createUI" }),
              assertions);
}
}
