#pragma once
// Achievements and their descriptions for scripts, and the service's
// achievements view. The progress cache (the player's achievements by
// identifier) comes from the first load; a report it already covers sends
// nothing and answers 0, a report that succeeds raises it, a reset that
// succeeds empties it. Without the service nothing is sent and nothing answers.
//
// Threads: the operations on the main thread; the service's completions on
// its threads, which only queue.

#include <string>

#include "External/GameKit/GameCenter.h"

namespace GameCenter
{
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
        // Presents the service's achievements view with the player's focus
        // taken; its finish gives the focus back and dismisses it.
        static void ShowAchievementsUI();
    };

    // Presents a service view on the root controller (GcLeaderboard too).
    void PresentGameCenterView(std::unique_ptr<gk::GKGameCenterViewController> view);
    // Forgets the progress cache and the banner flag (tests).
    void ResetAchievementsForTests();
}
