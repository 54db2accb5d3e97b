#include "Classes/Zuvev/DisplayManager.h"

#include <cmath>
#include <cstdlib>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ZuvevAds.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Classes/Zuvev/ZuvevWWWConnection.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Device/ShellFunctions.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"

namespace
{
    DisplayManager* s_Instance = nullptr;

    bool IsGLES(const ZuvevDisplaySurfaceBase* surface) { return surface != nullptr && surface->api != apiMetal; }

    bool HasSystemSurface(const ZuvevDisplaySurfaceBase* surface)
    {
        if (surface == nullptr)
            return false;
        if (IsGLES(surface))
            return static_cast<const ZuvevDisplaySurfaceGLES*>(surface)->systemFB != 0;
        return static_cast<const ZuvevDisplaySurfaceMTL*>(surface)->layer != nullptr;
    }

    // Halves away from zero, as the layout rounds points.
    double RoundPoints(double value) { return std::round(value); }
}

float ZuvevScreenScaleFactor(display::Screen* screen)
{
    if (screen->HasNativeScale())
        return std::isnan(screen->NativeScale()) ? 1.0F : (float)screen->NativeScale();
    return (float)screen->Scale();
}

DisplayConnection::DisplayConnection(display::Screen* screen) : m_Screen(screen)
{
    m_Screen->SetCurrentMode(m_Screen->PreferredMode());
    m_Screen->SetOverscanCompensation(display::kOverscanInsetApplicationFrame);
    m_ScreenSize = m_Screen->CurrentMode().size;
}

DisplayConnection::~DisplayConnection()
{
    DestroySurface();
}

void DisplayConnection::DestroySurface()
{
    if (m_Surface == nullptr)
        return;
    if (IsGLES(m_Surface))
    {
        ZuvevDisplaySurfaceGLES* surface = surfaceGLES();
        destroySurfaceObjects();
        surface->layer = nullptr;
        ZuvevDestroyContextEAGL(surface->context);
    }
    std::free(m_Surface);
    m_Surface = nullptr;
}

void DisplayConnection::destroySurfaceObjects()
{
    if (!IsGLES(m_Surface))
        return;
    ZuvevDisplaySurfaceGLES* surface = surfaceGLES();
    DestroySystemRenderingSurfaceGLES(surface);
    DestroyRenderingSurfaceGLES(surface);
    DestroySharedDepthbufferGLES(surface);
    DestroyZuvevRenderBuffersGLES(surface);
}

ZuvevDisplaySurfaceGLES* DisplayConnection::surfaceGLES() const
{
    ZUVEV_FATAL_CONDITION_TEXT(m_Surface->api != apiMetal, "_surface->api != apiMetal");
    return static_cast<ZuvevDisplaySurfaceGLES*>(m_Surface);
}

ZuvevDisplaySurfaceMTL* DisplayConnection::surfaceMTL() const
{
    ZUVEV_FATAL_CONDITION_TEXT(m_Surface->api == apiMetal, "_surface->api == apiMetal");
    return static_cast<ZuvevDisplaySurfaceMTL*>(m_Surface);
}

void DisplayConnection::createWithWindow(display::Window* window, display::View* view)
{
    m_Window = window;
    m_View = view;
    const display::Rect bounds = view->Layer() != nullptr ? view->Layer()->Bounds() : view->Bounds();
    const double scale = view->ContentScaleFactor();
    m_ScreenSize = { RoundPoints(bounds.width) * scale, RoundPoints(bounds.height) * scale };
}

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == display::MainScreen())
    {
        ZUVEV_ASSERT_MSG("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    if (m_View != nullptr)
        return;
    const display::Rect bounds = m_Screen->Bounds();
    m_OwnedWindow = std::make_unique<display::Window>(bounds);
    m_OwnedWindow->SetScreen(m_Screen);
    m_OwnedView = std::make_unique<display::View>(bounds, useForRendering ? display::View::kRendering : display::View::kPlain);
    m_OwnedView->SetContentScaleFactor(ZuvevScreenScaleFactor(m_Screen));
    createWithWindow(m_OwnedWindow.get(), m_OwnedView.get());
    if (showRightAway)
    {
        m_OwnedWindow->SetRootView(m_OwnedView.get());
        m_OwnedWindow->SetHidden(false);
    }
}

void DisplayConnection::shouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetHidden(!show);
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

void DisplayConnection::initRendering()
{
    if (m_Surface != nullptr)
        return;
    const int api = ShellSelectedRenderingAPI();
    if (api == apiMetal)
    {
        // The Metal back-end comes with the Metal device: the record only.
        m_Surface = static_cast<ZuvevDisplaySurfaceMTL*>(std::calloc(1, sizeof(ZuvevDisplaySurfaceMTL)));
    }
    else
    {
        ZuvevDisplaySurfaceGLES* surface = static_cast<ZuvevDisplaySurfaceGLES*>(std::calloc(1, sizeof(ZuvevDisplaySurfaceGLES)));
        surface->layer = m_View != nullptr ? m_View->Layer() : nullptr;
        surface->context = ZuvevCreateContextEAGL(ZuvevGetDataContextGLES(), api);
        m_Surface = surface;
    }
    m_Surface->api = api;
}

void DisplayConnection::recreateSurface(RenderingSurfaceParams params)
{
    initRendering();
    if (!IsGLES(m_Surface))
        return;  // no Metal back-end yet
    ZuvevDisplaySurfaceGLES* surface = surfaceGLES();

    const display::Rect bounds = surface->layer != nullptr ? surface->layer->Bounds() : (m_View != nullptr ? m_View->Bounds() : display::Rect());
    const float scale = ZuvevScreenScaleFactor(m_Screen);
    m_ScreenSize = { bounds.width * scale, bounds.height * scale };
    const uint32_t screenWidth = (uint32_t)m_ScreenSize.width;
    const uint32_t screenHeight = (uint32_t)m_ScreenSize.height;

    const bool systemChanged = surface->systemWidth != screenWidth || surface->systemHeight != screenHeight;
    const bool samplesChanged = _supportsMSAA && surface->sampleCount != params.sampleCount;
    const uint32_t targetWidth = params.renderWidth > 0 ? (uint32_t)params.renderWidth : screenWidth;
    const uint32_t targetHeight = params.renderHeight > 0 ? (uint32_t)params.renderHeight : screenHeight;

    bool renderingChanged = samplesChanged || surface->useTextureCache != params.useTextureCache;
    bool depthChanged = samplesChanged || surface->disableDepthStencil != params.disableDepthStencil;
    if (targetWidth != surface->targetWidth || targetHeight != surface->targetHeight || systemChanged)
        renderingChanged = depthChanged = true;

    surface->disableDepthStencil = params.disableDepthStencil;
    surface->systemWidth = screenWidth;
    surface->systemHeight = screenHeight;
    surface->targetWidth = targetWidth;
    surface->targetHeight = targetHeight;
    surface->sampleCount = _supportsMSAA ? params.sampleCount : 0;
    surface->useTextureCache = params.useTextureCache;
    surface->srgb = params.srgb;

    const bool systemRecreated = systemChanged || surface->systemFB == 0;
    // A depth buffer about to be rebuilt goes before the colour buffers are:
    // the driver then hands the new buffers the memory the old ones had, still
    // in the cache, rather than fresh memory it must fault in and clear.
    if (depthChanged)
        DestroySharedDepthbufferGLES(surface);
    if (systemRecreated)
        CreateSystemRenderingSurfaceGLES(surface);
    if (renderingChanged)
        CreateRenderingSurfaceGLES(surface);
    // A new rendering framebuffer keeps the depth buffer it did not recreate,
    // and the engine's depth surface follows a new depth buffer.
    if (depthChanged)
        CreateSharedDepthbufferGLES(surface);
    else if (renderingChanged)
        AttachSharedDepthbufferGLES(surface);
    if (systemRecreated || renderingChanged || depthChanged)
        CreateZuvevRenderBuffersGLES(surface);
}

void DisplayConnection::requestRenderingResolution(display::Size size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::present()
{
    if (IsGLES(m_Surface) && surfaceGLES()->systemFB != 0)
    {
        PreparePresentGLES(surfaceGLES());
        PresentGLES(surfaceGLES());
    }
    if (m_NeedRecreateSurface && m_Surface != nullptr)
    {
        // The record keeps its sRGB flag: the request carries the rest.
        RenderingSurfaceParams params = { m_Surface->sampleCount,
                                          (int32_t)m_RequestedRenderingSize.width,
                                          (int32_t)m_RequestedRenderingSize.height,
                                          m_Surface->srgb,
                                          m_Surface->disableDepthStencil,
                                          m_Surface->readableTextureCache != nullptr };
        recreateSurface(params);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize = { (double)m_Surface->targetWidth, (double)m_Surface->targetHeight };
    }
}

DisplayManager::DisplayManager()
{
    app::NotificationCenter& center = app::NotificationCenter::Default();
    center.AddObserver(this, display::kScreenDidConnectNotification, [this](const app::Notification& n) { screenDidConnect(n); });
    center.AddObserver(this, display::kScreenDidDisconnectNotification, [this](const app::Notification& n) { screenDidDisconnect(n); });
    for (display::Screen* screen : display::Screens())
        registerScreen(screen);
    m_MainDisplay = display(display::MainScreen());
}

DisplayManager::~DisplayManager()
{
    app::NotificationCenter::Default().RemoveObserver(this);
    // The main display goes last, and with it the context others fell back to.
    while (m_Connections.size() > 1)
        m_Connections.pop_back();
    m_Connections.clear();
}

void DisplayManager::Initialize()
{
    if (s_Instance != nullptr)
    {
        ZUVEV_ASSERT_MSG("[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_Instance = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
    return *s_Instance;
}

void DisplayManager::DestroyInstance()
{
    delete s_Instance;
    s_Instance = nullptr;
}

void DisplayManager::registerScreen(display::Screen* screen)
{
    if (screen == nullptr || display(screen) != nullptr)
        return;
    m_Connections.push_back(std::make_unique<DisplayConnection>(screen));
    m_Order.push_back(m_Connections.back().get());
}

DisplayConnection* DisplayManager::display(display::Screen* screen) const
{
    for (DisplayConnection* connection : m_Order)
        if (connection->screen() == screen)
            return connection;
    return nullptr;
}

void DisplayManager::enumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block) const
{
    for (DisplayConnection* connection : m_Order)
        if (connection->surface() != nullptr)
            block(*connection);
}

void DisplayManager::startFrameRendering()
{
    enumerateDisplaysWithBlock([](DisplayConnection& c) {
        if (IsGLES(c.surface()))
            StartFrameRenderingGLES(c.surfaceGLES());
    });
}

void DisplayManager::endFrameRendering()
{
    enumerateDisplaysWithBlock([](DisplayConnection& c) {
        if (IsGLES(c.surface()))
            EndFrameRenderingGLES(c.surfaceGLES());
    });
}

void DisplayManager::present()
{
    enumerateDisplaysWithBlock([](DisplayConnection& c) { c.present(); });
}

void DisplayManager::updateDisplayListInZuvev()
{
    ++m_DisplayListUpdates;
    ZuvevUpdateDisplayList();
}

void DisplayManager::screenDidConnect(const app::Notification& notification)
{
    registerScreen(static_cast<display::Screen*>(notification.object));
    updateDisplayListInZuvev();
}

void DisplayManager::screenDidDisconnect(const app::Notification& notification)
{
    display::Screen* screen = static_cast<display::Screen*>(notification.object);
    DisplayConnection* connection = display(screen);
    if (connection != nullptr && connection != m_MainDisplay)
    {
        if (ZuvevDisplaySurfaceBase* surface = connection->surface())
            ZuvevDisableRenderBuffers(surface->engineColorBuffer, surface->engineDepthBuffer);
        for (size_t i = 0; i < m_Connections.size(); ++i)
            if (m_Connections[i].get() == connection)
                m_Connections.erase(m_Connections.begin() + i);
        std::erase(m_Order, connection);
    }
    updateDisplayListInZuvev();
}

ZuvevDisplaySurfaceBase* ShellMainDisplaySurface()
{
    if (s_Instance == nullptr || s_Instance->mainDisplay() == nullptr)
        return nullptr;
    return s_Instance->mainDisplay()->surface();
}

void ShellRecreateMainDisplaySurface(RenderingSurfaceParams params)
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main == nullptr)
        return;
    RenderPluginDelegate* delegate = ShellRenderDelegate();
    if (delegate != nullptr && delegate->Answers(kOpOnBeforeMainDisplaySurfaceRecreate))
        delegate->onBeforeMainDisplaySurfaceRecreate(&params);
    main->recreateSurface(params);
    if (delegate != nullptr && delegate->Answers(kOpOnAfterMainDisplaySurfaceRecreate))
        delegate->onAfterMainDisplaySurfaceRecreate();
}

namespace
{
    DisplayConnection* ConnectionAt(int index)
    {
        const std::vector<DisplayConnection*>& order = DisplayManager::Instance().connections();
        return index >= 0 && index < (int)order.size() ? order[index] : nullptr;
    }
}

int ZuvevDisplayManagerCount()
{
    return DisplayManager::Instance().displayCount();
}

bool ZuvevDisplayManagerAvailable(int display)
{
    return ConnectionAt(display) != nullptr;
}

void ZuvevDisplayManagerRenderingResolution(int display, int* width, int* height)
{
    DisplayConnection* connection = ConnectionAt(display);
    int w = 0, h = 0;
    if (connection != nullptr)
    {
        if (connection->view() == nullptr)
            connection->createView(true);
        if (!HasSystemSurface(connection->surface()))
        {
            RenderingSurfaceParams params = { 0, -1, -1, 0, ZuvevDisableDepthAndStencilBuffers(), 0 };
            connection->recreateSurface(params);
            ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
            if (IsGLES(main))
            {
                ShellMakeCurrentContextEAGL(static_cast<ZuvevDisplaySurfaceGLES*>(main)->context);
                StartFrameRenderingGLES(static_cast<ZuvevDisplaySurfaceGLES*>(main));
            }
        }
        if (ZuvevDisplaySurfaceBase* surface = connection->surface())
            w = (int)surface->targetWidth, h = (int)surface->targetHeight;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void ZuvevDisplayManagerStartFrameRendering()
{
    DisplayManager::Instance().startFrameRendering();
}

namespace
{
    ZuvevEAGLContext MainScreenContext()
    {
        ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
        return IsGLES(main) ? static_cast<ZuvevDisplaySurfaceGLES*>(main)->context : nullptr;
    }

    void InitMainScreenRendering()
    {
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay())
            main->initRendering();
    }
}

void InstallShellFunctions()
{
    ZuvevShellFunctions functions;
    functions.displayCount = ZuvevDisplayManagerCount;
    functions.displayAvailable = ZuvevDisplayManagerAvailable;
    functions.displayRenderingResolution = ZuvevDisplayManagerRenderingResolution;
    functions.startFrameRendering = ZuvevDisplayManagerStartFrameRendering;
    functions.selectedRenderingAPI = ShellSelectedRenderingAPI;
    functions.getDataContextEAGL = ShellDataContext;
    functions.getMainScreenContextGLES = MainScreenContext;
    functions.getContextEAGL = MainScreenContext;
    functions.makeCurrentContextEAGL = ShellMakeCurrentContextEAGL;
    functions.getCurrentContextEAGL = ShellGetCurrentContextEAGL;
    functions.initMainScreenRendering = InitMainScreenRendering;
    functions.presentContext = [](ZuvevFrameStats*) { DisplayManager::Instance().present(); };
    functions.glView = ShellGLView;
    functions.notifyAutoOrientationChange = ShellNotifyAutoOrientationChange;
    functions.destroyBanner = ShellDestroyBanner;
    functions.destroyInterstitial = ShellDestroyInterstitial;
    ZuvevShellSetFunctions(&functions);
    InstallShellKeyboard();
    InstallWWWConnection();
}
