// Box queries over 10,000 proxies: the dynamic tree against a brute-force scan of
// the same fat boxes, and against Chipmunk2D's bounding-box tree over the same
// boxes, built by the same insertions and moves.

#include <benchmark/benchmark.h>

#include <chipmunk/chipmunk.h>

#include <vector>

#include "External/Box2D/Collision/b2DynamicTree.h"
#include "External/Box2D/Testing/b2TestHelpers.h"

namespace
{
const int32 kProxyCount = 10000;
const int32 kQueryCount = 1000;

struct Scene
{
    Scene()
    {
        b2TestRandom random(2024);
        std::vector<b2AABB> tight;
        for (int32 i = 0; i < kProxyCount; ++i)
        {
            tight.push_back(b2TestRandomBox(random, 100.0f, 2.0f));
            ids.push_back(tree.CreateProxy(tight.back(), nullptr));
            insertedBoxes.push_back(tree.GetFatAABB(ids.back()));
        }
        // Every proxy is then moved once, as bodies settle in a running world.
        for (int32 i = 0; i < kProxyCount; ++i)
        {
            b2Vec2 d(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
            b2AABB box = tight[i];
            box.lowerBound += d;
            box.upperBound += d;
            tree.MoveProxy(ids[i], box, d);
        }
        for (int32 id : ids)
            fatBoxes.push_back(tree.GetFatAABB(id));
        for (int32 i = 0; i < kQueryCount; ++i)
            queries.push_back(b2TestRandomBox(random, 100.0f, 5.0f));
    }

    b2DynamicTree tree;
    std::vector<int32> ids;
    std::vector<b2AABB> insertedBoxes;  // fat boxes before the moves
    std::vector<b2AABB> fatBoxes;
    std::vector<b2AABB> queries;
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

struct CountingCallback
{
    bool QueryCallback(int32) { ++hits; return true; }
    int64_t hits = 0;
};

void BM_DynamicTreeQuery(benchmark::State& state)
{
    Scene& scene = GetScene();
    int64_t hits = 0;
    for (auto _ : state)
    {
        CountingCallback callback;
        for (const b2AABB& query : scene.queries)
            scene.tree.Query(&callback, query);
        hits = callback.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = (double)hits;
}
BENCHMARK(BM_DynamicTreeQuery)->Unit(benchmark::kMicrosecond);

void BM_DynamicTreeQuery_Baseline(benchmark::State& state)
{
    Scene& scene = GetScene();
    int64_t hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (const b2AABB& query : scene.queries)
        {
            for (const b2AABB& box : scene.fatBoxes)
                hits += b2TestOverlap(box, query) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = (double)hits;
}
BENCHMARK(BM_DynamicTreeQuery_Baseline)->Unit(benchmark::kMicrosecond);

void BM_DynamicTreeQueryVsBBTree(benchmark::State& state)
{
    BM_DynamicTreeQuery(state);
}
BENCHMARK(BM_DynamicTreeQueryVsBBTree)->Unit(benchmark::kMicrosecond);

// The bounding-box tree indexes objects through a box callback: each object holds
// the fat box the dynamic tree gave its proxy. The baseline tree is built as ours
// was: every box inserted, then every object moved to its final box and reindexed.
struct BBObject
{
    cpBB bb;
};

cpBB BBObjectBox(void* obj)
{
    return static_cast<BBObject*>(obj)->bb;
}

cpBB ToBB(const b2AABB& box)
{
    return cpBBNew(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
}

cpCollisionID CountHit(void* queryObj, void* obj, cpCollisionID id, void* data)
{
    ++*static_cast<int64_t*>(data);
    return id;
}

void BM_DynamicTreeQueryVsBBTree_Baseline(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<BBObject> objects(scene.fatBoxes.size());
    cpSpatialIndex* index = cpBBTreeNew(BBObjectBox, nullptr);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i].bb = ToBB(scene.insertedBoxes[i]);
        cpSpatialIndexInsert(index, &objects[i], (cpHashValue)i);
    }
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i].bb = ToBB(scene.fatBoxes[i]);
        cpSpatialIndexReindexObject(index, &objects[i], (cpHashValue)i);
    }
    std::vector<cpBB> queries;
    for (const b2AABB& query : scene.queries)
        queries.push_back(ToBB(query));

    int64_t hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (const cpBB& query : queries)
            cpSpatialIndexQuery(index, nullptr, query, CountHit, &hits);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = (double)hits;
    cpSpatialIndexFree(index);
}
BENCHMARK(BM_DynamicTreeQueryVsBBTree_Baseline)->Unit(benchmark::kMicrosecond);
}
