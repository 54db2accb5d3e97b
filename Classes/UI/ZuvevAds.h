#pragma once
// The wrappers that put the platform's banner view and interstitial ad
// behind the engine's script-side advertising: the banner is placed in its
// parent by a layout code and hidden during rotations; while an ad takes
// over the screen the engine is paused; loads, clicks, views and failures go
// to the engine (MediaEngine.h). The engine holds each wrapper as an opaque
// handle and gives it back through ZuvevAD_DestroyBanner and
// ZuvevAD_DestroyInterstitial (Platform/Device/ShellAds.h), which release it
// on the main thread.
//
// Threads: main thread.

#include <memory>

#include "Classes/UI/ZuvevViewController.h"
#include "Platform/Application/ClassRegistry.h"
#include "Platform/Media/AdViews.h"

class ZuvevADBanner : public app::Object, public ZuvevViewControllerListener, public media::BannerViewDelegate
{
public:
    // Layout codes: -1 the user centre (the plain banner stays centred
    // horizontally); else bits 0-1 the vertical place (top, bottom, centre,
    // the user centre's y) and bits 2-3 the horizontal one (left, right,
    // centre, the user centre's x). The plain banner (type 0) reads only bit
    // 0 and is always centred horizontally.
    ZuvevADBanner(display::View& parent, int layout, int adType = media::kAdTypeBanner);
    ~ZuvevADBanner() override;

    media::BannerView* view() const { return _view.get(); }
    bool adVisible() const { return _showingBanner; }

    void layoutBanner(int layout);
    void positionForUserLayout(double x, double y);
    void showBanner(bool show);

    bool answers(const char* notification) const override;
    void interfaceWillChangeOrientation(const void* notification) override;
    void interfaceDidChangeOrientation(const void* notification) override;

    void bannerViewDidLoadAd(media::BannerView& banner) override;
    void bannerViewDidFailToReceiveAd(media::BannerView& banner, const std::string& localizedDescription) override;
    bool bannerViewActionShouldBegin(media::BannerView& banner, bool willLeave) override;
    void bannerViewActionDidFinish(media::BannerView& banner) override;

private:
    void layoutBannerImpl();

    std::shared_ptr<media::BannerView> _view;  // the queued removal keeps it past the wrapper
    double _userLayoutCenterX = 0.0;
    double _userLayoutCenterY = 0.0;
    int _bannerLayout = 0;
    bool _showingBanner = false;
};

class ZuvevInterstitialAd : public app::Object, public ZuvevViewControllerListener, public media::InterstitialAdDelegate
{
public:
    // `controller` (not owned) presents the ad; it must outlive this wrapper.
    ZuvevInterstitialAd(display::ViewController* controller, bool autoReload);
    ~ZuvevInterstitialAd() override;

    media::InterstitialAd* interstitial() const { return _interstitial.get(); }

    void show();
    void reloadAD();

    bool answers(const char* notification) const override;
    // The game's view left the screen for the ad: the engine pauses.
    void viewDidDisappear(const void* notification) override;
    // It is back: the engine resumes and the listener goes.
    void viewWillAppear(const void* notification) override;

    void interstitialAdDidLoad(media::InterstitialAd& ad) override;
    void interstitialAdDidUnload(media::InterstitialAd& ad) override;
    void interstitialAdDidFail(media::InterstitialAd& ad, const std::string& localizedDescription) override;
    bool interstitialAdActionShouldBegin(media::InterstitialAd& ad, bool willLeave) override;
    void interstitialAdActionDidFinish(media::InterstitialAd& ad) override;

private:
    void load();
    void unload();
    void unloadAndMaybeLoad();

    std::unique_ptr<media::InterstitialAd> _interstitial;
    display::ViewController* _presentController;
    bool _autoReload;
    bool _didShowAd = false;
    std::shared_ptr<ZuvevInterstitialAd*> _self;  // what a queued reload checks
};

// The release of a wrapper the engine gives back (any thread): queued to the
// main thread, where it runs at the run loop's next pass; null is ignored.
// InstallShellFunctions puts these behind the engine's forwarders.
void ShellDestroyBanner(void* banner);
void ShellDestroyInterstitial(void* ad);
