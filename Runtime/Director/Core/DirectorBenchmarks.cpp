// The director's stage over many engine graphs against a plain recursive
// walk, and pooled connection lists against per-node arrays made and freed.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/DirectorPlayer.h"

namespace
{
    const int kControllers = 100;
    const int kNodesPerGraph = 50;
    const int kFanOut = 4;

    // An engine node with a little work in both passes, so that neither side
    // is measured calling empty functions.
    class CountingPlayable : public Playable
    {
    public:
        void PrepareFrame(const FrameData& frame, Playable*) override { m_Prepared += frame.frameId + 1; }
        void Process(int port, const FrameData&, DirectorPlayer*, void*) override { m_Processed += (uint32_t)port + 1; }
        uint32_t m_Prepared = 0;
        uint32_t m_Processed = 0;
    };

    class BenchmarkPlayer : public DirectorPlayer
    {
    public:
        BenchmarkPlayer() : DirectorPlayer(kMemBaseObject, kCreateObjectFromNonMainThread) {}
        ~BenchmarkPlayer() override { Stop(); }
    };

    // 50 nodes in a tree of fan-out 4, built breadth first; nodes[0] is the root.
    std::vector<CountingPlayable*> MakeTree()
    {
        std::vector<CountingPlayable*> nodes;
        for (int i = 0; i < kNodesPerGraph; ++i)
        {
            nodes.push_back(ZUVEV_NEW(CountingPlayable, kMemDirector)());
            if (i > 0)
                Playable::Connect(nodes[i], nodes[(i - 1) / kFanOut], -1, -1);
        }
        return nodes;
    }

    // One forest for both sides of the pair, so that both walk the same
    // memory; made once per process and kept (the process ends after).
    std::vector<std::vector<CountingPlayable*> >& Forest()
    {
        static std::vector<std::vector<CountingPlayable*> > s_Trees;
        if (s_Trees.empty())
            for (int i = 0; i < kControllers; ++i)
                s_Trees.push_back(MakeTree());
        return s_Trees;
    }

    // Through the base class, as the director calls them: virtual calls.
    void BaselineWalk(Playable* node, Playable* parent, const FrameData& frame, bool prepare)
    {
        if (prepare)
            node->PrepareFrame(frame, parent);
        else
            node->Process(0, frame, nullptr, nullptr);
        for (const PortConnection& input : node->GetConnections().inputs)
            if (input.playable != nullptr && input.weight > 0.0F)
                BaselineWalk(input.playable, node, frame, prepare);
    }
}

static void BM_PlayableGraphStage(benchmark::State& state)
{
    std::vector<std::vector<CountingPlayable*> >& trees = Forest();
    std::vector<BenchmarkPlayer*> players;
    for (int i = 0; i < kControllers; ++i)
    {
        players.push_back(new BenchmarkPlayer());
        players.back()->Play(trees[(size_t)i][0], nullptr);
    }
    DirectorManager& director = GetDirectorManager();
    director.ExecuteStage(kDirectorStageUpdate);
    for (auto _ : state)
        director.ExecuteStage(kDirectorStageUpdate);
    benchmark::DoNotOptimize(trees[0][kNodesPerGraph - 1]->m_Processed);
    state.SetItemsProcessed(state.iterations() * kControllers * kNodesPerGraph);
    for (BenchmarkPlayer* player : players)
        delete player;
    director.StopPlayableControllersScheduledForRemoval();
}
BENCHMARK(BM_PlayableGraphStage);

static void BM_PlayableGraphStage_Baseline(benchmark::State& state)
{
    std::vector<std::vector<CountingPlayable*> >& trees = Forest();
    FrameData frame;
    for (auto _ : state)
    {
        for (std::vector<CountingPlayable*>& tree : trees)
            BaselineWalk(tree[0], nullptr, frame, true);
        for (std::vector<CountingPlayable*>& tree : trees)
            BaselineWalk(tree[0], nullptr, frame, false);
    }
    benchmark::DoNotOptimize(trees[0][kNodesPerGraph - 1]->m_Processed);
    state.SetItemsProcessed(state.iterations() * kControllers * kNodesPerGraph);
}
BENCHMARK(BM_PlayableGraphStage_Baseline);

namespace
{
    const int kConnectNodes = 10000;
    const int kConnectInputs = 8;
}

static void BM_PlayableConnect(benchmark::State& state)
{
    std::vector<Playable*> nodes;
    for (int i = 0; i < kConnectNodes; ++i)
        nodes.push_back(ZUVEV_NEW(Playable, kMemDirector)());
    Playable* source = nodes[0];
    // Warm the pool: one round, then its growth.
    for (int i = 1; i < kConnectNodes; ++i)
    {
        for (int p = 0; p < kConnectInputs; ++p)
            nodes[i]->SetInputConnection(source, -1);
        nodes[i]->ClearInputs();
    }
    DirectorManager::m_ConnectionPool.GrowEmptyBuckets();
    for (auto _ : state)
    {
        for (int i = 1; i < kConnectNodes; ++i)
        {
            for (int p = 0; p < kConnectInputs; ++p)
                nodes[i]->SetInputConnection(source, -1);
            nodes[i]->ClearInputs();
        }
        DirectorManager::m_ConnectionPool.GrowEmptyBuckets();
    }
    state.SetItemsProcessed(state.iterations() * (kConnectNodes - 1) * kConnectInputs);
    for (Playable* node : nodes)
        ZUVEV_DELETE(node, kMemDirector);
}
BENCHMARK(BM_PlayableConnect);

static void BM_PlayableConnect_Baseline(benchmark::State& state)
{
    std::vector<dynamic_array<PortConnection>*> ports(kConnectNodes, nullptr);
    Playable* source = ZUVEV_NEW(Playable, kMemDirector)();
    for (auto _ : state)
    {
        for (int i = 1; i < kConnectNodes; ++i)
        {
            ports[i] = ZUVEV_NEW(dynamic_array<PortConnection>, kMemDirector)(kMemDynamicArray);
            for (int p = 0; p < kConnectInputs; ++p)
            {
                PortConnection port;
                port.weight = 1.0F;
                port.playable = source;
                ports[i]->push_back(port);
            }
            ZUVEV_DELETE(ports[i], kMemDirector);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kConnectNodes - 1) * kConnectInputs);
    ZUVEV_DELETE(source, kMemDirector);
}
BENCHMARK(BM_PlayableConnect_Baseline);
