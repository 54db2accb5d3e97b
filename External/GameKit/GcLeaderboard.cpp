#include "External/GameKit/GcLeaderboard.h"

#include <atomic>

#include "External/GameKit/GameKitClasses.h"
#include "External/GameKit/GcAchievement.h"
#include "External/GameKit/GcScore.h"
#include "Runtime/Logging/LogAssert.h"

namespace GameCenter
{
    namespace
    {
        std::atomic<int> s_LiveLeaderboards{ 0 };
    }

    int LiveLeaderboardRequestCount() { return s_LiveLeaderboards.load(); }

    GcLeaderboard::GcLeaderboard() : m_Target(std::make_shared<LeaderboardTarget>()) { ++s_LiveLeaderboards; }

    GcLeaderboard::~GcLeaderboard()
    {
        m_Target->Release();
        --s_LiveLeaderboards;
    }

    void GcLeaderboard::Create()
    {
        JournalGameCenterCall("CreateLeaderboard");
        m_Request = MakeGameKitObject<gk::GKLeaderboard>(QueryGKLeaderboardClass());
    }

    void GcLeaderboard::Create(const std::vector<std::string>& playerIDs)
    {
        JournalGameCenterCall("CreateLeaderboard", JoinedGameCenterArguments(playerIDs));
        m_Request = MakeGameKitObject<gk::GKLeaderboard>(QueryGKLeaderboardClass());
        if (m_Request != nullptr && !m_Request->initWithPlayerIDs(playerIDs))
            printf_console("Failed to init leaderboard with player ids %s\n", JoinedGameCenterArguments(playerIDs).c_str());
    }

    void GcLeaderboard::RegisterManagedSelf(ScriptingObjectPtr self) { m_Target->Set(self); }

    void GcLeaderboard::LoadScores(const std::string& leaderboardID, int rangeStart, int rangeLength, int playerScope, int timeScope)
    {
        JournalGameCenterCall("LoadScores", leaderboardID + ", " + std::to_string(rangeStart) + ", " + std::to_string(rangeLength) + ", " +
                                                std::to_string(playerScope) + ", " + std::to_string(timeScope));
        if (m_Request == nullptr)
            return;
        GKLeaderboardSetIdentifier(*m_Request, leaderboardID);
        m_Request->timeScope = timeScope;
        m_Request->playerScope = playerScope;
        m_Request->rangeLocation = rangeStart;
        m_Request->rangeLength = rangeLength;
        PerformLoadScores(m_Request, m_Target);
    }

    bool GcLeaderboard::Loading() const { return m_Request != nullptr && m_Request->isLoading(); }

    namespace
    {
        void PresentLeaderboards(const std::string& leaderboardID, int timeScope)
        {
            std::unique_ptr<gk::GKGameCenterViewController> view = MakeGameKitObject<gk::GKGameCenterViewController>(QueryGKGameCenterViewControllerClass());
            if (view == nullptr)
                return;
            view->viewState = 0;
            view->leaderboardIdentifier = leaderboardID;
            view->leaderboardTimeScope = timeScope;
            PresentGameCenterView(std::move(view));
        }
    }

    void GcLeaderboard::ShowLeaderboardUI()
    {
        JournalGameCenterCall("ShowLeaderboardUI");
        PresentLeaderboards(std::string(), 2);
    }

    void GcLeaderboard::ShowLeaderboardUI(const std::string& leaderboardID, int timeScope)
    {
        JournalGameCenterCall("ShowLeaderboardUI", leaderboardID + ", " + std::to_string(timeScope));
        PresentLeaderboards(leaderboardID, timeScope);
    }
}
