#pragma once
// The shell's view controllers: the base (status bar from the bundle, the
// seven notifications, the rotation handling), the autorotating controller
// and the four controllers fixed to one interface orientation; the
// view-controller listeners and their notifications.
//
// Threads: main thread.

#include <functional>

#include "Platform/Display/ViewController.h"

class ViewEngine;

// The notification names (their text equals their names), posted with the
// root view controller as object and no user information.
extern const char* const kZuvevViewDidLayoutSubviews;
extern const char* const kZuvevViewDidDisappear;
extern const char* const kZuvevViewWillDisappear;
extern const char* const kZuvevViewDidAppear;
extern const char* const kZuvevViewWillAppear;
extern const char* const kZuvevInterfaceWillChangeOrientation;
extern const char* const kZuvevInterfaceDidChangeOrientation;

// What the controllers ask of the application delegate's view handling.
class ZuvevOrientationDelegate
{
public:
    virtual ~ZuvevOrientationDelegate() {}
    virtual void updateAppOrientation(int interfaceOrientation) = 0;
    virtual void interfaceWillChangeOrientationTo(int interfaceOrientation) = 0;
    virtual void interfaceDidChangeOrientationFrom(int interfaceOrientation) = 0;
    // The controller the notifications name (the root view controller).
    virtual display::ViewController* notificationController() = 0;
};
// The delegate the controllers call (none: the calls are skipped).
void SetZuvevOrientationDelegate(ZuvevOrientationDelegate* delegate);
ZuvevOrientationDelegate* GetZuvevOrientationDelegate();
// The engine the controllers ask (the player's unless set).
void SetZuvevViewControllerEngine(ViewEngine* engine);

// The bundle's "UIStatusBarHidden" (true when absent) and "UIStatusBarStyle"
// (1 for "UIStatusBarStyleBlackOpaque" and "UIStatusBarStyleBlackTranslucent",
// else 0), from the value found (null: absent).
bool StatusBarHiddenFromInfo(const char* value);
int StatusBarStyleFromInfo(const char* value);

class ZuvevViewControllerBase : public display::ViewController
{
public:
    // Installs the rotation handling on the base class (again is harmless).
    ZuvevViewControllerBase();

    bool ShouldAutorotate() const override { return true; }
    // Read from the bundle once and kept.
    bool PrefersStatusBarHidden() const override;
    int PreferredStatusBarStyle() const override;

    void ViewDidLayoutSubviews() override;
    void ViewDidDisappear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillAppear(bool animated) override;

    // Through the installed rotation handling.
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillTransitionToSize(display::Size size, display::TransitionCoordinator* coordinator) override;

    // The rotation handling of the class: on systems from 8.0 on with a size
    // transition given, that one; otherwise the will- and did-rotate pair.
    typedef std::function<void(ZuvevViewControllerBase&, int orientation, double duration)> WillRotateImpl;
    typedef std::function<void(ZuvevViewControllerBase&, int fromOrientation)> DidRotateImpl;
    typedef std::function<void(ZuvevViewControllerBase&, display::Size, display::TransitionCoordinator*)> SizeTransitionImpl;
    static void AddViewControllerRotationHandling(WillRotateImpl willRotate, DidRotateImpl didRotate, SizeTransitionImpl sizeTransition);

    // The default handling (the base installs these).
    static void DefaultWillRotate(ZuvevViewControllerBase& controller, int orientation, double duration);
    static void DefaultDidRotate(ZuvevViewControllerBase& controller, int fromOrientation);
    static void DefaultSizeTransition(ZuvevViewControllerBase& controller, display::Size size, display::TransitionCoordinator* coordinator);

    // Forget the kept status-bar answers (tests move the bundle).
    static void ResetStatusBarSettingsForTests();
};

// Allowed orientations from the engine; only with autorotation allowed.
class ZuvevDefaultViewController : public ZuvevViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override;
};

// Fixed to interface orientation 1 to 4; on appearing the delegate's
// updateAppOrientation: with the matching engine orientation.
class ZuvevFixedOrientationViewController : public ZuvevViewControllerBase
{
public:
    explicit ZuvevFixedOrientationViewController(int interfaceOrientation);
    int SupportedInterfaceOrientations() const override { return 1 << m_Orientation; }
    void ViewWillAppear(bool animated) override;
    int fixedOrientation() const { return m_Orientation; }

private:
    int m_Orientation;
};

// The listener interface: one optional operation per notification.
class ZuvevViewControllerListener
{
public:
    virtual ~ZuvevViewControllerListener() {}
    // Which of the seven the listener answers (a notification name).
    virtual bool answers(const char* notification) const = 0;
    virtual void viewDidLayoutSubviews(const void* /*notification*/) {}
    virtual void viewDidDisappear(const void*) {}
    virtual void viewWillDisappear(const void*) {}
    virtual void viewDidAppear(const void*) {}
    virtual void viewWillAppear(const void*) {}
    virtual void interfaceWillChangeOrientation(const void*) {}
    virtual void interfaceDidChangeOrientation(const void*) {}
};

extern "C"
{
    void ZuvevRegisterViewControllerListener(ZuvevViewControllerListener* listener);
    void ZuvevUnregisterViewControllerListener(ZuvevViewControllerListener* listener);
}
// Posts `name` with the root view controller as object.
void AppController_SendZuvevViewControllerNotification(const char* name);
