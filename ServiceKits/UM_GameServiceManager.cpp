#include "ServiceKits/UM_GameServiceManager.h"

#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "ServiceKits/KitJournal.h"

using ZuvevEngine::SocialPlatforms::GameCenter::BoolCallback;
using ZuvevEngine::SocialPlatforms::GameCenter::GameCenterPlatform;

VU2RID_DESCRIBE(UM_GameServiceManager)
{
    VU2RID_STATIC_FIELD(s_Instance);
    VU2RID_METHOD(get_instance);
    VU2RID_METHOD(Connect);
    VU2RID_METHOD(get_IsConnected);
    VU2RID_METHOD(SubmitScore);
    VU2RID_METHOD(UnlockAchievement);
    VU2RID_METHOD(ShowLeaderBoardsUI);
    VU2RID_METHOD(ShowAchievementsUI);
    VU2RID_METHOD(OnConnected);
    VU2RID_METHOD(OnScoreSubmitted);
    VU2RID_METHOD(OnAchievementReported);
}

UM_GameServiceManager* UM_GameServiceManager::s_Instance;

namespace
{
    constexpr double kUnlockedProgress = 100.0;

    void Note(const char* call, System::String* arguments) { ServiceKits::KitJournal::Write(UM_GameServiceManager::kKitName, call, arguments); }
    void Note(const char* call) { Note(call, Vu2Rid::NewString("")); }
    System::String* Success(bool success) { return Vu2Rid::NewString(success ? "true" : "false"); }
}

UM_GameServiceManager* UM_GameServiceManager::get_instance()
{
    if (s_Instance == nullptr)
        s_Instance = Vu2Rid::New<UM_GameServiceManager>();
    return s_Instance;
}

void UM_GameServiceManager::Connect()
{
    Note("Connect");
    Vu2Rid::New<GameCenterPlatform>()->Authenticate(GameCenterPlatform::get_localUser(),
                                                     Vu2Rid::NewDelegate<BoolCallback, &UM_GameServiceManager::OnConnected>(this));
}

bool UM_GameServiceManager::get_IsConnected()
{
    const bool connected = GameCenterPlatform::get_localUser()->get_authenticated();
    Note("IsConnected", Success(connected));
    return connected;
}

void UM_GameServiceManager::SubmitScore(System::String* leaderboardId, int64_t score)
{
    Note("SubmitScore", System::String::Concat(leaderboardId, Vu2Rid::NewString(","), Vu2Rid::ToString(score)));
    GameCenterPlatform::ReportScore(score, leaderboardId, Vu2Rid::NewDelegate<BoolCallback, &UM_GameServiceManager::OnScoreSubmitted>(this));
}

void UM_GameServiceManager::UnlockAchievement(System::String* achievementId)
{
    Note("UnlockAchievement", achievementId);
    GameCenterPlatform::ReportProgress(achievementId, kUnlockedProgress,
                                       Vu2Rid::NewDelegate<BoolCallback, &UM_GameServiceManager::OnAchievementReported>(this));
}

void UM_GameServiceManager::ShowLeaderBoardsUI()
{
    Note("ShowLeaderBoardsUI");
    GameCenterPlatform::ShowLeaderboardUI();
}

void UM_GameServiceManager::ShowAchievementsUI()
{
    Note("ShowAchievementsUI");
    GameCenterPlatform::ShowAchievementsUI();
}

void UM_GameServiceManager::OnConnected(bool success) { Note("OnConnected", Success(success)); }
void UM_GameServiceManager::OnScoreSubmitted(bool success) { Note("OnScoreSubmitted", Success(success)); }
void UM_GameServiceManager::OnAchievementReported(bool success) { Note("OnAchievementReported", Success(success)); }
