#pragma once
// The rendering view the engine draws into, and the application delegate's
// view handling around it: the root view controller chosen each frame from
// the engine's orientation requests, the fixed and autorotating controllers,
// and the interface orientation kept in step with the status bar and the
// keyboard.
//
// To use them, the application delegate's createZuvevView answers
// CreateZuvevView() and its createRootViewController answers
// CreateZuvevViewHandling(*this) (ZuvevAppController.h).
//
// Threads: main thread.

#include <memory>

#include "Classes/UI/ZuvevViewController.h"
#include "Classes/ZuvevAppController.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Display/Touch.h"

class ViewEngine;

// A platform view whose layer class is set once for the selected API.
class ZuvevRenderingView : public display::View
{
public:
    using display::View::View;
    // The layer class for the API: "EAGLLayer" for OpenGL ES 2 and 3,
    // "CAMetalLayer" for Metal, none for other codes.
    static void InitializeForAPI(int api);
    static const char* LayerClassName() { return s_LayerClass; }

private:
    static const char* s_LayerClass;
};

// Subviews that follow the rendering view's layout implement this.
class ZuvevViewLayoutListener
{
public:
    virtual ~ZuvevViewLayoutListener() {}
    virtual void onZuvevUpdateViewLayout() = 0;
};

class ZuvevView : public ZuvevRenderingView, public ZuvevRenderingViewHooks
{
public:
    // The main screen's bounds at its scale factor.
    ZuvevView();
    ZuvevView(const display::Rect& frame, double scaleFactor, ViewEngine* engine = nullptr);
    ~ZuvevView() override;

    // --- ZuvevRenderingViewHooks ---
    display::View* platformView() override { return this; }
    void initializeForAPI(int api) override { InitializeForAPI(api); }
    void recreateGLESSurfaceIfNeeded() override;
    void recreateGLESSurface() override;
    int contentOrientation() const override { return m_CurOrientation; }

    // Stores the size (points), reports its pixels with the content
    // orientation and keeps the orientation the engine answers.
    void onUpdateSurfaceSize(display::Size size);
    void LayoutSubviews() override;

    // Interface orientations; from 0 sets the content orientation outright.
    void willRotateToOrientation(int toOrientation, int fromOrientation);
    void didRotate();

    // The touch set and the event go to the engine as they are.
    void touchesBegan(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event);
    void touchesMoved(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event);
    void touchesEnded(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event);
    void touchesCancelled(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event);

    bool recreateRequested() const { return m_RecreateView; }
    display::Size surfaceSize() const { return m_SurfaceSize; }

private:
    ViewEngine& engine() const;
    ViewEngine* m_Engine;
    display::Size m_SurfaceSize;
    int m_CurOrientation = 0;
    bool m_RecreateView = false;
};

// The application delegate's view handling: the root controller hooks the
// tick calls, and the orientation delegate the controllers call.
class ZuvevViewHandling : public ZuvevRootControllerHooks, public ZuvevOrientationDelegate
{
public:
    ZuvevViewHandling(ZuvevView& view, display::Window* window, ViewEngine* engine = nullptr);
    ~ZuvevViewHandling() override;

    // Slot 0, made by createAutorotatingZuvevViewController when missing,
    // with autorotation allowed; else the fixed controller of the requested
    // orientation. Sets the orientation from it when still 0.
    display::ViewController* createRootViewController();
    std::unique_ptr<display::ViewController> createAutorotatingZuvevViewController();
    // 1 to 4; else "bad UIInterfaceOrientation provided" and none.
    std::unique_ptr<display::ViewController> createZuvevViewControllerForOrientation(int orientation);
    // The controller of slot 1 to 4, made on first use; 0 is refused.
    display::ViewController* createRootViewControllerForOrientation(int orientation);
    // The view at the screen's scale, flexible, shown full-screen by it.
    void willStartWithViewController(display::ViewController& controller);
    void willTransitionToViewController(display::ViewController& to, display::ViewController* from);
    void transitionToViewController(display::ViewController& controller);

    // Per repaint: follow the engine's autorotation and requested orientation.
    void checkOrientationRequest() override;
    void orientInterface(int orientation);
    void orientZuvev(int orientation) { orientInterface(orientation); }
    // Asks the platform to rotate to the device's orientation now.
    void rotateToDeviceOrientation();

    // --- ZuvevOrientationDelegate ---
    void updateAppOrientation(int orientation) override;
    void interfaceWillChangeOrientationTo(int orientation) override;
    void interfaceDidChangeOrientationFrom(int orientation) override;
    display::ViewController* notificationController() override { return m_RootController; }
    display::ViewController* currentController() override { return m_RootController; }

    display::ViewController* rootController() const { return m_RootController; }
    display::ViewController* topMostController() const;
    display::ViewController* controllerForSlot(int slot) const { return slot >= 0 && slot <= 4 ? m_Controllers[slot].get() : nullptr; }
    int interfaceOrientation() const { return m_CurOrientation; }

private:
    ViewEngine& engine() const;
    ZuvevView& m_View;
    display::Window* m_Window;
    ViewEngine* m_Engine;
    std::unique_ptr<display::ViewController> m_Controllers[5];
    display::ViewController* m_RootController = nullptr;
    display::View* m_RootView = nullptr;
    int m_CurOrientation = 0;
};

std::unique_ptr<ZuvevView> CreateZuvevView();
// Starts the view handling with its first root controller.
std::unique_ptr<ZuvevViewHandling> CreateZuvevViewHandling(ZuvevView& view, display::Window* window, ViewEngine* engine = nullptr);
// The same over the application delegate's rendering view and window; none
// when its view is not a ZuvevView.
std::unique_ptr<ZuvevViewHandling> CreateZuvevViewHandling(ZuvevAppController& controller, ViewEngine* engine = nullptr);

// The view the engine renders into and takes touches from (ZuvevGetGLView
// through the installed shell functions): the last ZuvevView made, or the
// one the shell set.
display::View* ShellGLView();
void ShellSetGLView(display::View* view);
// The engine's request to rotate to the device orientation now
// (ZuvevNotifyAutoOrientationChange): the current view handling's.
void ShellNotifyAutoOrientationChange();
