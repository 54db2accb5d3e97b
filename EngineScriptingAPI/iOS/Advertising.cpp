#include "EngineScriptingAPI/iOS/Advertising.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"

using ZuvevEngine::iOS::ADBannerView;
using ZuvevEngine::iOS::ADInterstitialAd;

VU2RID_DESCRIBE(ADBannerView::BannerWasClickedDelegate) { c.NestedIn<ADBannerView>(); }
VU2RID_DESCRIBE(ADBannerView::BannerWasLoadedDelegate) { c.NestedIn<ADBannerView>(); }
VU2RID_DESCRIBE(ADBannerView::BannerFailedToLoadDelegate) { c.NestedIn<ADBannerView>(); }
VU2RID_DESCRIBE(ADInterstitialAd::InterstitialWasLoadedDelegate) { c.NestedIn<ADInterstitialAd>(); }
VU2RID_DESCRIBE(ADInterstitialAd::InterstitialWasViewedDelegate) { c.NestedIn<ADInterstitialAd>(); }

VU2RID_DESCRIBE(ADBannerView)
{
    VU2RID_PRIVATE_FIELD(_bannerView);
    VU2RID_STATIC_FIELD(onBannerWasClicked);
    VU2RID_STATIC_FIELD(onBannerWasLoaded);
    VU2RID_STATIC_FIELD(onBannerFailedToLoad);
    VU2RID_METHOD(add_onBannerWasClicked);
    VU2RID_METHOD(remove_onBannerWasClicked);
    VU2RID_METHOD(add_onBannerWasLoaded);
    VU2RID_METHOD(remove_onBannerWasLoaded);
    VU2RID_METHOD(add_onBannerFailedToLoad);
    VU2RID_METHOD(remove_onBannerFailedToLoad);
    VU2RID_PRIVATE_METHOD(FireBannerWasClicked);
    VU2RID_PRIVATE_METHOD(FireBannerWasLoaded);
    VU2RID_PRIVATE_METHOD(FireBannerFailedToLoad);
    VU2RID_VIRTUAL(Finalize);
}

VU2RID_DESCRIBE(ADInterstitialAd)
{
    VU2RID_PRIVATE_FIELD(interstitialView);
    VU2RID_STATIC_FIELD(onInterstitialWasLoaded);
    VU2RID_STATIC_FIELD(onInterstitialWasViewed);
    VU2RID_METHOD(add_onInterstitialWasLoaded);
    VU2RID_METHOD(remove_onInterstitialWasLoaded);
    VU2RID_METHOD(add_onInterstitialWasViewed);
    VU2RID_METHOD(remove_onInterstitialWasViewed);
    VU2RID_PRIVATE_METHOD(FireInterstitialWasLoaded);
    VU2RID_PRIVATE_METHOD(FireInterstitialWasViewed);
    VU2RID_VIRTUAL(Finalize);
}

namespace ZuvevEngine::iOS
{
    namespace
    {
        template<class D>
        void Fire(D* slot)
        {
            if (slot != nullptr)
                slot->Invoke();
        }

        auto DestroyBannerCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(void*), "ZuvevEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)");
        }
        auto DestroyInterstitialCall()
        {
            return ZUVEV_INTERNAL_CALL(void (*)(void*), "ZuvevEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)");
        }
    }

    ADBannerView::BannerWasClickedDelegate* ADBannerView::onBannerWasClicked;
    ADBannerView::BannerWasLoadedDelegate* ADBannerView::onBannerWasLoaded;
    ADBannerView::BannerFailedToLoadDelegate* ADBannerView::onBannerFailedToLoad;
    ADInterstitialAd::InterstitialWasLoadedDelegate* ADInterstitialAd::onInterstitialWasLoaded;
    ADInterstitialAd::InterstitialWasViewedDelegate* ADInterstitialAd::onInterstitialWasViewed;

    void ADBannerView::add_onBannerWasClicked(BannerWasClickedDelegate* callback) { onBannerWasClicked = Vu2Rid::Combine(onBannerWasClicked, callback); }
    void ADBannerView::remove_onBannerWasClicked(BannerWasClickedDelegate* callback) { onBannerWasClicked = Vu2Rid::Remove(onBannerWasClicked, callback); }
    void ADBannerView::add_onBannerWasLoaded(BannerWasLoadedDelegate* callback) { onBannerWasLoaded = Vu2Rid::Combine(onBannerWasLoaded, callback); }
    void ADBannerView::remove_onBannerWasLoaded(BannerWasLoadedDelegate* callback) { onBannerWasLoaded = Vu2Rid::Remove(onBannerWasLoaded, callback); }
    void ADBannerView::add_onBannerFailedToLoad(BannerFailedToLoadDelegate* callback) { onBannerFailedToLoad = Vu2Rid::Combine(onBannerFailedToLoad, callback); }
    void ADBannerView::remove_onBannerFailedToLoad(BannerFailedToLoadDelegate* callback) { onBannerFailedToLoad = Vu2Rid::Remove(onBannerFailedToLoad, callback); }

    void ADBannerView::FireBannerWasClicked() { Fire(onBannerWasClicked); }
    void ADBannerView::FireBannerWasLoaded() { Fire(onBannerWasLoaded); }
    void ADBannerView::FireBannerFailedToLoad() { Fire(onBannerFailedToLoad); }

    void ADBannerView::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { DestroyBannerCall()(_bannerView); });
    }

    void ADInterstitialAd::add_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* callback) { onInterstitialWasLoaded = Vu2Rid::Combine(onInterstitialWasLoaded, callback); }
    void ADInterstitialAd::remove_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* callback) { onInterstitialWasLoaded = Vu2Rid::Remove(onInterstitialWasLoaded, callback); }
    void ADInterstitialAd::add_onInterstitialWasViewed(InterstitialWasViewedDelegate* callback) { onInterstitialWasViewed = Vu2Rid::Combine(onInterstitialWasViewed, callback); }
    void ADInterstitialAd::remove_onInterstitialWasViewed(InterstitialWasViewedDelegate* callback) { onInterstitialWasViewed = Vu2Rid::Remove(onInterstitialWasViewed, callback); }

    void ADInterstitialAd::FireInterstitialWasLoaded() { Fire(onInterstitialWasLoaded); }
    void ADInterstitialAd::FireInterstitialWasViewed() { Fire(onInterstitialWasViewed); }

    void ADInterstitialAd::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { DestroyInterstitialCall()(interstitialView); });
    }

    void RegisterAdvertisingClasses(Vu2RidImage* image)
    {
        const char* ns = "ZuvevEngine.iOS";
        // The delegate types first: the slots' types must be known.
        Vu2Rid::RegisterClass<ADBannerView::BannerWasClickedDelegate>(image, ns, "BannerWasClickedDelegate");
        Vu2Rid::RegisterClass<ADBannerView::BannerWasLoadedDelegate>(image, ns, "BannerWasLoadedDelegate");
        Vu2Rid::RegisterClass<ADBannerView::BannerFailedToLoadDelegate>(image, ns, "BannerFailedToLoadDelegate");
        Vu2Rid::RegisterClass<ADBannerView>(image, ns, "ADBannerView");
        Vu2Rid::RegisterClass<ADInterstitialAd::InterstitialWasLoadedDelegate>(image, ns, "InterstitialWasLoadedDelegate");
        Vu2Rid::RegisterClass<ADInterstitialAd::InterstitialWasViewedDelegate>(image, ns, "InterstitialWasViewedDelegate");
        Vu2Rid::RegisterClass<ADInterstitialAd>(image, ns, "ADInterstitialAd");
    }
}
