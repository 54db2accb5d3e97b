#include "Game/FullGameTestSupport.h"
#include "Game/GameTestSupport.h"
#include "Platform/AdMediation/AdMediation.h"

#include "Runtime/Camera/Light.h"

namespace GameTests
{
    using Game::GameLogic;

    class GameLogicTests : public GameTest
    {
    };

    TEST_F(GameLogicTests, Awake_AppliesTheSettings_AndTheLanguageFollowsTheSystemUnlessFixed)
    {
        SetSystemLanguage("fr");
        GetTimeManager().SetTimeScale(0.25F);
        BuildScene();
        EXPECT_EQ(1.0F, GetTimeManager().GetTimeScale());
        EXPECT_EQ(1.0F, m_Logic->timeScale);
        EXPECT_EQ(60, GetTargetFrameRate());
        EXPECT_EQ(2, GetQualitySettings().GetCurrent().antiAliasing);
        EXPECT_EQ(-1, GetScreenManager().GetScreenTimeout());
        EXPECT_EQ(0, NativeOf<::Light>(m_Light).GetShadowType());
        EXPECT_EQ(Game::kLanguageFrench, m_Logic->language);
        EXPECT_EQ(GameLogic::instance.Get(), m_Logic);

        // A fixed language keeps its configured value.
        ZuvevEngine::GameObject* other = Make("Fixed");
        other->SetActive(false);
        GameLogic* fixed = other->AddComponent<GameLogic>();
        fixed->useFixedLanguage = true;
        fixed->language = 10;
        fixed->sceneLight = m_Light;
        other->SetActive(true);
        EXPECT_EQ(10, fixed->language);
    }

    TEST_F(GameLogicTests, StatesAndTimeScales_ThroughARun_SlowMotionStaysUntilTheNextInit)
    {
        BuildScene();
        Tick();  // Start enters the menu
        struct Step
        {
            const char* what;
            int state;
            float scale;
        };
        GameLogic* logic = m_Logic;
        const Step steps[] = {
            {"menu", Game::kGameStateMenu, 1.0F},
            {"GameStart", Game::kGameStatePlaying, 1.4F},
            {"GameOver", Game::kGameStateGameOver, 0.5F},
            {"DoGameOver", Game::kGameStateGameOver, 0.5F},
            {"GameOver again", Game::kGameStateGameOver, 0.5F},
            {"GameInit", Game::kGameStateGameOver, 1.0F},
        };
        for (const Step& step : steps)
        {
            const std::string what = step.what;
            if (what == "GameStart")
                logic->GameStart();
            else if (what == "GameOver" || what == "GameOver again")
                logic->GameOver();
            else if (what == "DoGameOver")
                logic->DoGameOver();
            else if (what == "GameInit")
                logic->GameInit();
            EXPECT_EQ(step.state, logic->gameState) << what;
            EXPECT_EQ(step.scale, logic->timeScale) << what;
            EXPECT_EQ(step.scale, GetTimeManager().GetTimeScale()) << what;
        }
    }
}

namespace GameTests
{
    using Game::GameLogic;

    class GameRunTests : public GameTest
    {
    protected:
        void SetUp() override
        {
            GameTest::SetUp();
            BuildScene();
            Tick();  // Start enters the menu
        }
    };

    TEST_F(GameRunTests, GameOverOutsideAPlayingRun_DoesNothing)
    {
        Game::RecordHooks(true);
        for (int state : {Game::kGameStateMenu, Game::kGameStateShop})
        {
            m_Logic->gameState = state;
            m_Logic->GameOver();
            EXPECT_EQ(state, m_Logic->gameState);
            EXPECT_EQ(1.0F, GetTimeManager().GetTimeScale());
        }
        TickFor(1.0);
        EXPECT_TRUE(Game::RecordedHooks().empty());
    }

    TEST_F(GameRunTests, TwoEndReportsInOneFrame_GiveOneGameOverFanOut_FourTenthsOfGameTimeLater)
    {
        m_Logic->GameStart();
        Tick();
        Game::RecordHooks(true);
        m_Logic->GameOver();
        m_Logic->GameOver();
        // 0.4 s of game time at the slow-motion scale 0.5 is 0.8 s of real time.
        TickFor(0.78);
        EXPECT_EQ(0, CountHook("GameLogic.DoGameOver"));
        TickFor(0.04);
        EXPECT_EQ(1, CountHook("GameLogic.DoGameOver"));
        TickFor(1.0);
        EXPECT_EQ(1, CountHook("GameLogic.DoGameOver"));
        EXPECT_EQ(1, CountHook("GameLogic.GameOver"));
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        EXPECT_EQ(0.5F, GetTimeManager().GetTimeScale());
    }

    TEST_F(GameRunTests, IsAccelerating_OnlyWhilePlayingAndTheScreenIsHeld)
    {
        const float x = 500.0F, y = 100.0F;  // the open screen
        int finger = Press(x, y);
        Ticks(2);
        EXPECT_FALSE(m_Logic->isAccelerating) << "held in the menu";
        m_Logic->GameStart();
        Ticks(2);
        EXPECT_FALSE(m_Logic->isAccelerating) << "held through the start";
        Release(finger, x, y);
        Ticks(1);
        finger = Press(x, y);
        Ticks(2);
        EXPECT_TRUE(m_Logic->isAccelerating) << "a new press while playing";
        Release(finger, x, y);
        Ticks(2);
        EXPECT_FALSE(m_Logic->isAccelerating) << "released";
        finger = Press(x, y);
        Ticks(2);
        ASSERT_TRUE(m_Logic->isAccelerating);
        m_Logic->GameOver();
        Ticks(1);
        EXPECT_FALSE(m_Logic->isAccelerating) << "held after the end";
    }

    TEST_F(GameRunTests, BackButton_LocksForTwoSecondsOfGameTime_AndItsEnumeratorCannotBeReset)
    {
        m_Logic->GameStart();  // game time runs at 1.4
        m_Logic->StartCoroutine(m_Logic->PressedAndroidBackButton());
        EXPECT_TRUE(m_Logic->isBackButtonLocked);
        TickFor(1.9 / 1.4);
        EXPECT_TRUE(m_Logic->isBackButtonLocked);
        TickFor(0.2 / 1.4);
        EXPECT_FALSE(m_Logic->isBackButtonLocked);

        System::Collections::IEnumerator* routine = m_Logic->PressedAndroidBackButton();
        Vu2Rid::InterfaceRef<System::Collections::IEnumerator> enumerator = Vu2Rid::AsInterface<System::Collections::IEnumerator>(routine);
        ASSERT_TRUE(enumerator);
        EXPECT_EQ("NotSupportedException", EngineScriptingAPITest::MessageRaisedBy([&] { enumerator.Call(System::Collections::IEnumerator::Reset); })
                                               .substr(0, 21));
    }
}

namespace GameTests
{
    // The whole game: every fan-out reaches every component, the menus last.
    class FullGameHookOrderTests : public FullGameTest
    {
    };

    const std::vector<std::string> kGameInitSteps = {"GameLogic.GameInit", "ScreenshotManager.OnGameInit", "WordBonusManager.OnGameInit",
                                                     "AdsManager.OnGameInit", "FXExplosion.OnGameInit", "ForegroundCycle.OnGameInit",
                                                     "BackgroundCycle.OnGameInit", "MessageHowTo.OnGameInit", "HudNewHighScore.OnGameInit",
                                                     "EggExplode.OnGameInit", "LevelSectionManager.OnGameInit", "Car.OnGameInit", "Egg.OnGameInit",
                                                     "GameCamera.OnGameInit"};

    // Start: the progress, the coin label, then the menu (with a new theme),
    // which runs GameInit; the menu shows, in state 1.
    TEST_F(FullGameHookOrderTests, Start_LoadsTheProgress_ThenTheCoinLabel_ThenShowsTheMenu_WhichRunsGameInit)
    {
        BuildRoad();
        Game::RecordHooks(true);
        Tick();
        std::vector<std::string> expected = {"ScoreManager.LoadData", "ScoreManager.CoinUpdate", "MenuLogic.ShowPanelMenu"};
        expected.insert(expected.end(), kGameInitSteps.begin(), kGameInitSteps.end());
        // Other components' own Start (the camera snapping to the car) may come first.
        const std::vector<std::string>& hooks = Game::RecordedHooks();
        const auto from = std::find(hooks.begin(), hooks.end(), "ScoreManager.LoadData");
        EXPECT_EQ(expected, std::vector<std::string>(from, hooks.end()));
        EXPECT_EQ("menu", Panels());
        EXPECT_EQ(Game::kGameStateMenu, m_Logic->gameState);
        EXPECT_TRUE(Game::ScreenFadeInOut::IsFading()) << "the menu fades in";
    }

    // GameStart's eleven steps and DoGameOver's eleven, the menus' hooks last in both.
    TEST_F(FullGameHookOrderTests, GameStartAndDoGameOver_RunEveryHookInOrder_TheMenusLast)
    {
        BuildMenu();
        m_ScoreScene.m_Score->score = 7;
        Game::RecordHooks(true);
        m_Logic->GameStart();
        EXPECT_EQ((std::vector<std::string>{"GameLogic.GameStart", "WordBonusManager.OnGameStart", "SoundManager.PlayGameStart",
                                            "ScoreManager.OnGameStart", "AdsManager.OnGameStart", "ForegroundCycle.OnGameStart",
                                            "BackgroundCycle.OnGameStart", "LevelSectionManager.OnGameStart", "Car.OnGameStart", "Egg.OnGameStart",
                                            "MessageHowTo.OnGameStart", "GameCamera.OnGameStart", "MenuLogic.OnGameStart", "MenuLogic.UpdateGame"}),
                  Game::RecordedHooks());
        EXPECT_EQ("game", Panels());
        EXPECT_EQ("0", m_Menu->textGameScore->get_text()->ToUTF8()) << "the score label after the score's reset";
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);

        Tick();
        Game::RecordHooks(true);
        m_Logic->GameOver();
        TickFor(1.0);
        EXPECT_EQ((std::vector<std::string>{"GameLogic.GameOver", "AdsManager.WillShowInterstialAd", "GameLogic.DoGameOver", "AdsManager.OnGameOver",
                                            "WordBonusManager.OnGameOver", "ScoreManager.OnGameOver", "Car.OnGameOver", "Egg.OnGameOver",
                                            "ForegroundCycle.OnGameOver", "BackgroundCycle.OnGameOver", "MessageHowTo.OnGameOver",
                                            "ScreenshotManager.CaptureWithDelay", "SoundManager.PlayGameOver", "GameCamera.OnGameOver",
                                            "MenuLogic.OnGameOver"}),
                  Game::RecordedHooks());
        EXPECT_EQ("gameover", Panels());
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
    }

    // With an interstitial due (the fifth game over), the request to show it
    // comes first and the whole fan-out, saving and panel included, follows
    // in the same call.
    TEST_F(FullGameHookOrderTests, AnInterstitialDue_IsShownFirst_ThenTheWholeGameOverFanOutFollowsAtOnce)
    {
        BuildMenu();
        SetAdAvailable(kAdInterstitial, true);
        for (int gameOver = 1; gameOver <= 5; ++gameOver)
        {
            m_Logic->GameInit();
            m_Logic->GameStart();
            Tick();
            Game::RecordHooks(true);
            m_Logic->GameOver();
            TickFor(1.0);
        }
        const std::vector<std::string>& hooks = Game::RecordedHooks();
        ASSERT_GE(hooks.size(), 7U);
        EXPECT_EQ((std::vector<std::string>{"GameLogic.GameOver", "AdsManager.WillShowInterstialAd", "AdsManager.ShowInterstitalAd", "GameLogic.DoGameOver",
                                            "AdsManager.OnGameOver", "WordBonusManager.OnGameOver", "ScoreManager.OnGameOver"}),
                  std::vector<std::string>(hooks.begin(), hooks.begin() + 7));
        EXPECT_EQ("MenuLogic.OnGameOver", hooks.back());
        EXPECT_EQ(1, AdShownCount(kAdInterstitial));
        EXPECT_EQ(5, m_ScoreScene.m_Score->gamesPlayed);
        EXPECT_EQ("gameover", Panels());
    }
}
