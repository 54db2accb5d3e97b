#pragma once
// Every screen gets a display connection: its window, its view and one
// surface record. The display manager keeps the connections by screen,
// follows screens that connect and disconnect, and fans the per-frame steps
// (start, end, present) out over every display that has a surface. The main
// display takes the launch window and rendering view; an external one gets
// a window, a view and surfaces only when the engine first asks for its
// rendering resolution.
//
// Threads: main thread.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Classes/Zuvev/DisplaySurface.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/Display/PlatformDisplay.h"

namespace app
{
    struct Notification;
}

class DisplayConnection
{
public:
    // init: the screen's preferred mode becomes current, overscan insets the
    // application frame, no rendering resolution requested.
    explicit DisplayConnection(display::Screen* screen);
    // Destroys the surfaces (system, rendering, depth, engine-facing) and the record.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Takes the window and view (not owned: the launch ones belong to the
    // application delegate).
    void createWithWindow(display::Window* window, display::View* view);
    void createView(bool useForRendering) { createView(useForRendering, true); }
    // External screens only; a view made here is owned by the connection.
    void createView(bool useForRendering, bool showRightAway);
    void shouldShowWindow(bool show);

    // Creates the surface record once, for the selected API.
    void initRendering();
    void recreateSurface(RenderingSurfaceParams params);
    // Takes effect after the next present.
    void requestRenderingResolution(display::Size size);
    void present();
    // Destroys the surfaces' GL objects and the engine's records over them
    // (while the device exists); the record and the context stay.
    void destroySurfaceObjects();

    display::Screen* screen() const { return m_Screen; }
    display::Window* window() const { return m_Window; }
    display::View* view() const { return m_View; }
    display::Size screenSize() const { return m_ScreenSize; }
    ZuvevDisplaySurfaceBase* surface() const { return m_Surface; }
    ZuvevDisplaySurfaceGLES* surfaceGLES() const;
    ZuvevDisplaySurfaceMTL* surfaceMTL() const;
    display::Size requestedRenderingSize() const { return m_RequestedRenderingSize; }

private:
    void DestroySurface();
    display::Screen* m_Screen;
    display::Window* m_Window = nullptr;
    display::View* m_View = nullptr;
    std::unique_ptr<display::Window> m_OwnedWindow;
    std::unique_ptr<display::View> m_OwnedView;
    display::Size m_ScreenSize;
    ZuvevDisplaySurfaceBase* m_Surface = nullptr;
    bool m_NeedRecreateSurface = false;
    display::Size m_RequestedRenderingSize = { -1.0, -1.0 };
};

class DisplayManager
{
public:
    // Creates the instance; a second call is an assertion and does nothing.
    static void Initialize();
    // The instance, created on first use.
    static DisplayManager& Instance();
    // Drops the instance and every connection (tests; the player keeps it).
    static void DestroyInstance();

    ~DisplayManager();

    int displayCount() const { return (int)m_Connections.size(); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    // Registration order: the main screen first, then as screens connected.
    const std::vector<DisplayConnection*>& connections() const { return m_Order; }

    void registerScreen(display::Screen* screen);
    DisplayConnection* display(display::Screen* screen) const;
    // Subscript: only a screen is a key.
    template <typename Key>
    DisplayConnection* operator[](Key* key) const
    {
        if constexpr (std::is_same_v<std::remove_cv_t<Key>, display::Screen>)
            return display(const_cast<display::Screen*>(key));
        ZUVEV_ASSERT_MSG("DisplayManager allows only UIScreen as subscript");
        return nullptr;
    }
    bool displayAvailable(display::Screen* screen) const { return display(screen) != nullptr; }
    void enumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block) const;
    void startFrameRendering();
    void endFrameRendering();
    void present();
    void updateDisplayListInZuvev();
    int displayListUpdates() const { return m_DisplayListUpdates; }
    void screenDidConnect(const app::Notification& notification);
    void screenDidDisconnect(const app::Notification& notification);

private:
    DisplayManager();
    std::vector<std::unique_ptr<DisplayConnection>> m_Connections;
    std::vector<DisplayConnection*> m_Order;
    DisplayConnection* m_MainDisplay = nullptr;
    int m_DisplayListUpdates = 0;
};

// The main display's surface record, or none.
ZuvevDisplaySurfaceBase* ShellMainDisplaySurface();
// Recreates the main display's surfaces around the render delegate's calls
// (before, which may change the request; after).
void ShellRecreateMainDisplaySurface(RenderingSurfaceParams params);

// The screen's pixels per point: its native scale when it has one that is a
// number, 1 when that is not a number, else its scale.
float ZuvevScreenScaleFactor(display::Screen* screen);

// The engine's display functions; display 0 is the main screen, then
// connection order.
int ZuvevDisplayManagerCount();
bool ZuvevDisplayManagerAvailable(int display);
// Sets the display up first; 0 x 0 for a display without connection.
void ZuvevDisplayManagerRenderingResolution(int display, int* width, int* height);
void ZuvevDisplayManagerStartFrameRendering();

// Installs the shell's functions behind the engine's forwarders
// (Platform/Device/ShellFunctions.h), and its on-screen keyboard behind
// ZuvevKeyboard_* (Platform/Device/ShellKeyboard.h).
void InstallShellFunctions();
