#include "External/GameKit/GcScore.h"

#include "External/GameKit/GameKitClasses.h"
#include "Runtime/Logging/LogAssert.h"

namespace GameCenter
{
    ScoreRecord GKScoreToManaged(const gk::GKScore& score)
    {
        return ScoreRecord{ GKScoreGetLeaderboardID(score), score.value, score.date, score.formattedValue, GKScoreGetPlayerID(score), score.rank };
    }

    void PerformLoadScores(const std::shared_ptr<gk::GKLeaderboard>& request, std::shared_ptr<LeaderboardTarget> target)
    {
        request->loadScoresWithCompletionHandler([request, target](std::vector<gk::ScorePtr> scores, gk::ErrorPtr error) {
            if (error != nullptr)
                printf_console("Failed to load scores %s\n", error->description.c_str());
            std::vector<ScoreRecord> records;
            if (error == nullptr)
                for (const gk::ScorePtr& score : scores)
                    records.push_back(GKScoreToManaged(*score));
            if (target == nullptr)
            {
                TriggerDeliveryOnMainThread(MakeScoresDelivery(std::move(records)));
                return;
            }
            LeaderboardResult result;
            result.succeeded = error == nullptr;
            result.scores = std::move(records);
            if (result.succeeded && request->localPlayerScore != nullptr)
                result.localPlayerScore = GKScoreToManaged(*request->localPlayerScore);
            result.maxRange = request->maxRange;
            result.title = request->title;
            TriggerDeliveryOnMainThread(MakeLeaderboardDelivery(target, std::move(result)));
        });
    }

    void GcScore::ReportScore(int64_t value, const std::string& leaderboardID)
    {
        JournalGameCenterCall("ReportScore", std::to_string(value) + ", " + leaderboardID);
        std::shared_ptr<gk::GKScore> score = MakeGameKitObject<gk::GKScore>(QueryGKScoreClass());
        if (score == nullptr)
            return;
        score->leaderboardIdentifier = leaderboardID;
        score->value = value;
        gk::GKScore::reportScores({ score }, [](gk::ErrorPtr error) { TriggerCallbackOnMainThread("ScoreCallbackWrapper", error == nullptr ? 1 : 0); });
    }

    void GcScore::LoadScores(const std::string& leaderboardID)
    {
        // The all-time top score only.
        JournalGameCenterCall("LoadScores", leaderboardID + ", 1, 1, 0, 2");
        std::shared_ptr<gk::GKLeaderboard> request = MakeGameKitObject<gk::GKLeaderboard>(QueryGKLeaderboardClass());
        if (request == nullptr)
            return;
        GKLeaderboardSetIdentifier(*request, leaderboardID);
        request->timeScope = 2;
        request->rangeLocation = 1;
        request->rangeLength = 1;
        PerformLoadScores(request, nullptr);
    }
}
