#pragma once
// The platform's view controller, headless: it shows one view (not owned),
// answers its allowed interface orientations, the status bar's wishes and
// autorotation, gets the appearance and layout callbacks and the rotation
// callbacks (the old pair, or the size transition on systems from 8.0 on),
// and presents other controllers above it.
//
// Interface orientation codes: 1 portrait, 2 portrait upside down, 3
// landscape right, 4 landscape left; masks 2, 4, 8 and 16 (1 << code).
//
// Ownership: views and presented controllers belong to whoever made them; a
// window and its root view controller may go in either order.
// Threads: main thread.

#include <functional>

#include "Platform/Display/PlatformDisplay.h"

namespace display
{
    enum InterfaceOrientationMask
    {
        kMaskPortrait = 2,
        kMaskPortraitUpsideDown = 4,
        kMaskLandscapeRight = 8,
        kMaskLandscapeLeft = 16,
        kMaskAll = 30,
    };

    // What a size transition hands the controller: the rotation it makes,
    // and where to queue work for its end.
    class TransitionCoordinator
    {
    public:
        virtual ~TransitionCoordinator() {}
        virtual AffineTransform TargetTransform() const = 0;
        // `completion` runs when the transition ends.
        virtual void AnimateAlongside(std::function<void()> completion) = 0;
    };

    class ViewController
    {
    public:
        ViewController() = default;
        virtual ~ViewController();
        ViewController(const ViewController&) = delete;
        ViewController& operator=(const ViewController&) = delete;

        View* GetView() const { return m_View; }
        void SetView(View* view) { m_View = view; }

        // The orientation the interface is shown in (the window sets it).
        int InterfaceOrientation() const { return m_InterfaceOrientation; }
        void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }

        // The answer installed for the controller's class (below), else all.
        virtual int SupportedInterfaceOrientations() const;
        virtual bool ShouldAutorotate() const { return true; }
        virtual bool PrefersStatusBarHidden() const { return false; }
        virtual int PreferredStatusBarStyle() const { return 0; }

        virtual void ViewWillAppear(bool /*animated*/) {}
        virtual void ViewDidAppear(bool /*animated*/) {}
        virtual void ViewWillDisappear(bool /*animated*/) {}
        virtual void ViewDidDisappear(bool /*animated*/) {}
        virtual void ViewDidLayoutSubviews() {}
        // Lays out the view, then ViewDidLayoutSubviews.
        void LayoutView();

        virtual void WillRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) {}
        virtual void DidRotateFromInterfaceOrientation(int /*orientation*/) {}
        virtual void ViewWillTransitionToSize(Size /*size*/, TransitionCoordinator* /*coordinator*/) {}

        // Presented controllers (not owned); presenting on a controller that
        // already presents one presents on that one.
        void PresentViewController(ViewController* controller);
        void DismissViewController();
        ViewController* PresentedViewController() const { return m_Presented; }
        ViewController* PresentingViewController() const { return m_Presenting; }

        // The window whose root view controller this is, or null.
        Window* GetWindow() const { return m_Window; }

        // The platform class the controller is an instance of.
        virtual const char* ClassName() const { return "UIViewController"; }
        // Method installation: replaces the supported orientations of every
        // controller of the class that does not answer them itself (null
        // restores the platform's answer); the last installation wins.
        typedef std::function<int(const ViewController&)> SupportedOrientationsImpl;
        static void InstallSupportedInterfaceOrientations(const char* className, SupportedOrientationsImpl impl);

    private:
        friend class Window;
        View* m_View = nullptr;
        Window* m_Window = nullptr;
        int m_InterfaceOrientation = 1;
        ViewController* m_Presented = nullptr;
        ViewController* m_Presenting = nullptr;
    };
}
