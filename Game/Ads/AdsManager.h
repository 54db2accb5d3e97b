#pragma once
// AdsManager: when the game shows advertising, and everything it does with
// the advertising, analytics and purchase kits. An interstitial at most once
// every five game overs, the banner at every game over, the rewarded video
// (20 coins through the score keeper) offered on the game-over panel and in
// the shop, the no-ads purchase with its restore and its stored flag, the
// analytics session, and the one cross-promotion request (OrvantaPromo)
// 0.1 s of game time after Start. One scene instance, published in Awake;
// GameLogic drives the pacing from its run hooks. The kits' states and
// purchase results arrive between frames. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

class HZDisplayListener;
class UM_PurchaseResult;

namespace Game
{
    // The cross-promotion request, made at most once per application start.
    class OrvantaPromo : public System::Object
    {
        VU2RID_CLASS(OrvantaPromo, System::Object)
    public:
        static int32_t s_RequestCount;
        // The first call asks the native controller for the promotion; later calls do nothing.
        static void RequestOrvantaPromo();
        // For tests: as at application start.
        static void ResetForTests() { s_RequestCount = 0; }
    };

    class AdsManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AdsManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<AdsManager> instance;
        // Created by the first InitHeyzap, kept for the life of the application.
        static HZDisplayListener* s_InterstitialListener;

        // In this order: game overs since the last interstitial or completed
        // rewarded video, and whether no ads was bought or restored.
        int32_t gameOverCount;
        bool noAds;

        void Awake();
        void Start();
        // Coroutine: the cross-promotion request, 0.1 s of game time after Start.
        System::Collections::IEnumerator* ShowOrvantaPromo();
        void InitHeyzap();
        void InitIAP();

        // Run hooks.
        void OnGameInit();
        void OnGameStart();
        // Counts this game over; true when an interstitial is due and ready.
        bool WillShowInterstialAd();
        void ShowInterstitalAd();
        void OnGameOver();

        void ShowBanner();
        void ShowVideoAdForCoinsFromGameOver();
        void ShowVideoAdForCoinsFromShop();
        void PurchaseIAPNoAds();
        void RestoreIAP();
        void OnPurchaseFlowFinishedAction(UM_PurchaseResult* result);
        void DisableAdsAfterPurchase();

        // The display listeners: (state, ad tag).
        static void OnInterstitialState(System::String* state, System::String* tag);
        void OnVideoStateFromGameOver(System::String* state, System::String* tag);
        void OnVideoStateFromShop(System::String* state, System::String* tag);

        // For tests: forgets the interstitial listener, as at application start.
        static void ResetForTests() { s_InterstitialListener = nullptr; }

        static constexpr int32_t kGameOversPerInterstitial = 5;
        static constexpr int32_t kGameOversBeforeVideoOffer = 4;
        static constexpr float kPromoDelay = 0.1F;

    private:
        static void PrefetchInterstitial();
        static void PrefetchVideo();
        static void RestoreTimeScale();
    };

    void RegisterAdsClasses(Vu2RidImage* image, const char* nameSpace);
}
