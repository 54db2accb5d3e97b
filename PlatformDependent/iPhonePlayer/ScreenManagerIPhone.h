#pragma once
// The screen manager of this platform: sizes and orientation come from the
// shell, which reports the view, the back buffer and the interface orientation
// through the ViewInfo_ functions; script requests for a resolution or an
// orientation become values the shell reads back.
//
// Orientations: 0 undetermined, 1 portrait, 2 portrait upside down,
// 3 landscape left, 4 landscape right, 5 automatic rotation.
//
// Threads: main thread.

#include "Runtime/Graphics/ScreenManager.h"

struct ViewInfo
{
    int viewWidth = 0, viewHeight = 0;          // pixels, as last reported
    int screenWidth = 0, screenHeight = 0;      // what the engine reports as the screen
    int requestedWidth = -1, requestedHeight = -1;  // 0 or less: none
    int orientation = 0;
    int requestedOrientation = 0;
};
extern ViewInfo g_ViewInfo;

// The view's new size and orientation; returns the orientation made to agree
// with the view's shape (0 only records the view).
int ViewInfo_OnViewResized(int width, int height, int orientation);
void ViewInfo_OnBackbufferResized(int width, int height);
bool ViewInfo_ShouldAutorotate();
int ViewInfo_RequestedScreenOrientation();

class ScreenManagerIPhone : public ScreenManager
{
public:
    ~ScreenManagerIPhone() override = default;

    void RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate) override;
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int preferredRefreshRate) override { return true; }
    Resolution GetCurrentResolution() const override;
    // 15 while the idle timer is enabled, -1 (never sleeps) while it is disabled.
    int GetScreenTimeout() const override;
    // -1 disables the idle timer, any other value enables it.
    void SetScreenTimeout(int timeout) override;
    int GetWidth() const override { return g_ViewInfo.screenWidth; }
    int GetHeight() const override { return g_ViewInfo.screenHeight; }
    float GetDPI() const override;
    void RequestOrientation(ScreenOrientation orientation) override;
    ScreenOrientation GetScreenOrientation() const override { return (ScreenOrientation)g_ViewInfo.orientation; }
    // The shell owns the orientation: prints a warning and changes nothing.
    void SetScreenOrientation(ScreenOrientation orientation) override;
};
