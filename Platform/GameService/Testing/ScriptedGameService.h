#pragma once
// A scripted game service for tests (never linked into the player): the
// layer's classes answer from this script in place of the local mode. The
// bundle loads, the player is signed out unless `signedIn`, and every request
// is recorded (GameServiceCalls).

#include <optional>
#include <string>
#include <vector>

#include "Platform/GameService/GameService.h"

namespace gk
{
    struct ScriptedPlayer
    {
        std::string alias;
        std::string playerID;
        std::optional<GKImage> photo;   // none: the photo request fails
    };

    struct ScriptedDescription
    {
        std::string identifier;
        std::string title;
        std::string achievedDescription;
        std::string unachievedDescription;
        bool hidden = false;
        int32_t maximumPoints = 0;
        std::optional<GKImage> image;   // none: the image request fails
    };

    struct ScriptedScore
    {
        std::string leaderboardID;
        int64_t value = 0;
        int32_t date = 0;
        std::string formattedValue;
        std::string playerID;
        int32_t rank = 0;
    };

    struct ScriptedLeaderboard
    {
        bool fails = false;
        std::vector<ScriptedScore> scores;
        std::optional<ScriptedScore> localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;
    };

    enum class ScriptedCompletion
    {
        Inline,     // inside the request
        Threaded,   // on a thread of its own
        Held,       // when RunHeldGameServiceCompletions releases it
    };

    struct ScriptedGameService
    {
        bool signedIn = false;
        bool signInSucceeds = true;
        // Sign-in first shows a login view, finished at the next kit pump.
        bool showsLoginView = false;
        ScriptedPlayer localPlayer{ "Player", "G:1", std::nullopt };
        bool underage = false;
        std::vector<ScriptedPlayer> friends;
        // The players loadPlayersForIdentifiers finds.
        std::vector<ScriptedPlayer> players;
        std::vector<ScriptedDescription> descriptions;
        // The player's achievements and scores at the start.
        std::vector<GKAchievement> achievements;
        std::vector<ScriptedScore> scores;
        // A fixed answer for every leaderboard load; none: the scores reported.
        std::optional<ScriptedLeaderboard> leaderboard;
        bool playerIDsResolve = true;

        bool friendsFail = false;
        bool usersFail = false;
        bool achievementsFail = false;
        bool descriptionsFail = false;
        bool progressFails = false;
        bool resetFails = false;
        bool scoreFails = false;

        // The older generation of the service's selectors.
        bool olderGeneration = false;
        ScriptedCompletion completion = ScriptedCompletion::Inline;
    };

    // Replaces the service (after its outstanding threaded work) and loads
    // the bundle's classes.
    void SetScriptedGameService(const ScriptedGameService& service);
    // Waits for every threaded completion started so far.
    void FinishGameServiceWork();
    // Runs up to count held completions, oldest first; the number run.
    int RunHeldGameServiceCompletions(int count);
    // The requests so far, one text each ("reportScores(Board, 10)").
    std::vector<std::string> GameServiceCalls();
}
