#include "Runtime/Graphics/ScreenManager.h"

#include "Platform/Device/ShellView.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/PlayerSettings.h"

namespace
{
    ScreenManager* gScreenManager = nullptr;

    // Hidden in every view and never saved.
    const int kHideAndDontSave = 61;
}

ScreenManager::~ScreenManager()
{
    if (m_BlitTextureInstanceID != 0)
        DestroySingleObject(Object::IDToPointer(m_BlitTextureInstanceID));
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    m_Requested.width = width;
    m_Requested.height = height;
    m_Requested.fullScreen = fullScreen ? 1 : 0;
    m_Requested.refreshRate = preferredRefreshRate;
}

bool ScreenManager::HasPendingResolution() const
{
    return m_Requested.width != -1 || m_Requested.height != -1 || m_Requested.fullScreen != -1 ||
           m_Requested.refreshRate != -1;
}

bool ScreenManager::SetRequestedResolution()
{
    if (!HasPendingResolution())
        return false;
    const ResolutionRequest request = m_Requested;
    // Cleared before the call, whatever it answers: a refused request is not retried every frame.
    m_Requested = ResolutionRequest();
    const int width = request.width != -1 ? request.width : GetWidth();
    const int height = request.height != -1 ? request.height : GetHeight();
    const bool fullScreen = request.fullScreen != -1 ? request.fullScreen == 1 : IsFullScreen();
    const int refreshRate = request.refreshRate != -1 ? request.refreshRate : GetCurrentResolution().refreshRate;
    return SetResolutionImmediate(width, height, fullScreen, refreshRate);
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    resolution.refreshRate = 0;
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    SetShowCursor(GetShowCursor() && GetLockCursor() != kCursorLocked);
}

void ScreenManager::SetIsOrientationEnabled(EnabledOrientation orientations, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= orientations;
    else
        m_EnabledOrientations &= ~(int)orientations;
    ZuvevNotifyAutoOrientationChange();
}

bool ScreenManager::IsOrientationEnabled(ScreenOrientation orientation) const
{
    if (orientation < kPortrait || orientation > kLandscapeRight)
        return false;
    return (m_EnabledOrientations & (1 << (orientation - 1))) != 0;
}

void ScreenManager::EnableOrientationsFromPlayerSettings()
{
    const PlayerSettings& settings = GetPlayerSettings();
    SetIsOrientationEnabled(kAutorotateToPortrait, settings.GetAutoRotationAllowed(0));
    SetIsOrientationEnabled(kAutorotateToPortraitUpsideDown, settings.GetAutoRotationAllowed(1));
    SetIsOrientationEnabled(kAutorotateToLandscapeRight, settings.GetAutoRotationAllowed(2));
    SetIsOrientationEnabled(kAutorotateToLandscapeLeft, settings.GetAutoRotationAllowed(3));
}

void ScreenManager::RequestConcreteOrientationFromPlayerSettings(int defaultScreenOrientation)
{
    static const ScreenOrientation kRequests[] = { kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft };
    if (defaultScreenOrientation >= 0 && defaultScreenOrientation < 4)
        RequestOrientation(kRequests[defaultScreenOrientation]);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(kCursorNone);
}

LowerResBlitTexture* ScreenManager::GetBlitTexture()
{
    if (m_BlitTextureInstanceID != 0)
    {
        if (Object* existing = Object::IDToPointer(m_BlitTextureInstanceID))
            return static_cast<LowerResBlitTexture*>(existing);
    }
    LowerResBlitTexture* blit = CreateObjectFromCode<LowerResBlitTexture>(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    blit->SetHideFlags(kHideAndDontSave);
    m_BlitTextureInstanceID = blit->GetInstanceID();
    return blit;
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
