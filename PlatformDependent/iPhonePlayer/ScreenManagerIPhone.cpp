#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

#include <utility>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellView.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Logging/LogAssert.h"

ViewInfo g_ViewInfo;

namespace
{
    bool IsPortrait(int orientation) { return orientation == 1 || orientation == 2; }
    bool IsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

    // A requested resolution takes the shape of the orientation.
    void TweakExtentsForOrientation(int orientation)
    {
        ViewInfo& info = g_ViewInfo;
        if (info.requestedWidth < 1 || info.requestedHeight < 1)
            return;
        if ((IsPortrait(orientation) && info.requestedHeight < info.requestedWidth) ||
            (IsLandscape(orientation) && info.requestedWidth < info.requestedHeight))
            std::swap(info.requestedWidth, info.requestedHeight);
    }
}

int ViewInfo_OnViewResized(int width, int height, int orientation)
{
    ViewInfo& info = g_ViewInfo;
    info.viewWidth = width;
    info.viewHeight = height;
    info.orientation = orientation;
    if (orientation == 0)
        return 0;
    if (height < width && IsPortrait(orientation))
        orientation = orientation == 1 ? 3 : 4;
    else if (width < height && IsLandscape(orientation))
        orientation = orientation == 3 ? 2 : 1;
    info.orientation = orientation;
    TweakExtentsForOrientation(orientation);
    if (info.requestedOrientation != 5)
        info.requestedOrientation = orientation;
    info.screenWidth = info.requestedWidth > 0 ? info.requestedWidth : width;
    info.screenHeight = info.requestedHeight > 0 ? info.requestedHeight : height;
    return orientation;
}

void ViewInfo_OnBackbufferResized(int width, int height)
{
    g_ViewInfo.screenWidth = width;
    g_ViewInfo.screenHeight = height;
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->OnWindowSizeHasChanged();
}

bool ViewInfo_ShouldAutorotate()
{
    return g_ViewInfo.requestedOrientation == 5;
}

int ViewInfo_RequestedScreenOrientation()
{
    return g_ViewInfo.requestedOrientation == 5 ? g_ViewInfo.orientation : g_ViewInfo.requestedOrientation;
}

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, preferredRefreshRate);
    g_ViewInfo.requestedWidth = width;
    g_ViewInfo.requestedHeight = height;
    TweakExtentsForOrientation(ViewInfo_RequestedScreenOrientation());
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = g_ViewInfo.screenWidth;
    resolution.height = g_ViewInfo.screenHeight;
    resolution.refreshRate = 60;
    return resolution;
}

int ScreenManagerIPhone::GetScreenTimeout() const
{
    return IsIdleTimerEnabled() ? 15 : -1;
}

void ScreenManagerIPhone::SetScreenTimeout(int timeout)
{
    SetIdleTimerEnabled(timeout != -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return ZuvevDeviceDPI();
}

void ScreenManagerIPhone::RequestOrientation(ScreenOrientation orientation)
{
    m_RequestedOrientation = orientation;
    g_ViewInfo.requestedOrientation = orientation;
    TweakExtentsForOrientation(orientation == 5 ? g_ViewInfo.orientation : orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(ScreenOrientation)
{
    printf_console("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void InitScreenManager()
{
    if (GetScreenManagerPtr() == nullptr)
        SetScreenManager(new ScreenManagerIPhone());
}

void ReleaseScreenManager()
{
    delete GetScreenManagerPtr();
    SetScreenManager(nullptr);
}
