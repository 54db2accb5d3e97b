#pragma once
// The launch picture shown between launch and the first engine frame: the
// bundle's launch-screen interface file, or the launch image that fits the
// device, its screen height, its scale and the orientation (from the asset
// catalogue first, then the bundle's PNG resources), kept turned the way the
// system showed it by its own view controller. A missing picture leaves the
// splash empty; nothing is reported.
//
// The supported orientations are the bundle's "UISupportedInterfaceOrientations":
// the names "UIInterfaceOrientationPortrait", "...PortraitUpsideDown",
// "...LandscapeRight" and "...LandscapeLeft", separated by commas or blanks.
//
// Threads: main thread.

#include <memory>

#include "Classes/UI/ZuvevViewController.h"
#include "Platform/Display/ImageView.h"

// The splash view: the interface file's view or an image view fills it.
class SplashScreen : public display::ImageView
{
public:
    explicit SplashScreen(const display::Rect& frame) : display::ImageView(frame) {}
    // The one shown, or null.
    static SplashScreen* Instance();

    // Picks and shows the picture for the engine orientation.
    void updateOrientation(int orientation);
    void LayoutSubviews() override;
    // Removes and frees the picture's views.
    void FreeSubviews();

    display::ImageView* imageView() const { return m_ImageView.get(); }
    display::View* xibView() const { return m_XibView.get(); }

private:
    std::unique_ptr<display::ImageView> m_ImageView;
    std::unique_ptr<display::View> m_XibView;
};

class SplashScreenController : public ZuvevViewControllerBase
{
public:
    ~SplashScreenController() override;
    // The one shown, or null.
    static SplashScreenController* Instance();

    // Reads the orientation settings, makes the splash view, becomes the
    // window's root view controller and shows the first picture.
    void create(display::Window& window);

    bool ShouldAutorotate() const override { return true; }
    // The allowed orientations as narrowed at creation (masks 2, 4, 8, 16).
    int SupportedInterfaceOrientations() const override;

    // The splash's own rotation handling, then the platform's.
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillTransitionToSize(display::Size size, display::TransitionCoordinator* coordinator) override;

private:
    // Turns the view as the system showed the picture when it does not rotate.
    void orientFixedView();
    std::unique_ptr<SplashScreen> m_Splash;
};

// A new controller shows the splash in the window (null: nothing).
void ShowSplashScreen(display::Window* window);
// Takes the splash off the screen and frees it and its controller.
void HideSplashScreen();

// Decodes PNG bytes into a display image (the splash's image decoder).
bool DecodeSplashPNG(const uint8_t* bytes, size_t length, display::Image& image);
