#pragma once
// Stand-in for the platform's game service until the online services exist:
// the GameCenter operations the script bindings call, over a scripted
// service. By default there is no game service: Authenticate reports 0 at
// once and nothing else answers. Tests script the service
// (SetScriptedGameService): the local player, friends, other players,
// photos, achievements, descriptions, scores, a leaderboard's answer and
// failures, and whether completions run on a thread of their own (as the
// platform's completion handlers do) or inside the request. Every operation
// is recorded, in order (GameServiceCalls).
//
// Answers "at once" (no service, already signed in, not signed in) are
// calls of the entry points inside the request, on the main thread. Every
// completion only queues: one entry per flow, with its payload in native
// form (GameCenter.h).
//
// Threads: the operations on the main thread; completions on the service's
// threads, which lock the service state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/GameCenter.h"

namespace GameCenter
{
    struct ScriptedGameService
    {
        bool available = false;
        // The player is signed in from the start (with a service).
        bool signedIn = false;
        bool signInSucceeds = true;
        PlayerRecord localPlayer;
        bool underage = false;
        std::optional<Image> localPhoto;   // none: the photo fails, a blank 76 x 76 image is kept
        bool friendsFail = false;
        std::vector<LoadedPlayer> friends;
        // The players LoadUsers finds by ID (friend flags come from friends).
        std::vector<LoadedPlayer> players;
        bool usersFail = false;
        bool achievementsFail = false;
        std::vector<AchievementRecord> achievements;
        bool descriptionsFail = false;
        std::vector<AchievementDescriptionRecord> descriptions;
        bool reportsFail = false;
        bool scoresFail = false;
        std::vector<ScoreRecord> scores;
        LeaderboardResult leaderboard;
        bool playerIDsResolve = true;
        bool completeOnServiceThread = false;
        // Completions wait until RunHeldGameServiceCompletions (main thread).
        bool holdCompletions = false;
    };

    // Replaces the service (after finishing its outstanding work), signed out,
    // without an achievement cache, with an empty call record.
    void SetScriptedGameService(const ScriptedGameService& service);
    // Waits for every completion started so far.
    void FinishGameServiceWork();
    // Runs up to count held completions, oldest first; the number run.
    int RunHeldGameServiceCompletions(int count);
    // The operations so far, one text each ("LoadScores(Board, 1, 10, 0, 2)").
    std::vector<std::string> GameServiceCalls();
    // The native leaderboard requests alive.
    int LiveLeaderboardRequestCount();

    class GcLocalUser
    {
    public:
        static GcLocalUser& GetInstance();
        void Authenticate();
        bool GetAuthenticated();
        std::string GetUserName();
        std::string GetUserID();
        bool GetIsUnderage();
        // The player's image (a texture made on first read after sign-in; a
        // blank one while not authenticated).
        ScriptingObjectPtr GetUserImage();
        void LoadFriends();
        void LoadUsers(std::vector<std::string> userIDs);
    };

    struct GcAchievement
    {
        static void LoadAchievements();
        static void ReportProgress(const std::string& identifier, double progress);
        static void ResetAllAchievements();
        static void ShowDefaultAchievementBanner(bool show);
    };

    struct GcAchievementDescription
    {
        static void LoadAchievementDescriptions();
        static void ShowAchievementsUI();
    };

    struct GcScore
    {
        static void ReportScore(int64_t score, const std::string& leaderboardID);
        static void LoadScores(const std::string& leaderboardID);
    };

    class GcLeaderboard
    {
    public:
        GcLeaderboard();
        ~GcLeaderboard();
        GcLeaderboard(const GcLeaderboard&) = delete;
        GcLeaderboard& operator=(const GcLeaderboard&) = delete;

        void Create();
        // Restricted to those players; when they cannot be resolved, logs
        // "Failed to init leaderboard with player ids ..." and is unrestricted.
        void Create(const std::vector<std::string>& playerIDs);
        void RegisterManagedSelf(ScriptingObjectPtr self);
        void LoadScores(const std::string& leaderboardID, int rangeStart, int rangeLength, int playerScope, int timeScope);
        bool Loading() const;

        static void ShowLeaderboardUI();
        static void ShowLeaderboardUI(const std::string& leaderboardID, int timeScope);

    private:
        struct State;
        std::shared_ptr<State> m_State;
        std::shared_ptr<LeaderboardTarget> m_Target;
    };
}
