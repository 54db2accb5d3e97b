// Playable nodes: their ports and the refusals, the graph walk with its
// weights and topology hash, and the connection pool under many threads.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Director/Core/DirectorTestSupport.h"
#include "Runtime/Director/Core/RecursivePlayableTraverser.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/Testing/LogCapture.h"

using DirectorTest::DeleteNode;
using DirectorTest::GetTrace;
using DirectorTest::MakeNode;
using DirectorTest::RecordingPlayable;
typedef std::vector<std::string> Lines;

namespace
{
    // Nodes made by a test, deleted at its end.
    class PlayableNodes : public ::testing::Test
    {
    protected:
        void SetUp() override { GetTrace().Take(); }
        void TearDown() override
        {
            for (Playable* node : m_Nodes)
                DeleteNode(node);
            GetTrace().Take();
        }
        RecordingPlayable* Node(const char* name = "node", bool multithreadable = true)
        {
            RecordingPlayable* node = MakeNode(name, multithreadable);
            m_Nodes.push_back(node);
            return node;
        }
        std::vector<Playable*> m_Nodes;
    };

    uint64_t Walk(Playable* root, bool prepare, float weight = 1.0F)
    {
        FrameData frame;
        RecursivePlayableTraverser walk(prepare ? &Playable::PrepareFrameVisitor : &Playable::ProcessVisitor, prepare);
        walk.Traverse(frame, root, nullptr, nullptr, 0, nullptr, weight);
        return walk.GetTopologyHash();
    }

    const char kAlreadyConnected[] = "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first";
    const char kNoSuchOutput[] = "attempting to explicitely set an output connection to a non-existing port";
}

TEST_F(PlayableNodes, ANewNode_HasNoInputsAndOneEmptyOutput_AndClearedInputsLeaveNeither)
{
    RecordingPlayable* node = Node();
    EXPECT_EQ(0, node->GetInputCount());
    ASSERT_EQ(1, node->GetOutputCount());
    EXPECT_EQ(nullptr, node->GetConnections().outputs[0].playable);
    EXPECT_EQ(0.0F, node->GetConnections().outputs[0].weight);
    EXPECT_EQ(kPlayStatePlaying, node->GetPlayState());
    EXPECT_TRUE(node->IsMultithreadable());
    EXPECT_EQ(0.0, node->GetTime());

    ASSERT_TRUE(Playable::Connect(Node("a"), node, -1, -1));
    node->ClearInputs();
    EXPECT_EQ(0, node->GetInputCount());
    EXPECT_EQ(0, node->GetOutputCount());
}

TEST_F(PlayableNodes, Appending_MovesToTheNextBucketAtTheFourthInput_WithWeightOne_AndTheBoundMarkerRefusesStores)
{
    RecordingPlayable* mixer = Node("mixer");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mixer->SetInputConnection(Node(), -1));
    EXPECT_EQ(0, mixer->GetConnections().bucket);
    EXPECT_EQ(4u, mixer->GetConnections().inputs.capacity());
    ASSERT_TRUE(mixer->SetInputConnection(Node(), -1));
    EXPECT_EQ(1, mixer->GetConnections().bucket) << "count + 1 reached the capacity";
    EXPECT_EQ(8u, mixer->GetConnections().inputs.capacity());
    ASSERT_EQ(4, mixer->GetInputCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1.0F, mixer->GetInputWeight(i)) << i;
    EXPECT_EQ(1, mixer->GetOutputCount()) << "the outputs move along";

    ASSERT_TRUE(mixer->SetInputConnection(PlayableBoundMarker(), -1));
    EXPECT_FALSE(mixer->SetInputConnection(Node(), 4));
    EXPECT_EQ(PlayableBoundMarker(), mixer->GetConnections().inputs[4].playable);
    EXPECT_TRUE(mixer->SetInputConnection(nullptr, 0)) << "a real port takes any source";
    for (int index : {-2, 6})
        EXPECT_FALSE(mixer->SetInputConnection(Node(), index)) << index;
}

TEST_F(PlayableNodes, Connect_RefusesAnOccupiedOrMissingOutputAndACycle_AndThenLeavesTheTargetAsItWas)
{
    RecordingPlayable* a = Node("a");
    RecordingPlayable* b = Node("b");
    RecordingPlayable* c = Node("c");
    ASSERT_TRUE(Playable::Connect(a, c, -1, -1));
    {
        LogCapture log;
        EXPECT_FALSE(Playable::Connect(a, b, -1, -1));
        EXPECT_EQ(1u, log.Count(kAlreadyConnected)) << log.Text();
    }
    EXPECT_EQ(0, b->GetInputCount()) << "the appended input is undone";
    EXPECT_EQ(c, a->GetConnections().outputs[0].playable);
    {
        // A replaced input comes back too.
        RecordingPlayable* d = Node("d");
        ASSERT_TRUE(Playable::Connect(d, b, -1, -1));
        LogCapture log;
        EXPECT_FALSE(Playable::Connect(a, b, -1, 0));
        EXPECT_EQ(d, b->GetConnections().inputs[0].playable);
    }
    {
        LogCapture log;
        EXPECT_FALSE(Playable::Connect(Node(), b, 1, -1));
        EXPECT_EQ(1u, log.Count(kNoSuchOutput)) << log.Text();
        EXPECT_FALSE(Playable::Connect(Node(), b, -2, -1));
        EXPECT_EQ(2u, log.Count(kNoSuchOutput)) << log.Text();
    }
    EXPECT_EQ(1, b->GetInputCount());

    // c draws from a: neither c into a nor a into itself may close a cycle.
    for (Playable* source : {static_cast<Playable*>(c), static_cast<Playable*>(a)})
    {
        LogCapture log;
        EXPECT_FALSE(Playable::Connect(source, a, -1, -1));
        EXPECT_EQ(1u, log.Count("the graph would have a cycle")) << log.Text();
        EXPECT_EQ(0, a->GetInputCount());
    }
    Walk(c, true);
}

TEST_F(PlayableNodes, WeightsAndDisconnection_IgnoreBadIndicesAndNegativeWeights_AndClearTheOutputNamingTheTarget)
{
    RecordingPlayable* mixer = Node("mixer");
    RecordingPlayable* a = Node("a");
    RecordingPlayable* b = Node("b");
    ASSERT_TRUE(Playable::Connect(a, mixer, -1, -1));
    ASSERT_TRUE(Playable::Connect(b, mixer, -1, -1));
    mixer->SetInputWeight(0, -0.5F);
    EXPECT_EQ(1.0F, mixer->GetInputWeight(0));
    mixer->SetInputWeight(1, 0.25F);
    EXPECT_EQ(0.25F, mixer->GetInputWeight(1));
    mixer->SetInputWeight(2, 0.5F);
    EXPECT_EQ(-1.0F, mixer->GetInputWeight(5));
    EXPECT_EQ(-1.0F, mixer->GetInputWeight(-1));

    Playable::Disconnect(mixer, 1);
    EXPECT_EQ(nullptr, mixer->GetConnections().inputs[1].playable);
    EXPECT_EQ(0.25F, mixer->GetInputWeight(1)) << "the weight stays";
    EXPECT_EQ(nullptr, b->GetConnections().outputs[0].playable);
    EXPECT_EQ(mixer, a->GetConnections().outputs[0].playable) << "only the output naming the target";
    ASSERT_TRUE(Playable::Connect(Node("third"), mixer, -1, -1));
    {
        LogCapture log;
        Playable::Disconnect(mixer, 7);
        EXPECT_EQ(1u, log.Count("Attempt to disconnect invalid input (7)")) << log.Text();
    }
    Playable::Disconnect(nullptr, 0);
    EXPECT_EQ(3, mixer->GetInputCount());
}

TEST_F(PlayableNodes, DestroyingANode_ClearsThePortsOfItsNeighboursThatNameIt)
{
    RecordingPlayable* mixer = Node("mixer");
    RecordingPlayable* middle = MakeNode("middle");
    RecordingPlayable* leaf = Node("leaf");
    ASSERT_TRUE(Playable::Connect(leaf, middle, -1, -1));
    ASSERT_TRUE(Playable::Connect(middle, mixer, -1, -1));
    DeleteNode(middle);
    EXPECT_EQ(nullptr, mixer->GetConnections().inputs[0].playable);
    EXPECT_EQ(nullptr, leaf->GetConnections().outputs[0].playable);
    Walk(mixer, true);
    EXPECT_EQ(Lines({"mixer.Prepare 0"}), GetTrace().Take());
}

TEST_F(PlayableNodes, Walks_ThePreparePassEntersPlayingInputsOfWeightZeroWithoutVisitingThem_TheProcessPassSkipsThem)
{
    // root <- quiet (weight 0) <- below (weight 1); root <- paused (weight 0, paused).
    RecordingPlayable* root = Node("root");
    RecordingPlayable* quiet = Node("quiet");
    RecordingPlayable* below = Node("below");
    RecordingPlayable* paused = Node("paused");
    ASSERT_TRUE(Playable::Connect(quiet, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(below, quiet, -1, -1));
    ASSERT_TRUE(Playable::Connect(paused, root, -1, -1));
    root->SetInputWeight(0, 0.0F);
    root->SetInputWeight(1, 0.0F);
    paused->SetPlayState(kPlayStatePaused);

    Walk(root, true);
    EXPECT_EQ(Lines({"root.Prepare 0"}), GetTrace().Take()) << "below is reached with weight 0 x 1";
    quiet->SetInputWeight(0, 1.0F);
    root->SetInputWeight(0, 0.5F);
    Walk(root, true);
    EXPECT_EQ(Lines({"root.Prepare 0", "quiet.Prepare 0", "below.Prepare 0"}), GetTrace().Take());

    root->SetInputWeight(0, 0.0F);
    Walk(root, false);
    EXPECT_EQ(Lines({"root.Process 0"}), GetTrace().Take());
    root->SetInputWeight(1, 1.0F);
    Walk(root, false);
    EXPECT_EQ(Lines({"root.Process 0", "paused.Process 0"}), GetTrace().Take()) << "a weighted input is walked whatever its state";
}

TEST_F(PlayableNodes, TheTopologyHash_ChangesWhenTwoInputsSwapPorts_AndStaysWhenNothingMoves)
{
    RecordingPlayable* root = Node("root");
    RecordingPlayable* a = Node("a");
    RecordingPlayable* b = Node("b");
    ASSERT_TRUE(Playable::Connect(a, root, -1, -1));
    ASSERT_TRUE(Playable::Connect(b, root, -1, -1));
    const uint64_t first = Walk(root, true);
    EXPECT_EQ(first, Walk(root, true));
    root->SetInputWeight(0, 0.5F);
    EXPECT_EQ(first, Walk(root, true)) << "weights are not topology";
    Playable::Disconnect(root, 0);
    Playable::Disconnect(root, 1);
    ASSERT_TRUE(Playable::Connect(b, root, -1, 0));
    ASSERT_TRUE(Playable::Connect(a, root, -1, 1));
    EXPECT_NE(first, Walk(root, true));
}

TEST_F(PlayableNodes, SetTimePlayStateAndData_ReachEveryInput)
{
    RecordingPlayable* root = Node("root");
    RecordingPlayable* a = Node("a");
    ASSERT_TRUE(Playable::Connect(a, root, -1, -1));
    root->SetTime(2.5);
    EXPECT_EQ(Lines({"root.SetTime 25", "a.SetTime 25"}), GetTrace().Take());
    root->SetPlayState(kPlayStatePaused);
    EXPECT_EQ(kPlayStatePaused, a->GetPlayState());
}

TEST(ConnectionPool, ManyJobThreadsConnectingAndDisconnecting_LeaveTheCountersBalanced_AndGrowingRestocksADryBucket)
{
    DirectorManager::ConnectionPool& pool = DirectorManager::m_ConnectionPool;
    const int bucket = 2;
    const int inUseBefore = pool.GetInUseCount(bucket);
    ScopedJobWorkers workers(8);
    struct Work
    {
        static void Run(void*, unsigned)
        {
            for (int round = 0; round < 200; ++round)
            {
                RecordingPlayable* mixer = MakeNode("mixer");
                RecordingPlayable* inputs[9];
                for (RecordingPlayable*& input : inputs)
                {
                    input = MakeNode("input");
                    Playable::Connect(input, mixer, -1, -1);
                }
                for (int i = 0; i < 9; i += 2)
                    Playable::Disconnect(mixer, i);
                mixer->ClearInputs();
                for (RecordingPlayable* input : inputs)
                    DeleteNode(input);
                DeleteNode(mixer);
            }
        }
    };
    JobFence fence;
    ScheduleJobForEachInternal(fence, &Work::Run, nullptr, 8, nullptr, kJobPriorityNormal);
    SyncFence(fence);
    for (int b = 0; b < DirectorManager::ConnectionPool::kBucketCount; ++b)
        EXPECT_EQ(pool.GetCreatedCount(b), pool.CountFreeUnsafe(b) + pool.GetInUseCount(b)) << b;
    EXPECT_EQ(inUseBefore, pool.GetInUseCount(bucket));

    // Empty the bucket, so that the next list is made new and asks for growing.
    std::vector<ConnectionList*> taken;
    while (pool.CountFreeUnsafe(bucket) > 0)
        taken.push_back(pool.Allocate(bucket));
    taken.push_back(pool.Allocate(bucket));
    const int created = pool.GetCreatedCount(bucket);
    pool.GrowEmptyBuckets();
    EXPECT_EQ(created, pool.CountFreeUnsafe(bucket)) << "as many as the bucket ever made";
    EXPECT_EQ(2 * created, pool.GetCreatedCount(bucket));
    for (ConnectionList* list : taken)
        pool.Free(list);
    pool.GrowEmptyBuckets();
    EXPECT_EQ(2 * created, pool.GetCreatedCount(bucket)) << "nothing asked for growing since";
}
