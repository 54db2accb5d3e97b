#include "Classes/RenderingViewStandIn.h"

#include "Classes/ShellGlobals.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Platform/Display/PlatformDisplay.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

ZuvevRenderingViewStandIn::ZuvevRenderingViewStandIn()
{
    display::Screen* screen = display::MainScreen();
    const display::Rect bounds = screen != nullptr ? screen->Bounds() : display::Rect();
    const double scale = screen != nullptr ? screen->Scale() : 1.0;
    m_View = std::make_unique<display::View>(bounds, display::View::kRendering);
    m_View->SetContentScaleFactor(scale);
    ZuvevReportResizeView(int(bounds.width * scale), int(bounds.height * scale), contentOrientation());
}

ZuvevRenderingViewStandIn::~ZuvevRenderingViewStandIn() = default;

void ZuvevRenderingViewStandIn::recreateGLESSurface()
{
    const display::Rect bounds = m_View->Bounds();
    m_SurfaceWidth = bounds.width;
    m_SurfaceHeight = bounds.height;
    m_SurfaceScale = m_View->ContentScaleFactor();
    if (!_renderingInited)
        return;
    ShellRecreateMainDisplaySurface({ 0, -1, -1, ZuvevGetSRGBRequested(), ZuvevDisableDepthAndStencilBuffers(), 0 });
    if (ZuvevDisplaySurfaceBase* surface = ShellMainDisplaySurface())
        ZuvevReportBackbufferChange(surface->engineColorBuffer, surface->engineDepthBuffer);
}

void ZuvevRenderingViewStandIn::recreateGLESSurfaceIfNeeded()
{
    const display::Rect bounds = m_View->Bounds();
    if (bounds.width != m_SurfaceWidth || bounds.height != m_SurfaceHeight || m_View->ContentScaleFactor() != m_SurfaceScale)
        recreateGLESSurface();
}
