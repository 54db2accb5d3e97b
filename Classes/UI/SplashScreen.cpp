#include "Classes/UI/SplashScreen.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "Classes/ShellGlobals.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashWindow.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/ImageConversionCore.h"

namespace
{
    // The shell-wide splash state, set by create:.
    struct SplashState
    {
        bool portrait = false;
        bool portraitUpsideDown = false;
        bool landscapeRight = false;
        bool landscapeLeft = false;
        bool rotating = false;
        bool usingXib = false;
        bool landscapeXib = false;
    };
    SplashState s_State;

    SplashScreen* s_Splash = nullptr;
    std::unique_ptr<SplashScreenController> s_Controller;

    bool IsPhone() { return display::CurrentUserInterfaceIdiom() != display::kIdiomPad; }

    display::Rect MainScreenBounds()
    {
        const display::Screen* screen = display::MainScreen();
        return screen != nullptr ? screen->Bounds() : display::Rect();
    }
    double MainScreenScale()
    {
        const display::Screen* screen = display::MainScreen();
        return screen != nullptr ? screen->Scale() : 1.0;
    }
    bool ScreenIs(double points)
    {
        const display::Rect bounds = MainScreenBounds();
        return bounds.width == points || bounds.height == points;
    }

    const char* XibName() { return IsPhone() ? "LaunchScreen-iPhone" : "LaunchScreen-iPad"; }

    void ReadOrientationFlags()
    {
        s_State = SplashState();
        std::string value;
        if (GetBundleInfoValue("UISupportedInterfaceOrientations", value))
        {
            for (char& c : value)
                if (c == ',')
                    c = ' ';
            std::istringstream names(value);
            std::string name;
            while (names >> name)
            {
                s_State.portrait |= name == "UIInterfaceOrientationPortrait";
                s_State.portraitUpsideDown |= name == "UIInterfaceOrientationPortraitUpsideDown";
                s_State.landscapeRight |= name == "UIInterfaceOrientationLandscapeRight";
                s_State.landscapeLeft |= name == "UIInterfaceOrientationLandscapeLeft";
            }
        }
        s_State.rotating = !IsPhone() || ScreenIs(736);
        const char* xib = _ios80orNewer ? ZuvevGetLaunchScreenXib() : nullptr;
        s_State.usingXib = xib != nullptr && std::strcmp(xib, XibName()) == 0;
        s_State.landscapeXib = s_State.usingXib && !s_State.portrait && !s_State.portraitUpsideDown;
    }

    bool PortraitAllowed() { return s_State.portrait || s_State.portraitUpsideDown; }
    bool LandscapeAllowed() { return s_State.landscapeLeft || s_State.landscapeRight; }

    const char* OrientationSuffix(int orientation)
    {
        if (!s_State.rotating)
            return "";
        if ((orientation == 1 || orientation == 2) && PortraitAllowed())
            return "-Portrait";
        if ((orientation == 3 || orientation == 4) && LandscapeAllowed())
            return "-Landscape";
        return PortraitAllowed() ? "-Portrait" : "-Landscape";
    }

    const char* CatalogueImageName()
    {
        if (!IsPhone())
            return "LaunchImage~iPad";
        if (ScreenIs(568))
            return "LaunchImage~568h";
        if (ScreenIs(667))
            return "LaunchImage~667h";
        if (ScreenIs(736))
            return "LaunchImage~736h";
        return "LaunchImage";
    }

    std::string ResourceImageName(int orientation)
    {
        const double scale = MainScreenScale();
        std::string version = _ios70orNewer ? "-700" : "";
        const std::string suffix = OrientationSuffix(orientation);
        if (!IsPhone())
            return "LaunchImage" + version + suffix + (std::min(scale, 2.0) > 1.0 ? "@2x" : "") + "~ipad";
        const double capped = std::min(scale, 3.0);
        std::string scalePart = capped <= 1.0 ? "" : capped <= 2.0 ? "@2x" : "@3x";
        std::string size;
        if (ScreenIs(568))
            size = "-568h";
        else if (ScreenIs(667))
        {
            size = "-667h";
            version = "-800";
            if (scale > 2.0)
                scalePart = "@2x";  // the zoomed display of the larger phone
        }
        else if (ScreenIs(736))
        {
            size = "-736h";
            version = "-800";
        }
        return "LaunchImage" + version + suffix + size + scalePart;
    }
}

SplashScreen* SplashScreen::Instance() { return s_Splash; }

void SplashScreen::updateOrientation(int orientation)
{
    if (s_State.usingXib && display::BundleHasInterfaceFile(XibName()))
    {
        if (m_XibView == nullptr)
        {
            std::vector<std::unique_ptr<display::View>> objects = display::LoadInterfaceFile(XibName());
            if (!objects.empty())
            {
                m_XibView = std::move(objects.front());
                AddSubview(m_XibView.get());
            }
        }
        return;
    }
    std::shared_ptr<const display::Image> image;
    if (_ios70orNewer)
        image = display::ImageNamed(CatalogueImageName());
    if (image == nullptr)
        image = display::ImageWithContentsOfResource(ResourceImageName(orientation), "png");
    if (m_ImageView != nullptr)
        m_ImageView->SetImage(std::move(image));
    else
    {
        m_ImageView = std::make_unique<display::ImageView>(std::move(image));
        AddSubview(m_ImageView.get());
    }
    SetNeedsLayout();
}

void SplashScreen::LayoutSubviews()
{
    if (m_XibView != nullptr)
        m_XibView->SetFrame(Bounds());
    else if (m_ImageView != nullptr)
        m_ImageView->SetFrame(Bounds());
}

void SplashScreen::FreeSubviews()
{
    m_XibView.reset();
    m_ImageView.reset();
}

SplashScreenController::~SplashScreenController()
{
    if (s_Splash == m_Splash.get())
        s_Splash = nullptr;
}

SplashScreenController* SplashScreenController::Instance() { return s_Controller.get(); }

void SplashScreenController::create(display::Window& window)
{
    ReadOrientationFlags();
    m_Splash = std::make_unique<SplashScreen>(MainScreenBounds());
    m_Splash->SetContentScaleFactor(MainScreenScale());
    s_Splash = m_Splash.get();
    if (s_State.rotating)
        m_Splash->SetAutoresizingMask(display::View::kFlexibleWidth | display::View::kFlexibleHeight);
    else
    {
        if (PortraitAllowed())
            s_State.landscapeLeft = s_State.landscapeRight = false;
        if (s_State.landscapeRight && s_State.usingXib)
            s_State.landscapeLeft = false;
    }
    SetView(m_Splash.get());
    // A new root controller is shown in the orientation the status bar is drawn for.
    SetInterfaceOrientation(display::SharedStatusBar().orientation);
    window.SetRootViewController(this);
    m_Splash->updateOrientation(UIViewControllerOrientation(*this));
    if (s_State.rotating)
        OrientView(*this, *m_Splash, UIViewControllerOrientation(*this));
    else
        orientFixedView();
    m_Splash->LayoutIfNeeded();
}

int SplashScreenController::SupportedInterfaceOrientations() const
{
    return (s_State.portrait ? display::kMaskPortrait : 0) | (s_State.portraitUpsideDown ? display::kMaskPortraitUpsideDown : 0) |
           (s_State.landscapeRight ? display::kMaskLandscapeRight : 0) | (s_State.landscapeLeft ? display::kMaskLandscapeLeft : 0);
}

void SplashScreenController::orientFixedView()
{
    if (m_Splash != nullptr)
        OrientView(*this, *m_Splash, s_State.landscapeXib ? 3 : 1);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    if (s_State.rotating && m_Splash != nullptr)
        m_Splash->updateOrientation(ConvertToZuvevScreenOrientation(orientation));
    display::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int orientation)
{
    if (!s_State.rotating)
        orientFixedView();
    display::ViewController::DidRotateFromInterfaceOrientation(orientation);
}

void SplashScreenController::ViewWillTransitionToSize(display::Size size, display::TransitionCoordinator* coordinator)
{
    const display::AffineTransform zero{ 0, 0, 0, 0, 0, 0 };
    const int orientation = OrientationAfterTransform(UIViewControllerOrientation(*this), coordinator != nullptr ? coordinator->TargetTransform() : zero);
    if (s_State.rotating && m_Splash != nullptr)
        m_Splash->updateOrientation(orientation);
    if (coordinator != nullptr)
        coordinator->AnimateAlongside([] {
            // The splash may be gone by the end of the transition.
            if (!s_State.rotating && s_Controller != nullptr)
                s_Controller->orientFixedView();
        });
    display::ViewController::ViewWillTransitionToSize(size, coordinator);
}

void ShowSplashScreen(display::Window* window)
{
    if (window == nullptr)
        return;
    display::SetImageDecoder(&DecodeSplashPNG);
    s_Controller = std::make_unique<SplashScreenController>();
    s_Controller->create(*window);
    // The windowed player shows the picture until the first frame.
    if (const SplashScreen* splash = SplashScreen::Instance(); splash != nullptr && splash->imageView() != nullptr)
        ShowSplashImageInWindow(splash->imageView()->SharedImage());
}

void HideSplashScreen()
{
    StopSplashImageInWindow();
    if (s_Splash != nullptr)
    {
        s_Splash->RemoveFromSuperview();
        s_Splash->FreeSubviews();
    }
    s_Controller.reset();
}

bool DecodeSplashPNG(const uint8_t* bytes, size_t length, display::Image& image)
{
    PngDecoder decoder;
    decoder.SetData(bytes, length);
    if (decoder.HasError() || decoder.GetWidth() <= 0 || decoder.GetHeight() <= 0 ||
        uint64_t(decoder.GetWidth()) * uint64_t(decoder.GetHeight()) * 4 > GetImageDecodeBudget())
        return false;
    image.width = decoder.GetWidth();
    image.height = decoder.GetHeight();
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    return decoder.DecodePixels(image.pixels.data(), image.width * 4, false, kTexFormatRGBA32);
}
