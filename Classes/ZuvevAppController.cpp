#include "Classes/ZuvevAppController.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Sensors.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/ShellContextGLES.h"
#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

const char* AppControllerClassName = "ZuvevAppController";

const char* const kZuvevDidReceiveLocalNotification = "kZuvevDidReceiveLocalNotification";
const char* const kZuvevDidReceiveRemoteNotification = "kZuvevDidReceiveRemoteNotification";
const char* const kZuvevDidRegisterForRemoteNotificationsWithDeviceToken = "kZuvevDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kZuvevDidFailToRegisterForRemoteNotificationsWithError = "kZuvevDidFailToRegisterForRemoteNotificationsWithError";
const char* const kZuvevOnOpenURL = "kZuvevOnOpenURL";

const char* const ZuvevAppController::kMetalFrameworkPath = "/System/Library/Frameworks/Metal.framework";

namespace
{
    const app::ClassRegistration<ZuvevAppController> s_Registration("ZuvevAppController", nullptr, { app::kApplicationDelegateProtocol });

    ZuvevAppController* s_Current = nullptr;

    // The life-cycle lines, as the phone's console shows them.
    void PrintEvent(const char* line)
    {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    // The engine's calls into the shell that the delegate answers.
    void GfxInited()
    {
        if (s_Current != nullptr)
            s_Current->callbackGfxInited();
    }
    void FramerateChange(int rate)
    {
        if (s_Current != nullptr)
            s_Current->callbackFramerateChange(rate);
    }
    void RequestQuit()
    {
        if (s_Current != nullptr)
            s_Current->requestQuit();
    }
    void Present(ZuvevFrameStats*)
    {
        if (s_Current != nullptr)
            s_Current->callbackPresent();
    }

    void InstallControllerFunctions()
    {
        InstallShellFunctions();
        ZuvevShellFunctions functions = ZuvevShellGetFunctions();
        functions.gfxInited = GfxInited;
        functions.framerateChange = FramerateChange;
        functions.requestQuit = RequestQuit;
        functions.presentContext = Present;
        InstallSensorFunctions(functions);
        ZuvevShellSetFunctions(&functions);
    }

    app::Bundle* s_MetalBundle = nullptr;  // kept once loaded, even without a device
    void* s_MetalDevice = nullptr;
}

ZuvevAppController::ZuvevAppController() : m_Engine(&DefaultShellEngine())
{
    // A subclass still implementing a method its base dropped is refused.
    const app::ClassRegistry& classes = app::ClassRegistry::Shared();
    if (classes.Implements(AppControllerClassName, "createZuvevViewImpl"))
        PLATFORM_ASSERTION_FAILURE("createZuvevViewImpl is deprecated and will not be called. Override createZuvevView");
    else if (classes.Implements(AppControllerClassName, "createViewHierarchyImpl"))
        PLATFORM_ASSERTION_FAILURE("createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController");
    else if (classes.Implements(AppControllerClassName, "createViewHierarchy"))
        PLATFORM_ASSERTION_FAILURE("createViewHierarchy is deprecated and will not be implemented. Use createUI");
}

ZuvevAppController::~ZuvevAppController()
{
    if (s_Current == this)
    {
        s_Current = nullptr;
        InstallShellFunctions();
    }
    if (m_RenderDelegate != nullptr && ShellRenderDelegate() == m_RenderDelegate)
        ShellSetRenderDelegate(nullptr);
}

ZuvevAppController* ZuvevAppController::Current() { return s_Current; }

bool ZuvevAppController::didFinishLaunchingWithOptions(app::Application&, const app::LaunchOptions& options)
{
    s_Current = this;
    PrintEvent("-> applicationDidFinishLaunching()");
    if (options.localNotification != nullptr)
        engine().SendLocalNotification(options.localNotification);
    if (options.remoteNotification != nullptr)
        engine().SendRemoteNotification(options.remoteNotification);
    app::Device& device = app::Device::Current();
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();

    engine().InitApplicationNoGraphics(m_BundlePath.c_str());

    selectRenderingAPI();
    m_ZuvevView = createZuvevView();
    if (m_ZuvevView)
        m_ZuvevView->initializeForAPI(m_SelectedAPI);

    display::Screen* screen = display::MainScreen();
    m_Window = std::make_unique<display::Window>(screen != nullptr ? screen->Bounds() : display::Rect());
    m_Window->SetScreen(screen);

    DisplayManager::Initialize();
    m_MainDisplay = DisplayManager::Instance().mainDisplay();
    if (m_MainDisplay != nullptr && m_ZuvevView)
        m_MainDisplay->createWithWindow(m_Window.get(), m_ZuvevView->platformView());
    InstallControllerFunctions();

    createUI();
    preStartZuvev();
    InitializeKeyboardDelegate();
    return true;
}

std::unique_ptr<ZuvevRenderingViewHooks> ZuvevAppController::createZuvevView() { return CreateZuvevView(); }

std::unique_ptr<ZuvevRootControllerHooks> ZuvevAppController::createRootViewController() { return CreateZuvevViewHandling(*this); }

void ZuvevAppController::willStartWithViewController(ZuvevRootControllerHooks&) {}

void ZuvevAppController::createUI()
{
    if (!m_ZuvevView)
        PLATFORM_ASSERTION_FAILURE("_zuvevView should be inited at this point");
    if (!m_Window)
        PLATFORM_ASSERTION_FAILURE("_window should be inited at this point");
    m_RootController = createRootViewController();
    if (m_RootController)
        willStartWithViewController(*m_RootController);
    if (!m_ZuvevView || m_ZuvevView->platformView() == nullptr)
        PLATFORM_ASSERTION_FAILURE("_rootView  should be inited at this point");
    if (!m_RootController)
        PLATFORM_ASSERTION_FAILURE("_rootController should be inited at this point");
    if (m_Window)
        m_Window->SetHidden(false);
    ShowSplashScreen(m_Window.get());
    std::string style;
    ShowActivityIndicator(SplashScreen::Instance(), GetBundleInfoValue("Zuvev_LoadingActivityIndicatorStyle", style) ? std::atoi(style.c_str()) : -1);
}

void ZuvevAppController::applicationDidBecomeActive(app::Application& application)
{
    PrintEvent("-> applicationDidBecomeActive()");
    m_HasSnapshot = false;
    if (_zuvevAppReady)
    {
        if (engine().IsPaused() != 0 && !_wasPausedExternal)
        {
            engine().Pause(0);
            engine().WillResume();
        }
        engine().SetPlayerFocus(1);
    }
    else if (!m_StartZuvevScheduled)
    {
        m_StartZuvevScheduled = true;
        app::RunLoop::Main().PerformAfterDelay([this, &application] { startZuvev(application); }, 0);
    }
    _didResignActive = false;
}

void ZuvevAppController::startZuvev(app::Application&)
{
    if (_zuvevAppReady)
        PLATFORM_ASSERTION_FAILURE("[ZuvevAppController startZuvev:] called after Zuvev has been initialized");
    engine().InitApplicationGraphics();
    engine().UpdateDisplayList();
    engine().LoadApplication();
    showGameUI();
    createDisplayLink();
    engine().SetPlayerFocus(1);
}

void ZuvevAppController::showGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    if (m_ZuvevView)
        m_ZuvevView->recreateGLESSurface();
    if (m_Window && m_ZuvevView)
        m_Window->SetRootView(m_ZuvevView->platformView());
    if (m_Window && m_RootController && m_RootController->currentController() != nullptr)
        m_Window->SetRootViewController(m_RootController->currentController());
    _zuvevAppReady = true;
    // The first frame fills the surface unseen; the second is the first shown.
    _skipPresent = true;
    if (engine().IsPaused() == 0)
        runEngineFrame();
    _skipPresent = false;
    repaint();
}

void ZuvevAppController::applicationWillResignActive(app::Application&)
{
    PrintEvent("-> applicationWillResignActive()");
    if (_zuvevAppReady)
    {
        engine().SetPlayerFocus(0);
        _wasPausedExternal = engine().IsPaused() != 0;
        if (!_wasPausedExternal)
        {
            // Only 0 and 1 pause: tested unsigned, so negative values do not.
            const int behavior = engine().GetAppBackgroundBehavior();
            if (unsigned(behavior) < 2u)
            {
                engine().WillPause(behavior);
                repaint();
                engine().Pause(1);
                m_HasSnapshot = createSnapshotView();
            }
        }
    }
    _didResignActive = true;
}

bool ZuvevAppController::createSnapshotView() { return _ios80orNewer; }

void ZuvevAppController::applicationDidEnterBackground(app::Application&) { PrintEvent("-> applicationDidEnterBackground()"); }

void ZuvevAppController::applicationWillEnterForeground(app::Application&)
{
    PrintEvent("-> applicationWillEnterForeground()");
    if (_zuvevAppReady && m_ZuvevView)
        m_ZuvevView->recreateGLESSurfaceIfNeeded();
}

void ZuvevAppController::applicationDidReceiveMemoryWarning(app::Application&)
{
    PrintEvent("WARNING -> applicationDidReceiveMemoryWarning()");
}

void ZuvevAppController::applicationWillTerminate(app::Application&)
{
    PrintEvent("-> applicationWillTerminate()");
    if (m_Terminated)
        return;
    m_Terminated = true;
    // The displays' surfaces go while the device still exists.
    if (m_MainDisplay != nullptr)
        DisplayManager::Instance().enumerateDisplaysWithBlock([](DisplayConnection& display) { display.destroySurfaceObjects(); });
    // The sensors stop before the engine cleans up: the sample queue's thread
    // must not report into an engine that is gone, and what they hold is
    // given back while the engine's allocator still takes it.
    SensorsCleanup();
    engine().Cleanup();
}

void ZuvevAppController::didReceiveLocalNotification(app::Application&, const void* notification)
{
    app::NotificationCenter::Default().Post(kZuvevDidReceiveLocalNotification, this, notification);
    engine().SendLocalNotification(notification);
}

void ZuvevAppController::didReceiveRemoteNotification(app::Application&, const void* userInfo)
{
    app::NotificationCenter::Default().Post(kZuvevDidReceiveRemoteNotification, this, userInfo);
    engine().SendRemoteNotification(userInfo);
}

void ZuvevAppController::didReceiveRemoteNotification(app::Application& application, const void* userInfo,
                                                      const std::function<void(int)>& completion)
{
    didReceiveRemoteNotification(application, userInfo);
    if (completion)
        completion(1);
}

void ZuvevAppController::didRegisterForRemoteNotificationsWithDeviceToken(app::Application&, const void* bytes, unsigned length)
{
    app::NotificationCenter::Default().Post(kZuvevDidRegisterForRemoteNotificationsWithDeviceToken, this, bytes);
    engine().SendDeviceToken(bytes, length);
}

void ZuvevAppController::didFailToRegisterForRemoteNotificationsWithError(app::Application&, const char* description)
{
    app::NotificationCenter::Default().Post(kZuvevDidFailToRegisterForRemoteNotificationsWithError, this, description);
    engine().SendRemoteNotificationError(description);
}

bool ZuvevAppController::openURL(app::Application&, const std::string& url, const std::string& sourceApplication, const void* annotation)
{
    // Only the values that are present.
    std::map<std::string, const void*> info;
    if (!url.empty())
        info["url"] = &url;
    if (!sourceApplication.empty())
        info["sourceApplication"] = &sourceApplication;
    if (annotation != nullptr)
        info["annotation"] = annotation;
    app::NotificationCenter::Default().Post(kZuvevOnOpenURL, this, &info);
    return true;
}

// --- the frame loop ---

void ZuvevAppController::createDisplayLink()
{
    int fps = engine().GetTargetFPS();
    if (fps <= 0)
        fps = 30;  // the engine answers within 30..60; a bad answer must not divide by 0
    const int interval = int(60.0f / float(fps));
    if (interval < 1)
        PLATFORM_ASSERTION_FAILURE("createDisplayLink: frame interval below 1");
    m_DisplayLink = std::make_unique<FrameClock>([this] { repaintDisplayLink(); }, m_ClockSource);
    m_DisplayLink->SetFrameInterval(interval);
    if (m_RefreshHook)
        m_DisplayLink->SetRefreshHook(m_RefreshHook);
    m_DisplayLink->AddToRunLoop(app::RunLoop::Main(), app::kCommonRunLoopModes);
    m_PumpInput = interval == 1 && systeminfo::GetProcessorCount() > 1;
}

void ZuvevAppController::callbackFramerateChange(int rate)
{
    int interval = rate < 1 ? 1 : int(60.0f / float(rate));
    if (interval < 1)
        interval = 1;
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(interval);
}

void ZuvevAppController::repaintDisplayLink()
{
    if (m_TickHook)
        m_TickHook();
    if (m_Terminated || m_QuitRequested)
        return;
    m_DisplayLink->SetPaused(true);
    if (!_didResignActive)
        repaint();
    m_DisplayLink->SetPaused(false);
}

void ZuvevAppController::repaint()
{
    if (m_QuitRequested)
        return;
    if (m_RootController)
        m_RootController->checkOrientationRequest();
    if (m_ZuvevView)
        m_ZuvevView->recreateGLESSurfaceIfNeeded();
    engine().DeliverUIEvents();
    if (engine().IsPaused() == 0)
        runEngineFrame();
}

void ZuvevAppController::runEngineFrame()
{
    ZuvevDisplaySurfaceBase* surface = ShellMainDisplaySurface();
    // The main display's context for the frame (none on Metal or without a surface).
    std::unique_ptr<EAGLContextSetCurrentAutoRestore> context;
    if (surface != nullptr && m_SelectedAPI != apiMetal)
        context = std::make_unique<EAGLContextSetCurrentAutoRestore>(surface);
    engine().InputProcess();
    engine().StartFrame(surface != nullptr ? surface->engineColorBuffer : nullptr, surface != nullptr ? surface->engineDepthBuffer : nullptr);
    engine().PlayerLoop();
    // A script's quit, checked after the frame: the application then ends
    // through its terminate path, with the displays' surfaces released
    // before the engine cleans up.
    if (!m_QuitRequested && engine().QuitRequestedByScripts())
        requestQuit();
    if (m_QuitRequested)
        return;  // the rest of the frame is skipped
    if (m_MainDisplay != nullptr)
        DisplayManager::Instance().endFrameRendering();
    engine().EndFrame();
    app::RunLoop& loop = app::RunLoop::Main();
    if (!m_StartDateTaken)
    {
        m_StartDateTaken = true;
        m_StartDate = loop.Now();
    }
    if (m_PumpInput)
        loop.AcceptPendingInput(app::kDefaultRunLoopMode, m_StartDate);
}

void ZuvevAppController::callbackGfxInited()
{
    if (m_RendersNothing)
        return;
    if (m_SelectedAPI != apiMetal)
        InitRenderingGLES();
    _renderingInited = true;
    shouldAttachRenderDelegate();
    ZuvevDisplaySurfaceBase* surface = ShellMainDisplaySurface();
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->mainDisplayInited(surface);
    if (m_ZuvevView)
        m_ZuvevView->recreateGLESSurface();
    if (surface != nullptr)
        surface->screenshotAllowed = 1;
}

void ZuvevAppController::callbackPresent()
{
    if (!_skipPresent && !_didResignActive)
        DisplayManager::Instance().present();
}

void ZuvevAppController::setRenderDelegate(RenderPluginDelegate* delegate)
{
    m_RenderDelegate = delegate;
    ShellSetRenderDelegate(delegate);
}

bool ZuvevAppController::paused() const { return engine().IsPaused() != 0; }
void ZuvevAppController::setPaused(bool paused) { engine().Pause(paused ? 1 : 0); }

// --- rendering-API selection ---

void ZuvevAppController::selectRenderingAPI()
{
    if (m_APISelected)
    {
        PLATFORM_ASSERTION_FAILURE("[ZuvevAppController selectRenderingApi] called twice");
        return;
    }
    m_APISelected = true;
    int apis[3] = {};
    const int count = engine().GetRenderingAPIs(3, apis);
    m_SelectedAPI = apiNone;
    for (int i = 0; i < count && m_SelectedAPI == apiNone; ++i)
    {
        switch (apis[i])
        {
            case apiOpenGLES2:
                if (createDataContext(2))
                    m_SelectedAPI = apiOpenGLES2;
                break;
            case apiOpenGLES3:
                if (_ios70orNewer && createDataContext(3))
                    m_SelectedAPI = apiOpenGLES3;
                break;
            case apiMetal:
                if (!_ios80orNewer)
                    break;
                if (app::Bundle* bundle = app::Bundle::WithPath(m_MetalFrameworkPath))
                {
                    s_MetalBundle = bundle;
                    if (bundle->Load())
                        s_MetalDevice = createMetalDevice(*bundle);
                    if (s_MetalDevice != nullptr)
                        m_SelectedAPI = apiMetal;
                    else
                        bundle->Unload();
                }
                break;
            default:
                break;
        }
    }
    ShellSetSelectedRenderingAPI(m_SelectedAPI);
}

int ZuvevAppController::renderingAPI() const
{
    if (m_SelectedAPI == apiNone)
        PLATFORM_ASSERTION_FAILURE("[ZuvevAppController renderingAPI] called before [ZuvevAppController selectRenderingApi]");
    return m_SelectedAPI;
}

namespace
{
    // The shell's contexts go at the runtime's clean-up: after the device,
    // which deletes its objects in them, and while the engine's allocator
    // still frees (the driver gives blocks back through it). The driver
    // keeps what a context last drew into (the main display's multisampled
    // store among it) until that context is destroyed.
    void DestroyShellContexts(void*)
    {
        DisplayManager::DestroyInstance();
        ShellSetDataContext(nullptr);
        egl::ReleaseThread();
    }
}

bool ZuvevAppController::createDataContext(int majorVersion)
{
    if (!egl::InitializeDisplay())
        return false;
    egl::Context context = egl::CreateContext(majorVersion, nullptr);
    if (context == nullptr)
        return false;
    static const bool s_CleanupRegistered = (RegisterRuntimeInitializeAndCleanup::Register(nullptr, &DestroyShellContexts, 0, nullptr), true);
    (void)s_CleanupRegistered;
    ShellSetDataContext(context);
    return true;
}

void* ZuvevAppController::createMetalDevice(app::Bundle& bundle)
{
    typedef void* (*CreateDevice)();
    CreateDevice create = reinterpret_cast<CreateDevice>(bundle.Symbol("MTLCreateSystemDefaultDevice", true));
    return create != nullptr ? create() : nullptr;
}

// --- quit ---

void ZuvevAppController::requestQuit()
{
    _didResignActive = true;
    if (m_QuitHandler)
    {
        m_QuitHandler();
        return;
    }
    // Not exit(0) here: static destructors would run beside the shell's live
    // threads and the terminate path would never run. The loop ends, the
    // application terminates (once), then main returns 0.
    m_QuitRequested = true;
    app::RunLoop::Main().Stop();
}

// --- the shell's C functions ---

extern "C" void ZuvevRepaint()
{
    if (s_Current != nullptr)
        s_Current->runEngineFrame();
}

extern "C" ZuvevRootControllerHooks* ZuvevGetGLViewController() { return s_Current != nullptr ? s_Current->rootViewController() : nullptr; }

extern "C" int ZuvevCurrentOrientation()
{
    return s_Current != nullptr && s_Current->zuvevView() != nullptr ? s_Current->zuvevView()->contentOrientation() : 0;
}
