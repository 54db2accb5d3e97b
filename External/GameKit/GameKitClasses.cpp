#include "External/GameKit/GameKitClasses.h"

namespace GameCenter
{
    bool gGCClassesInited = false;

    namespace
    {
        enum ClassSlot
        {
            kScore, kAchievement, kAchievementDescription, kLeaderboard, kPlayer, kGameCenterViewController, kLocalPlayer, kSlotCount
        };
        const char* const kClassNames[kSlotCount] = { "GKScore", "GKAchievement", "GKAchievementDescription", "GKLeaderboard", "GKPlayer",
                                                      "GKGameCenterViewController", "GKLocalPlayer" };
        // The found classes' names (the registry's entries move as classes register).
        const char* s_Classes[kSlotCount] = {};

        const char* Query(ClassSlot slot)
        {
            if (s_Classes[slot] == nullptr)
                InitGCClasses();
            return s_Classes[slot];
        }
    }

    void InitGCClasses()
    {
        if (gGCClassesInited)
            return;
        if (gk::LoadGameServiceBundle(gk::kGameKitBundlePath))
            for (int slot = 0; slot < kSlotCount; ++slot)
                s_Classes[slot] = app::ClassRegistry::Shared().Find(kClassNames[slot]) != nullptr ? kClassNames[slot] : nullptr;
        gGCClassesInited = true;
    }

    const char* QueryGKScoreClass() { return Query(kScore); }
    const char* QueryGKAchievementClass() { return Query(kAchievement); }
    const char* QueryGKAchievementDescriptionClass() { return Query(kAchievementDescription); }
    const char* QueryGKLeaderboardClass() { return Query(kLeaderboard); }
    const char* QueryGKPlayerClass() { return Query(kPlayer); }
    const char* QueryGKLocalPlayerClass() { return Query(kLocalPlayer); }
    const char* QueryGKGameCenterViewControllerClass() { return Query(kGameCenterViewController); }

    bool GameKitClassImplements(const char* className, const char* selector)
    {
        return className != nullptr && app::ClassRegistry::Shared().Implements(className, selector);
    }

    std::string GKScoreGetPlayerID(const gk::GKScore& score)
    {
        if (GameKitClassImplements(QueryGKScoreClass(), "player"))
            return score.player != nullptr ? score.player->playerID : std::string();
        return score.playerID;
    }

    std::string GKScoreGetLeaderboardID(const gk::GKScore& score)
    {
        // Both generations name the one field; the older calls it `category`.
        return score.leaderboardIdentifier;
    }

    void GKLeaderboardSetIdentifier(gk::GKLeaderboard& leaderboard, const std::string& identifier) { leaderboard.identifier = identifier; }

    void ForgetGCClassesForTests()
    {
        gGCClassesInited = false;
        for (const char*& slot : s_Classes)
            slot = nullptr;
    }
}
