#pragma once
// Score reports and the one-score load for scripts, and the score load the
// leaderboards share (PerformLoadScores). Without the service nothing is
// sent and nothing answers.
//
// Threads: the operations on the main thread; completions only queue.

#include <cstdint>
#include <memory>
#include <string>

#include "External/GameKit/GameCenter.h"

namespace GameCenter
{
    struct GcScore
    {
        static void ReportScore(int64_t score, const std::string& leaderboardID);
        // The board's all-time top score, answered to "ScoreLoaderCallbackWrapper".
        static void LoadScores(const std::string& leaderboardID);
    };

    // A service score in native form (either generation's fields).
    ScoreRecord GKScoreToManaged(const gk::GKScore& score);
    // Loads the request's scores: for a script leaderboard (target) its
    // whole answer, else the scores to "ScoreLoaderCallbackWrapper". The
    // request is kept alive until its handler has run.
    void PerformLoadScores(const std::shared_ptr<gk::GKLeaderboard>& request, std::shared_ptr<LeaderboardTarget> target);
}
