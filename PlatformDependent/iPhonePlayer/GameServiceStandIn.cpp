#include "PlatformDependent/iPhonePlayer/GameServiceStandIn.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace GameCenter
{
    namespace
    {
        struct Service
        {
            std::mutex mutex;
            ScriptedGameService script;
            bool authenticated = false;
            bool hasAchievementCache = false;
            std::vector<AchievementRecord> achievementCache;
            bool showBanner = false;
            std::vector<std::string> calls;
            std::vector<std::function<void()>> held;
            int userImageInstanceID = 0;    // main thread
            int emptyImageInstanceID = 0;   // main thread
        };

        // Never destroyed: held completions keep script handles, which must
        // not be released after the runtime is gone.
        Service& TheService()
        {
            static Service* const s_Service = new Service();
            return *s_Service;
        }

        // The completion threads started and not yet joined.
        struct CompletionThreads
        {
            std::mutex mutex;
            std::vector<std::thread> threads;
            ~CompletionThreads() { JoinAll(); }
            void JoinAll()
            {
                std::vector<std::thread> running;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    running.swap(threads);
                }
                for (std::thread& thread : running)
                    thread.join();
            }
        };
        CompletionThreads& Threads()
        {
            static CompletionThreads s_Threads;
            return s_Threads;
        }

        std::atomic<int> s_LiveLeaderboards{0};

        void Record(std::string call)
        {
            Service& service = TheService();
            std::lock_guard<std::mutex> lock(service.mutex);
            service.calls.push_back(std::move(call));
        }

        std::string Joined(const std::vector<std::string>& texts)
        {
            std::string joined;
            for (const std::string& text : texts)
                joined += (joined.empty() ? "" : ", ") + text;
            return joined;
        }

        std::string Number(double value)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", value);
            return text;
        }

        // Runs the completion where the script says: on a thread of its own or in the request.
        void Complete(std::function<void()> work)
        {
            bool onThread;
            {
                Service& service = TheService();
                std::lock_guard<std::mutex> lock(service.mutex);
                if (service.script.holdCompletions)
                {
                    service.held.push_back(std::move(work));
                    return;
                }
                onThread = service.script.completeOnServiceThread;
            }
            if (!onThread)
            {
                work();
                return;
            }
            CompletionThreads& threads = Threads();
            std::lock_guard<std::mutex> lock(threads.mutex);
            threads.threads.emplace_back(std::move(work));
        }

        bool IsAuthenticated()
        {
            Service& service = TheService();
            std::lock_guard<std::mutex> lock(service.mutex);
            return service.authenticated;
        }
    }

    void SetScriptedGameService(const ScriptedGameService& script)
    {
        FinishGameServiceWork();
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        service.script = script;
        service.authenticated = script.available && script.signedIn;
        service.hasAchievementCache = false;
        service.achievementCache.clear();
        service.showBanner = false;
        service.calls.clear();
        service.held.clear();
        service.userImageInstanceID = 0;
        service.emptyImageInstanceID = 0;
    }

    int RunHeldGameServiceCompletions(int count)
    {
        int run = 0;
        for (; run < count; ++run)
        {
            std::function<void()> work;
            {
                Service& service = TheService();
                std::lock_guard<std::mutex> lock(service.mutex);
                if (service.held.empty())
                    break;
                work = std::move(service.held.front());
                service.held.erase(service.held.begin());
            }
            work();
        }
        return run;
    }

    void FinishGameServiceWork() { Threads().JoinAll(); }

    std::vector<std::string> GameServiceCalls()
    {
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        return service.calls;
    }

    int LiveLeaderboardRequestCount() { return s_LiveLeaderboards.load(); }

    GcLocalUser& GcLocalUser::GetInstance()
    {
        static GcLocalUser s_User;
        return s_User;
    }

    void GcLocalUser::Authenticate()
    {
        Record("Authenticate()");
        Service& service = TheService();
        bool available, authenticated, succeeds;
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            available = service.script.available;
            authenticated = service.authenticated;
            succeeds = service.script.signInSucceeds;
        }
        if (!available || authenticated)
        {
            InvokeGameCenterCallback("AuthenticateCallbackWrapper", available ? 1 : 0);
            return;
        }
        Complete([succeeds] {
            if (succeeds)
            {
                Service& completed = TheService();
                std::lock_guard<std::mutex> lock(completed.mutex);
                completed.authenticated = true;
            }
            TriggerCallbackOnMainThread("AuthenticateCallbackWrapper", succeeds ? 1 : 0);
        });
    }

    bool GcLocalUser::GetAuthenticated() { return IsAuthenticated(); }

    std::string GcLocalUser::GetUserName()
    {
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        return service.authenticated ? service.script.localPlayer.alias : std::string();
    }

    std::string GcLocalUser::GetUserID()
    {
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        return service.authenticated ? service.script.localPlayer.playerID : std::string();
    }

    bool GcLocalUser::GetIsUnderage()
    {
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        return service.authenticated && service.script.underage;
    }

    ScriptingObjectPtr GcLocalUser::GetUserImage()
    {
        Service& service = TheService();
        std::optional<Image> photo;
        int* cached;
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            if (service.authenticated)
                photo = service.script.localPhoto;
            cached = service.authenticated ? &service.userImageInstanceID : &service.emptyImageInstanceID;
        }
        // One texture per picture, made on first read (main thread only, like the cache).
        if (*cached != 0)
            if (ScriptingObjectPtr existing = Scripting::GetScriptingWrapperForInstanceID(*cached))
                return existing;
        ScriptingObjectPtr image = CreateTextureObject(photo ? &*photo : nullptr);
        *cached = Scripting::GetInstanceIDFromScriptingWrapper(image);
        return image;
    }

    void GcLocalUser::LoadFriends()
    {
        Record("LoadFriends()");
        if (!IsAuthenticated())
        {
            InvokeGameCenterCallback("TriggerFriendsCallbackWrapper", 0);
            return;
        }
        Service& service = TheService();
        std::vector<LoadedPlayer> friends;
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            if (!service.script.friendsFail)
                friends = service.script.friends;
        }
        for (LoadedPlayer& player : friends)
            player.player.isFriend = true;
        Complete([friends = std::move(friends)]() mutable {
            TriggerDeliveryOnMainThread(MakePlayersDelivery(PlayerFlow::Friends, std::move(friends)));
        });
    }

    void GcLocalUser::LoadUsers(std::vector<std::string> userIDs)
    {
        Record("LoadUsers(" + Joined(userIDs) + ")");
        if (userIDs.empty())
        {
            TriggerCallbackOnMainThread("TriggerUsersCallbackWrapper");
            return;
        }
        Service& service = TheService();
        bool fails;
        std::vector<LoadedPlayer> found;
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            fails = service.script.usersFail;
            for (const std::string& id : userIDs)
                for (const LoadedPlayer& player : service.script.players)
                    if (player.player.playerID == id)
                    {
                        LoadedPlayer loaded = player;
                        loaded.player.isFriend = std::any_of(service.script.friends.begin(), service.script.friends.end(),
                                                             [&](const LoadedPlayer& f) { return f.player.playerID == id; });
                        found.push_back(std::move(loaded));
                        break;
                    }
        }
        Complete([fails, found = std::move(found)]() mutable {
            if (fails)
                TriggerCallbackOnMainThread("TriggerUsersCallbackWrapper");
            else
                TriggerDeliveryOnMainThread(MakePlayersDelivery(PlayerFlow::Users, std::move(found)));
        });
    }

    void GcAchievement::LoadAchievements()
    {
        Record("LoadAchievements()");
        Complete([] {
            Service& service = TheService();
            bool fails;
            std::vector<AchievementRecord> achievements;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                fails = service.script.achievementsFail;
                if (!fails)
                {
                    achievements = service.script.achievements;
                    service.achievementCache = achievements;
                    service.hasAchievementCache = true;
                }
            }
            if (fails)
                printf_console("Failed to load achievements %s\n", "(the service refused)");
            TriggerDeliveryOnMainThread(MakeAchievementsDelivery(std::move(achievements)));
        });
    }

    void GcAchievement::ReportProgress(const std::string& identifier, double progress)
    {
        Record("ReportProgress(" + identifier + ", " + Number(progress) + ")");
        Complete([identifier, progress] {
            Service& service = TheService();
            bool report = true;
            bool succeeded;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                if (!service.hasAchievementCache)
                {
                    // The cache comes from a load first; a failed load reports nothing.
                    if (service.script.achievementsFail)
                        return;
                    service.achievementCache = service.script.achievements;
                    service.hasAchievementCache = true;
                }
                auto known = std::find_if(service.achievementCache.begin(), service.achievementCache.end(),
                                          [&](const AchievementRecord& a) { return a.identifier == identifier; });
                if (known != service.achievementCache.end())
                {
                    if (known->percentComplete >= 100.0 || known->percentComplete >= progress)
                        report = false;
                    else
                        known->percentComplete = progress;
                }
                else
                {
                    AchievementRecord created;
                    created.identifier = identifier;
                    created.percentComplete = progress;
                    service.achievementCache.push_back(created);
                }
                succeeded = report && !service.script.reportsFail;
            }
            TriggerCallbackOnMainThread("ProgressCallbackWrapper", succeeded ? 1 : 0);
        });
    }

    void GcAchievement::ResetAllAchievements()
    {
        Record("ResetAllAchievements()");
        Complete([] {
            Service& service = TheService();
            bool succeeded;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                succeeded = !service.script.reportsFail;
                if (succeeded)
                    for (AchievementRecord& achievement : service.achievementCache)
                        achievement.percentComplete = 0.0;
            }
            TriggerCallbackOnMainThread("TriggerResetAchievementCallback", succeeded ? 1 : 0);
        });
    }

    void GcAchievement::ShowDefaultAchievementBanner(bool show)
    {
        Record(std::string("ShowDefaultAchievementBanner(") + (show ? "true" : "false") + ")");
        Service& service = TheService();
        std::lock_guard<std::mutex> lock(service.mutex);
        service.showBanner = show;
    }

    void GcAchievementDescription::LoadAchievementDescriptions()
    {
        Record("LoadAchievementDescriptions()");
        Complete([] {
            Service& service = TheService();
            bool fails;
            std::vector<AchievementDescriptionRecord> descriptions;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                fails = service.script.descriptionsFail;
                if (!fails)
                    descriptions = service.script.descriptions;
            }
            if (fails)
                printf_console("Failed to load achievement descriptions %s\n", "(the service refused)");
            TriggerDeliveryOnMainThread(MakeAchievementDescriptionsDelivery(std::move(descriptions), fails));
        });
    }

    void GcAchievementDescription::ShowAchievementsUI() { Record("ShowAchievementsUI()"); }

    void GcScore::ReportScore(int64_t score, const std::string& leaderboardID)
    {
        Record("ReportScore(" + std::to_string(score) + ", " + leaderboardID + ")");
        Complete([] {
            Service& service = TheService();
            bool succeeded;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                succeeded = !service.script.reportsFail;
            }
            TriggerCallbackOnMainThread("ScoreCallbackWrapper", succeeded ? 1 : 0);
        });
    }

    void GcScore::LoadScores(const std::string& leaderboardID)
    {
        // The all-time top score only.
        Record("LoadScores(" + leaderboardID + ", 1, 1, 0, 2)");
        Complete([leaderboardID] {
            Service& service = TheService();
            bool fails;
            std::vector<ScoreRecord> scores;
            {
                std::lock_guard<std::mutex> lock(service.mutex);
                fails = service.script.scoresFail;
                if (!fails)
                    for (const ScoreRecord& score : service.script.scores)
                        if (score.leaderboardID == leaderboardID && scores.empty())
                            scores.push_back(score);
            }
            if (fails)
                printf_console("Failed to load scores %s\n", "(the service refused)");
            TriggerDeliveryOnMainThread(MakeScoresDelivery(std::move(scores)));
        });
    }

    struct GcLeaderboard::State
    {
        std::atomic<bool> loading{false};
    };

    GcLeaderboard::GcLeaderboard() : m_State(std::make_shared<State>()), m_Target(std::make_shared<LeaderboardTarget>()) { ++s_LiveLeaderboards; }

    GcLeaderboard::~GcLeaderboard()
    {
        m_Target->Release();
        --s_LiveLeaderboards;
    }

    void GcLeaderboard::Create() { Record("CreateLeaderboard()"); }

    void GcLeaderboard::Create(const std::vector<std::string>& playerIDs)
    {
        Record("CreateLeaderboard(" + Joined(playerIDs) + ")");
        Service& service = TheService();
        bool resolves;
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            resolves = service.script.playerIDsResolve;
        }
        if (!resolves)
            printf_console("Failed to init leaderboard with player ids %s\n", Joined(playerIDs).c_str());
    }

    void GcLeaderboard::RegisterManagedSelf(ScriptingObjectPtr self) { m_Target->Set(self); }

    void GcLeaderboard::LoadScores(const std::string& leaderboardID, int rangeStart, int rangeLength, int playerScope, int timeScope)
    {
        Record("LoadScores(" + leaderboardID + ", " + std::to_string(rangeStart) + ", " + std::to_string(rangeLength) + ", " +
               std::to_string(playerScope) + ", " + std::to_string(timeScope) + ")");
        m_State->loading = true;
        LeaderboardResult result;
        {
            Service& service = TheService();
            std::lock_guard<std::mutex> lock(service.mutex);
            result = service.script.leaderboard;
        }
        Complete([state = m_State, target = m_Target, result = std::move(result)]() mutable {
            if (!result.succeeded)
                printf_console("Failed to load scores %s\n", "(the service refused)");
            state->loading = false;
            TriggerDeliveryOnMainThread(MakeLeaderboardDelivery(std::move(target), std::move(result)));
        });
    }

    bool GcLeaderboard::Loading() const { return m_State->loading; }

    void GcLeaderboard::ShowLeaderboardUI() { Record("ShowLeaderboardUI()"); }

    void GcLeaderboard::ShowLeaderboardUI(const std::string& leaderboardID, int timeScope)
    {
        Record("ShowLeaderboardUI(" + leaderboardID + ", " + std::to_string(timeScope) + ")");
    }
}
