// ZuvevEngine.SocialPlatforms.GameCenter: GameCenterPlatform's calls into the
// game service, each forwarding one operation, and GcLeaderboard, whose script
// object owns a native leaderboard request through its first field (made by
// the load, freed by Dispose or the finalizer). The service reports back
// through GameCenterPlatform's entry points (External/GameKit's GameCenter.h).
#include <string>
#include <vector>

#include "External/GameKit/GcAchievement.h"
#include "External/GameKit/GcLeaderboard.h"
#include "External/GameKit/GcLocalUser.h"
#include "External/GameKit/GcScore.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<GameCenter::GcLeaderboard> LeaderboardArgument;

namespace
{
    ScriptingStringPtr NewString(const std::string& text) { return scripting_string_new(text.c_str(), (unsigned)text.size()); }

    GameCenter::GcLocalUser& LocalUser() { return GameCenter::GcLocalUser::GetInstance(); }

    // A new native request in the script object's first field (a request
    // left from an earlier load of the same object is freed first), created
    // and registered with its script object.
    GameCenter::GcLeaderboard& NewNativeLeaderboard(LeaderboardArgument self, const std::vector<std::string>* playerIDs)
    {
        if (self.IsNull())
            Scripting::RaiseNullException("GetRef");
        if (GameCenter::GcLeaderboard* earlier = self.GetPtr())
            ZUVEV_DELETE(earlier, kMemDefault);
        auto* leaderboard = ZUVEV_NEW(GameCenter::GcLeaderboard, kMemDefault)();
        self.SetPtr(leaderboard);
        if (playerIDs != nullptr)
            leaderboard->Create(*playerIDs);
        else
            leaderboard->Create();
        leaderboard->RegisterManagedSelf(self.GetScriptingObject());
        return *leaderboard;
    }
}

static void GameCenterPlatform_CUSTOM_Internal_Authenticate() { LocalUser().Authenticate(); }
static bool GameCenterPlatform_CUSTOM_Internal_Authenticated() { return LocalUser().GetAuthenticated(); }
static ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserName() { return NewString(LocalUser().GetUserName()); }
static ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserID() { return NewString(LocalUser().GetUserID()); }
static bool GameCenterPlatform_CUSTOM_Internal_Underage() { return LocalUser().GetIsUnderage(); }
static ScriptingObjectPtr GameCenterPlatform_CUSTOM_Internal_UserImage() { return LocalUser().GetUserImage(); }
static void GameCenterPlatform_CUSTOM_Internal_LoadFriends() { LocalUser().LoadFriends(); }
static void GameCenterPlatform_CUSTOM_Internal_LoadUsers(ScriptingArrayPtr userIDs) { LocalUser().LoadUsers(ScriptingStringArrayToVector(userIDs)); }
static void GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions() { GameCenter::GcAchievementDescription::LoadAchievementDescriptions(); }
static void GameCenterPlatform_CUSTOM_Internal_LoadAchievements() { GameCenter::GcAchievement::LoadAchievements(); }
static void GameCenterPlatform_CUSTOM_Internal_ReportProgress(ICallString id, double progress)
{
    GameCenter::GcAchievement::ReportProgress(id.AsStdString(), progress);
}
static void GameCenterPlatform_CUSTOM_Internal_ReportScore(int64_t score, ICallString category)
{
    GameCenter::GcScore::ReportScore(score, category.AsStdString());
}
static void GameCenterPlatform_CUSTOM_Internal_LoadScores(ICallString category) { GameCenter::GcScore::LoadScores(category.AsStdString()); }
static void GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI() { GameCenter::GcAchievementDescription::ShowAchievementsUI(); }
static void GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI() { GameCenter::GcLeaderboard::ShowLeaderboardUI(); }
static void GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI(ICallString leaderboardID, int timeScope)
{
    GameCenter::GcLeaderboard::ShowLeaderboardUI(leaderboardID.AsStdString(), timeScope);
}
static void GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements() { GameCenter::GcAchievement::ResetAllAchievements(); }
static void GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner(bool show)
{
    GameCenter::GcAchievement::ShowDefaultAchievementBanner(show);
}

static void GcLeaderboard_CUSTOM_Internal_LoadScores(LeaderboardArgument self, ICallString category, int from, int count, int playerScope,
                                                     int timeScope)
{
    NewNativeLeaderboard(self, nullptr).LoadScores(category.AsStdString(), from, count, playerScope, timeScope);
}

static void GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers(LeaderboardArgument self, ICallString category, int timeScope,
                                                              ScriptingArrayPtr userIDs)
{
    const std::vector<std::string> players = ScriptingStringArrayToVector(userIDs);
    // A filtered load always asks for the first ten of all players.
    NewNativeLeaderboard(self, &players).LoadScores(category.AsStdString(), 1, 10, 0, timeScope);
}

// A script leaderboard without a native request (before its load, after
// Dispose) is not loading.
static bool GcLeaderboard_CUSTOM_Loading(LeaderboardArgument self)
{
    GameCenter::GcLeaderboard* leaderboard = self.GetPtr();
    return leaderboard != nullptr && leaderboard->Loading();
}

static void GcLeaderboard_CUSTOM_Dispose(LeaderboardArgument self)
{
    GameCenter::GcLeaderboard* leaderboard = self.GetPtr();
    if (leaderboard == nullptr)
        return;
    self.SetPtr(nullptr);
    ZUVEV_DELETE(leaderboard, kMemDefault);
}

#define GC_PLATFORM "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
#define GC_LEADERBOARD "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::"
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticate, GC_PLATFORM "Internal_Authenticate",
              &GameCenterPlatform_CUSTOM_Internal_Authenticate)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticated, GC_PLATFORM "Internal_Authenticated",
              &GameCenterPlatform_CUSTOM_Internal_Authenticated)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName, GC_PLATFORM "Internal_UserName",
              &GameCenterPlatform_CUSTOM_Internal_UserName)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID, GC_PLATFORM "Internal_UserID",
              &GameCenterPlatform_CUSTOM_Internal_UserID)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Underage, GC_PLATFORM "Internal_Underage",
              &GameCenterPlatform_CUSTOM_Internal_Underage)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserImage, GC_PLATFORM "Internal_UserImage",
              &GameCenterPlatform_CUSTOM_Internal_UserImage)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadFriends, GC_PLATFORM "Internal_LoadFriends",
              &GameCenterPlatform_CUSTOM_Internal_LoadFriends)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers, GC_PLATFORM "Internal_LoadUsers",
              &GameCenterPlatform_CUSTOM_Internal_LoadUsers)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievementDescriptions,
              GC_PLATFORM "Internal_LoadAchievementDescriptions", &GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievements, GC_PLATFORM "Internal_LoadAchievements",
              &GameCenterPlatform_CUSTOM_Internal_LoadAchievements)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportProgress, GC_PLATFORM "Internal_ReportProgress",
              &GameCenterPlatform_CUSTOM_Internal_ReportProgress)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportScore, GC_PLATFORM "Internal_ReportScore",
              &GameCenterPlatform_CUSTOM_Internal_ReportScore)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadScores, GC_PLATFORM "Internal_LoadScores",
              &GameCenterPlatform_CUSTOM_Internal_LoadScores)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI, GC_PLATFORM "Internal_ShowAchievementsUI",
              &GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI, GC_PLATFORM "Internal_ShowLeaderboardUI",
              &GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowSpecificLeaderboardUI,
              GC_PLATFORM "Internal_ShowSpecificLeaderboardUI", &GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ResetAllAchievements, GC_PLATFORM "Internal_ResetAllAchievements",
              &GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowDefaultAchievementBanner,
              GC_PLATFORM "Internal_ShowDefaultAchievementBanner", &GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScores, GC_LEADERBOARD "Internal_LoadScores",
              &GcLeaderboard_CUSTOM_Internal_LoadScores)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScoresWithUsers, GC_LEADERBOARD "Internal_LoadScoresWithUsers",
              &GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Loading, GC_LEADERBOARD "Loading", &GcLeaderboard_CUSTOM_Loading)
ZUVEV_BINDING(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose, GC_LEADERBOARD "Dispose", &GcLeaderboard_CUSTOM_Dispose)
