#include "Game/Score/ScoreManager.h"
#include "Game/Score/ScoreTestSupport.h"

namespace GameTests
{
    // Frames that advance the animations too.
    class HudNewHighScoreTests : public ScoreTest
    {
    protected:
        void SetUp() override
        {
            ScoreTest::SetUp();
            StartGame();
        }
        Game::ScoreManager& Score() { return *m_ScoreScene.m_Score; }
    };

    // Gates 1 to 3 tie or trail the best of 3; gate 4 beats it and plays the
    // entry clip; a gate during the clip changes nothing. The legacy animation
    // samples no curves yet, so the banner stays out of sight and a gate after
    // the clip plays it again.
    TEST_F(HudNewHighScoreTests, PlaysAtTheFirstGateAboveTheBest_NotAgainDuringTheClip)
    {
        const float hidden = Game::HudNewHighScore::kHiddenY;
        EXPECT_EQ(hidden, m_HudScene.BannerY()) << "hidden from the wake";
        EXPECT_EQ(HudScene::kBannerX, m_HudScene.m_BannerRect->get_anchoredPosition().x) << "only y moves";
        for (int run = 0; run < 2; ++run)
        {
            Score().bestScore = 3;
            m_Logic->GameStart();
            for (int gate = 1; gate <= 3; ++gate)
                Score().OnTriggerScore(gate);
            EXPECT_FALSE(m_HudScene.BannerPlaying()) << run;
            EXPECT_EQ(hidden, m_HudScene.BannerY()) << run;

            Score().OnTriggerScore(4);
            EXPECT_TRUE(m_HudScene.BannerPlaying()) << run;
            FramesFor(HudScene::kShowClipLength / 2.0);
            Score().OnTriggerScore(5);  // mid-clip: not started again
            FramesFor(HudScene::kShowClipLength / 2.0 + 0.03);
            EXPECT_FALSE(m_HudScene.BannerPlaying()) << "the first play ran its length; " << run;
            EXPECT_EQ(hidden, m_HudScene.BannerY()) << "the clip's curves are not sampled yet; " << run;

            Score().OnTriggerScore(6);
            EXPECT_TRUE(m_HudScene.BannerPlaying()) << "still out of sight: played again; " << run;

            m_Logic->GameOver();
            m_Logic->GameInit();  // the reset puts it back out of sight
            EXPECT_EQ(hidden, m_HudScene.BannerY()) << run;
        }
    }

    TEST_F(HudNewHighScoreTests, AResetMidClip_StopsTheClip_AndTheBannerStaysHidden)
    {
        Score().bestScore = 0;
        m_Logic->GameStart();
        Score().OnTriggerScore(1);
        ASSERT_TRUE(m_HudScene.BannerPlaying());
        m_Logic->GameInit();
        EXPECT_FALSE(m_HudScene.BannerPlaying());
        Frames(50);
        EXPECT_EQ(Game::HudNewHighScore::kHiddenY, m_HudScene.BannerY()) << "the stopped clip set nothing";

        // 900 and above still count as hidden, below it as out.
        for (float y : {950.0F, 900.0F, 899.0F})
        {
            m_Logic->GameInit();
            m_HudScene.m_BannerRect->set_anchoredPosition(ZuvevEngine::Vector2(HudScene::kBannerX, y));
            m_HudScene.m_Banner->Show();
            EXPECT_EQ(y >= 900.0F, m_HudScene.BannerPlaying()) << y;
        }
    }
}
