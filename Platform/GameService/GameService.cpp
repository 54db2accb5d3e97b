#include "Platform/GameService/GameService.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/GameService/Testing/ScriptedGameService.h"
#include "Platform/KitJournal/KitJournal.h"

namespace gk
{
    namespace
    {
        struct State
        {
            std::mutex mutex;
            bool scripted = false;   // a test's script replaces the local mode
            bool loaded = false;
            ScriptedGameService script;
            bool authenticated = false;
            std::vector<std::string> calls;
            std::vector<std::function<void()>> held;
            std::vector<std::thread> threads;
            // Main thread: presented views waiting for the pump.
            std::vector<GKGameCenterViewController*> views;
            std::unique_ptr<display::ViewController> loginView;
            std::function<void(display::ViewController*, ErrorPtr)> loginHandler;
        };

        // Never destroyed: held completions may outlive static teardown.
        State& TheState()
        {
            static State* const s_State = new State();
            return *s_State;
        }

        // Its fields are set when the service is installed (main thread),
        // before any completion reads them.
        const std::shared_ptr<GKLocalPlayer>& TheLocalPlayer()
        {
            static const std::shared_ptr<GKLocalPlayer> s_Player = std::make_shared<GKLocalPlayer>();
            return s_Player;
        }

        ErrorPtr Failure(const char* what) { return std::make_shared<GKError>(GKError{ what }); }

        void Record(std::string call)
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.calls.push_back(std::move(call));
        }

        std::string Joined(const std::vector<std::string>& texts)
        {
            std::string joined;
            for (const std::string& text : texts)
                joined += (joined.empty() ? "" : ", ") + text;
            return joined;
        }

        // Runs a completion where the script says (inside the request in local mode).
        void Complete(std::function<void()> work)
        {
            State& state = TheState();
            std::unique_lock<std::mutex> lock(state.mutex);
            ScriptedCompletion mode = state.scripted ? state.script.completion : ScriptedCompletion::Inline;
            if (mode == ScriptedCompletion::Held)
            {
                state.held.push_back(std::move(work));
                return;
            }
            if (mode == ScriptedCompletion::Threaded)
            {
                state.threads.emplace_back(std::move(work));
                return;
            }
            lock.unlock();
            work();
        }

        template <class T>
        T Read(T ScriptedGameService::*field)
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            return state.script.*field;
        }

        PlayerPtr MakePlayer(const ScriptedPlayer& scripted, bool isFriend)
        {
            auto player = std::make_shared<GKPlayer>();
            player->alias = scripted.alias;
            player->playerID = scripted.playerID;
            player->isFriend = isFriend;
            return player;
        }

        const ScriptedPlayer* FindPlayer(const std::vector<ScriptedPlayer>& players, const std::string& id)
        {
            for (const ScriptedPlayer& player : players)
                if (player.playerID == id)
                    return &player;
            return nullptr;
        }

        ScorePtr MakeScore(const ScriptedScore& scripted)
        {
            auto score = std::make_shared<GKScore>();
            score->leaderboardIdentifier = scripted.leaderboardID;
            score->value = scripted.value;
            score->date = scripted.date;
            score->formattedValue = scripted.formattedValue.empty() ? std::to_string(scripted.value) : scripted.formattedValue;
            score->playerID = scripted.playerID;
            score->player = std::make_shared<GKPlayer>();
            score->player->playerID = scripted.playerID;
            score->rank = scripted.rank;
            return score;
        }

        void PumpGameService()
        {
            State& state = TheState();
            // Views presented before this pump finish now; a finish handler
            // that presents again waits for the next pump.
            std::vector<GKGameCenterViewController*> views = state.views;
            for (GKGameCenterViewController* view : views)
            {
                auto still = std::find(state.views.begin(), state.views.end(), view);
                if (still == state.views.end() || view->PresentingViewController() == nullptr)
                    continue;
                state.views.erase(still);
                // The handler may destroy the view: it runs from a copy.
                std::function<void(GKGameCenterViewController*)> finish = view->gameCenterControllerDidFinish;
                if (finish)
                    finish(view);
            }
            if (state.loginView != nullptr && state.loginView->PresentingViewController() != nullptr)
            {
                state.loginView->PresentingViewController()->DismissViewController();
                state.loginView.reset();
                auto handler = std::move(state.loginHandler);
                bool succeeds;
                {
                    std::lock_guard<std::mutex> lock(state.mutex);
                    succeeds = state.script.signInSucceeds;
                    state.authenticated = succeeds;
                }
                Complete([handler, succeeds] { handler(nullptr, succeeds ? nullptr : Failure("sign-in cancelled")); });
            }
        }

        void RegisterClasses(bool older)
        {
            app::ClassRegistry& registry = app::ClassRegistry::Shared();
            auto add = [&registry](const char* name, const char* base, std::vector<std::string> methods, std::function<app::Object*()> make) {
                registry.Register(app::ClassInfo{ name, base, {}, std::move(methods), std::move(make) });
            };
            add("GKPlayer", "", older ? std::vector<std::string>{ "isFriend" } : std::vector<std::string>{}, [] { return new GKPlayer(); });
            add("GKLocalPlayer", "GKPlayer",
                older ? std::vector<std::string>{ "authenticateWithCompletionHandler:", "loadFriendsWithCompletionHandler:" }
                      : std::vector<std::string>{ "setAuthenticateHandler:", "loadFriendPlayersWithCompletionHandler:" },
                nullptr);
            add("GKScore", "", older ? std::vector<std::string>{ "category", "playerID" } : std::vector<std::string>{ "leaderboardIdentifier", "player" },
                [] { return new GKScore(); });
            add("GKAchievement", "", {}, [] { return new GKAchievement(); });
            add("GKAchievementDescription", "", {}, [] { return new GKAchievementDescription(); });
            add("GKLeaderboard", "", older ? std::vector<std::string>{ "category" } : std::vector<std::string>{ "identifier" },
                [] { return new GKLeaderboard(); });
            add("GKGameCenterViewController", "", {}, [] { return new GKGameCenterViewController(); });
        }

        const char* const kClassNames[] = { "GKPlayer", "GKLocalPlayer", "GKScore", "GKAchievement", "GKAchievementDescription", "GKLeaderboard",
                                            "GKGameCenterViewController" };

        ScriptedGameService LocalService()
        {
            ScriptedGameService local;
            std::string value;
            if (GetBundleInfoValue("GameServicePlayerAlias", value))
                local.localPlayer.alias = value;
            if (GetBundleInfoValue("GameServicePlayerID", value))
                local.localPlayer.playerID = value;
            return local;
        }

        void JoinThreads()
        {
            State& state = TheState();
            for (;;)
            {
                std::vector<std::thread> running;
                {
                    std::lock_guard<std::mutex> lock(state.mutex);
                    running.swap(state.threads);
                }
                if (running.empty())
                    return;
                for (std::thread& thread : running)
                    thread.join();
            }
        }
    }

    bool LoadGameServiceBundle(const std::string& path)
    {
        State& state = TheState();
        if (path != kGameKitBundlePath)
            return false;
        bool older;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.loaded)
                return true;
            if (!state.scripted)
            {
                if (GetKitMode(kGameServiceKit, "") != "local")
                    return false;
                state.script = LocalService();
                state.authenticated = false;
            }
            state.loaded = true;
            older = state.script.olderGeneration;
            TheLocalPlayer()->alias = state.script.localPlayer.alias;
            TheLocalPlayer()->playerID = state.script.localPlayer.playerID;
        }
        RegisterClasses(older);
        RegisterKitPump(kGameServiceKit, &PumpGameService);
        return true;
    }

    void ResetGameService()
    {
        JoinThreads();
        State& state = TheState();
        for (const char* name : kClassNames)
            app::ClassRegistry::Shared().Unregister(name);
        UnregisterKitPump(kGameServiceKit);
        state.views.clear();
        state.loginView.reset();
        state.loginHandler = nullptr;
        std::lock_guard<std::mutex> lock(state.mutex);
        state.scripted = false;
        state.loaded = false;
        state.script = ScriptedGameService();
        state.authenticated = false;
        state.calls.clear();
        state.held.clear();
    }

    void SetScriptedGameService(const ScriptedGameService& service)
    {
        ResetGameService();
        State& state = TheState();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.scripted = true;
            state.script = service;
            state.authenticated = service.signedIn;
        }
        LoadGameServiceBundle(kGameKitBundlePath);
    }

    void FinishGameServiceWork() { JoinThreads(); }

    int RunHeldGameServiceCompletions(int count)
    {
        int run = 0;
        for (; run < count; ++run)
        {
            std::function<void()> work;
            {
                State& state = TheState();
                std::lock_guard<std::mutex> lock(state.mutex);
                if (state.held.empty())
                    break;
                work = std::move(state.held.front());
                state.held.erase(state.held.begin());
            }
            work();
        }
        return run;
    }

    std::vector<std::string> GameServiceCalls()
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        return state.calls;
    }

    // Players ------------------------------------------------------------

    void GKPlayer::loadPhotoForSize(int size, std::function<void(ImagePtr, ErrorPtr)> handler) const
    {
        Record("loadPhotoForSize(" + playerID + ", " + std::to_string(size) + ")");
        ImagePtr photo;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            const ScriptedPlayer* found = playerID == state.script.localPlayer.playerID ? &state.script.localPlayer : nullptr;
            if (found == nullptr)
                found = FindPlayer(state.script.friends, playerID);
            if (found == nullptr)
                found = FindPlayer(state.script.players, playerID);
            if (found != nullptr && found->photo)
                photo = std::make_shared<GKImage>(*found->photo);
        }
        Complete([handler = std::move(handler), photo] { handler(photo, photo ? nullptr : Failure("no photo")); });
    }

    void GKPlayer::loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                             std::function<void(std::vector<PlayerPtr>, ErrorPtr)> handler)
    {
        Record("loadPlayersForIdentifiers(" + Joined(identifiers) + ")");
        std::vector<PlayerPtr> found;
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.usersFail;
            for (const std::string& id : identifiers)
                if (const ScriptedPlayer* player = FindPlayer(state.script.players, id))
                    found.push_back(MakePlayer(*player, FindPlayer(state.script.friends, id) != nullptr));
        }
        Complete([handler = std::move(handler), found = std::move(found), fails]() mutable {
            if (fails)
                handler({}, Failure("players lookup failed"));
            else
                handler(std::move(found), nullptr);
        });
    }

    std::shared_ptr<GKLocalPlayer> GKLocalPlayer::localPlayer()
    {
        return TheLocalPlayer();
    }

    bool GKLocalPlayer::isAuthenticated() const
    {
        State& state = TheState();
        std::lock_guard<std::mutex> lock(state.mutex);
        return state.authenticated;
    }

    bool GKLocalPlayer::isUnderage() const { return isAuthenticated() && Read(&ScriptedGameService::underage); }

    void GKLocalPlayer::setAuthenticateHandler(std::function<void(display::ViewController*, ErrorPtr)> handler)
    {
        Record("setAuthenticateHandler");
        State& state = TheState();
        bool loginView, succeeds;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            loginView = state.script.showsLoginView && !state.authenticated;
            succeeds = state.script.signInSucceeds;
        }
        if (loginView)
        {
            state.loginView = std::make_unique<display::ViewController>();
            state.loginHandler = handler;
            display::ViewController* view = state.loginView.get();
            Complete([handler, view] { handler(view, nullptr); });
            return;
        }
        Complete([handler, succeeds] {
            State& completed = TheState();
            {
                std::lock_guard<std::mutex> lock(completed.mutex);
                completed.authenticated = completed.authenticated || succeeds;
            }
            handler(nullptr, succeeds ? nullptr : Failure("sign-in failed"));
        });
    }

    void GKLocalPlayer::authenticateWithCompletionHandler(std::function<void(ErrorPtr)> handler)
    {
        setAuthenticateHandler([handler = std::move(handler)](display::ViewController* view, ErrorPtr error) {
            if (view == nullptr)
                handler(error);
        });
    }

    void GKLocalPlayer::loadFriendPlayersWithCompletionHandler(std::function<void(std::vector<PlayerPtr>, ErrorPtr)> handler)
    {
        Record("loadFriendPlayers");
        std::vector<PlayerPtr> friends;
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.friendsFail;
            for (const ScriptedPlayer& player : state.script.friends)
                friends.push_back(MakePlayer(player, true));
        }
        Complete([handler = std::move(handler), friends = std::move(friends), fails]() mutable {
            if (fails)
                handler({}, Failure("friends request failed"));
            else
                handler(std::move(friends), nullptr);
        });
    }

    void GKLocalPlayer::loadFriendsWithCompletionHandler(std::function<void(std::vector<std::string>, ErrorPtr)> handler)
    {
        Record("loadFriends");
        std::vector<std::string> ids;
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.friendsFail;
            for (const ScriptedPlayer& player : state.script.friends)
                ids.push_back(player.playerID);
        }
        Complete([handler = std::move(handler), ids = std::move(ids), fails]() mutable {
            if (fails)
                handler({}, Failure("friends request failed"));
            else
                handler(std::move(ids), nullptr);
        });
    }

    // Scores and leaderboards ---------------------------------------------

    void GKScore::reportScores(const std::vector<ScorePtr>& scores, std::function<void(ErrorPtr)> handler)
    {
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.scoreFails || !state.authenticated;
            for (const ScorePtr& score : scores)
            {
                state.calls.push_back("reportScores(" + score->leaderboardIdentifier + ", " + std::to_string(score->value) + ")");
                if (fails)
                    continue;
                // The board keeps each player's best.
                const std::string& player = state.script.localPlayer.playerID;
                auto best = std::find_if(state.script.scores.begin(), state.script.scores.end(), [&](const ScriptedScore& kept) {
                    return kept.leaderboardID == score->leaderboardIdentifier && kept.playerID == player;
                });
                if (best == state.script.scores.end())
                    best = state.script.scores.insert(state.script.scores.end(), ScriptedScore{ score->leaderboardIdentifier, score->value, score->date, "", player, 0 });
                else if (best->value < score->value)
                {
                    best->value = score->value;
                    best->date = score->date;
                }
            }
        }
        Complete([handler = std::move(handler), fails] { handler(fails ? Failure("score report failed") : nullptr); });
    }

    bool GKLeaderboard::initWithPlayerIDs(const std::vector<std::string>& playerIDs)
    {
        Record("initWithPlayerIDs(" + Joined(playerIDs) + ")");
        if (!Read(&ScriptedGameService::playerIDsResolve))
            return false;
        m_PlayerIDs = playerIDs;
        return true;
    }

    void GKLeaderboard::loadScoresWithCompletionHandler(std::function<void(std::vector<ScorePtr>, ErrorPtr)> handler)
    {
        *m_Loading = true;
        // The answer, made under the lock and set on the board by the completion.
        struct Answer
        {
            bool fails = false;
            std::vector<ScorePtr> scores;
            ScorePtr localPlayerScore;
            uint32_t maxRange = 0;
            std::string title;
        };
        auto answer = std::make_shared<Answer>();
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.calls.push_back("loadScores(" + identifier + ", " + std::to_string(rangeLocation) + ", " + std::to_string(rangeLength) + ", " +
                                  std::to_string(playerScope) + ", " + std::to_string(timeScope) + ")");
            if (const std::optional<ScriptedLeaderboard>& fixed = state.script.leaderboard)
            {
                answer->fails = fixed->fails;
                for (const ScriptedScore& score : fixed->scores)
                    answer->scores.push_back(MakeScore(score));
                answer->localPlayerScore = fixed->localPlayerScore ? MakeScore(*fixed->localPlayerScore) : nullptr;
                answer->maxRange = fixed->maxRange;
                answer->title = fixed->title;
            }
            else
            {
                // The board as reported this run, best first (ranked by pointer: no copies).
                const std::string& local = state.script.localPlayer.playerID;
                std::vector<const ScriptedScore*> ranked;
                ranked.reserve(state.script.scores.size());
                for (const ScriptedScore& score : state.script.scores)
                {
                    bool inScope = m_PlayerIDs.empty() || std::find(m_PlayerIDs.begin(), m_PlayerIDs.end(), score.playerID) != m_PlayerIDs.end();
                    if (playerScope == 1)
                        inScope = inScope && (score.playerID == local || FindPlayer(state.script.friends, score.playerID) != nullptr);
                    if (score.leaderboardID == identifier && inScope)
                        ranked.push_back(&score);
                }
                std::stable_sort(ranked.begin(), ranked.end(), [](const ScriptedScore* a, const ScriptedScore* b) { return a->value > b->value; });
                const size_t first = static_cast<size_t>(std::max(rangeLocation, 1) - 1);
                const size_t end = std::min(ranked.size(), first + static_cast<size_t>(std::max(rangeLength, 0)));
                answer->scores.reserve(end > first ? end - first : 0);
                for (size_t i = 0; i < ranked.size(); ++i)
                {
                    const bool inRange = i >= first && i < end;
                    const bool isLocal = ranked[i]->playerID == local;
                    if (!inRange && !isLocal)
                        continue;
                    ScorePtr score = MakeScore(*ranked[i]);
                    score->rank = static_cast<int32_t>(i + 1);
                    if (isLocal)
                        answer->localPlayerScore = score;
                    if (inRange)
                        answer->scores.push_back(std::move(score));
                }
                answer->maxRange = static_cast<uint32_t>(ranked.size());
                answer->title = identifier;
            }
        }
        Complete([this, handler = std::move(handler), answer, loading = m_Loading] {
            if (!answer->fails)
            {
                localPlayerScore = answer->localPlayerScore;
                maxRange = answer->maxRange;
                title = answer->title;
            }
            *loading = false;
            handler(answer->fails ? std::vector<ScorePtr>() : std::move(answer->scores), answer->fails ? Failure("leaderboard load failed") : nullptr);
        });
    }

    bool GKLeaderboard::isLoading() const { return *m_Loading; }

    // Achievements ----------------------------------------------------------

    void GKAchievement::loadAchievementsWithCompletionHandler(std::function<void(std::vector<AchievementPtr>, ErrorPtr)> handler)
    {
        Record("loadAchievements");
        std::vector<AchievementPtr> achievements;
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.achievementsFail;
            for (const GKAchievement& achievement : state.script.achievements)
                achievements.push_back(std::make_shared<GKAchievement>(achievement));
        }
        Complete([handler = std::move(handler), achievements = std::move(achievements), fails]() mutable {
            if (fails)
                handler({}, Failure("achievements request failed"));
            else
                handler(std::move(achievements), nullptr);
        });
    }

    void GKAchievement::reportAchievements(const std::vector<AchievementPtr>& achievements, std::function<void(ErrorPtr)> handler)
    {
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.progressFails || !state.authenticated;
            for (const AchievementPtr& reported : achievements)
            {
                char percent[32];
                std::snprintf(percent, sizeof(percent), "%g", reported->percentComplete);
                state.calls.push_back("reportAchievements(" + reported->identifier + ", " + percent + ")");
                if (fails)
                    continue;
                auto kept = std::find_if(state.script.achievements.begin(), state.script.achievements.end(),
                                         [&](const GKAchievement& a) { return a.identifier == reported->identifier; });
                if (kept == state.script.achievements.end())
                {
                    kept = state.script.achievements.insert(state.script.achievements.end(), GKAchievement());
                    kept->identifier = reported->identifier;
                }
                kept->percentComplete = std::max(kept->percentComplete, std::min(reported->percentComplete, 100.0));
                kept->completed = kept->percentComplete >= 100.0;
                kept->lastReportedDate = reported->lastReportedDate;
            }
        }
        Complete([handler = std::move(handler), fails] { handler(fails ? Failure("progress report failed") : nullptr); });
    }

    void GKAchievement::resetAchievementsWithCompletionHandler(std::function<void(ErrorPtr)> handler)
    {
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.calls.push_back("resetAchievements");
            fails = state.script.resetFails;
            if (!fails)
                state.script.achievements.clear();
        }
        Complete([handler = std::move(handler), fails] { handler(fails ? Failure("reset failed") : nullptr); });
    }

    void GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
        std::function<void(std::vector<AchievementDescriptionPtr>, ErrorPtr)> handler)
    {
        Record("loadAchievementDescriptions");
        std::vector<AchievementDescriptionPtr> descriptions;
        bool fails;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            fails = state.script.descriptionsFail;
            for (const ScriptedDescription& scripted : state.script.descriptions)
            {
                auto description = std::make_shared<GKAchievementDescription>();
                description->identifier = scripted.identifier;
                description->title = scripted.title;
                description->achievedDescription = scripted.achievedDescription;
                description->unachievedDescription = scripted.unachievedDescription;
                description->hidden = scripted.hidden;
                description->maximumPoints = scripted.maximumPoints;
                descriptions.push_back(std::move(description));
            }
        }
        Complete([handler = std::move(handler), descriptions = std::move(descriptions), fails]() mutable {
            if (fails)
                handler({}, Failure("descriptions request failed"));
            else
                handler(std::move(descriptions), nullptr);
        });
    }

    void GKAchievementDescription::loadImageWithCompletionHandler(std::function<void(ImagePtr, ErrorPtr)> handler) const
    {
        Record("loadImage(" + identifier + ")");
        ImagePtr image;
        {
            State& state = TheState();
            std::lock_guard<std::mutex> lock(state.mutex);
            for (const ScriptedDescription& scripted : state.script.descriptions)
                if (scripted.identifier == identifier && scripted.image)
                    image = std::make_shared<GKImage>(*scripted.image);
        }
        Complete([handler = std::move(handler), image] { handler(image, image ? nullptr : Failure("no image")); });
    }

    // The service's view ----------------------------------------------------

    GKGameCenterViewController::GKGameCenterViewController() { TheState().views.push_back(this); }

    GKGameCenterViewController::~GKGameCenterViewController()
    {
        std::vector<GKGameCenterViewController*>& views = TheState().views;
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
    }
}
