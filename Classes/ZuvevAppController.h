#pragma once
// The application delegate: launch, the deferred start at the first
// activation, resign and become active, background and foreground,
// termination, notifications and opened URLs; the frame clock and one
// repaint per tick; the rendering-API choice at launch; the engine's
// graphics-ready and present callbacks; the quit path.
//
// Every call into the engine goes through a ShellEngine (ShellEngine.h): the
// engine's entry points in the player, a recording one in tests.
//
// The view handling (the rendering view, the root view controller and the
// orientation controllers) is asked through the factory methods below; a
// subclass may replace them. The defaults are the rendering view and the
// view handling of Classes/UI/ZuvevView.h.
//
// A subclass registers itself (ZUVEV_APP_CONTROLLER_SUBCLASS) and names
// itself in `AppControllerClassName` before main reads it.
//
// Threads: main thread.

#include <functional>
#include <memory>
#include <string>

#include "Classes/ShellEngine.h"
#include "Classes/ShellGlobals.h"
#include "Platform/Application/Application.h"
#include "Platform/FrameClock/FrameClock.h"

namespace display
{
    class View;
    class ViewController;
    class Window;
}
class DisplayConnection;
class RenderPluginDelegate;
struct ZuvevDisplaySurfaceBase;

// The application delegate's class name; "ZuvevAppController" unless a
// subclass replaced it.
extern const char* AppControllerClassName;

// The notification names (their text equals their names).
extern const char* const kZuvevDidReceiveLocalNotification;
extern const char* const kZuvevDidReceiveRemoteNotification;
extern const char* const kZuvevDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kZuvevDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kZuvevOnOpenURL;

// What the controller asks of its rendering view (ZuvevView implements it).
class ZuvevRenderingViewHooks
{
public:
    virtual ~ZuvevRenderingViewHooks() {}
    // The platform view the window shows and the display renders into.
    virtual display::View* platformView() = 0;
    // Fixes the view's layer for the rendering API (once, at launch).
    virtual void initializeForAPI(int api) = 0;
    // Recreates the main display's surfaces (only clears the request before
    // rendering is ready).
    virtual void recreateGLESSurface() = 0;
    // Recreates them when the view's size or scale changed since.
    virtual void recreateGLESSurfaceIfNeeded() = 0;
    // The engine orientation the content is laid out for (1 to 4).
    virtual int contentOrientation() const = 0;
};

// What the view handling's root view controller offers the tick.
class ZuvevRootControllerHooks
{
public:
    virtual ~ZuvevRootControllerHooks() {}
    // Applies a pending orientation request of the scripts (once per tick).
    virtual void checkOrientationRequest() {}
    // The controller the window shows once the game does (null: none).
    virtual display::ViewController* currentController() { return nullptr; }
};

class ZuvevAppController : public app::ApplicationDelegate
{
public:
    ZuvevAppController();
    ~ZuvevAppController() override;

    // The delegate of the running application; null before launch.
    static ZuvevAppController* Current();

    // --- life cycle (the platform calls these) ---
    bool willFinishLaunchingWithOptions(app::Application&, const app::LaunchOptions&) override { return true; }
    bool didFinishLaunchingWithOptions(app::Application& application, const app::LaunchOptions& options) override;
    void applicationDidBecomeActive(app::Application& application) override;
    void applicationWillResignActive(app::Application& application) override;
    void applicationDidEnterBackground(app::Application& application) override;
    void applicationWillEnterForeground(app::Application& application) override;
    void applicationDidReceiveMemoryWarning(app::Application& application) override;
    void applicationWillTerminate(app::Application& application) override;
    void didReceiveLocalNotification(app::Application& application, const void* notification) override;
    void didReceiveRemoteNotification(app::Application& application, const void* userInfo) override;
    // The fetch form: then calls the handler (when given) with 1, no new data.
    void didReceiveRemoteNotification(app::Application& application, const void* userInfo, const std::function<void(int)>& completion);
    void didRegisterForRemoteNotificationsWithDeviceToken(app::Application& application, const void* bytes, unsigned length);
    void didFailToRegisterForRemoteNotificationsWithError(app::Application& application, const char* description);
    bool openURL(app::Application& application, const std::string& url, const std::string& sourceApplication, const void* annotation) override;
    // All four interface orientations.
    int supportedInterfaceOrientationsForWindow() const { return 30; }

    // --- overridable by a subclass ---
    virtual std::unique_ptr<ZuvevRenderingViewHooks> createZuvevView();
    virtual std::unique_ptr<ZuvevRootControllerHooks> createRootViewController();
    virtual void willStartWithViewController(ZuvevRootControllerHooks& controller);
    virtual void createUI();
    virtual void preStartZuvev() {}
    virtual void shouldAttachRenderDelegate() {}

    // --- start-up ---
    void startZuvev(app::Application& application);
    void showGameUI();

    // --- frame loop and API selection ---
    void selectRenderingAPI();
    int renderingAPI() const;
    void createDisplayLink();
    // The frame clock's target: one repaint unless resigned.
    void repaintDisplayLink();
    void repaint();
    // One engine frame (ZuvevRepaint): input, frame start, the player loop,
    // the displays' frame end, frame end, pending input.
    void runEngineFrame();
    void callbackGfxInited();
    void callbackPresent();
    void callbackFramerateChange(int framesPerSecond);

    // --- quit ---
    // Marks the quit: no further frame, the run loop ends, the terminate
    // path runs once; the handler, when set, owns the quit instead.
    void requestQuit();
    // The terminate path ran (once).
    bool terminated() const { return m_Terminated; }
    bool quitRequested() const { return m_QuitRequested; }

    // --- properties ---
    ZuvevRenderingViewHooks* zuvevView() const { return m_ZuvevView.get(); }
    ZuvevRootControllerHooks* rootViewController() const { return m_RootController.get(); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    display::Window* window() const { return m_Window.get(); }
    FrameClock* displayLink() const { return m_DisplayLink.get(); }
    long long interfaceOrientation() const { return m_CurOrientation; }
    void setInterfaceOrientation(long long orientation) { m_CurOrientation = orientation; }
    RenderPluginDelegate* renderDelegate() const { return m_RenderDelegate; }
    void setRenderDelegate(RenderPluginDelegate* delegate);
    const std::function<void()>& quitHandler() const { return m_QuitHandler; }
    void setQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    bool paused() const;
    void setPaused(bool paused);
    bool pumpsInput() const { return m_PumpInput; }
    bool hasSnapshotView() const { return m_HasSnapshot; }

    // The engine this controller calls (the player's entry points unless set).
    ShellEngine& engine() const { return *m_Engine; }
    void setEngine(ShellEngine* engine) { m_Engine = engine != nullptr ? engine : &DefaultShellEngine(); }
    // The frame clock's refresh source (virtual for the headless back-end).
    void setFrameClockSource(FrameClock::Source source) { m_ClockSource = source; }
    // Called on each refresh of the frame clock (the headless back-end moves
    // the engine's clocks here).
    void setRefreshHook(std::function<void(double)> hook) { m_RefreshHook = std::move(hook); }
    // Called at the start of each tick of the frame clock, before the
    // resign check (the headless back-end plays its script here; it may
    // terminate the application, and the tick then does nothing more).
    void setTickHook(std::function<void()> hook) { m_TickHook = std::move(hook); }
    // The engine runs on the null device ("-batchmode"): no rendering set-up
    // when its graphics are ready.
    void setRendersNothing(bool nothing) { m_RendersNothing = nothing; }

    // The main bundle's folder (the engine starts from its "Data").
    void setBundlePath(std::string path) { m_BundlePath = std::move(path); }
    const std::string& bundlePath() const { return m_BundlePath; }

    // The Metal framework's folder, probed by the selection.
    static const char* const kMetalFrameworkPath;

protected:
    // The API probes: a context of that OpenGL ES major version as the data
    // context, and the system's Metal device from the loaded bundle (the
    // function "MTLCreateSystemDefaultDevice" of the process). Tests
    // override them.
    virtual bool createDataContext(int majorVersion);
    virtual void* createMetalDevice(app::Bundle& bundle);
    // A picture of the root view while inactive: on systems from 8.0 on.
    virtual bool createSnapshotView();
    std::string m_MetalFrameworkPath = kMetalFrameworkPath;

private:
    ShellEngine* m_Engine;
    std::unique_ptr<ZuvevRenderingViewHooks> m_ZuvevView;
    std::unique_ptr<ZuvevRootControllerHooks> m_RootController;
    std::unique_ptr<display::Window> m_Window;
    std::unique_ptr<FrameClock> m_DisplayLink;
    DisplayConnection* m_MainDisplay = nullptr;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    std::function<void()> m_QuitHandler;
    std::function<void(double)> m_RefreshHook;
    std::function<void()> m_TickHook;
    bool m_RendersNothing = false;
    FrameClock::Source m_ClockSource = FrameClock::kVirtualRefresh;
    long long m_CurOrientation = 0;
    bool m_StartZuvevScheduled = false;
    bool m_HasSnapshot = false;
    bool m_PumpInput = false;
    bool m_StartDateTaken = false;
    app::RunLoopTime m_StartDate = 0.0;
    bool m_QuitRequested = false;
    bool m_Terminated = false;
    int m_SelectedAPI = 0;
    bool m_APISelected = false;
    std::string m_BundlePath;
};

// Registers a delegate subclass `Class` (deriving from ZuvevAppController)
// under its name, with the optional methods it implements (the deprecated
// ones are refused at init).
#define ZUVEV_APP_CONTROLLER_SUBCLASS(Class, ...)                                                                                        \
    static const ::app::ClassRegistration<Class> s_##Class##Registration(#Class, "ZuvevAppController", { ::app::kApplicationDelegateProtocol }, \
                                                                      { __VA_ARGS__ })

// The shell's C functions over the current delegate.
extern "C"
{
    void ZuvevRepaint();
    ZuvevRootControllerHooks* ZuvevGetGLViewController();
    int ZuvevCurrentOrientation();
}
