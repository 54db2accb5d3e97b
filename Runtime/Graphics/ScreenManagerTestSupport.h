#pragma once
// A screen manager for tests: a settable size, full-screen state and refresh
// rate (SetResolutionImmediate applies them and answers `accepts`), and a
// cursor whose visibility and lock mode are kept, so that code reading them
// back sees what it set. Install it with SetScreenManager, or make a
// ScopedTestScreenManager.

#include "Runtime/Graphics/ScreenManager.h"

class TestScreenManager : public ScreenManager
{
public:
    TestScreenManager(int width = 0, int height = 0) : m_Width(width), m_Height(height) {}

    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override
    {
        ++resolutionChanges;
        if (!accepts)
            return false;
        SetSize(width, height);
        m_IsFullScreen = fullScreen;
        m_RefreshRate = refreshRate;
        return true;
    }
    Resolution GetCurrentResolution() const override
    {
        Resolution resolution = ScreenManager::GetCurrentResolution();
        resolution.refreshRate = m_RefreshRate;
        return resolution;
    }
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    bool GetShowCursor() const override { return m_ShowCursor; }
    void SetShowCursor(bool show) override { m_ShowCursor = show; }
    CursorLockMode GetLockCursor() const override { return m_LockMode; }
    void SetLockCursor(CursorLockMode mode) override { m_LockMode = mode; }

    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetFullScreen(bool fullScreen) { m_IsFullScreen = fullScreen; }
    void SetRefreshRate(int refreshRate) { m_RefreshRate = refreshRate; }
    // The pending request, field by field (-1 keeps the current value).
    ResolutionRequest& Requested() { return m_Requested; }

    bool accepts = true;
    int resolutionChanges = 0;

private:
    int m_Width;
    int m_Height;
    int m_RefreshRate = 60;
    bool m_ShowCursor = true;
    CursorLockMode m_LockMode = kCursorNone;
};

// A test screen manager installed for its lifetime, of the size of the one it
// replaces; the previous one comes back at the end.
class ScopedTestScreenManager : public TestScreenManager
{
public:
    ScopedTestScreenManager() : m_Previous(GetScreenManagerPtr())
    {
        if (m_Previous != nullptr)
            SetSize(m_Previous->GetWidth(), m_Previous->GetHeight());
        SetScreenManager(this);
    }
    ~ScopedTestScreenManager() override { SetScreenManager(m_Previous); }

private:
    ScreenManager* m_Previous;
};
