#include "Game/Score/ScoreTestSupport.h"

#include "Game/GameConfig.h"

namespace GameTests
{
    namespace Keys = Game::PreferenceKeys;
    namespace Ids = Game::GameServiceIds;

    using ScoreManagerTests = ScoreTest;

    // The counters reach storage only at game over, games played counted
    // with the run, the best score only then; the bonus word stores first.
    TEST_F(ScoreManagerTests, GameOver_StoresGamesBestCoinsAndTotalInThatOrder_ThenSavesOnce)
    {
        StartGame();
        m_Logic->GameStart();
        EXPECT_EQ(1, Score().gamesPlayed);
        ClearKitJournal();
        Score().OnTriggerScore(1);
        Score().OnTriggerScore(2);
        Score().OnCollectCoin();
        Score().OnCollectCoin();
        EXPECT_EQ(2, Score().score);
        EXPECT_EQ(0, Score().bestScore);
        EXPECT_EQ(2, Score().coins);
        EXPECT_TRUE(KitJournalCalls("CryptoPlayerPrefs").empty());

        EndRun();
        EXPECT_EQ((std::vector<std::string>{"SetInt(BonusLettersCollected,0)", "Save()", "GetInt(TotalCoins,0)", "SetInt(GamesPlayed,1)",
                                            "SetInt(BestScore,2)", "SetInt(Coins,2)", "SetInt(TotalCoins,2)", "Save()"}),
                  KitJournalCalls("CryptoPlayerPrefs"));
        EXPECT_EQ(2, Score().bestScore);

        // The next run starts from zero; a lower score keeps the best.
        m_Logic->GameInit();
        m_Logic->GameStart();
        EXPECT_EQ(0, Score().score);
        EXPECT_EQ(0, Score().runCoins);
        Score().OnTriggerScore(1);
        EndRun();
        EXPECT_EQ(2, StoredValue(Keys::kGamesPlayed));
        EXPECT_EQ(2, StoredValue(Keys::kBestScore));
        EXPECT_EQ(2, StoredValue(Keys::kTotalCoins));
    }

    // Each ladder step is sent only when the one below holds; score steps and
    // the leaderboard only for a scoring run; nothing at all while signed out.
    TEST_F(ScoreManagerTests, GameOver_PostsTheBestScoreAndUnlocksEveryReachedThreshold_OnlyWhileConnected)
    {
        struct Case
        {
            const char* what;
            int storedGames, storedBest, storedTotal, runScore, runCoins;
            bool connected;
            std::vector<std::string> sent;
        };
        const std::string board = std::string(", ") + Ids::kLeaderboard + ")";
        const Case cases[] = {
            {"score 0 still checks games and coins", 4, 0, 99, 0, 1, true, {Unlocked("achievement.games_5"), Unlocked("achievement.coins_100")}},
            {"below every threshold: the best only", 0, 0, 0, 9, 0, true, {"ReportScore(9" + board}},
            {"a run below the best re-posts the best", 0, 30, 0, 12, 0, true, {"ReportScore(30" + board, Unlocked("achievement.score_10")}},
            {"middle steps",
             99,
             0,
             499,
             25,
             1,
             true,
             {Unlocked("achievement.games_5"), Unlocked("achievement.games_100"), "ReportScore(25" + board, Unlocked("achievement.score_10"),
              Unlocked("achievement.score_20"), Unlocked("achievement.coins_100"), Unlocked("achievement.coins_500")}},
            {"every step",
             999,
             0,
             999,
             50,
             1,
             true,
             {Unlocked("achievement.games_5"), Unlocked("achievement.games_100"), Unlocked("achievement.games_1000"), "ReportScore(50" + board,
              Unlocked("achievement.score_10"), Unlocked("achievement.score_20"), Unlocked("achievement.score_30"), Unlocked("achievement.score_40"),
              Unlocked("achievement.score_50"), Unlocked("achievement.coins_100"), Unlocked("achievement.coins_500"),
              Unlocked("achievement.coins_1000")}},
            {"signed out: nothing, and nothing kept for later", 999, 0, 999, 50, 1, false, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Stored(Keys::kGamesPlayed, c.storedGames);
            Stored(Keys::kBestScore, c.storedBest);
            Stored(Keys::kTotalCoins, c.storedTotal);
            ::gk::ScriptedGameService service = Service(c.connected);
            service.signInSucceeds = c.connected;
            ServiceKitsTest::UseScriptedGameService(service);
            StartGame();
            m_Logic->GameStart();
            if (c.runScore > 0)
                Score().OnTriggerScore(c.runScore);
            for (int i = 0; i < c.runCoins; ++i)
                Score().OnCollectCoin();
            EndRun();
            EXPECT_EQ(c.sent, Sent());
            EXPECT_EQ(c.storedGames + 1, StoredValue(Keys::kGamesPlayed));
            EXPECT_EQ(c.storedTotal + c.runCoins, StoredValue(Keys::kTotalCoins));

            // Sent again at the next game over.
            ServiceKitsTest::UseScriptedGameService(service);
            m_Logic->GameInit();
            m_Logic->GameStart();
            if (c.runScore > 0)
                Score().OnTriggerScore(c.runScore);
            EndRun();
            EXPECT_EQ(c.sent.size(), Sent().size());

            // Connecting later sends nothing that was skipped.
            ServiceKitsTest::UseScriptedGameService(Service(true));
            Frames(5);
            EXPECT_TRUE(Sent().empty());
            DestroyMade();
            ResetService();
        }
    }

    // Total coins count road pickups only: the stored total read again plus
    // the run's coins, whatever the balance did meanwhile.
    TEST_F(ScoreManagerTests, TotalCoins_AreTheStoredTotalPlusTheRunsPickups_WhateverWasGrantedOrSpentBetween)
    {
        Stored(Keys::kCoins, 5);
        Stored(Keys::kTotalCoins, 10);
        StartGame();
        EXPECT_EQ(5, Score().coins);
        m_Logic->GameStart();
        for (int i = 0; i < 3; ++i)
            Score().OnCollectCoin();
        Score().AddVideoCoins();
        Score().AddCoins(7);
        Score().UseCoins(4);
        Score().OnCollectAllBonusLetters();
        EndRun();
        EXPECT_EQ(13, Score().totalCoins);
        EXPECT_EQ(13, StoredValue(Keys::kTotalCoins));
        EXPECT_EQ(5 + 3 + 20 + 7 - 4 + 40, StoredValue(Keys::kCoins));
    }

    // Coins granted or spent outside a run are stored at once, with no lower
    // bound; the two rewards play the reward sound.
    TEST_F(ScoreManagerTests, CoinsGrantedOrSpent_AreStoredAtOnce_NegativeBalancesIncluded)
    {
        Stored(Keys::kCoins, 3);
        StartGame();
        AudioSource& rewards = NativeSource(m_Sound->audioSource2);
        const int plays = Plays(m_Sound->clipCoinVideoReward);
        ClearKitJournal();
        Score().AddCoins(-5);
        Score().UseCoins(2);
        EXPECT_EQ(-4, Score().coins);
        Score().AddVideoCoins();
        StartPlayedSounds();
        Score().OnCollectAllBonusLetters();
        EXPECT_EQ((std::vector<std::string>{"SetInt(Coins,-2)", "Save()", "SetInt(Coins,-4)", "Save()", "SetInt(Coins,16)", "Save()",
                                            "SetInt(Coins,56)", "Save()"}),
                  KitJournalCalls("CryptoPlayerPrefs"));
        EXPECT_EQ(plays + 2, Plays(m_Sound->clipCoinVideoReward));
        EXPECT_EQ(m_Sound->clipCoinVideoReward->GetInstanceID(), rewards.m_AudioClip.GetInstanceID());
    }

    // One sign-in, 1.0 s of game time after Start, never retried; the screens
    // and the design achievements only while connected.
    TEST_F(ScoreManagerTests, Connect_OnceOneSecondOfGameTimeAfterStart_ScreensAndDesignUnlocksOnlyWhileConnected)
    {
        ::gk::ScriptedGameService service = Service(false);
        service.completion = ::gk::ScriptedCompletion::Held;
        ServiceKitsTest::UseScriptedGameService(service);
        GetTimeManager().SetTimeScale(1.0F);
        StartGame();
        auto authentications = [] {
            int count = 0;
            for (const std::string& call : ServiceKitsTest::GameServiceCalls())
                count += call == "Authenticate()" ? 1 : 0;
            return count;
        };
        FramesFor(0.9);
        EXPECT_EQ(0, authentications());
        FramesFor(0.2);
        EXPECT_EQ(1, authentications());

        // Held: not connected yet.
        Score().ShowLeaderboardUI();
        Score().ShowAchievementUI();
        Score().AchievementUnlockAllCars();
        EXPECT_TRUE(Sent().empty());

        // The sign-in, then the player's photo.
        EXPECT_EQ(2, ::gk::RunHeldGameServiceCompletions(2));
        Frame();
        Score().ShowLeaderboardUI();
        Score().ShowAchievementUI();
        Score().AchievementUnlockAllCars();
        Score().AchievementUnlockAllEggs();
        Score().AchievementUnlockAllEggs();
        EXPECT_EQ((std::vector<std::string>{"ShowLeaderboardUI()", "ShowAchievementsUI()", Unlocked(Ids::kAllCars), Unlocked(Ids::kAllEggs),
                                            Unlocked(Ids::kAllEggs)}),
                  Sent());
        FramesFor(3.0);
        EXPECT_EQ(1, authentications());
        std::vector<std::string> kit = KitJournalCalls("UM_GameServiceManager");
        EXPECT_EQ("Connect()", kit.at(0));
        EXPECT_NE(std::find(kit.begin(), kit.end(), "OnConnected(true)"), kit.end());
    }

    TEST_F(ScoreManagerTests, ARefusedSignIn_IsNotRetried_AndTheScreensStayShut)
    {
        ::gk::ScriptedGameService service = Service(false);
        service.signInSucceeds = false;
        ServiceKitsTest::UseScriptedGameService(service);
        StartGame();
        FramesFor(3.0);
        Score().ShowLeaderboardUI();
        Score().ShowAchievementUI();
        EXPECT_EQ(std::vector<std::string>{"Authenticate()"}, ServiceKitsTest::GameServiceCalls());
        std::vector<std::string> kit = KitJournalCalls("UM_GameServiceManager");
        EXPECT_NE(std::find(kit.begin(), kit.end(), "OnConnected(false)"), kit.end());
    }
}
