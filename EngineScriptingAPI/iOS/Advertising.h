#pragma once
// ZuvevEngine.iOS.ADBannerView and ADInterstitialAd: the events of the
// platform's banner and full-screen advertisements. The engine fires them by
// name once per delivery pass on the main thread; each slot is a static
// delegate chain, called in the order its callbacks were added, and an empty
// slot does nothing. The instance field is the shell's advertisement object;
// the finalizer hands it back to the shell. No member creates one here.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine::iOS
{
    class ADBannerView : public System::Object
    {
        VU2RID_CLASS(ADBannerView, System::Object)
    public:
        class BannerWasClickedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(BannerWasClickedDelegate, Vu2Rid::DelegateOf<void()>)
        };
        class BannerWasLoadedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(BannerWasLoadedDelegate, Vu2Rid::DelegateOf<void()>)
        };
        class BannerFailedToLoadDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(BannerFailedToLoadDelegate, Vu2Rid::DelegateOf<void()>)
        };

        static void add_onBannerWasClicked(BannerWasClickedDelegate* callback);
        static void remove_onBannerWasClicked(BannerWasClickedDelegate* callback);
        static void add_onBannerWasLoaded(BannerWasLoadedDelegate* callback);
        static void remove_onBannerWasLoaded(BannerWasLoadedDelegate* callback);
        static void add_onBannerFailedToLoad(BannerFailedToLoadDelegate* callback);
        static void remove_onBannerFailedToLoad(BannerFailedToLoadDelegate* callback);

        // Engine entry points.
        static void FireBannerWasClicked();
        static void FireBannerWasLoaded();
        static void FireBannerFailedToLoad();

        void Finalize() override;

        void* _bannerView;

        static BannerWasClickedDelegate* onBannerWasClicked;
        static BannerWasLoadedDelegate* onBannerWasLoaded;
        static BannerFailedToLoadDelegate* onBannerFailedToLoad;
    };

    class ADInterstitialAd : public System::Object
    {
        VU2RID_CLASS(ADInterstitialAd, System::Object)
    public:
        class InterstitialWasLoadedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(InterstitialWasLoadedDelegate, Vu2Rid::DelegateOf<void()>)
        };
        class InterstitialWasViewedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(InterstitialWasViewedDelegate, Vu2Rid::DelegateOf<void()>)
        };

        static void add_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* callback);
        static void remove_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* callback);
        static void add_onInterstitialWasViewed(InterstitialWasViewedDelegate* callback);
        static void remove_onInterstitialWasViewed(InterstitialWasViewedDelegate* callback);

        // Engine entry points.
        static void FireInterstitialWasLoaded();
        static void FireInterstitialWasViewed();

        void Finalize() override;

        void* interstitialView;

        static InterstitialWasLoadedDelegate* onInterstitialWasLoaded;
        static InterstitialWasViewedDelegate* onInterstitialWasViewed;
    };

    // Registers the two classes and their delegate types.
    void RegisterAdvertisingClasses(Vu2RidImage* image);
}
