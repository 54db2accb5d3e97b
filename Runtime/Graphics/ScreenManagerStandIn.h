#pragma once
// Stand-in for the engine's screen manager base until its own area exists:
// the 31 virtual operations the platform screen manager overrides, stored
// values for the cursor, its lock and the focus, a requested resolution that
// SetRequestedResolution applies, the enabled-orientation mask, the
// requested orientation and the back-buffer blit texture. The platform layer derives from it and creates the
// one instance (InitScreenManager).
//
// Threads: main thread.

#include <vector>

#include "Runtime/Graphics/LowerResBlitTextureStandIn.h"

class Texture2D;

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;

    // Records a resolution to apply at the next frame (SetRequestedResolution).
    virtual void RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate);
    // Applies a pending request through SetResolutionImmediate; true when one was applied.
    virtual bool SetRequestedResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int preferredRefreshRate);
    virtual void SetupDisplay() {}
    virtual std::vector<Resolution> GetResolutions() const { return std::vector<Resolution>(1, GetCurrentResolution()); }
    virtual Resolution GetSystemResolution() const { return GetCurrentResolution(); }
    virtual Resolution GetCurrentResolution() const { return m_CurrentResolution; }
    virtual bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    virtual int GetLockCursor() const { return m_CursorLockMode; }
    virtual void SetLockCursor(int mode) { m_CursorLockMode = mode; }
    virtual bool GetAllowLayeredRendering() const { return m_AllowLayeredRendering; }
    virtual void SetAllowLayeredRendering(bool allow) { m_AllowLayeredRendering = allow; }
    virtual int GetScreenTimeout() const { return m_ScreenTimeout; }
    virtual void SetScreenTimeout(int timeout) { m_ScreenTimeout = timeout; }
    virtual bool GetIsFocused() const { return m_IsFocused; }
    virtual void SetIsFocused(bool focused) { m_IsFocused = focused; }
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    virtual int GetWidth() const { return m_CurrentResolution.width; }
    virtual int GetHeight() const { return m_CurrentResolution.height; }
    virtual float GetDPI() const { return 0.0F; }
    virtual bool IsFullScreen() const { return m_FullScreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool IsMultiDisplayEnabled() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_RequestedOrientation; }
    virtual void SetScreenOrientation(int orientation) {}
    // Sets or clears one bit of the enabled-orientation mask.
    virtual void SetIsOrientationEnabled(int orientationBit, bool enabled);

    // Portrait 1, upside down 2, landscape right 8, landscape left 4, from the player settings.
    void EnableOrientationsFromPlayerSettings();
    // The setting "defaultScreenOrientation" 0-3 as a request of orientation 1, 2, 4 or 3; others request nothing.
    void RequestConcreteOrientationFromPlayerSettings(int defaultScreenOrientation);
    // When the lock becomes disallowed, the cursor is unlocked.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The texture the shell's back-buffer blit draws (a stand-in until the
    // rendering areas exist).
    LowerResBlitTexture* GetBlitTexture() { return &m_BlitTexture; }
    int GetEnabledOrientations() const { return m_EnabledOrientations; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    bool HasPendingResolution() const { return m_ResolutionRequested; }

protected:
    Resolution m_CurrentResolution;
    Resolution m_RequestedResolution;
    bool m_ResolutionRequested = false;
    bool m_RequestedFullScreen = true;
    bool m_FullScreen = true;
    bool m_ShowCursor = true;
    int m_CursorLockMode = 0;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = true;
    bool m_IsFocused = true;
    bool m_AllowLayeredRendering = false;
    int m_ScreenTimeout = 0;
    int m_EnabledOrientations = 0;
    int m_RequestedOrientation = 0;
    LowerResBlitTexture m_BlitTexture;
};

// Created by the platform layer; null before InitScreenManager and after ReleaseScreenManager.
void InitScreenManager();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
// Installs a screen manager made elsewhere (the platform layer's InitScreenManager).
void SetScreenManager(ScreenManager* manager);
