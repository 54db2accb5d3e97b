#pragma once
// The game service's classes, resolved by name once, so the player runs where
// the service is missing: InitGCClasses opens the service's bundle and looks
// each class up; every query answers its class's name, or null when absent.
// A failed load is not retried. The two generations of the service's
// selectors are told apart by asking the class registry (Implements).
//
// Threads: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/GameService/GameService.h"

namespace GameCenter
{
    extern bool gGCClassesInited;
    void InitGCClasses();

    const char* QueryGKScoreClass();
    const char* QueryGKAchievementClass();
    const char* QueryGKAchievementDescriptionClass();
    const char* QueryGKLeaderboardClass();
    const char* QueryGKPlayerClass();
    const char* QueryGKLocalPlayerClass();
    const char* QueryGKGameCenterViewControllerClass();

    // A new instance of a resolved class; null when the class is missing.
    template <class T>
    std::unique_ptr<T> MakeGameKitObject(const char* className)
    {
        if (className == nullptr)
            return nullptr;
        return std::unique_ptr<T>(dynamic_cast<T*>(app::ClassRegistry::Shared().Make(className)));
    }
    // Whether the resolved class answers the selector (the newer generation's).
    bool GameKitClassImplements(const char* className, const char* selector);

    // The two generations' accessors: `player.playerID` or `playerID`,
    // `leaderboardIdentifier` or `category`, `identifier` or `category`.
    std::string GKScoreGetPlayerID(const gk::GKScore& score);
    std::string GKScoreGetLeaderboardID(const gk::GKScore& score);
    void GKLeaderboardSetIdentifier(gk::GKLeaderboard& leaderboard, const std::string& identifier);

    // Forgets the resolved classes and the local user's availability, so
    // the next query loads again (tests that change the service).
    void ForgetGCClassesForTests();
}
