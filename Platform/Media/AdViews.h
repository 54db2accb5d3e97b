#pragma once
// The platform's advertising, headless: a banner view and an interstitial
// ad whose delegate callbacks a test fires (there is no ad service here).
// Each Fire call reaches the delegate last, so a delegate may destroy the
// object from inside its callback.
//
// Threads: main thread.

#include <string>

#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Display/ViewController.h"

namespace media
{
    class BannerView;

    class BannerViewDelegate
    {
    public:
        virtual ~BannerViewDelegate() {}
        virtual void bannerViewDidLoadAd(BannerView& banner) = 0;
        virtual void bannerViewDidFailToReceiveAd(BannerView& banner, const std::string& localizedDescription) = 0;
        // Whether the ad may take over; `willLeave`: it opens another application.
        virtual bool bannerViewActionShouldBegin(BannerView& banner, bool willLeave) = 0;
        virtual void bannerViewActionDidFinish(BannerView& banner) = 0;
    };

    // Ad types: 0 the plain banner, 1 the medium rectangle.
    enum AdType
    {
        kAdTypeBanner = 0,
        kAdTypeMediumRectangle = 1,
    };

    class BannerView : public display::View
    {
    public:
        explicit BannerView(int adType) : display::View(display::Rect()), m_AdType(adType) {}
        int AdType() const { return m_AdType; }
        // The plain banner: the parent's width, 50 points high (66 at 700
        // points wide and more); the medium rectangle: 300 x 250.
        display::Size SizeThatFits(display::Size parent) const;

        BannerViewDelegate* Delegate() const { return m_Delegate; }
        void SetDelegate(BannerViewDelegate* delegate) { m_Delegate = delegate; }

        // What the ad service would do (tests).
        void FireDidLoad();
        void FireDidFail(const std::string& localizedDescription);
        bool FireActionShouldBegin(bool willLeave);
        void FireActionDidFinish();

    private:
        int m_AdType;
        BannerViewDelegate* m_Delegate = nullptr;
    };

    class InterstitialAd;

    class InterstitialAdDelegate
    {
    public:
        virtual ~InterstitialAdDelegate() {}
        virtual void interstitialAdDidLoad(InterstitialAd& ad) = 0;
        virtual void interstitialAdDidUnload(InterstitialAd& ad) = 0;
        virtual void interstitialAdDidFail(InterstitialAd& ad, const std::string& localizedDescription) = 0;
        virtual bool interstitialAdActionShouldBegin(InterstitialAd& ad, bool willLeave) = 0;
        virtual void interstitialAdActionDidFinish(InterstitialAd& ad) = 0;
    };

    class InterstitialAd
    {
    public:
        InterstitialAd();  // counts
        InterstitialAd(const InterstitialAd&) = delete;
        InterstitialAd& operator=(const InterstitialAd&) = delete;

        InterstitialAdDelegate* Delegate() const { return m_Delegate; }
        void SetDelegate(InterstitialAdDelegate* delegate) { m_Delegate = delegate; }
        // Shows the ad over the controller's view (recorded; null: nothing).
        void PresentFromViewController(display::ViewController* controller);
        display::ViewController* PresentedFrom() const { return m_PresentedFrom; }

        // How many were made in the process (tests tell a reload by it).
        static int CreatedCount();

        void FireDidLoad();
        void FireDidUnload();
        void FireDidFail(const std::string& localizedDescription);
        bool FireActionShouldBegin(bool willLeave);
        void FireActionDidFinish();

    private:
        InterstitialAdDelegate* m_Delegate = nullptr;
        display::ViewController* m_PresentedFrom = nullptr;
    };
}
