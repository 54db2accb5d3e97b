#include "Runtime/Graphics/ScreenManagerStandIn.h"

#include "Runtime/GameManagers/PlayerSettings.h"

namespace
{
    ScreenManager* gScreenManager = nullptr;
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    m_RequestedResolution.width = width;
    m_RequestedResolution.height = height;
    m_RequestedResolution.refreshRate = preferredRefreshRate;
    m_RequestedFullScreen = fullScreen;
    m_ResolutionRequested = true;
}

bool ScreenManager::SetRequestedResolution()
{
    if (!m_ResolutionRequested)
        return false;
    m_ResolutionRequested = false;
    return SetResolutionImmediate(m_RequestedResolution.width, m_RequestedResolution.height, m_RequestedFullScreen,
                                  m_RequestedResolution.refreshRate);
}

bool ScreenManager::SetResolutionImmediate(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    m_CurrentResolution.width = width;
    m_CurrentResolution.height = height;
    m_CurrentResolution.refreshRate = preferredRefreshRate;
    m_FullScreen = fullScreen;
    return true;
}

void ScreenManager::SetIsOrientationEnabled(int orientationBit, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= orientationBit;
    else
        m_EnabledOrientations &= ~orientationBit;
}

void ScreenManager::EnableOrientationsFromPlayerSettings()
{
    const PlayerSettings& settings = GetPlayerSettings();
    SetIsOrientationEnabled(1, settings.GetAutoRotationAllowed(0));
    SetIsOrientationEnabled(2, settings.GetAutoRotationAllowed(1));
    SetIsOrientationEnabled(8, settings.GetAutoRotationAllowed(2));
    SetIsOrientationEnabled(4, settings.GetAutoRotationAllowed(3));
}

void ScreenManager::RequestConcreteOrientationFromPlayerSettings(int defaultScreenOrientation)
{
    const int requests[] = { 1, 2, 4, 3 };
    if (defaultScreenOrientation >= 0 && defaultScreenOrientation < 4)
        RequestOrientation(requests[defaultScreenOrientation]);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(0);
}

ScreenManager& GetScreenManager()
{
    return *gScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    gScreenManager = manager;
}
