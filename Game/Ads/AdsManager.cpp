#include "Game/Ads/AdsManager.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/GameConfig.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/Score/ScoreManager.h"
#include "Game/UI/MenuLogic.h"
#include "Libraries/Plugins/iOS/OrvantaPromo.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/FlurryAnalytics.h"
#include "ServiceKits/HeyzapAds.h"
#include "ServiceKits/UM_InAppPurchaseManager.h"

VU2RID_DESCRIBE(Game::OrvantaPromo)
{
    VU2RID_STATIC_FIELD(s_RequestCount);
    VU2RID_METHOD(RequestOrvantaPromo);
}

VU2RID_DESCRIBE(Game::AdsManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_STATIC_FIELD(s_InterstitialListener);
    VU2RID_PRIVATE_FIELD(gameOverCount);
    VU2RID_PRIVATE_FIELD(noAds);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(ShowOrvantaPromo);
    VU2RID_METHOD(InitHeyzap);
    VU2RID_METHOD(InitIAP);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(WillShowInterstialAd);
    VU2RID_METHOD(ShowInterstitalAd);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(ShowBanner);
    VU2RID_METHOD(ShowVideoAdForCoinsFromGameOver);
    VU2RID_METHOD(ShowVideoAdForCoinsFromShop);
    VU2RID_METHOD(PurchaseIAPNoAds);
    VU2RID_METHOD(RestoreIAP);
    VU2RID_METHOD(OnPurchaseFlowFinishedAction);
    VU2RID_METHOD(DisableAdsAfterPurchase);
    VU2RID_METHOD(OnInterstitialState);
    VU2RID_METHOD(OnVideoStateFromGameOver);
    VU2RID_METHOD(OnVideoStateFromShop);
}

namespace Game
{
    namespace
    {
        constexpr const char kBannerBottom[] = "bottom";

        bool Is(System::String* state, const char* text) { return System::String::Equals(state, Vu2Rid::NewString(text)); }
        System::String* NoAdsProduct() { return Vu2Rid::NewString(kNoAdsProductId); }
    }

    int32_t OrvantaPromo::s_RequestCount = 0;

    void OrvantaPromo::RequestOrvantaPromo()
    {
        if (s_RequestCount != 0)
            return;
        ++s_RequestCount;
        _ShowOrvantaPromo();
    }

    ZuvevEngine::ObjectRef<AdsManager> AdsManager::instance;
    HZDisplayListener* AdsManager::s_InterstitialListener = nullptr;

    void AdsManager::Awake()
    {
        instance = this;
        noAds = CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(kNoAdsKey), 0) == 1;
    }

    void AdsManager::Start()
    {
        FlurryAnalytics::startSession(Vu2Rid::NewString(kAnalyticsKey), false);
        gameOverCount = 0;
        if (!noAds)
            StartCoroutine(ShowOrvantaPromo());
        InitHeyzap();
        InitIAP();
    }

    System::Collections::IEnumerator* AdsManager::ShowOrvantaPromo()
    {
        co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(kPromoDelay);
        OrvantaPromo::RequestOrvantaPromo();
    }

    void AdsManager::InitHeyzap()
    {
        HeyzapAds::Start(Vu2Rid::NewString(kAdPublisherId), 0);
        if (s_InterstitialListener == nullptr)
            s_InterstitialListener = Vu2Rid::NewDelegate<HZDisplayListener, &AdsManager::OnInterstitialState>();
        HZInterstitialAd::SetDisplayListener(s_InterstitialListener);
    }

    void AdsManager::InitIAP()
    {
        UM_InAppPurchaseManager::add_OnPurchaseFlowFinished(
            Vu2Rid::NewDelegate<UM_PurchaseFinishedListener, &AdsManager::OnPurchaseFlowFinishedAction>(this));
        UM_InAppPurchaseManager::Init();
    }

    void AdsManager::OnGameInit()
    {
        NoteHook("AdsManager.OnGameInit");
        PrefetchVideo();
    }

    void AdsManager::OnGameStart() { NoteHook("AdsManager.OnGameStart"); }

    bool AdsManager::WillShowInterstialAd()
    {
        NoteHook("AdsManager.WillShowInterstialAd");
        ++gameOverCount;
        if (noAds)
            return false;
        PrefetchInterstitial();
        return gameOverCount >= kGameOversPerInterstitial && HZInterstitialAd::IsAvailable();
    }

    void AdsManager::ShowInterstitalAd()
    {
        NoteHook("AdsManager.ShowInterstitalAd");
        if (gameOverCount >= kGameOversPerInterstitial && HZInterstitialAd::IsAvailable())
        {
            gameOverCount = 0;
            HZInterstitialAd::Show();
        }
    }

    void AdsManager::OnGameOver()
    {
        NoteHook("AdsManager.OnGameOver");
        // The count left by this game over's interstitial decision: 0 right
        // after an interstitial, so that panel offers no video.
        if (gameOverCount >= kGameOversBeforeVideoOffer)
        {
            if (HZIncentivizedAd::IsAvailable())
            {
                if (MenuLogic::instance)
                    MenuLogic::instance->ShowButtonWatchVideoAd();
            }
            else
                HZIncentivizedAd::Fetch();
        }
        if (!noAds)
            ShowBanner();
    }

    void AdsManager::ShowBanner()
    {
        HZBannerShowOptions* options = Vu2Rid::New<HZBannerShowOptions>();
        options->Tag = Vu2Rid::NewString(kBannerBottom);
        options->Position = Vu2Rid::NewString(HZBannerShowOptions::kPositionBottom);
        HZBannerAd::ShowWithOptions(options);
    }

    void AdsManager::ShowVideoAdForCoinsFromGameOver()
    {
        HZIncentivizedAd::SetDisplayListener(Vu2Rid::NewDelegate<HZDisplayListener, &AdsManager::OnVideoStateFromGameOver>(this));
        HZIncentivizedAd::Show();
    }

    void AdsManager::ShowVideoAdForCoinsFromShop()
    {
        HZIncentivizedAd::SetDisplayListener(Vu2Rid::NewDelegate<HZDisplayListener, &AdsManager::OnVideoStateFromShop>(this));
        HZIncentivizedAd::Show();
    }

    void AdsManager::PurchaseIAPNoAds()
    {
        if (UM_InAppPurchaseManager::IsInited())
            UM_InAppPurchaseManager::Purchase(NoAdsProduct());
    }

    void AdsManager::RestoreIAP()
    {
        if (!UM_InAppPurchaseManager::IsInited())
            return;
        if (ZuvevEngine::Application::get_platform() == kPlatformAndroid)
        {
            if (UM_InAppPurchaseManager::IsProductPurchased(NoAdsProduct()))
                DisableAdsAfterPurchase();
            return;
        }
        // iPhone and every other platform: the restored
        // product arrives through the purchase-finished event.
        UM_InAppPurchaseManager::RestorePurchases();
    }

    void AdsManager::OnPurchaseFlowFinishedAction(UM_PurchaseResult* result)
    {
        if (result != nullptr && result->isSuccess && System::String::Equals(result->productId, NoAdsProduct()))
            DisableAdsAfterPurchase();
    }

    void AdsManager::DisableAdsAfterPurchase()
    {
        CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(kNoAdsKey), 1);
        CryptoPlayerPrefs::Save();
        noAds = true;
        if (MenuLogic::instance)
            MenuLogic::instance->UpdatePanelMenuIAP();
        HZBannerAd::Destroy();
    }

    void AdsManager::PrefetchInterstitial()
    {
        if (!HZInterstitialAd::IsAvailable())
            HZInterstitialAd::Fetch();
    }

    void AdsManager::PrefetchVideo()
    {
        if (!HZIncentivizedAd::IsAvailable())
            HZIncentivizedAd::Fetch();
    }

    void AdsManager::RestoreTimeScale() { ZuvevEngine::Time::set_timeScale(GameLogic::instance->timeScale); }

    void AdsManager::OnInterstitialState(System::String* state, System::String* /*tag*/)
    {
        if (!Is(state, "hide"))
            return;
        RestoreTimeScale();
        PrefetchInterstitial();
        ZuvevEngine::Screen::set_orientation(ZuvevEngine::ScreenOrientation::Portrait);
    }

    void AdsManager::OnVideoStateFromGameOver(System::String* state, System::String* /*tag*/)
    {
        if (Is(state, "hide") || Is(state, "incentivized_result_incomplete"))
        {
            RestoreTimeScale();
            PrefetchVideo();
            // An incomplete video also hides the video button.
            if (MenuLogic::instance)
                MenuLogic::instance->HideButtonWatchVideoAd();
        }
        else if (Is(state, "incentivized_result_complete"))
        {
            ScoreManager::instance->AddVideoCoins();
            gameOverCount = 0;
            PrefetchVideo();
            if (MenuLogic::instance)
            {
                MenuLogic::instance->HideButtonWatchVideoAd();
                MenuLogic::instance->ShowVideoReward();
            }
        }
        else
            return;
        ZuvevEngine::Screen::set_orientation(ZuvevEngine::ScreenOrientation::Portrait);
    }

    void AdsManager::OnVideoStateFromShop(System::String* state, System::String* /*tag*/)
    {
        if (Is(state, "incentivized_result_complete"))
        {
            ScoreManager::instance->AddVideoCoins();
            PrefetchVideo();
            gameOverCount = 0;
        }
        else if (Is(state, "hide") || Is(state, "incentivized_result_incomplete"))
            PrefetchVideo();
        else
            return;
        ZuvevEngine::Screen::set_orientation(ZuvevEngine::ScreenOrientation::Portrait);
    }

    void RegisterAdsClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<OrvantaPromo>(image, nameSpace, "OrvantaPromo");
        Vu2Rid::RegisterClass<AdsManager>(image, nameSpace, "AdsManager");
    }
}
