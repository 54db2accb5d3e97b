#pragma once
// A script GcLeaderboard's native request: made by the script's load, it
// loads a range of a board (or the scores of some players) and reports the
// whole answer to its script object, which it holds strongly only while the
// load is pending (LeaderboardTarget). Also the service's leaderboard view.
//
// Threads: main thread; completions only queue.

#include <memory>
#include <string>
#include <vector>

#include "External/GameKit/GameCenter.h"

namespace GameCenter
{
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
        std::shared_ptr<gk::GKLeaderboard> m_Request;
        std::shared_ptr<LeaderboardTarget> m_Target;
    };

    // The native leaderboard requests alive (tests).
    int LiveLeaderboardRequestCount();
}
