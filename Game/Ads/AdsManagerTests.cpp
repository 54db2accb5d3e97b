#include "Game/GameTestSupport.h"

#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/GameConfig.h"
#include "Game/Score/ScoreManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "ServiceKits/CryptoPlayerPrefs.h"

namespace GameTests
{
    using Game::AdsManager;

    // The game's scene with the kits on their test controls; a run is
    // started, ended and its game-over fan-out waited for, the kits' replies
    // delivered between frames.
    class AdsTest : public GameTest
    {
    protected:
        void Start(bool noAdsStored = false)
        {
            if (noAdsStored)
                CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(Game::kNoAdsKey), 1);
            BuildScene();
            Frame();  // Start enters the menu
        }
        // One frame, then the kits' replies.
        void Frame()
        {
            Tick();
            PumpKitReplies();
        }
        void Frames(double seconds)
        {
            for (int i = 0; i < int(std::lround(seconds / kFrameSeconds)); ++i)
                Frame();
        }
        // A run from start to its game-over panel, then back to a new run's reset.
        void PlayAndEnd()
        {
            m_Logic->GameStart();
            Frame();
            m_Logic->GameOver();
            Frames(1.0);
            m_Logic->GameInit();
            Frame();
        }
        static void Buy(PurchaseOutcome outcome)
        {
            SetNextPurchaseOutcome(outcome);
            AdsManager::instance->PurchaseIAPNoAds();
            PumpKitReplies();
        }
        static int StoredNoAds() { return CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(Game::kNoAdsKey), -1); }
        // The cross-promotion requests the native entry received.
        static int PromotionRequests() { return static_cast<int>(KitJournalCalls("Orvanta").size()); }
        static bool Journaled(const char* kit, const std::string& call)
        {
            const std::vector<std::string> calls = KitJournalCalls(kit);
            return std::find(calls.begin(), calls.end(), call) != calls.end();
        }
    };

    TEST_F(AdsTest, Start_OneAnalyticsSession_TheKitsStarted_AndOnePromotionRequestATenthOfASecondLater)
    {
        Start();
        EXPECT_EQ(1, AnalyticsSessionCount());
        EXPECT_EQ(Game::kAnalyticsKey, AnalyticsKey());
        EXPECT_FALSE(AnalyticsCrashReporting());
        EXPECT_EQ(Game::kAdPublisherId, AdMediationPublisherId());
        EXPECT_TRUE(UM_InAppPurchaseManager::IsInited());
        EXPECT_EQ(0, PromotionRequests());
        // 0.1 s of game time at the menu's scale 1.0.
        Frames(0.06);
        EXPECT_EQ(0, PromotionRequests());
        Frames(0.1);
        EXPECT_EQ(1, PromotionRequests());
        // A second request in the same application start does nothing.
        Game::OrvantaPromo::RequestOrvantaPromo();
        Frames(1.0);
        EXPECT_EQ(1, PromotionRequests());
        EXPECT_EQ(1, AnalyticsSessionCount());
    }

    TEST_F(AdsTest, InterstitialsAlwaysReady_TheFifthAndTenthGameOverShowOne_AndThePanelStillFollows)
    {
        Start();
        SetAdAvailable(kAdInterstitial, true);
        std::string shownAfter;
        for (int gameOver = 1; gameOver <= 10; ++gameOver)
        {
            const int before = AdShownCount(kAdInterstitial);
            Game::RecordHooks(true);
            PlayAndEnd();
            // The request to show comes first, and the fan-out follows in the same call.
            const std::vector<std::string>& hooks = Game::RecordedHooks();
            const auto shown = std::find(hooks.begin(), hooks.end(), "AdsManager.ShowInterstitalAd");
            if (shown != hooks.end())
            {
                EXPECT_TRUE(shown + 1 != hooks.end() && shown[1] == "GameLogic.DoGameOver") << gameOver;
            }
            EXPECT_EQ(AdShownCount(kAdInterstitial) != before, shown != hooks.end()) << gameOver;
            if (AdShownCount(kAdInterstitial) != before)
                shownAfter += std::to_string(gameOver) + " ";
            // The game-over fan-out and its saving run whether an ad showed or not.
            EXPECT_EQ(gameOver, m_ScoreScene.m_Score->gamesPlayed) << gameOver;
        }
        EXPECT_EQ("5 10 ", shownAfter);
        Game::RecordHooks(false);
    }

    TEST_F(AdsTest, ACompletedVideo_RestartsTheCount_AndPaysTwentyCoins_WhileAnIncompleteOnePaysNothing)
    {
        Start();
        SetAdAvailable(kAdInterstitial, true);
        for (int i = 0; i < 3; ++i)
            PlayAndEnd();
        // From the game-over panel, not watched to the end: nothing.
        SetAdAvailable(kAdIncentivized, true);
        SetAdVideoCompletes(false);
        m_Ads->ShowVideoAdForCoinsFromGameOver();
        PumpKitReplies();
        EXPECT_EQ(0, m_ScoreScene.m_Score->coins);
        EXPECT_EQ(3, m_Ads->gameOverCount);
        // From the shop, watched: +20 and the count starts again.
        SetAdAvailable(kAdIncentivized, true);
        SetAdVideoCompletes(true);
        m_Ads->ShowVideoAdForCoinsFromShop();
        PumpKitReplies();
        EXPECT_EQ(Game::ScoreManager::kVideoCoins, m_ScoreScene.m_Score->coins);
        EXPECT_EQ(0, m_Ads->gameOverCount);
        for (int gameOver = 1; gameOver <= 4; ++gameOver)
            PlayAndEnd();
        EXPECT_EQ(0, AdShownCount(kAdInterstitial));
        PlayAndEnd();
        EXPECT_EQ(1, AdShownCount(kAdInterstitial));
    }

    // The panel's offer: from the 4th game over on a video is offered, or
    // fetched when none is ready; the panel right after an interstitial offers none.
    TEST_F(AdsTest, VideoOffer_FromTheFourthGameOver_ExceptRightAfterAnInterstitial)
    {
        Start();
        SetAdAvailable(kAdInterstitial, true);
        SetAdFetchDelay(kAdIncentivized, -1);
        SetAdAvailable(kAdIncentivized, false);
        std::string fetchedAt;
        for (int gameOver = 1; gameOver <= 7; ++gameOver)
        {
            if (m_Ads->WillShowInterstialAd())
                m_Ads->ShowInterstitalAd();
            const int before = AdFetchCount(kAdIncentivized);
            m_Ads->OnGameOver();
            if (AdFetchCount(kAdIncentivized) != before)
                fetchedAt += std::to_string(gameOver) + " ";
            PumpKitReplies();
        }
        EXPECT_EQ("4 ", fetchedAt);
        EXPECT_EQ(2, m_Ads->gameOverCount);
    }

    TEST_F(AdsTest, BannerAtEveryGameOver_StaysVisibleOverMenusAndRuns)
    {
        Start();
        EXPECT_FALSE(AdBannerIsVisible());
        PlayAndEnd();
        EXPECT_TRUE(AdBannerIsVisible());
        EXPECT_EQ("bottom", AdBannerTag());
        EXPECT_EQ("bottom", AdBannerPosition());
        m_Logic->GameStart();
        Frames(1.0);
        EXPECT_TRUE(AdBannerIsVisible());
    }

    TEST_F(AdsTest, HideOfAnInterstitial_RestoresTheGameTimeScale_AndPortrait)
    {
        Start();
        m_Logic->GameStart();
        Frame();
        m_Logic->GameOver();
        ZuvevEngine::Time::set_timeScale(0.0F);
        GetScreenManager().RequestOrientation(::ScreenOrientation(ZuvevEngine::ScreenOrientation::LandscapeLeft));
        FireAdState(kAdInterstitial, "show", kAdDefaultTag);
        PumpKitReplies();
        EXPECT_EQ(0.0F, GetTimeManager().GetTimeScale());
        FireAdState(kAdInterstitial, "hide", kAdDefaultTag);
        PumpKitReplies();
        EXPECT_EQ(m_Logic->timeScaleGameOver, GetTimeManager().GetTimeScale());
        EXPECT_EQ(int(ZuvevEngine::ScreenOrientation::Portrait), GetScreenManager().GetRequestedOrientation());
    }

    TEST_F(AdsTest, NoAdsBought_NoInterstitialNoBannerNoPromotion_ButVideosRemain)
    {
        Start();
        SetAdAvailable(kAdInterstitial, true);
        PlayAndEnd();
        ASSERT_TRUE(AdBannerIsVisible());
        Buy(PurchaseOutcome::kSuccess);
        EXPECT_TRUE(m_Ads->noAds);
        EXPECT_EQ(1, StoredNoAds());
        EXPECT_FALSE(AdBannerIsVisible());
        SetAdFetchDelay(kAdIncentivized, -1);
        SetAdAvailable(kAdIncentivized, false);
        const int videoFetches = AdFetchCount(kAdIncentivized);
        for (int gameOver = 2; gameOver <= 10; ++gameOver)
            PlayAndEnd();
        EXPECT_EQ(0, AdShownCount(kAdInterstitial));
        EXPECT_FALSE(AdBannerIsVisible());
        EXPECT_LT(videoFetches, AdFetchCount(kAdIncentivized));

        // The next application start reads the stored flag: no promotion either.
        DestroyMade();
        ResetAdKits();
        Start();
        EXPECT_TRUE(m_Ads->noAds);
        Frames(1.0);
        EXPECT_EQ(0, PromotionRequests());
        SetAdAvailable(kAdIncentivized, true);
        m_Ads->ShowVideoAdForCoinsFromShop();
        PumpKitReplies();
        EXPECT_EQ(Game::ScoreManager::kVideoCoins, m_ScoreScene.m_Score->coins);
    }

    TEST_F(AdsTest, FailedOrForeignPurchaseResults_ChangeNothing_AndNothingIsBoughtBeforeInit)
    {
        Start();
        for (PurchaseOutcome outcome : {PurchaseOutcome::kFailure, PurchaseOutcome::kOtherProduct})
        {
            Buy(outcome);
            EXPECT_FALSE(m_Ads->noAds);
            EXPECT_EQ(-1, StoredNoAds());
        }
        ResetPurchases();
        ClearKitJournal();
        Buy(PurchaseOutcome::kSuccess);
        EXPECT_FALSE(m_Ads->noAds);
        EXPECT_FALSE(Journaled(UM_InAppPurchaseManager::kKitName, std::string("Purchase(") + Game::kNoAdsProductId + ")"));
    }

    TEST_F(AdsTest, RestoreIAP_NothingBeforeInit_ThenRestoresOnIPhoneAndOthers_AndAsksTheOwnedSetOnAndroid)
    {
        struct Case
        {
            int platform;
            bool owned;
            const char* call;
            bool noAds;
        };
        const Case cases[] = {
            {8, true, "RestorePurchases()", true},
            {0, true, "RestorePurchases()", true},
            {11, true, nullptr, true},
            {11, false, nullptr, false},
            {8, false, "RestorePurchases()", false},
        };
        Start();
        for (const Case& c : cases)
        {
            const std::string what = std::to_string(c.platform) + (c.owned ? " owned" : " not owned");
            systeminfo::SetRuntimePlatformForTests(c.platform);
            m_Ads->noAds = false;
            CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(Game::kNoAdsKey), 0);
            ResetPurchases();
            if (c.owned)
                AddOwnedProduct(Game::kNoAdsProductId);
            ClearKitJournal();
            m_Ads->RestoreIAP();
            PumpKitReplies();
            EXPECT_TRUE(KitJournalCalls(UM_InAppPurchaseManager::kKitName) == std::vector<std::string>{"IsInited()"}) << what;
            EXPECT_FALSE(m_Ads->noAds) << what;

            UM_InAppPurchaseManager::Init();
            PumpKitReplies();
            ClearKitJournal();
            m_Ads->RestoreIAP();
            PumpKitReplies();
            if (c.call != nullptr)
                EXPECT_TRUE(Journaled(UM_InAppPurchaseManager::kKitName, c.call)) << what;
            else
                EXPECT_TRUE(Journaled(UM_InAppPurchaseManager::kKitName, std::string("IsProductPurchased(") + Game::kNoAdsProductId + ")")) << what;
            EXPECT_EQ(c.noAds, m_Ads->noAds) << what;
            EXPECT_EQ(c.noAds ? 1 : 0, StoredNoAds()) << what;
        }
    }
}

namespace GameTests
{
    // The rewarded video's two listeners, state by state: the coins, the
    // count, the time scale (paused by the ad), portrait, and the prefetch.
    TEST_F(AdsTest, VideoListeners_ReactToEachStateAsTheirOfferAsks)
    {
        struct Case
        {
            bool fromShop;
            const char* state;
            bool paid, countRestarts, timeScaleRestored, portrait, prefetched;
        };
        const Case cases[] = {
            {false, "incentivized_result_complete", true, true, false, true, true},
            {false, "incentivized_result_incomplete", false, false, true, true, true},
            {false, "hide", false, false, true, true, true},
            {false, "show", false, false, false, false, false},
            {true, "incentivized_result_complete", true, true, false, true, true},
            {true, "incentivized_result_incomplete", false, false, false, true, true},
            {true, "hide", false, false, false, true, true},
            {true, "show", false, false, false, false, false},
        };
        Start();
        SetAdFetchDelay(kAdIncentivized, -1);
        for (const Case& c : cases)
        {
            const std::string what = std::string(c.fromShop ? "shop " : "panel ") + c.state;
            SetAdAvailable(kAdIncentivized, false);
            if (c.fromShop)
                m_Ads->ShowVideoAdForCoinsFromShop();
            else
                m_Ads->ShowVideoAdForCoinsFromGameOver();
            m_Ads->gameOverCount = 3;
            ZuvevEngine::Time::set_timeScale(0.0F);
            GetScreenManager().RequestOrientation(::ScreenOrientation(ZuvevEngine::ScreenOrientation::LandscapeLeft));
            const int coins = m_ScoreScene.m_Score->coins;
            const int fetches = AdFetchCount(kAdIncentivized);
            FireAdState(kAdIncentivized, c.state, kAdDefaultTag);
            PumpKitReplies();
            EXPECT_EQ(c.paid ? Game::ScoreManager::kVideoCoins : 0, m_ScoreScene.m_Score->coins - coins) << what;
            EXPECT_EQ(c.countRestarts ? 0 : 3, m_Ads->gameOverCount) << what;
            EXPECT_EQ(c.timeScaleRestored ? m_Logic->timeScale : 0.0F, GetTimeManager().GetTimeScale()) << what;
            EXPECT_EQ(int(c.portrait ? ZuvevEngine::ScreenOrientation::Portrait : ZuvevEngine::ScreenOrientation::LandscapeLeft),
                      GetScreenManager().GetRequestedOrientation())
                << what;
            EXPECT_EQ(c.prefetched ? 1 : 0, AdFetchCount(kAdIncentivized) - fetches) << what;
        }
        // The paid coins are stored at once.
        EXPECT_EQ(2 * Game::ScoreManager::kVideoCoins, CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(Game::PreferenceKeys::kCoins), 0));
    }
}
