// A 200-score load of the game service delivered to scripts: the load
// answered inside the request (as the local service does), queued whole,
// converted into script records on the main thread and passed to
// GameCenterPlatform's "ScoreLoaderCallbackWrapper" in one call; against the
// same records converted with the same helper and passed through one
// invocation. No script callback is set, so both stop at the entry point.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "External/GameKit/GameCenter.h"
#include "External/GameKit/GameKitClasses.h"
#include "External/GameKit/GcLocalUser.h"
#include "External/GameKit/GcScore.h"
#include "Platform/GameService/Testing/ScriptedGameService.h"

namespace
{
    constexpr int kScores = 200;

    // The service with 200 players' scores on one board, signed in.
    const std::vector<GameCenter::ScoreRecord>& ServiceOnce()
    {
        static const std::vector<GameCenter::ScoreRecord> s_Records = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            gk::ScriptedGameService service;
            service.signedIn = true;
            std::vector<GameCenter::ScoreRecord> records;
            for (int i = 0; i < kScores; ++i)
            {
                const std::string player = "G:" + std::to_string(i + 2);
                service.scores.push_back(gk::ScriptedScore{ "board", 10000 - i, 86400, std::to_string(10000 - i), player, 0 });
                records.push_back(GameCenter::ScoreRecord{ "board", 10000 - i, 86400, std::to_string(10000 - i), player, i + 1 });
            }
            gk::SetScriptedGameService(service);
            GameCenter::ResetGameKitForTests();
            return records;
        }();
        return s_Records;
    }
}

static void BM_GameCenterScoresDelivery(benchmark::State& state)
{
    ServiceOnce();
    std::shared_ptr<gk::GKLeaderboard> request = GameCenter::MakeGameKitObject<gk::GKLeaderboard>(GameCenter::QueryGKLeaderboardClass());
    GameCenter::GKLeaderboardSetIdentifier(*request, "board");
    request->rangeLength = kScores;
    for (auto _ : state)
    {
        GameCenter::PerformLoadScores(request, nullptr);
        GameCenter::ExecuteGameCenterCallbacks();
    }
    state.SetItemsProcessed(state.iterations() * kScores);
}
BENCHMARK(BM_GameCenterScoresDelivery);

static void BM_GameCenterScoresDelivery_Baseline(benchmark::State& state)
{
    const std::vector<GameCenter::ScoreRecord>& records = ServiceOnce();
    for (auto _ : state)
        GameCenter::InvokeGameCenterCallbackWithArray("ScoreLoaderCallbackWrapper", GameCenter::ToScoreDataArray(records));
    state.SetItemsProcessed(state.iterations() * kScores);
}
BENCHMARK(BM_GameCenterScoresDelivery_Baseline);
