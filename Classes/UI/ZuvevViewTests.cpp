// The rendering view (size reports, surface recreation, rotation, touches)
// and the view handling (root controllers, orientation requests, the
// controllers' notifications and status bar) over a recording engine.
#include "Classes/UI/ZuvevView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/HeadlessTouches.h"
#include "Classes/ShellGlobals.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/ViewEngine.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/PlatformApplication.h"

namespace
{
class RecordingViewEngine : public ViewEngine
{
public:
    std::vector<std::string> log;
    int answeredOrientation = -1;  // -1: keep the one reported
    unsigned renderWidth = 414, renderHeight = 736;
    int samples = 0, srgb = 0, noDepth = 0;
    bool paused = false;
    bool autorotate = false;
    int requested = 1;
    int enabledMask = 30;  // engine orientations 1 to 4 as bits 1 to 4
    ZuvevDisplaySurfaceBase surface{};
    bool hasSurface = true;
    const ZuvevTouchSet* lastTouches = nullptr;
    const ZuvevTouchEvent* lastEvent = nullptr;
    const display::View* lastTouchView = nullptr;

    int ReportResizeView(int w, int h, int o) override
    {
        log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(o));
        return answeredOrientation >= 0 ? answeredOrientation : o;
    }
    void GetRenderingResolution(unsigned& w, unsigned& h) override
    {
        w = renderWidth;
        h = renderHeight;
    }
    int GetDesiredMSAASampleCount(int) override { return samples; }
    int GetSRGBRequested() override { return srgb; }
    int DisableDepthAndStencilBuffers() override { return noDepth; }
    void ReportBackbufferChange(ZuvevRenderSurface*, ZuvevRenderSurface*) override { log.push_back("backbuffer"); }
    int IsPaused() override { return paused ? 1 : 0; }
    void FinishRendering() override { log.push_back("finish"); }
    void Repaint() override { log.push_back(_skipPresent ? "repaint unshown" : "repaint"); }
    int ShouldAutorotate() override { return autorotate ? 1 : 0; }
    int RequestedScreenOrientation() override { return requested; }
    int IsOrientationEnabled(int o) override { return (enabledMask >> o) & 1; }
    int UseAnimatedAutorotation() override { return 0; }
    void SendTouches(TouchPhase phase, const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) override
    {
        static const char* const kNames[] = { "began", "moved", "ended", "cancelled" };
        log.push_back(std::string("touches ") + kNames[phase] + " " + std::to_string(touches->size()) + "/" + std::to_string(event->allTouches.size()));
        lastTouches = touches;
        lastEvent = event;
        lastTouchView = touches->empty() ? nullptr : (*touches)[0]->view;
    }
    ZuvevDisplaySurfaceBase* MainDisplaySurface() override { return hasSurface ? &surface : nullptr; }
    void RecreateMainDisplaySurface(const RenderingSurfaceParams& p) override
    {
        log.push_back("recreate " + std::to_string(p.renderWidth) + "x" + std::to_string(p.renderHeight) + " msaa " + std::to_string(p.sampleCount));
        surface.targetWidth = unsigned(p.renderWidth);
        surface.targetHeight = unsigned(p.renderHeight);
        surface.sampleCount = p.sampleCount;
        surface.srgb = p.srgb;
        surface.disableDepthStencil = p.disableDepthStencil;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
};

class ZuvevViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetShellFlagsForTests();
        SetShellSystemVersionFlags("9.3");
        m_SupportedMSAA = _supportsMSAA;
        _supportsMSAA = false;
        app::SetAssertionHandler([this](const char* message, const char*, int) { assertions.push_back(message); });
        display::ScreenDesc desc;
        desc.widthPoints = 207;
        desc.heightPoints = 368;
        desc.scale = 2;
        display::SetMainScreen(desc);
        app::Device::Current().SetOrientation(1);
    }
    void TearDown() override
    {
        app::SetAssertionHandler(nullptr);
        ResetShellFlagsForTests();
        SetShellSystemVersionFlags("0");
        display::SetAnimationsEnabled(true);
        _supportsMSAA = m_SupportedMSAA;
    }

    RecordingViewEngine engine;
    std::vector<std::string> assertions;
    bool m_SupportedMSAA = false;
};

TEST_F(ZuvevViewTest, SizeReport_PixelsAtTheScale_KeepsTheEngineOrientation)
{
    engine.answeredOrientation = 3;
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    EXPECT_EQ((std::vector<std::string>{ "resize 414x736 0" }), engine.Take());
    EXPECT_EQ(3, view.contentOrientation());
    EXPECT_TRUE(view.MultipleTouchEnabled());
    EXPECT_TRUE(view.ExclusiveTouch());
    // A fractional pixel size is truncated.
    view.SetContentScaleFactor(1.5);
    view.onUpdateSurfaceSize({ 207, 368 });
    EXPECT_EQ((std::vector<std::string>{ "resize 310x552 3" }), engine.Take());
}

TEST_F(ZuvevViewTest, SurfaceRecreation_OnlyWhenSomethingChanged)
{
    _renderingInited = true;
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    view.recreateGLESSurface();  // the surfaces now match the engine's settings
    engine.Take();

    view.recreateGLESSurfaceIfNeeded();
    EXPECT_TRUE(engine.Take().empty());

    // A bounds change recreates at the unchanged resolution.
    view.SetBounds({ 0, 0, 368, 207 });
    view.LayoutIfNeeded();
    EXPECT_TRUE(view.recreateRequested());
    engine.Take();
    view.recreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 0", "backbuffer" }), engine.Take());
    EXPECT_FALSE(view.recreateRequested());

    // Each setting of the engine counts; the sample count only with multisampling.
    engine.srgb = 1;
    view.recreateGLESSurfaceIfNeeded();
    EXPECT_EQ(2u, engine.Take().size());
    engine.samples = 4;
    view.recreateGLESSurfaceIfNeeded();
    EXPECT_TRUE(engine.Take().empty());
    _supportsMSAA = true;
    view.recreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 4", "backbuffer" }), engine.Take());
    _supportsMSAA = false;
    engine.hasSurface = false;  // no main display yet: recreate
    view.recreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 4" }), engine.Take());
}

TEST_F(ZuvevViewTest, SurfaceRecreation_BeforeRenderingOnlyClearsTheRequest_ThenAnUnshownFrameFillsIt)
{
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    view.SetBounds({ 0, 0, 100, 100 });
    view.LayoutIfNeeded();
    engine.Take();
    view.recreateGLESSurface();
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_FALSE(view.recreateRequested());

    _renderingInited = true;
    _zuvevAppReady = true;
    view.recreateGLESSurface();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 0", "backbuffer", "repaint unshown" }), engine.Take());
    EXPECT_FALSE(_skipPresent);
    engine.paused = true;
    view.recreateGLESSurface();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 0", "backbuffer" }), engine.Take());
}

TEST_F(ZuvevViewTest, Rotation_ContentOrientationFollowsTheTurn_AndARequestedRecreationRunsAtDidRotate)
{
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    view.willRotateToOrientation(1, 0);
    EXPECT_EQ(1, view.contentOrientation());
    view.willRotateToOrientation(3, 1);
    EXPECT_EQ(3, view.contentOrientation());
    view.willRotateToOrientation(4, 3);
    EXPECT_EQ(4, view.contentOrientation());

    engine.Take();
    view.didRotate();  // nothing asked
    EXPECT_TRUE(engine.Take().empty());
    _renderingInited = _zuvevAppReady = true;
    view.SetBounds({ 0, 0, 368, 207 });
    view.LayoutIfNeeded();
    engine.Take();
    view.didRotate();
    EXPECT_EQ((std::vector<std::string>{ "recreate 414x736 msaa 0", "backbuffer", "repaint unshown", "repaint" }), engine.Take());
}

TEST_F(ZuvevViewTest, Touches_TheSetAndAllTouchesReachTheEngine)
{
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    engine.Take();
    auto touch = std::make_shared<ZuvevTouch>();
    auto held = std::make_shared<ZuvevTouch>();
    const ZuvevTouchSet set = { touch };
    const ZuvevTouchEvent event{ { touch, held } };
    view.touchesBegan(set, event);
    EXPECT_EQ(&set, engine.lastTouches);
    EXPECT_EQ(&event, engine.lastEvent);
    view.touchesMoved(set, event);
    view.touchesEnded(set, event);
    view.touchesCancelled(set, event);
    EXPECT_EQ((std::vector<std::string>{ "touches began 1/2", "touches moved 1/2", "touches ended 1/2", "touches cancelled 1/2" }), engine.Take());
}

TEST_F(ZuvevViewTest, ScriptedTouches_GoThroughTheViewsTouchMethods_WithTheSetAndAllTouches)
{
    ZuvevView view({ 0, 0, 207, 368 }, 2.0, &engine);
    view.SetMultipleTouchEnabled(true);
    engine.Take();
    display::TouchScript script;
    script.Add(3, 1, display::TouchScript::kDown, 10, 20);
    script.Add(3, 2, display::TouchScript::kDown, 30, 40);
    script.Add(4, 1, display::TouchScript::kMove, 12, 22);
    script.Add(4, 1, display::TouchScript::kUp, 12, 22);
    script.Add(4, 2, display::TouchScript::kCancel, 30, 40);
    for (int tick = 0; tick < 5; ++tick)
        PlayScriptedTouches(script, tick, tick * 0.5, view);
    EXPECT_EQ((std::vector<std::string>{ "touches began 1/1", "touches began 1/2", "touches moved 1/2", "touches ended 1/2", "touches cancelled 1/1" }),
              engine.Take());
    EXPECT_EQ(&view, engine.lastTouchView);
}

class ViewHandlingTest : public ZuvevViewTest
{
protected:
    void SetUp() override
    {
        ZuvevViewTest::SetUp();
        ZuvevViewControllerBase::ResetStatusBarSettingsForTests();
        display::SharedStatusBar() = display::StatusBar();
        view = std::make_unique<ZuvevView>(display::Rect{ 0, 0, 207, 368 }, 2.0, &engine);
        window = std::make_unique<display::Window>(display::Rect{ 0, 0, 207, 368 });
        handling = std::make_unique<ZuvevViewHandling>(*view, window.get(), &engine);
    }
    void TearDown() override
    {
        handling.reset();
        window.reset();
        view.reset();
        ZuvevViewTest::TearDown();
    }
    void Start()
    {
        display::ViewController* root = handling->createRootViewController();
        ASSERT_NE(nullptr, root);
        handling->willStartWithViewController(*root);
        handling->transitionToViewController(*root);
    }

    std::unique_ptr<ZuvevView> view;
    std::unique_ptr<display::Window> window;
    std::unique_ptr<ZuvevViewHandling> handling;
};

TEST_F(ViewHandlingTest, FixedRequest_InstallsItsController)
{
    engine.requested = 3;
    Start();
    display::ViewController* root = handling->rootController();
    ASSERT_EQ(handling->controllerForSlot(3), root);
    EXPECT_EQ(display::kMaskLandscapeRight, root->SupportedInterfaceOrientations());
    EXPECT_EQ(3, UIViewControllerOrientation(*root));
    EXPECT_EQ(3, handling->interfaceOrientation());
    EXPECT_EQ(3, view->contentOrientation());
    EXPECT_EQ(root, window->RootViewController());
    EXPECT_EQ(view.get(), window->RootView());
    EXPECT_EQ(18, view->AutoresizingMask());
    // The bundle has no status-bar keys: hidden, default style.
    EXPECT_TRUE(display::SharedStatusBar().hidden);
    EXPECT_EQ(0, display::SharedStatusBar().style);

    // A later fixed request moves the view to that controller and turns the status bar.
    engine.requested = 1;
    handling->checkOrientationRequest();
    EXPECT_EQ(handling->controllerForSlot(1), handling->rootController());
    EXPECT_EQ(nullptr, handling->controllerForSlot(3)->GetView());
    EXPECT_EQ(view.get(), handling->rootController()->GetView());
    EXPECT_EQ(1, display::SharedStatusBar().orientation);
    EXPECT_EQ(1, view->contentOrientation());
    EXPECT_EQ(0, display::AnimationTransactionDepth());
    EXPECT_TRUE(assertions.empty());
}

TEST_F(ViewHandlingTest, SwitchToAutorotation_MovesToSlotZeroAndRotatesToTheDevice)
{
    engine.requested = 1;
    Start();
    app::Device::Current().SetOrientation(4);
    engine.autorotate = true;
    engine.enabledMask = 1 << 1 | 1 << 4;  // portrait and engine landscape right
    handling->checkOrientationRequest();
    display::ViewController* root = handling->rootController();
    ASSERT_EQ(handling->controllerForSlot(0), root);
    EXPECT_EQ(display::kMaskPortrait | display::kMaskLandscapeLeft, root->SupportedInterfaceOrientations());
    EXPECT_EQ(4, root->InterfaceOrientation());
    EXPECT_EQ(4, handling->interfaceOrientation());
    EXPECT_EQ(4, view->contentOrientation());
    // Already autorotating: nothing more.
    handling->checkOrientationRequest();
    EXPECT_EQ(root, handling->rootController());

    // The current orientation asked under autorotation installs the fixed controller anyway.
    engine.autorotate = false;
    engine.requested = 4;
    handling->checkOrientationRequest();
    EXPECT_EQ(handling->controllerForSlot(4), handling->rootController());
    EXPECT_EQ(display::kMaskLandscapeLeft, handling->rootController()->SupportedInterfaceOrientations());
    // The autorotating controller asked without autorotation reports it.
    EXPECT_TRUE(assertions.empty());
    handling->controllerForSlot(0)->SupportedInterfaceOrientations();
    EXPECT_EQ((std::vector<std::string>{ "ZuvevDefaultViewController should be used only if zuvev is set to autorotate" }), assertions);
}

TEST_F(ViewHandlingTest, EngineForwarders_TheViewAndTheRotationRequestReachTheShell)
{
    EXPECT_EQ(view.get(), ShellGLView());
    SetShellSystemVersionFlags("7.1");
    engine.autorotate = true;
    Start();
    app::Device::Current().SetOrientation(3);
    ShellNotifyAutoOrientationChange();
    EXPECT_EQ(3, handling->rootController()->InterfaceOrientation());
    EXPECT_EQ(3, view->contentOrientation());
    handling.reset();
    ShellNotifyAutoOrientationChange();  // no view handling: nothing
    view.reset();
    EXPECT_EQ(nullptr, ShellGLView());
}

TEST_F(ViewHandlingTest, DisallowedTransition_ChangesNothing)
{
    engine.autorotate = true;
    engine.enabledMask = 1 << 1;  // portrait only
    Start();
    display::ViewController* root = handling->rootController();
    ASSERT_EQ(handling->controllerForSlot(0), root);
    const int before = handling->interfaceOrientation();
    struct Coordinator : display::TransitionCoordinator
    {
        bool queued = false;
        display::AffineTransform TargetTransform() const override { return TransformBetweenOrientations(1, 3); }
        void AnimateAlongside(std::function<void()>) override { queued = true; }
    } coordinator;
    root->ViewWillTransitionToSize({ 368, 207 }, &coordinator);
    EXPECT_FALSE(coordinator.queued);
    EXPECT_EQ(before, handling->interfaceOrientation());
    EXPECT_EQ(1, view->contentOrientation());
    // The device turning to a disallowed orientation does nothing either.
    app::Device::Current().SetOrientation(3);
    handling->rotateToDeviceOrientation();
    EXPECT_EQ(1, root->InterfaceOrientation());
}

TEST_F(ViewHandlingTest, BadOrientations_AreReported)
{
    EXPECT_EQ(nullptr, handling->createZuvevViewControllerForOrientation(5));
    EXPECT_EQ(nullptr, handling->createRootViewControllerForOrientation(0));
    engine.autorotate = false;
    ZuvevDefaultViewController().SupportedInterfaceOrientations();
    EXPECT_EQ((std::vector<std::string>{ "bad UIInterfaceOrientation provided", "Bad UIInterfaceOrientation provided",
                                         "ZuvevDefaultViewController should be used only if zuvev is set to autorotate" }),
              assertions);
}

class RecordingListener : public ZuvevViewControllerListener
{
public:
    std::vector<std::string> heard;
    std::vector<const void*> objects;
    bool answers(const char*) const override { return true; }
    void Hear(const char* what, const void* n)
    {
        heard.push_back(what);
        objects.push_back(static_cast<const app::Notification*>(n)->object);
    }
    void viewDidLayoutSubviews(const void* n) override { Hear("didLayout", n); }
    void viewDidDisappear(const void* n) override { Hear("didDisappear", n); }
    void viewWillDisappear(const void* n) override { Hear("willDisappear", n); }
    void viewDidAppear(const void* n) override { Hear("didAppear", n); }
    void viewWillAppear(const void* n) override { Hear("willAppear", n); }
    void interfaceWillChangeOrientation(const void* n) override { Hear("willChange", n); }
    void interfaceDidChangeOrientation(const void* n) override { Hear("didChange", n); }
};

TEST_F(ViewHandlingTest, Notifications_SevenToRegisteredListeners_NoneAfterUnregistering)
{
    SetShellSystemVersionFlags("7.1");  // the will- and did-rotate pair
    engine.autorotate = true;
    RecordingListener listener;
    ZuvevRegisterViewControllerListener(&listener);
    Start();
    display::ViewController* root = handling->rootController();
    root->LayoutView();
    app::Device::Current().SetOrientation(2);
    handling->rotateToDeviceOrientation();
    root->ViewWillDisappear(false);
    root->ViewDidDisappear(false);
    EXPECT_EQ((std::vector<std::string>{ "willAppear", "didAppear", "didLayout", "willChange", "didChange", "willDisappear", "didDisappear" }),
              listener.heard);
    for (const void* object : listener.objects)
        EXPECT_EQ(root, object);
    EXPECT_EQ(2, view->contentOrientation());
    EXPECT_TRUE(display::AreAnimationsEnabled());

    ZuvevUnregisterViewControllerListener(&listener);
    listener.heard.clear();
    root->LayoutView();
    root->WillRotateToInterfaceOrientation(1, 0);
    root->DidRotateFromInterfaceOrientation(2);
    root->ViewWillAppear(false);
    EXPECT_TRUE(listener.heard.empty());
    for (const char* name : { kZuvevViewDidLayoutSubviews, kZuvevViewDidDisappear, kZuvevViewWillDisappear, kZuvevViewDidAppear, kZuvevViewWillAppear,
                              kZuvevInterfaceWillChangeOrientation, kZuvevInterfaceDidChangeOrientation })
        EXPECT_EQ(0, app::NotificationCenter::Default().ObservationCount(name)) << name;
}

// The application delegate over the view handling, as a subclass wires it.
class NoEngine : public ShellEngine
{
public:
    void InitApplicationNoGraphics(const char*) override {}
    void UpdateDisplayList() override {}
    int GetRenderingAPIs(int capacity, int* apis) override
    {
        if (capacity > 0)
            apis[0] = apiOpenGLES3;
        return capacity > 0 ? 1 : 0;
    }
};

class ViewHandlingAppController : public ZuvevAppController
{
public:
    explicit ViewHandlingAppController(ViewEngine& engine) : m_ViewEngine(engine) {}
    std::unique_ptr<ZuvevRenderingViewHooks> createZuvevView() override
    {
        display::Screen* screen = display::MainScreen();
        return std::make_unique<ZuvevView>(screen->Bounds(), screen->Scale(), &m_ViewEngine);
    }
    std::unique_ptr<ZuvevRootControllerHooks> createRootViewController() override { return CreateZuvevViewHandling(*this, &m_ViewEngine); }

protected:
    bool createDataContext(int) override { return true; }

private:
    ViewEngine& m_ViewEngine;
};

TEST_F(ZuvevViewTest, AppController_LaunchShowsTheViewInItsRootControllerAndChecksRequestsEachRepaint)
{
    engine.requested = 3;
    NoEngine noEngine;
    app::Application application;
    {
        ViewHandlingAppController controller(engine);
        controller.setEngine(&noEngine);
        controller.didFinishLaunchingWithOptions(application, {});
        auto* handling = dynamic_cast<ZuvevViewHandling*>(controller.rootViewController());
        ASSERT_NE(nullptr, handling);
        ASSERT_NE(nullptr, controller.window());
        // The splash is the window's root until the game shows.
        EXPECT_EQ(SplashScreenController::Instance(), controller.window()->RootViewController());
        EXPECT_EQ(handling->controllerForSlot(3), handling->currentController());
        EXPECT_EQ(controller.zuvevView()->platformView(), handling->controllerForSlot(3)->GetView());
        EXPECT_EQ(3, controller.zuvevView()->contentOrientation());
        EXPECT_EQ("resize 414x736 0", engine.log.front());
        engine.requested = 1;
        controller.rootViewController()->checkOrientationRequest();
        EXPECT_EQ(handling->controllerForSlot(1), controller.window()->RootViewController());
        EXPECT_EQ(1, controller.zuvevView()->contentOrientation());
    }
    DisplayManager::DestroyInstance();
    KeyboardDelegate::DestroyInstance();  // the launch made it
}

TEST(ZuvevViewControllerStatusBar, HiddenWhenAbsent_LightOnlyForTheBlackStyles)
{
    EXPECT_TRUE(StatusBarHiddenFromInfo(nullptr));
    EXPECT_TRUE(StatusBarHiddenFromInfo("true"));
    EXPECT_FALSE(StatusBarHiddenFromInfo("false"));
    struct Case
    {
        const char* value;
        int style;
    };
    for (const Case& c : { Case{ "UIStatusBarStyleBlackOpaque", 1 }, Case{ "UIStatusBarStyleBlackTranslucent", 1 }, Case{ "UIStatusBarStyleDefault", 0 },
                           Case{ "UIStatusBarStyleLightContent", 0 }, Case{ nullptr, 0 } })
        EXPECT_EQ(c.style, StatusBarStyleFromInfo(c.value)) << (c.value != nullptr ? c.value : "absent");
}
}
