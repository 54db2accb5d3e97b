#include "Classes/UI/ZuvevAds.h"

#include <cstdio>

#include "Classes/UI/MediaEngine.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Media/MainQueue.h"

namespace
{
    double MainScreenScale()
    {
        const display::Screen* screen = display::MainScreen();
        return screen != nullptr ? screen->Scale() : 1.0;
    }

    void Print(const char* format, const std::string& text)
    {
        std::printf(format, text.c_str());
        std::fflush(stdout);
    }
}

// --- banner ---

ZuvevADBanner::ZuvevADBanner(display::View& parent, int layout, int adType)
{
    media::AttachMainQueueToRunLoop();
    ZuvevRegisterViewControllerListener(this);
    _view = std::make_shared<media::BannerView>(adType);
    _view->SetContentScaleFactor(MainScreenScale());
    _view->SetBounds(parent.Bounds());
    _view->SetAutoresizingMask(display::View::kFlexibleWidth | display::View::kFlexibleHeight);
    _view->SetDelegate(this);
    _bannerLayout = layout;
    _showingBanner = false;
    parent.AddSubview(_view.get());
    layoutBannerImpl();
    GetMediaEngine().SetViewTouchProcessing(_view.get(), 1);
}

ZuvevADBanner::~ZuvevADBanner()
{
    ZuvevUnregisterViewControllerListener(this);
    GetMediaEngine().DropViewTouchProcessing(_view.get());
    _view->SetDelegate(nullptr);
    std::shared_ptr<media::BannerView> view = std::move(_view);
    app::RunLoop::Main().PerformAfterDelay([view] { view->RemoveFromSuperview(); }, 0);
}

void ZuvevADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void ZuvevADBanner::positionForUserLayout(double x, double y)
{
    _userLayoutCenterX = x;
    _userLayoutCenterY = y;
    layoutBannerImpl();
}

void ZuvevADBanner::showBanner(bool show)
{
    _view->SetHidden(false);
    _showingBanner = show;
    layoutBannerImpl();
}

void ZuvevADBanner::layoutBannerImpl()
{
    display::View* parent = _view->Superview();
    if (parent == nullptr)
        return;
    const display::Size parentSize = parent->Bounds().size();
    const display::Size size = _view->SizeThatFits(parentSize);
    const bool rectangle = _view->AdType() == media::kAdTypeMediumRectangle;
    const bool user = _bannerLayout == -1;

    double x = parentSize.width / 2.0;
    if (rectangle)
    {
        switch (user ? 3 : (_bannerLayout >> 2) & 3)
        {
            case 0: x = size.width / 2.0; break;
            case 1: x = parentSize.width - size.width / 2.0; break;
            case 2: x = parentSize.width / 2.0; break;
            default: x = _userLayoutCenterX; break;
        }
    }
    double y = parentSize.height + size.height;  // below the visible area
    if (_showingBanner)
    {
        switch (user ? 3 : _bannerLayout & (rectangle ? 3 : 1))
        {
            case 0: y = size.height / 2.0; break;
            case 1: y = parentSize.height - size.height / 2.0; break;
            case 2: y = parentSize.height / 2.0; break;
            default: y = _userLayoutCenterY; break;
        }
    }
    _view->SetFrame({ x - size.width / 2.0, y - size.height / 2.0, size.width, size.height });
    parent->SetNeedsLayout();
    parent->LayoutIfNeeded();
}

bool ZuvevADBanner::answers(const char* notification) const
{
    const std::string name = notification;
    return name == kZuvevInterfaceWillChangeOrientation || name == kZuvevInterfaceDidChangeOrientation;
}

void ZuvevADBanner::interfaceWillChangeOrientation(const void*) { _view->SetHidden(true); }

void ZuvevADBanner::interfaceDidChangeOrientation(const void*)
{
    if (_showingBanner)
        _view->SetHidden(false);
    layoutBannerImpl();
}

bool ZuvevADBanner::bannerViewActionShouldBegin(media::BannerView&, bool willLeave)
{
    if (!willLeave)
        GetMediaEngine().Pause(1);
    return true;
}

void ZuvevADBanner::bannerViewActionDidFinish(media::BannerView&)
{
    GetMediaEngine().Pause(0);
    GetMediaEngine().ADBannerViewWasClicked();
}

void ZuvevADBanner::bannerViewDidLoadAd(media::BannerView&) { GetMediaEngine().ADBannerViewWasLoaded(); }

void ZuvevADBanner::bannerViewDidFailToReceiveAd(media::BannerView&, const std::string& localizedDescription)
{
    Print("ADBannerView error: %s\n", localizedDescription);
    _showingBanner = false;
    GetMediaEngine().ADBannerViewFailedToLoad();
    layoutBannerImpl();
}

// --- interstitial ---

ZuvevInterstitialAd::ZuvevInterstitialAd(display::ViewController* controller, bool autoReload)
    : _presentController(controller), _autoReload(autoReload), _self(std::make_shared<ZuvevInterstitialAd*>(this))
{
    media::AttachMainQueueToRunLoop();
    load();
}

ZuvevInterstitialAd::~ZuvevInterstitialAd()
{
    *_self = nullptr;
    ZuvevUnregisterViewControllerListener(this);
    unload();
}

void ZuvevInterstitialAd::load()
{
    _interstitial = std::make_unique<media::InterstitialAd>();
    _interstitial->SetDelegate(this);
}

void ZuvevInterstitialAd::unload()
{
    if (_interstitial != nullptr)
        _interstitial->SetDelegate(nullptr);
    _interstitial.reset();
}

void ZuvevInterstitialAd::unloadAndMaybeLoad()
{
    unload();
    if (_autoReload)
        load();
}

void ZuvevInterstitialAd::show()
{
    ZuvevRegisterViewControllerListener(this);
    _didShowAd = true;
    _interstitial->PresentFromViewController(_presentController);
}

void ZuvevInterstitialAd::reloadAD()
{
    unload();
    load();
}

bool ZuvevInterstitialAd::answers(const char* notification) const
{
    const std::string name = notification;
    return name == kZuvevViewDidDisappear || name == kZuvevViewWillAppear;
}

void ZuvevInterstitialAd::viewDidDisappear(const void*) { GetMediaEngine().Pause(1); }

void ZuvevInterstitialAd::viewWillAppear(const void*)
{
    GetMediaEngine().Pause(0);
    ZuvevUnregisterViewControllerListener(this);
}

bool ZuvevInterstitialAd::interstitialAdActionShouldBegin(media::InterstitialAd&, bool)
{
    GetMediaEngine().ADInterstitialADWasViewed();
    return true;
}

void ZuvevInterstitialAd::interstitialAdDidLoad(media::InterstitialAd&) { GetMediaEngine().ADInterstitialADWasLoaded(); }

void ZuvevInterstitialAd::interstitialAdDidFail(media::InterstitialAd&, const std::string& localizedDescription)
{
    Print("ADInterstitialAd error: %s\n", localizedDescription);
    reloadAD();
}

void ZuvevInterstitialAd::interstitialAdDidUnload(media::InterstitialAd&) { unloadAndMaybeLoad(); }

void ZuvevInterstitialAd::interstitialAdActionDidFinish(media::InterstitialAd&)
{
    if (!_didShowAd)
        return;
    _didShowAd = false;
    std::shared_ptr<ZuvevInterstitialAd*> self = _self;
    app::RunLoop::Main().PerformAfterDelay(
        [self] {
            if (*self != nullptr)
                (*self)->unloadAndMaybeLoad();
        },
        0);
}

// --- release from the engine ---

void ShellDestroyBanner(void* banner)
{
    if (banner != nullptr)
        media::PostToMainQueue([banner] { delete static_cast<ZuvevADBanner*>(banner); });
}

void ShellDestroyInterstitial(void* ad)
{
    if (ad != nullptr)
        media::PostToMainQueue([ad] { delete static_cast<ZuvevInterstitialAd*>(ad); });
}
