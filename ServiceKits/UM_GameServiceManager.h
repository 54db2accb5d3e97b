#pragma once
// UM_GameServiceManager: the game service kit the game posts its best score
// and its achievements through. It stands over the engine's social platform
// (GameCenterPlatform) and keeps no state of its own: connected is the local
// user's authenticated flag. Every request hands the platform a callback of
// the kit's own (the platform's request slots take no null); the answers come
// through the engine's game service queue, not through the kits' pump. Every
// call, and every answer, is written to the kits' journal (kit
// "UM_GameServiceManager").
//
// Main thread.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

class UM_GameServiceManager : public System::Object
{
    VU2RID_CLASS(UM_GameServiceManager, System::Object)
public:
    static constexpr const char* kKitName = "UM_GameServiceManager";

    // The one instance, made on first use.
    static UM_GameServiceManager* get_instance();

    // Starts the sign-in of the local player.
    void Connect();
    // True only once the player is signed in.
    bool get_IsConnected();
    void SubmitScore(System::String* leaderboardId, int64_t score);
    // Progress 100; unlocking one already unlocked is harmless.
    void UnlockAchievement(System::String* achievementId);
    void ShowLeaderBoardsUI();
    void ShowAchievementsUI();

    // The platform's answers.
    void OnConnected(bool success);
    void OnScoreSubmitted(bool success);
    void OnAchievementReported(bool success);

    static UM_GameServiceManager* s_Instance;
};
