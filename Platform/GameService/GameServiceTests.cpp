#include "Platform/GameService/GameService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameService/Testing/ScriptedGameService.h"
#include "Platform/KitJournal/KitJournal.h"

namespace gk
{
    namespace
    {
        class GameServiceTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                ResetGameService();
                ClearKitModes();
            }
            void TearDown() override
            {
                ResetGameService();
                ClearKitModes();
            }

            static void SignIn()
            {
                GKLocalPlayer::localPlayer()->setAuthenticateHandler([](display::ViewController*, ErrorPtr) {});
            }

            template <class T>
            static std::unique_ptr<T> Make(const char* name)
            {
                return std::unique_ptr<T>(dynamic_cast<T*>(app::ClassRegistry::Shared().Make(name)));
            }
        };

        TEST_F(GameServiceTest, Bundle_LoadsOnlyInLocalModeOrScripted)
        {
            EXPECT_FALSE(LoadGameServiceBundle(kGameKitBundlePath));
            EXPECT_EQ(app::ClassRegistry::Shared().Find("GKLocalPlayer"), nullptr);

            SetKitMode(kGameServiceKit, "local");
            EXPECT_FALSE(LoadGameServiceBundle("/System/Library/Frameworks/Other.framework"));
            EXPECT_TRUE(LoadGameServiceBundle(kGameKitBundlePath));
            for (const char* name : { "GKPlayer", "GKLocalPlayer", "GKScore", "GKAchievement", "GKAchievementDescription", "GKLeaderboard",
                                      "GKGameCenterViewController" })
                EXPECT_NE(app::ClassRegistry::Shared().Find(name), nullptr) << name;
            EXPECT_TRUE(app::ClassRegistry::Shared().IsSubclassOf("GKLocalPlayer", "GKPlayer"));
            EXPECT_TRUE(app::ClassRegistry::Shared().Implements("GKScore", "leaderboardIdentifier"));
            EXPECT_NE(Make<GKScore>("GKScore"), nullptr);

            ResetGameService();
            EXPECT_EQ(app::ClassRegistry::Shared().Find("GKScore"), nullptr);
            SetScriptedGameService(ScriptedGameService());
            EXPECT_NE(app::ClassRegistry::Shared().Find("GKScore"), nullptr);
        }

        TEST_F(GameServiceTest, OlderGeneration_RegistersTheOlderSelectors)
        {
            ScriptedGameService script;
            script.olderGeneration = true;
            SetScriptedGameService(script);
            const app::ClassRegistry& registry = app::ClassRegistry::Shared();
            EXPECT_TRUE(registry.Implements("GKLocalPlayer", "authenticateWithCompletionHandler:"));
            EXPECT_FALSE(registry.Implements("GKLocalPlayer", "setAuthenticateHandler:"));
            EXPECT_TRUE(registry.Implements("GKScore", "category"));
            EXPECT_FALSE(registry.Implements("GKScore", "leaderboardIdentifier"));
            EXPECT_TRUE(registry.Implements("GKLeaderboard", "category"));
            EXPECT_TRUE(registry.Implements("GKPlayer", "isFriend"));
        }

        TEST_F(GameServiceTest, Local_SignsInInsideTheRequestAndKeepsTheRunsScores)
        {
            SetKitMode(kGameServiceKit, "local");
            ASSERT_TRUE(LoadGameServiceBundle(kGameKitBundlePath));
            std::shared_ptr<GKLocalPlayer> player = GKLocalPlayer::localPlayer();
            EXPECT_FALSE(player->isAuthenticated());

            // Signed out, a report fails and keeps nothing.
            auto score = Make<GKScore>("GKScore");
            score->leaderboardIdentifier = "Distance";
            score->value = 10;
            ScorePtr reported(std::move(score));
            bool failed = false;
            GKScore::reportScores({ reported }, [&](ErrorPtr error) { failed = error != nullptr; });
            EXPECT_TRUE(failed);

            int runs = 0;
            player->setAuthenticateHandler([&](display::ViewController* view, ErrorPtr error) {
                EXPECT_EQ(view, nullptr);
                EXPECT_EQ(error, nullptr);
                ++runs;
            });
            EXPECT_EQ(runs, 1);
            EXPECT_TRUE(player->isAuthenticated());
            EXPECT_EQ(player->alias, "Player");
            EXPECT_EQ(player->playerID, "G:1");

            for (int64_t value : { int64_t(10), (int64_t(1) << 40) + 5, int64_t(7) })
            {
                reported->value = value;
                GKScore::reportScores({ reported }, [&](ErrorPtr error) { EXPECT_EQ(error, nullptr); });
            }

            GKLeaderboard board;
            board.identifier = "Distance";
            board.rangeLocation = 1;
            board.rangeLength = 1;
            std::vector<ScorePtr> loaded;
            board.loadScoresWithCompletionHandler([&](std::vector<ScorePtr> scores, ErrorPtr error) {
                EXPECT_EQ(error, nullptr);
                loaded = std::move(scores);
            });
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0]->value, (int64_t(1) << 40) + 5);   // the best kept
            EXPECT_EQ(loaded[0]->rank, 1);
            EXPECT_EQ(loaded[0]->playerID, "G:1");
            ASSERT_NE(board.localPlayerScore, nullptr);
            EXPECT_EQ(board.localPlayerScore->rank, 1);
            EXPECT_EQ(board.maxRange, 1u);
            EXPECT_FALSE(board.isLoading());

            board.identifier = "Other";
            board.loadScoresWithCompletionHandler([&](std::vector<ScorePtr> scores, ErrorPtr) { loaded = std::move(scores); });
            EXPECT_TRUE(loaded.empty());
            EXPECT_EQ(board.localPlayerScore, nullptr);
        }

        TEST_F(GameServiceTest, Local_ProgressIsKeptAtItsHighestAndResetEmptiesIt)
        {
            SetKitMode(kGameServiceKit, "local");
            ASSERT_TRUE(LoadGameServiceBundle(kGameKitBundlePath));
            SignIn();
            auto progress = std::make_shared<GKAchievement>();
            progress->identifier = "Egg";
            for (double percent : { 60.0, 40.0, 120.0 })
            {
                progress->percentComplete = percent;
                GKAchievement::reportAchievements({ progress }, [](ErrorPtr error) { EXPECT_EQ(error, nullptr); });
            }
            std::vector<AchievementPtr> loaded;
            auto load = [&] {
                GKAchievement::loadAchievementsWithCompletionHandler([&](std::vector<AchievementPtr> achievements, ErrorPtr error) {
                    EXPECT_EQ(error, nullptr);
                    loaded = std::move(achievements);
                });
            };
            load();
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0]->identifier, "Egg");
            EXPECT_EQ(loaded[0]->percentComplete, 100.0);
            EXPECT_TRUE(loaded[0]->completed);

            GKAchievement::resetAchievementsWithCompletionHandler([](ErrorPtr error) { EXPECT_EQ(error, nullptr); });
            load();
            EXPECT_TRUE(loaded.empty());
        }

        TEST_F(GameServiceTest, Local_HasNoFriendsPhotosOrDescriptions)
        {
            SetKitMode(kGameServiceKit, "local");
            ASSERT_TRUE(LoadGameServiceBundle(kGameKitBundlePath));
            SignIn();
            bool friendsAnswered = false, descriptionsAnswered = false, photoFailed = false;
            GKLocalPlayer::localPlayer()->loadFriendPlayersWithCompletionHandler([&](std::vector<PlayerPtr> friends, ErrorPtr error) {
                EXPECT_TRUE(friends.empty());
                EXPECT_EQ(error, nullptr);
                friendsAnswered = true;
            });
            GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler([&](std::vector<AchievementDescriptionPtr> all, ErrorPtr) {
                EXPECT_TRUE(all.empty());
                descriptionsAnswered = true;
            });
            GKLocalPlayer::localPlayer()->loadPhotoForSize(0, [&](ImagePtr image, ErrorPtr error) { photoFailed = image == nullptr && error != nullptr; });
            EXPECT_TRUE(friendsAnswered);
            EXPECT_TRUE(descriptionsAnswered);
            EXPECT_TRUE(photoFailed);
        }

        TEST_F(GameServiceTest, Scripted_FriendsPlayersPhotosAndFailures)
        {
            ScriptedGameService script;
            script.signedIn = true;
            script.friends = { { "Ann", "G:2", GKImage{ 2, 2, { 1, 2, 3 } } }, { "Bob", "G:3", std::nullopt } };
            script.players = { { "Bob", "G:3", std::nullopt }, { "Cy", "G:4", std::nullopt } };
            SetScriptedGameService(script);

            std::vector<PlayerPtr> found;
            GKPlayer::loadPlayersForIdentifiers({ "G:4", "G:9", "G:3" }, [&](std::vector<PlayerPtr> players, ErrorPtr) { found = std::move(players); });
            ASSERT_EQ(found.size(), 2u);
            EXPECT_EQ(found[0]->alias, "Cy");
            EXPECT_FALSE(found[0]->isFriend);
            EXPECT_TRUE(found[1]->isFriend);

            std::vector<PlayerPtr> friends;
            GKLocalPlayer::localPlayer()->loadFriendPlayersWithCompletionHandler([&](std::vector<PlayerPtr> all, ErrorPtr) { friends = std::move(all); });
            ASSERT_EQ(friends.size(), 2u);
            ImagePtr photo;
            friends[0]->loadPhotoForSize(0, [&](ImagePtr image, ErrorPtr) { photo = image; });
            ASSERT_NE(photo, nullptr);
            EXPECT_EQ(photo->png, (std::vector<uint8_t>{ 1, 2, 3 }));

            script.friendsFail = true;
            script.scoreFails = true;
            SetScriptedGameService(script);
            ErrorPtr friendsError, scoreError;
            GKLocalPlayer::localPlayer()->loadFriendsWithCompletionHandler([&](std::vector<std::string>, ErrorPtr error) { friendsError = error; });
            GKScore::reportScores({ std::make_shared<GKScore>() }, [&](ErrorPtr error) { scoreError = error; });
            EXPECT_NE(friendsError, nullptr);
            EXPECT_NE(scoreError, nullptr);
        }

        TEST_F(GameServiceTest, Scripted_LoginViewFinishesAtTheNextPump)
        {
            ScriptedGameService script;
            script.showsLoginView = true;
            SetScriptedGameService(script);
            display::ViewController root;
            std::vector<std::string> runs;
            GKLocalPlayer::localPlayer()->setAuthenticateHandler([&](display::ViewController* view, ErrorPtr error) {
                runs.push_back(view != nullptr ? "view" : (error == nullptr ? "signed in" : "failed"));
                if (view != nullptr)
                    root.PresentViewController(view);
            });
            EXPECT_EQ(runs, (std::vector<std::string>{ "view" }));
            EXPECT_FALSE(GKLocalPlayer::localPlayer()->isAuthenticated());
            PumpKitReplies();
            EXPECT_EQ(runs, (std::vector<std::string>{ "view", "signed in" }));
            EXPECT_EQ(root.PresentedViewController(), nullptr);
            EXPECT_TRUE(GKLocalPlayer::localPlayer()->isAuthenticated());
        }

        TEST_F(GameServiceTest, ViewController_FinishesOnceAtThePumpWhilePresented)
        {
            SetScriptedGameService(ScriptedGameService());
            display::ViewController root;
            auto view = std::unique_ptr<GKGameCenterViewController>(
                dynamic_cast<GKGameCenterViewController*>(app::ClassRegistry::Shared().Make("GKGameCenterViewController")));
            ASSERT_NE(view, nullptr);
            int finished = 0;
            view->gameCenterControllerDidFinish = [&](GKGameCenterViewController* done) {
                EXPECT_EQ(done, view.get());
                ++finished;
                root.DismissViewController();
            };
            PumpKitReplies();
            EXPECT_EQ(finished, 0);   // not presented yet
            root.PresentViewController(view.get());
            PumpKitReplies();
            PumpKitReplies();
            EXPECT_EQ(finished, 1);
        }

        TEST_F(GameServiceTest, Scripted_HeldAndThreadedCompletions)
        {
            ScriptedGameService script;
            script.signedIn = true;
            script.completion = ScriptedCompletion::Held;
            SetScriptedGameService(script);
            int answered = 0;
            GKAchievement::loadAchievementsWithCompletionHandler([&](std::vector<AchievementPtr>, ErrorPtr) { ++answered; });
            GKAchievement::loadAchievementsWithCompletionHandler([&](std::vector<AchievementPtr>, ErrorPtr) { ++answered; });
            EXPECT_EQ(answered, 0);
            EXPECT_EQ(RunHeldGameServiceCompletions(5), 2);
            EXPECT_EQ(answered, 2);

            script.completion = ScriptedCompletion::Threaded;
            SetScriptedGameService(script);
            std::atomic<int> threaded{ 0 };
            for (int i = 0; i < 4; ++i)
                GKScore::reportScores({ std::make_shared<GKScore>() }, [&](ErrorPtr) { ++threaded; });
            FinishGameServiceWork();
            EXPECT_EQ(threaded.load(), 4);
            EXPECT_EQ(GameServiceCalls().size(), 4u);
        }
    }
}
