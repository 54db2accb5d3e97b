#pragma once
// The engine's one view of the screen: its size and refresh rate, a pending
// resolution request that the player loop applies once per frame, the
// orientation the game requested and the orientations automatic rotation may
// use, the cursor's visibility and lock, and the texture through which a
// lower-resolution rendering is blitted to the back buffer. The base keeps
// the shared state and answers neutrally; the platform screen manager
// (ScreenManagerIPhone) derives from it and answers the size, DPI,
// orientation and timeout from the device. InitScreenManager makes it.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture.h"

enum ScreenOrientation : int
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Orientation o is the bit 1 << (o - 1).
enum EnabledOrientation : int
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

enum CursorLockMode : int
{
    kCursorNone = 0,
    kCursorLocked = 1,
};

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// A texture over the native surface of a lower-resolution rendering, so that
// the blit to the back buffer binds it like any texture. It is never loaded
// or stored and owns no pixels; the platform sets its size with the texel
// size. At clean-up its ID leaves the device's texture map and nothing else
// is released.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LowerResBlitTexture() override;

    void MainThreadCleanup() override;
    int GetDimension() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImageImpl(ImageReference*, ImageReference::BlitMode, bool, int) const override { return false; }
    int64_t GetStorageMemorySize() const { return 0; }

    // The native surface's size; the texel size follows.
    void SetDataSize(int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};

class ScreenManager
{
public:
    // -1 in a field keeps the current value; full screen 1 is full screen,
    // any other value but -1 windowed.
    struct ResolutionRequest
    {
        int width = -1;
        int height = -1;
        int fullScreen = -1;
        int refreshRate = -1;
    };

    ScreenManager() = default;
    // Destroys the blit texture.
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores the request that the next SetRequestedResolution applies.
    virtual void RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate);
    // Applies a pending request through SetResolutionImmediate, with the
    // current values for its -1 fields, and clears it: false without one or
    // when the platform refused it.
    virtual bool SetRequestedResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int preferredRefreshRate);
    virtual void SetupDisplay(int display) {}
    virtual std::vector<Resolution> GetResolutions(int display, bool includeRefreshRates) const { return {}; }
    virtual Resolution GetSystemResolution() const { return GetCurrentResolution(); }
    // GetWidth and GetHeight, refresh rate 0.
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) {}
    virtual CursorLockMode GetLockCursor() const { return kCursorNone; }
    virtual void SetLockCursor(CursorLockMode mode) {}
    virtual bool GetAllowLayeredRendering() const { return true; }
    virtual void SetAllowLayeredRendering(bool allow) {}
    virtual int GetScreenTimeout() const { return -1; }
    virtual void SetScreenTimeout(int timeout) {}
    virtual bool GetIsFocused() const { return true; }
    virtual void SetIsFocused(bool focused) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Shows the cursor when it is shown and not locked.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual float GetDPI() const { return 0.0F; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool IsMultiDisplayEnabled() const { return false; }
    virtual void RequestOrientation(ScreenOrientation orientation) { m_RequestedOrientation = orientation; }
    virtual ScreenOrientation GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(ScreenOrientation orientation) { m_ScreenOrientation = orientation; }
    // Sets or clears the bits, then asks the shell to re-evaluate automatic rotation.
    virtual void SetIsOrientationEnabled(EnabledOrientation orientations, bool enabled);

    // Portrait, upside down, landscape right and landscape left, in that
    // order, from the player settings' automatic-rotation flags.
    void EnableOrientationsFromPlayerSettings();
    // The setting "defaultScreenOrientation" 0 to 3 requests orientation 1,
    // 2, 4 or 3; any other value requests nothing.
    void RequestConcreteOrientationFromPlayerSettings(int defaultScreenOrientation);
    // When the lock becomes disallowed, the cursor is unlocked.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // Made on first use, hidden and never saved; lives until the manager goes.
    LowerResBlitTexture* GetBlitTexture();

    const ResolutionRequest& GetRequestedResolution() const { return m_Requested; }
    bool HasPendingResolution() const;
    int GetEnabledOrientations() const { return m_EnabledOrientations; }
    bool IsOrientationEnabled(ScreenOrientation orientation) const;
    ScreenOrientation GetRequestedOrientation() const { return m_RequestedOrientation; }

protected:
    ResolutionRequest m_Requested;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullScreen = false;
    int m_EnabledOrientations = 0;
    ScreenOrientation m_ScreenOrientation = kPortrait;
    ScreenOrientation m_RequestedOrientation = kScreenOrientationUnknown;
    LowerResBlitTexture* m_BlitTexture = nullptr;
};

// Makes the platform screen manager (defined by the platform layer); called
// while the engine initialises without graphics.
void InitScreenManager();
// Destroys it; GetScreenManagerPtr answers null afterwards.
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
// Null before InitScreenManager and after ReleaseScreenManager.
ScreenManager* GetScreenManagerPtr();
// Installs a screen manager made elsewhere (the platform's InitScreenManager, tests).
void SetScreenManager(ScreenManager* manager);
