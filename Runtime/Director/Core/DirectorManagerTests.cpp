// The director manager's stages: where graphs are prepared, topology
// changes, process groups, unique ids, deferred insertion and destruction,
// and a destroyed player's jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>

#include "Runtime/Director/Core/DirectorTestSupport.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"

using DirectorTest::DeleteNode;
using DirectorTest::GetTrace;
using DirectorTest::MakeNode;
using DirectorTest::RecordingPlayable;
using DirectorTest::RecordingPlayer;
using DirectorTest::SettleDirector;
typedef std::vector<std::string> Lines;

namespace
{
    class Director : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SettleDirector();
            GetTrace().Take();
        }
        void TearDown() override
        {
            for (RecordingPlayer* player : m_Players)
                delete player;
            SettleDirector();
            for (Playable* node : m_Nodes)
                DeleteNode(node);
            GetTrace().Take();
        }
        RecordingPlayable* Node(const char* name, bool multithreadable = true)
        {
            m_Nodes.push_back(MakeNode(name, multithreadable));
            return static_cast<RecordingPlayable*>(m_Nodes.back());
        }
        RecordingPlayer* Player()
        {
            m_Players.push_back(new RecordingPlayer());
            return m_Players.back();
        }
        std::vector<Playable*> m_Nodes;
        std::vector<RecordingPlayer*> m_Players;
    };

    // The main thread's graph waits for the worker's, so both run at once.
    std::mutex s_Lock;
    std::condition_variable s_Signal;
    bool s_WorkerPrepared = false;
    bool s_MainSawWorker = false;
    void SignalWorkerPrepared()
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        s_WorkerPrepared = true;
        s_Signal.notify_all();
    }
    void WaitForWorker()
    {
        std::unique_lock<std::mutex> guard(s_Lock);
        s_MainSawWorker = s_Signal.wait_for(guard, std::chrono::seconds(10), [] { return s_WorkerPrepared; });
    }
}

TEST_F(Director, AMultithreadableGraph_IsPreparedOnAWorker_WhileTheMainThreadPreparesTheOthers)
{
    ScopedJobWorkers workers(2);
    RecordingPlayable* parallel = Node("parallel");
    RecordingPlayable* mainOnly = Node("main", false);
    Player()->Play(parallel, nullptr);
    Player()->Play(mainOnly, nullptr);
    EXPECT_EQ(1u, GetDirectorManager().GetPrepareJobCount(kDirectorStageUpdate));
    EXPECT_EQ(1u, GetDirectorManager().GetMainThreadPrepareJobCount(kDirectorStageUpdate));
    s_WorkerPrepared = false;
    s_MainSawWorker = false;
    parallel->onPrepare = &SignalWorkerPrepared;
    mainOnly->onPrepare = &WaitForWorker;
    GetDirectorManager().ExecuteStage(kDirectorStageUpdate);
    EXPECT_TRUE(s_MainSawWorker) << "the main thread's prepare overlapped the worker's";
    EXPECT_NE(std::this_thread::get_id(), parallel->prepareThread);
    EXPECT_EQ(std::this_thread::get_id(), mainOnly->prepareThread);
    parallel->onPrepare = nullptr;
    mainOnly->onPrepare = nullptr;
}

TEST_F(Director, ATopologyChange_SetsTheFlagAndTellsThePlayerOnce_AnUnchangedGraphDoesNot)
{
    RecordingPlayable* root = Node("root");
    RecordingPlayable* a = Node("a");
    RecordingPlayable* b = Node("b");
    ASSERT_TRUE(Playable::Connect(a, root, -1, -1));
    RecordingPlayer* player = Player();
    player->Play(root, nullptr);
    GetDirectorManager().ExecuteStage(kDirectorStageUpdate);
    EXPECT_EQ(0, player->topologyChanges.load());
    EXPECT_EQ(0u, player->GetController()->GetFrameData().flags);

    ASSERT_TRUE(Playable::Connect(b, root, -1, -1));
    GetDirectorManager().ExecuteStage(kDirectorStageUpdate);
    EXPECT_EQ(1, player->topologyChanges.load());
    EXPECT_EQ((uint32_t)kFrameDataTopologyChanged, player->GetController()->GetFrameData().flags);
    GetTrace().Take();
    GetDirectorManager().ExecuteStage(kDirectorStageUpdate);
    EXPECT_EQ(1, player->topologyChanges.load()) << "the new hash was kept";
    EXPECT_EQ(Lines({"root.Prepare 0", "a.Prepare 0", "b.Prepare 0", "root.Process 0", "a.Process 0", "b.Process 0"}), GetTrace().Take());
}

TEST_F(Director, TwoPlayersOfOneClass_MakeOneProcessCallWithTwoJobs)
{
    for (const char* name : {"first", "second"})
    {
        RecordingPlayer* player = Player();
        player->processStages = {kDirectorStageLateUpdate};
        player->Play(Node(name), nullptr);
    }
    ASSERT_EQ(1u, GetDirectorManager().GetProcessGroups(kDirectorStageLateUpdate).size());
    GetTrace().Take();
    GetDirectorManager().ExecuteStage(kDirectorStageLateUpdate);
    EXPECT_EQ(Lines({"stage 5: 2"}), GetTrace().Take());
}

TEST_F(Director, UniqueIds_CountFromOne)
{
    DirectorManager::InitializeClass();
    EXPECT_EQ(1, DirectorManager::GenerateUniqueId());
    EXPECT_EQ(2, DirectorManager::GenerateUniqueId());
    EXPECT_EQ(3, DirectorManager::GenerateUniqueId());
}

TEST_F(Director, ANodeScheduledForInsertionAndDestructionInOneFrame_IsInsertedThenDestroyed)
{
    RecordingPlayable* node = MakeNode("short-lived");
    bool destroyed = false;
    node->m_DestroyedFlag = &destroyed;
    const size_t live = GetDirectorManager().GetLiveScriptPlayableCount();
    DirectorManager::ScheduleForInsertion(node);
    node->ScheduleForDestruction();
    EXPECT_FALSE(destroyed) << "not inside the frame";
    GetDirectorManager().ExecuteStage(kDirectorStageFixedUpdate);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(live, GetDirectorManager().GetLiveScriptPlayableCount());
}

TEST_F(Director, DestroyingAPlayerPreparedAtFixedUpdate_LeavesNoJobBehind)
{
    RecordingPlayer* player = Player();
    player->prepareStage = kDirectorStageFixedUpdate;
    player->processStages = {kDirectorStageFixedUpdatePostPhysics};
    player->Play(Node("root"), nullptr);
    EXPECT_EQ(1u, GetDirectorManager().GetFixedAdvanceCount());
    EXPECT_EQ(1u, GetDirectorManager().GetPrepareJobCount(kDirectorStageFixedUpdate));
    player->MainThreadCleanup();
    EXPECT_EQ(nullptr, player->GetController());
    EXPECT_EQ(0u, GetDirectorManager().GetFixedAdvanceCount());
    EXPECT_EQ(0u, GetDirectorManager().GetPrepareJobCount(kDirectorStageFixedUpdate));
    for (const ProcessFrameJobGroup& group : GetDirectorManager().GetProcessGroups(kDirectorStageFixedUpdatePostPhysics))
        EXPECT_EQ(0u, group.jobs.size());
    GetTrace().Take();
    GetDirectorManager().OnFixedAdvanceTime();
    GetDirectorManager().ExecuteStage(kDirectorStageFixedUpdate);
    GetDirectorManager().ExecuteStage(kDirectorStageFixedUpdatePostPhysics);
    EXPECT_EQ(Lines({"stage 1: 0"}), GetTrace().Take());
}
