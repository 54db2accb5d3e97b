#include "Game/GameTestSupport.h"

#include "Runtime/Misc/LightStandIn.h"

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
        EXPECT_EQ(2, GetQualitySettings().GetAntiAliasing());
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
            void (GameLogic::*call)();
            int state;
            float scale;
        };
        const Step steps[] = {
            {"menu", nullptr, Game::kGameStateMenu, 1.0F},
            {"GameStart", &GameLogic::GameStart, Game::kGameStatePlaying, 1.4F},
            {"GameOver", &GameLogic::GameOver, Game::kGameStateGameOver, 0.5F},
            {"DoGameOver", &GameLogic::DoGameOver, Game::kGameStateGameOver, 0.5F},
            {"GameOver again", &GameLogic::GameOver, Game::kGameStateGameOver, 0.5F},
            {"GameInit", &GameLogic::GameInit, Game::kGameStateGameOver, 1.0F},
        };
        for (const Step& step : steps)
        {
            if (step.call != nullptr)
                (m_Logic->*step.call)();
            EXPECT_EQ(step.state, m_Logic->gameState) << step.what;
            EXPECT_EQ(step.scale, m_Logic->timeScale) << step.what;
            EXPECT_EQ(step.scale, GetTimeManager().GetTimeScale()) << step.what;
        }
    }
}
