// The menus in the game's scene (MenuSceneTestSupport.h): the panels as the
// run moves through its states, the heads-up display and the game-over
// panel, and every button pressed with a touch through the event system.

#include "Game/UI/MenuSceneTestSupport.h"

#include <fstream>

#include "Game/Car/Car.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Platform/Url/PlatformUrl.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/GameServiceTestSupport.h"

namespace GameTests
{
    namespace ZE = ZuvevEngine;
    namespace Clips = Game::ClipNames;
    using Game::MenuLogic;

    class MenuLogicTests : public MenuTest
    {
    protected:
        void SetUp() override
        {
            MenuTest::SetUp();
            // The purchase kit's start completes at the first pump.
            PumpKitReplies();
            ClearOpenedURLs();
        }
        void TearDown() override
        {
            ClearOpenedURLs();
            ServiceKitsTest::ResetGameService();
            MenuTest::TearDown();
        }

        Game::ScoreManager& Score() { return *m_ScoreScene.m_Score; }
        static std::string TextOf(const ZE::ObjectRef<ZE::UI::Text>& label) { return label->get_text()->ToUTF8(); }
        static std::vector<float> Rgba(ZE::Color c) { return {c.r, c.g, c.b, c.a}; }
        static ZE::Vector3 LocalPosition(const ZE::ObjectRef<ZE::Animation>& animation) { return animation->get_transform()->get_localPosition(); }

        // Play, and the heads-up display the run start brings in. A scene whose
        // run start does not reach the menus yet gets it from the test.
        void StartRun()
        {
            Tap("Play");
            if (!Shown(m_Menu->panelGame))
            {
                m_Menu->OnGameStart();
                m_Menu->UpdateGame();
            }
        }
        // The end of the run, up to its game-over panel (the same way).
        void EndRunToThePanel()
        {
            Game::RecordHooks(true);
            m_Logic->GameOver();
            while (CountHook("GameLogic.DoGameOver") == 0)
                Tick();
            if (!Shown(m_Menu->panelGameOver))
                m_Menu->OnGameOver();
        }
        // A tap on the open screen, below the top tenth.
        void TapOpenScreen()
        {
            const int finger = Press(320.0F, 100.0F);
            Tick();
            Release(finger, 320.0F, 100.0F);
            Tick();
        }
        bool Sent(const char* kit, const std::string& call)
        {
            const std::vector<std::string> calls = KitJournalCalls(kit);
            return std::find(calls.begin(), calls.end(), call) != calls.end();
        }
    };

    TEST_F(MenuLogicTests, ShowPanelMenu_ShowsOnlyTheMenu_WithItsClipsAndLocalizedLabels_AndTheShopButtonsAttentionFrom200Coins)
    {
        struct Case
        {
            int32_t coins;
            int32_t language;
            const char* attention;
            const char* best;
            const char* games;
            const char* hudBest;
        };
        const Case cases[] = {
            {199, 0, "", "BEST SCORE: 7", "GAMES PLAYED: 3", "BEST 7"},
            {200, Game::kLanguageFrench, Clips::kShopButtonAttention, "MEILLEUR SCORE : 7", "PARTIES JOUEES : 3", "MEILLEUR 7"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.coins);
            Score().coins = c.coins;
            Score().bestScore = 7;
            Score().gamesPlayed = 3;
            m_Logic->language = c.language;
            m_Logic->gameState = Game::kGameStateGameOver;
            m_Menu->buttonVideo->SetActive(true);
            m_Menu->panelShop->SetActive(true);
            Game::RecordHooks(true);
            m_Menu->ShowPanelMenu(true);
            // The run is reset inside the menu's entry, and the menu state comes last.
            EXPECT_EQ((std::vector<std::string>{"MenuLogic.ShowPanelMenu", "GameLogic.GameInit"}),
                      std::vector<std::string>(Game::RecordedHooks().begin(), Game::RecordedHooks().begin() + 2));
            EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);
            EXPECT_TRUE(Game::ScreenFadeInOut::IsFading());
            EXPECT_EQ((std::vector<bool>{true, false, false, false}),
                      (std::vector<bool>{Shown(m_Menu->panelMenu), Shown(m_Menu->panelGame), Shown(m_Menu->panelGameOver), Shown(m_Menu->panelShop)}));
            EXPECT_EQ(c.attention, Playing(m_Menu->animShopButton));
            for (const auto* part : {&m_Menu->animMenuA, &m_Menu->animMenuB, &m_Menu->animMenuC})
                EXPECT_EQ(Clips::kMenuEnter, Playing(*part));
            EXPECT_TRUE(Shown(m_Menu->buttonSoundOn));
            EXPECT_FALSE(Shown(m_Menu->buttonSoundOff));
            EXPECT_FALSE(Shown(m_Menu->buttonVideo));
            EXPECT_TRUE(Shown(m_Menu->buttonNoAds));
            EXPECT_FALSE(Shown(m_Menu->noAdsBought));
            EXPECT_EQ(c.best, TextOf(m_Menu->textMenuBest));
            EXPECT_EQ(c.games, TextOf(m_Menu->textMenuGames));

            // The run's start: the menu leaves toward the run, the heads-up display comes in.
            m_Menu->OnGameStart();
            EXPECT_FALSE(Shown(m_Menu->panelMenu));
            EXPECT_TRUE(Shown(m_Menu->panelGame));
            EXPECT_EQ(c.hudBest, TextOf(m_Menu->textGameBest));
            EXPECT_EQ(Clips::kHudEnter, Playing(m_Menu->animHud));
            // The exit clips start, and the panel's deactivation stops them at once.
            EXPECT_EQ("", Playing(m_Menu->animMenuA));
            EXPECT_EQ("", Playing(m_Menu->animMenuC));
            EXPECT_EQ("", Playing(m_Menu->animShopButton));
            EXPECT_EQ(ZE::Vector3(0.0F, -360.0F, 0.0F), LocalPosition(m_Menu->animShopButton));
            Game::RecordHooks(false);
        }
    }

    TEST_F(MenuLogicTests, Play_StartsTheRunWithoutTheButtonSound_AndEndRun_EndsItWhereTheCarIs)
    {
        const int sounds = InterfaceSounds();
        Tap("Play");
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);
        EXPECT_FALSE(Shown(m_Menu->panelMenu));
        // Only the run's start sound.
        EXPECT_EQ(sounds + 1, InterfaceSounds());
        EXPECT_FALSE(ButtonSoundLast());

        if (!Shown(m_Menu->panelGame))
            m_Menu->OnGameStart();
        TickFor(0.3);
        const ZE::Vector3 before = Game::Car::instance->get_transform()->get_position();
        Tap("EndRun");
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        const ZE::Vector3 end = Game::Car::instance->endPosition;
        // Where the car was on the release (two frames of a slow car apart at most).
        EXPECT_NEAR(before.x, end.x, 0.5F);
        EXPECT_NEAR(before.y, end.y, 0.5F);
        EXPECT_NE(ZE::Vector3(0.0F, 0.0F, 0.0F), end);
    }

    TEST_F(MenuLogicTests, EachScoreGate_UpdatesTheScoreLabel_PulsesIt_AndPlaysTheScoreSound)
    {
        StartRun();
        EXPECT_EQ("0", TextOf(m_Menu->textGameScore));
        AudioSource& source = NativeSource(m_Sound->audioSource2);
        for (int32_t gate = 1; gate <= 3; ++gate)
        {
            SCOPED_TRACE(gate);
            const int plays = Plays(m_Sound->clipScore);
            Score().OnTriggerScore(gate);
            EXPECT_EQ(std::to_string(gate), TextOf(m_Menu->textGameScore));
            EXPECT_EQ(Clips::kScorePulse, Playing(m_Menu->animScore));
            EXPECT_EQ(plays + 1, Plays(m_Sound->clipScore));
            EXPECT_EQ(m_Sound->clipScore->GetInstanceID(), source.m_AudioClip.GetInstanceID());
            // Stopped, so that the next gate's pulse shows.
            m_Menu->animScore->Stop();
            Tick();
        }
    }

    TEST_F(MenuLogicTests, TheGameOverPanel_ShowsTheBonusWordLetterByLetter_PaysACompleteWordFirst_AndFramesTheScreenshot)
    {
        struct Case
        {
            int32_t collected;
            bool row;
            const char* lights;
            bool complete;
            int32_t coins;
        };
        const Case cases[] = {
            {0, false, "", false, 10},
            {3, true, "11100", false, 10},
            {5, true, "11111", true, 50},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.collected);
            Game::WordBonusManager& word = *m_ScoreScene.m_Word;
            word.collected = c.collected;
            word.words = 0;
            Score().coins = 10;
            Score().score = 4;
            Score().bestScore = 9;
            m_Menu->videoRewardLabel->SetActive(true);
            m_Menu->screenshotImage->set_enabled(false);
            m_Menu->animScreenshotFrame->get_transform()->set_localPosition(ZE::Vector3(0.0F, 0.0F, 0.0F));
            m_Menu->ShowPanelGameOver();

            EXPECT_TRUE(Shown(m_Menu->panelGameOver));
            EXPECT_EQ(c.row, Shown(m_Menu->bonusWordRow));
            if (c.row)
            {
                std::string lights;
                for (uintptr_t i = 0; i < uintptr_t(Game::kBonusWordLength); ++i)
                {
                    const bool lit = m_Menu->lettersLit[i]->get_activeSelf();
                    lights += lit == m_Menu->lettersUnlit[i]->get_activeSelf() ? '?' : lit ? '1' : '0';
                }
                EXPECT_EQ(c.lights, lights);
                EXPECT_EQ(c.complete, Shown(m_Menu->wordComplete));
                EXPECT_EQ(!c.complete, Shown(m_Menu->wordIncomplete));
            }
            // A complete word is paid and a new one started, both stored, by the time the panel shows.
            EXPECT_EQ(c.coins, Score().coins);
            EXPECT_EQ(c.complete ? 0 : c.collected, word.collected);
            EXPECT_EQ(c.complete ? 1 : 0, word.words);
            if (c.complete)
            {
                EXPECT_EQ(0, CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(Game::PreferenceKeys::kBonusCollected), -1));
            }

            EXPECT_EQ(Clips::kGameOverEnter, Playing(m_Menu->animGameOverA));
            EXPECT_EQ(Clips::kGameOverEnter, Playing(m_Menu->animGameOverB));
            EXPECT_FALSE(Shown(m_Menu->videoRewardLabel));
            EXPECT_EQ(ZE::Vector3(1600.0F, -220.0F, 0.0F), LocalPosition(m_Menu->animScreenshotFrame));
            EXPECT_EQ(Clips::kScreenshotFrameEnter, Playing(m_Menu->animScreenshotFrame));
            EXPECT_TRUE(m_Menu->screenshotImage->get_enabled());
            ASSERT_NE(nullptr, m_Menu->screenshotImage->get_texture());
            EXPECT_EQ(m_Target->GetInstanceID(), m_Menu->screenshotImage->get_texture()->GetInstanceID());
            EXPECT_EQ("4", TextOf(m_Menu->textGameOverScore));
            EXPECT_EQ("9", TextOf(m_Menu->textGameOverBest));
        }
    }

    // Retry leaves the panel at once and enters the menu 0.2 s of game time
    // later with a new theme, starting no run; the menu's fade then holds
    // tap-to-play for 0.25 s.
    TEST_F(MenuLogicTests, Retry_ReturnsToTheMenu0_2sLater_WithANewTheme_AndTheFadeHoldsTapsMeanwhile)
    {
        StartRun();
        EndRunToThePanel();
        const ZE::Color themeColour(0.2F, 0.4F, 0.6F, 1.0F);
        m_ScoreScene.m_Themes->theme0->panelUIColor = themeColour;
        m_Menu->menuGraphics[0]->set_color(ZE::Color(1.0F, 1.0F, 1.0F, 1.0F));
        const int sounds = InterfaceSounds();
        Game::RecordHooks(true);

        Tap("Retry");
        EXPECT_EQ(sounds + 1, InterfaceSounds());
        EXPECT_FALSE(Shown(m_Menu->panelGameOver));
        EXPECT_EQ("", Playing(m_Menu->animGameOverB)) << "its exit clip stops with the hidden panel";
        EXPECT_FALSE(m_Menu->screenshotImage->get_enabled());
        // The run's end runs at half speed: 0.2 s of game time is 0.4 s of real time.
        int frames = 0;
        while (!Shown(m_Menu->panelMenu) && frames < 100)
        {
            EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
            Tick();
            ++frames;
        }
        EXPECT_NEAR(0.4 - 2 * kFrameSeconds, frames * kFrameSeconds, 2 * kFrameSeconds);
        EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);
        EXPECT_EQ(1, CountHook("MenuLogic.ShowPanelMenu"));
        EXPECT_EQ(0, CountHook("GameLogic.GameStart"));
        EXPECT_EQ(Rgba(themeColour), Rgba(m_Menu->menuGraphics[0]->get_color()));

        TapOpenScreen();
        EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);
        TickFor(0.3);
        TapOpenScreen();
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);
        Game::RecordHooks(false);
    }

    TEST_F(MenuLogicTests, TheShop_OpensOnTheCarsTab_SwitchesTabs_AndBackReturnsToTheMenuWithTheSameTheme)
    {
        Tap("Hero");
        EXPECT_TRUE(ButtonSoundLast());
        EXPECT_EQ(Game::kGameStateShop, m_Logic->gameState);
        EXPECT_TRUE(Shown(m_Menu->panelShop));
        EXPECT_FALSE(Shown(m_Menu->panelMenu));
        EXPECT_TRUE(m_ScoreScene.m_Shop->shown);
        EXPECT_FALSE(m_ScoreScene.m_Shop->eggListShown);
        EXPECT_EQ("", Playing(m_Menu->animMenuA)) << "the exit clips stop with the hidden menu";
        EXPECT_EQ("", Playing(m_Menu->animMenuC));
        EXPECT_EQ(Clips::kShopEnter, Playing(m_Menu->animShop));
        EXPECT_TRUE(Shown(m_Menu->buttonRestore));
        EXPECT_EQ(ZE::Vector3(-64.0F, -360.0F, 0.0F), LocalPosition(m_Menu->animTabCars));
        EXPECT_EQ(ZE::Vector3(-192.0F, -360.0F, 0.0F), LocalPosition(m_Menu->animTabEggs));
        EXPECT_EQ(Clips::kTabSelected, Playing(m_Menu->animTabCars));

        // A tab is stopped and put back in its place before the other plays.
        m_Menu->animTabCars->get_transform()->set_localPosition(ZE::Vector3(5.0F, 5.0F, 5.0F));
        Tap("EggsTab");
        EXPECT_TRUE(ButtonSoundLast());
        EXPECT_EQ(Clips::kTabSelected, Playing(m_Menu->animTabEggs));
        EXPECT_EQ("", Playing(m_Menu->animTabCars));
        EXPECT_EQ(ZE::Vector3(-64.0F, -360.0F, 0.0F), LocalPosition(m_Menu->animTabCars));
        EXPECT_TRUE(m_ScoreScene.m_Shop->eggListShown);
        Tap("CarsTab");
        EXPECT_EQ(Clips::kTabSelected, Playing(m_Menu->animTabCars));
        EXPECT_FALSE(m_ScoreScene.m_Shop->eggListShown);

        const ZE::Color kept(0.9F, 0.1F, 0.1F, 1.0F);
        m_Menu->menuGraphics[0]->set_color(kept);
        Tap("ShopBack");
        EXPECT_FALSE(Shown(m_Menu->panelShop));
        EXPECT_FALSE(m_ScoreScene.m_Shop->shown);
        EXPECT_TRUE(Shown(m_Menu->panelMenu));
        EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);
        EXPECT_EQ(Rgba(kept), Rgba(m_Menu->menuGraphics[0]->get_color()));
    }

    TEST_F(MenuLogicTests, TheSoundButton_FlipsTheSwitch_PlaysItsSound_AndShowsTheOtherButton)
    {
        const int sounds = InterfaceSounds();
        Tap("SoundOn");
        EXPECT_EQ(-1, m_Sound->soundSwitch);
        EXPECT_TRUE(NativeSource(m_Sound->audioSource1).GetMute());
        EXPECT_EQ(sounds + 1, InterfaceSounds());
        EXPECT_TRUE(ButtonSoundLast());
        EXPECT_FALSE(Shown(m_Menu->buttonSoundOn));
        EXPECT_TRUE(Shown(m_Menu->buttonSoundOff));
        Tap("SoundOff");
        EXPECT_EQ(1, m_Sound->soundSwitch);
        EXPECT_TRUE(Shown(m_Menu->buttonSoundOn));
        EXPECT_FALSE(Shown(m_Menu->buttonSoundOff));
    }

    TEST_F(MenuLogicTests, NoAds_RestoreHidesItsButtonAndRestores_APurchaseSwapsTheButtonForTheMarker_ThenTheButtonDoesNothing)
    {
        systeminfo::SetRuntimePlatformForTests(8);
        Tap("Hero");
        ClearKitJournal();
        Tap("Restore");
        EXPECT_FALSE(Shown(m_Menu->buttonRestore));
        EXPECT_TRUE(ButtonSoundLast());
        EXPECT_TRUE(Sent(UM_InAppPurchaseManager::kKitName, "RestorePurchases()"));
        Tap("ShopBack");

        SetNextPurchaseOutcome(PurchaseOutcome::kSuccess);
        Tap("NoAds");
        EXPECT_TRUE(ButtonSoundLast());
        PumpKitReplies();
        EXPECT_TRUE(m_Ads->noAds);
        EXPECT_FALSE(Shown(m_Menu->buttonNoAds));
        EXPECT_TRUE(Shown(m_Menu->noAdsBought));
        Tap("Hero");
        EXPECT_FALSE(Shown(m_Menu->buttonRestore));

        // A click that still reaches the handler: no sound, no purchase.
        const int sounds = InterfaceSounds();
        const int purchases = PurchaseCount();
        m_Menu->PressMenuButtonIAPNoAds();
        PumpKitReplies();
        EXPECT_EQ(sounds, InterfaceSounds());
        EXPECT_EQ(purchases, PurchaseCount());
    }

    // Watched or not, the button goes; only a watched video pays and shows the reward label.
    TEST_F(MenuLogicTests, TheVideoButton_OfferedOnThePanel_HidesAfterTheVideo_AWatchedOnePaysAndShowsTheRewardLabel)
    {
        for (bool watched : {false, true})
        {
            SCOPED_TRACE(watched);
            m_Menu->ShowPanelGameOver();
            m_Ads->gameOverCount = Game::AdsManager::kGameOversBeforeVideoOffer;
            SetAdAvailable(kAdIncentivized, true);
            m_Ads->OnGameOver();
            EXPECT_TRUE(Shown(m_Menu->buttonVideo));
            EXPECT_EQ(Clips::kVideoButton, Playing(m_Menu->animVideoButton));

            SetAdVideoCompletes(watched);
            const int32_t coins = Score().coins;
            const int shown = AdShownCount(kAdIncentivized);
            Tap("Video");
            PumpKitReplies();
            EXPECT_EQ(shown + 1, AdShownCount(kAdIncentivized));
            EXPECT_EQ(coins + (watched ? Game::ScoreManager::kVideoCoins : 0), Score().coins);
            EXPECT_FALSE(Shown(m_Menu->buttonVideo));
            EXPECT_EQ(watched, Shown(m_Menu->videoRewardLabel));
        }
    }

    TEST_F(MenuLogicTests, Rate_OpensTheStorePageOnIPhone_TheAndroidStoreOnAndroid_AndNothingElsewhere)
    {
        m_Menu->ShowPanelGameOver();
        struct Case
        {
            int platform;
            std::vector<std::string> opened;
        };
        const Case cases[] = {{8, {Game::Addresses::kStorePage}}, {11, {Game::Addresses::kAndroidStorePage}}, {2, {}}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.platform);
            systeminfo::SetRuntimePlatformForTests(c.platform);
            ClearOpenedURLs();
            Tap("Rate");
            EXPECT_EQ(c.opened, GetOpenedURLs());
        }
    }

    // The application's page first; unless a pause or resume came within a
    // second (the application opened it), the web page after.
    TEST_F(MenuLogicTests, ThePublisherPage_OpensTheWebAddress1sLater_UnlessAPauseCameInBetween)
    {
        m_Menu->ShowPanelGameOver();
        for (bool paused : {false, true})
        {
            SCOPED_TRACE(paused);
            ClearOpenedURLs();
            Tap("PublisherPage");
            EXPECT_EQ(std::vector<std::string>{Game::Addresses::kPublisherPageApp}, GetOpenedURLs());
            if (paused)
                m_Menu->OnApplicationPause(true);
            // The menu's time scale is 1.
            TickFor(0.9);
            EXPECT_EQ(1u, GetOpenedURLs().size());
            TickFor(0.2);
            std::vector<std::string> expected{Game::Addresses::kPublisherPageApp};
            if (!paused)
                expected.push_back(Game::Addresses::kPublisherPageWeb);
            EXPECT_EQ(expected, GetOpenedURLs());
            EXPECT_FALSE(m_Menu->linkPending);
        }
    }

    TEST_F(MenuLogicTests, Share_StartsThePictureShareByName_WithThePathAndTheMessage)
    {
        m_Menu->ShowPanelGameOver();
        Score().score = 23;
        Tap("Share");
        Tick();
        ASSERT_EQ(1, ShareSheetShareCount());
        EXPECT_EQ((std::vector<std::string>{PicturePath(), "I scored 23 points without breaking the egg! #EggRoad"}), ShareSheetLastItems());
        EXPECT_TRUE(std::ifstream(PicturePath()).good());
    }

    TEST_F(MenuLogicTests, OnThemeChange_ShowsTheThemesDecorations_AndColoursThePanelsAndTheCommonBar)
    {
        Game::ThemeManager& themes = *m_ScoreScene.m_Themes;
        const ZE::Color panel0(0.1F, 0.1F, 0.1F, 1.0F), common0(0.2F, 0.2F, 0.2F, 1.0F);
        const ZE::Color panel1(0.7F, 0.7F, 0.7F, 1.0F), common1(0.8F, 0.8F, 0.8F, 1.0F);
        themes.theme0->panelUIColor = panel0;
        themes.theme0->commonUIColor = common0;
        themes.theme1->panelUIColor = panel1;
        themes.theme1->commonUIColor = common1;
        struct Case
        {
            int32_t index;
            bool theme0, theme1;
            ZE::Color panel, common;
        };
        // Any index but 0 colours as theme 1; decorations only follow 0 and 1.
        for (const Case& c : {Case{0, true, false, panel0, common0}, Case{1, false, true, panel1, common1}, Case{2, true, true, panel1, common1}})
        {
            SCOPED_TRACE(c.index);
            m_Menu->theme0Objects[0]->SetActive(true);
            m_Menu->theme1Objects[0]->SetActive(true);
            themes.themeIndex = c.index;
            themes.ChangeTheme();
            EXPECT_EQ(c.theme0, m_Menu->theme0Objects[0]->get_activeSelf());
            EXPECT_EQ(c.theme1, m_Menu->theme1Objects[0]->get_activeSelf());
            for (const auto* graphics : {&m_Menu->menuGraphics, &m_Menu->gameOverGraphics})
                for (uintptr_t i = 0; i < graphics->Length(); ++i)
                    EXPECT_EQ(Rgba(c.panel), Rgba((*graphics)[i]->get_color()));
            EXPECT_EQ(Rgba(c.common), Rgba(m_Menu->commonGraphics[0]->get_color()));
        }
    }

    TEST_F(MenuLogicTests, TheCoinLabel_FollowsTheBalance_AndShakesWhenTheShopRefusesAPurchase)
    {
        Score().AddCoins(35);
        EXPECT_EQ("35", TextOf(m_Menu->textCoins));
        Tap("Hero");
        m_ScoreScene.m_Shop->SelectCarAt(1);
        EXPECT_EQ(Clips::kCoinShake, Playing(m_Menu->animCoins));
        EXPECT_EQ("35", TextOf(m_Menu->textCoins));
    }

    TEST_F(MenuLogicTests, TheLeaderboardAndAchievementButtons_OpenTheServicesScreens)
    {
        // Signed in at the sign-in, 1.0 s of game time after start.
        ServiceKitsTest::UseScriptedGameService(ServiceKitsTest::ServiceWithPlayer(true));
        for (int i = 0; i < 60; ++i)
        {
            Tick();
            ::GameCenter::ExecuteGameCenterCallbacks();
        }
        Tap("Leaderboard");
        Tap("Achievements");
        m_Menu->ShowPanelGameOver();
        Tap("GameOverLeaderboard");
        std::vector<std::string> screens;
        for (const std::string& call : ServiceKitsTest::GameServiceCalls())
            if (call.rfind("Show", 0) == 0)
                screens.push_back(call);
        EXPECT_EQ((std::vector<std::string>{"ShowLeaderboardUI()", "ShowAchievementsUI()", "ShowLeaderboardUI()"}), screens);
    }
}
