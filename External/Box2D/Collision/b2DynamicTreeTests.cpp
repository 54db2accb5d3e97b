#include "External/Box2D/Collision/b2DynamicTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "External/Box2D/Collision/b2BroadPhase.h"
#include "External/Box2D/Testing/b2TestHelpers.h"

namespace
{
struct QueryCollector
{
    bool QueryCallback(int32 proxyId)
    {
        ids.push_back(proxyId);
        return true;
    }
    std::vector<int32> ids;
};

// Entry fraction of the segment p1 -> p2 into the box (slab method), or -1.
float SegmentEntry(const b2AABB& box, const b2Vec2& p1, const b2Vec2& p2, float maxFraction)
{
    float tmin = 0.0f, tmax = maxFraction;
    b2Vec2 d = p2 - p1;
    for (int32 axis = 0; axis < 2; ++axis)
    {
        float p = p1(axis), dir = d(axis);
        float lo = box.lowerBound(axis), hi = box.upperBound(axis);
        if (std::fabs(dir) < 1e-12f)
        {
            if (p < lo || p > hi)
                return -1.0f;
            continue;
        }
        float t1 = (lo - p) / dir, t2 = (hi - p) / dir;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return -1.0f;
    }
    return tmin;
}

b2AABB Grown(const b2AABB& box, float margin)
{
    return b2TestBox(box.lowerBound.x - margin, box.lowerBound.y - margin, box.upperBound.x + margin, box.upperBound.y + margin);
}

// Reports every leaf the tree passes to the ray callback; clips nothing.
struct RayCollector
{
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        ids.insert(proxyId);
        return input.maxFraction;
    }
    std::set<int32> ids;
};

// Treats each fat box as the shape and clips the ray at its entry point.
struct ClosestRay
{
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        float t = SegmentEntry(tree->GetFatAABB(proxyId), input.p1, input.p2, input.maxFraction);
        if (t < 0.0f)
            return -1.0f;
        closest = t;
        return t;
    }
    const b2DynamicTree* tree;
    float closest = -1.0f;
};

class DynamicTreeRandomFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        b2TestRandom random(1234);
        for (int32 i = 0; i < kProxyCount; ++i)
            live.push_back(tree.CreateProxy(b2TestRandomBox(random, 100.0f, 5.0f), nullptr));

        // Move half of them, some by small, some by large displacements.
        for (int32 i = 0; i < kProxyCount; i += 2)
        {
            b2Vec2 d(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
            b2AABB box = tree.GetFatAABB(live[i]);
            box.lowerBound += d;
            box.upperBound += d;
            tree.MoveProxy(live[i], box, d);
        }

        // Remove a third.
        std::vector<int32> kept;
        for (int32 i = 0; i < (int32)live.size(); ++i)
        {
            if (i % 3 == 0)
                tree.DestroyProxy(live[i]);
            else
                kept.push_back(live[i]);
        }
        live.swap(kept);
    }

    static const int32 kProxyCount = 3000;
    b2DynamicTree tree;
    std::vector<int32> live;
};

TEST_F(DynamicTreeRandomFixture, DynamicTree_QueryAfterInsertMoveRemove_MatchesBruteForce)
{
    ASSERT_TRUE(tree.Validate());
    EXPECT_EQ((int32)live.size() * 2 - 1, tree.GetNodeCount());

    b2TestRandom random(99);
    for (int32 q = 0; q < 200; ++q)
    {
        b2AABB query = b2TestRandomBox(random, 100.0f, 20.0f);
        QueryCollector collector;
        tree.Query(&collector, query);

        std::vector<int32> expected;
        for (int32 id : live)
        {
            if (b2TestOverlap(tree.GetFatAABB(id), query))
                expected.push_back(id);
        }
        std::sort(collector.ids.begin(), collector.ids.end());
        ASSERT_EQ(expected, collector.ids) << "query " << q;
    }
}

TEST_F(DynamicTreeRandomFixture, DynamicTree_RayCast_VisitsEveryCrossedBoxAndFindsClosest)
{
    b2TestRandom random(7);
    for (int32 r = 0; r < 100; ++r)
    {
        b2RayCastInput input;
        input.p1.Set(random.Range(-110.0f, 110.0f), random.Range(-110.0f, 110.0f));
        input.p2.Set(random.Range(-110.0f, 110.0f), random.Range(-110.0f, 110.0f));
        input.maxFraction = 1.0f;

        RayCollector collector;
        tree.RayCast(&collector, input);

        float bruteClosest = -1.0f;
        for (int32 id : live)
        {
            const b2AABB& box = tree.GetFatAABB(id);
            float t = SegmentEntry(box, input.p1, input.p2, 1.0f);
            if (t >= 0.0f)
            {
                EXPECT_TRUE(collector.ids.count(id)) << "ray " << r << " missed proxy " << id;
                if (bruteClosest < 0.0f || t < bruteClosest)
                    bruteClosest = t;
            }
            else if (collector.ids.count(id))
            {
                // The tree may only report boxes the segment touches (up to rounding).
                EXPECT_GE(SegmentEntry(Grown(box, 1e-3f), input.p1, input.p2, 1.0f), 0.0f);
            }
        }

        ClosestRay closest;
        closest.tree = &tree;
        tree.RayCast(&closest, input);
        if (bruteClosest < 0.0f)
            EXPECT_LT(closest.closest, 0.0f);
        else
            EXPECT_NEAR(bruteClosest, closest.closest, 1e-5f) << "ray " << r;
    }
}

TEST_F(DynamicTreeRandomFixture, DynamicTree_RandomBoxes_HeightStaysLogarithmic)
{
    float bound = 2.5f * std::log2((float)live.size());
    EXPECT_LE((float)tree.GetHeight(), bound);
    EXPECT_LE(tree.GetMaxBalance(), 1);
}

TEST(DynamicTree, DynamicTree_SortedInsertionAlongLine_HeightStaysLogarithmic)
{
    b2DynamicTree tree;
    const int32 count = 1024;
    for (int32 i = 0; i < count; ++i)
        tree.CreateProxy(b2TestBox((float)i, 0.0f, (float)i + 0.5f, 0.5f), nullptr);
    ASSERT_TRUE(tree.Validate());
    EXPECT_LE((float)tree.GetHeight(), 2.5f * std::log2((float)count));
}

TEST(DynamicTree, DynamicTree_CreateProxy_StoresBoxGrownByMargin)
{
    b2DynamicTree tree;
    int32 id = tree.CreateProxy(b2TestBox(0.0f, 0.0f, 1.0f, 2.0f), nullptr);
    const b2AABB& fat = tree.GetFatAABB(id);
    EXPECT_FLOAT_EQ(-0.1f, fat.lowerBound.x);
    EXPECT_FLOAT_EQ(-0.1f, fat.lowerBound.y);
    EXPECT_FLOAT_EQ(1.1f, fat.upperBound.x);
    EXPECT_FLOAT_EQ(2.1f, fat.upperBound.y);
}

TEST(DynamicTree, DynamicTree_MoveWithinMargin_KeepsFatBox)
{
    b2DynamicTree tree;
    int32 id = tree.CreateProxy(b2TestBox(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
    EXPECT_FALSE(tree.MoveProxy(id, b2TestBox(0.05f, 0.05f, 1.05f, 1.05f), b2Vec2(0.05f, 0.05f)));
    EXPECT_FLOAT_EQ(-0.1f, tree.GetFatAABB(id).lowerBound.x);
}

TEST(DynamicTree, DynamicTree_MoveOutOfFatBox_ExtendsAlongDisplacement)
{
    b2DynamicTree tree;
    int32 id = tree.CreateProxy(b2TestBox(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
    // Moving right by 0.5: 0.1 margin on the left, 0.1 + 2 * 0.5 on the right.
    EXPECT_TRUE(tree.MoveProxy(id, b2TestBox(0.5f, 0.0f, 1.5f, 1.0f), b2Vec2(0.5f, 0.0f)));
    const b2AABB& fat = tree.GetFatAABB(id);
    EXPECT_FLOAT_EQ(0.4f, fat.lowerBound.x);
    EXPECT_FLOAT_EQ(2.6f, fat.upperBound.x);
    EXPECT_FLOAT_EQ(-0.1f, fat.lowerBound.y);
    EXPECT_FLOAT_EQ(1.1f, fat.upperBound.y);

    // A negative displacement lowers the lower bound instead.
    EXPECT_TRUE(tree.MoveProxy(id, b2TestBox(-5.0f, 0.0f, -4.0f, 1.0f), b2Vec2(-1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(-7.1f, tree.GetFatAABB(id).lowerBound.x);
    EXPECT_FLOAT_EQ(-3.9f, tree.GetFatAABB(id).upperBound.x);
}

TEST(DynamicTree, DynamicTree_QueryCallbackReturningFalse_StopsQuery)
{
    struct StopAtFirst
    {
        bool QueryCallback(int32) { ++calls; return false; }
        int32 calls = 0;
    };
    b2DynamicTree tree;
    for (int32 i = 0; i < 10; ++i)
        tree.CreateProxy(b2TestBox(0.0f, 0.0f, 1.0f, 1.0f), nullptr);
    StopAtFirst stop;
    tree.Query(&stop, b2TestBox(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(1, stop.calls);
}

TEST(DynamicTree, DynamicTree_Query_ReportsChildTwoBeforeChildOne)
{
    // The second leaf becomes child 2 of the new root; child 1 is pushed first,
    // so child 2 is reported first.
    b2DynamicTree tree;
    int32 first = tree.CreateProxy(b2TestBox(0, 0, 1, 1), nullptr);
    int32 second = tree.CreateProxy(b2TestBox(2, 0, 3, 1), nullptr);
    QueryCollector collector;
    tree.Query(&collector, b2TestBox(-1, -1, 4, 2));
    std::vector<int32> expected = { second, first };
    EXPECT_EQ(expected, collector.ids);
}

TEST(DynamicTree, DynamicTree_RayCastCallbackReturningZero_EndsCast)
{
    struct StopAtFirst
    {
        float RayCastCallback(const b2RayCastInput&, int32) { ++calls; return 0.0f; }
        int32 calls = 0;
    };
    b2DynamicTree tree;
    for (int32 i = 0; i < 10; ++i)
        tree.CreateProxy(b2TestBox((float)i, 0, (float)i + 0.5f, 1), nullptr);
    b2RayCastInput input;
    input.p1.Set(-1, 0.5f);
    input.p2.Set(11, 0.5f);
    input.maxFraction = 1.0f;
    StopAtFirst stop;
    tree.RayCast(&stop, input);
    EXPECT_EQ(1, stop.calls);
}

TEST(DynamicTree, DynamicTree_TouchingBoxes_Overlap)
{
    EXPECT_TRUE(b2TestOverlap(b2TestBox(0, 0, 1, 1), b2TestBox(1, 0, 2, 1)));
    EXPECT_FALSE(b2TestOverlap(b2TestBox(0, 0, 1, 1), b2TestBox(1.001f, 0, 2, 1)));
    EXPECT_FALSE(b2TestOverlap(b2TestBox(0, 0, 1, 1), b2TestBox(0, 1.001f, 1, 2)));
}

// The query's packed box test must answer exactly as b2TestOverlap, on every
// axis and side, for touching boxes, signed zeros, infinities and NaNs.
TEST(DynamicTree, DynamicTree_QueryBoxTest_AgreesWithOverlapTest)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {-inf, -1.0f, -0.0f, 0.0f, 1e-40f, 0.5f, 1.0f, 1.0f + 1e-6f, 2.0f, inf, nan};
    const b2AABB query = b2TestBox(0.0f, 0.0f, 1.0f, 1.0f);
    const b2TreeQueryBox box(query);
    int32 disagreements = 0;
    for (float a : values)
    {
        for (float b : values)
        {
            // Each coordinate of the node box in turn takes the value a, and the
            // query box's same coordinate b.
            for (int32 lane = 0; lane < 4; ++lane)
            {
                b2AABB node = b2TestBox(0.25f, 0.25f, 0.75f, 0.75f);
                b2AABB q = query;
                float* n = &node.lowerBound.x;
                float* qq = &q.lowerBound.x;
                n[lane] = a;
                qq[lane] = b;
                const b2TreeQueryBox laneBox(q);
                if (laneBox.Overlaps(node) != b2TestOverlap(node, q))
                    ++disagreements;
            }
            b2AABB node = b2TestBox(a, a, b, b);
            if (box.Overlaps(node) != b2TestOverlap(node, query))
                ++disagreements;
        }
    }
    EXPECT_EQ(0, disagreements);
}

TEST(DynamicTree, DynamicTree_ManyCreatesAndDestroys_ReusesNodes)
{
    b2DynamicTree tree;
    std::vector<int32> ids;
    for (int32 round = 0; round < 3; ++round)
    {
        for (int32 i = 0; i < 500; ++i)
            ids.push_back(tree.CreateProxy(b2TestBox((float)i, 0, (float)i + 1, 1), nullptr));
        for (int32 id : ids)
            tree.DestroyProxy(id);
        ids.clear();
        EXPECT_EQ(0, tree.GetNodeCount());
        EXPECT_EQ(0, tree.GetHeight());
        EXPECT_TRUE(tree.Validate());
    }
}

// ---- Broad phase -------------------------------------------------------------

struct PairCollector
{
    void AddPair(void* a, void* b)
    {
        pairs.push_back(std::make_pair(*(int32*)a, *(int32*)b));
    }
    std::vector<std::pair<int32, int32>> pairs;
};

class BroadPhaseFixture : public ::testing::Test
{
protected:
    int32 Add(const b2AABB& box)
    {
        int32 index = (int32)names.size();
        names.push_back(index);
        boxes.push_back(box);
        // Names are stored before proxies so their addresses stay put.
        return index;
    }

    void CreateAll()
    {
        for (size_t i = 0; i < names.size(); ++i)
            ids.push_back(broadPhase.CreateProxy(boxes[i], &names[i]));
    }

    b2BroadPhase broadPhase;
    std::vector<int32> names;
    std::vector<b2AABB> boxes;
    std::vector<int32> ids;
};

TEST_F(BroadPhaseFixture, BroadPhase_UpdatePairs_ReportsEachNewPairOnceSortedAndUnique)
{
    b2TestRandom random(42);
    names.reserve(1000);
    for (int32 i = 0; i < 1000; ++i)
        Add(b2TestRandomBox(random, 50.0f, 4.0f));
    CreateAll();

    PairCollector collector;
    broadPhase.UpdatePairs(&collector);

    // Every proxy moved (was created), so every overlap is found twice and reported once.
    std::vector<std::pair<int32, int32>> expected;
    for (int32 i = 0; i < 1000; ++i)
        for (int32 j = i + 1; j < 1000; ++j)
            if (broadPhase.TestOverlap(ids[i], ids[j]))
                expected.push_back(std::make_pair(i, j));

    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, collector.pairs);
    EXPECT_EQ(0, broadPhase.GetMoveCount());

    // Nothing moved: nothing is searched again.
    PairCollector again;
    broadPhase.UpdatePairs(&again);
    EXPECT_TRUE(again.pairs.empty());
}

TEST_F(BroadPhaseFixture, BroadPhase_MovedProxy_IsPairedWithItsNewNeighboursOnly)
{
    names.reserve(3);
    Add(b2TestBox(0, 0, 1, 1));
    Add(b2TestBox(10, 0, 11, 1));
    Add(b2TestBox(10.5f, 0, 11.5f, 1));
    CreateAll();
    PairCollector first;
    broadPhase.UpdatePairs(&first);
    ASSERT_EQ(1u, first.pairs.size());

    // Proxy 0 moves onto the other two; the 1-2 pair is not reported again.
    broadPhase.MoveProxy(ids[0], b2TestBox(10.2f, 0, 11.2f, 1), b2Vec2(10.2f, 0));
    PairCollector second;
    broadPhase.UpdatePairs(&second);
    std::vector<std::pair<int32, int32>> expected = { { 0, 1 }, { 0, 2 } };
    EXPECT_EQ(expected, second.pairs);
}

TEST_F(BroadPhaseFixture, BroadPhase_SmallMove_CreatesNoMoveEntry)
{
    names.reserve(1);
    Add(b2TestBox(0, 0, 1, 1));
    CreateAll();
    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    broadPhase.MoveProxy(ids[0], b2TestBox(0.05f, 0, 1.05f, 1), b2Vec2(0.05f, 0));
    EXPECT_EQ(0, broadPhase.GetMoveCount());
    broadPhase.TouchProxy(ids[0]);
    EXPECT_EQ(1, broadPhase.GetMoveCount());
}

TEST_F(BroadPhaseFixture, BroadPhase_DestroyedProxyInMoveBuffer_IsSkipped)
{
    names.reserve(3);
    Add(b2TestBox(0, 0, 1, 1));
    Add(b2TestBox(0.5f, 0, 1.5f, 1));
    Add(b2TestBox(0.7f, 0, 1.7f, 1));
    CreateAll();
    broadPhase.TouchProxy(ids[2]);
    broadPhase.DestroyProxy(ids[2]);
    EXPECT_EQ(2, broadPhase.GetProxyCount());

    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    std::vector<std::pair<int32, int32>> expected = { { 0, 1 } };
    EXPECT_EQ(expected, collector.pairs);
}

// Proxies made and destroyed between two pair updates (a paused world, a
// load that builds and drops colliders) leave the move buffer as they go:
// it never holds more than the live proxies, and the next update pairs the
// live ones only.
TEST_F(BroadPhaseFixture, BroadPhase_ProxiesMadeAndDestroyedWithoutAnUpdate_LeaveTheMoveBuffer)
{
    const int32 kMany = 100000;
    names.reserve(3 + kMany);
    Add(b2TestBox(0, 0, 1, 1));
    Add(b2TestBox(0.5f, 0, 1.5f, 1));
    Add(b2TestBox(10, 0, 11, 1));
    CreateAll();
    const int32 dropped = Add(b2TestBox(0.2f, 0, 0.8f, 1));

    // All made, then all destroyed in the order they were made.
    std::vector<int32> made;
    made.reserve(kMany);
    for (int32 i = 0; i < kMany; ++i)
        made.push_back(broadPhase.CreateProxy(b2TestBox(0.2f, 0, 0.8f, 1), &names[dropped]));
    ASSERT_EQ(3 + kMany, broadPhase.GetMoveCount());
    for (int32 id : made)
    {
        broadPhase.DestroyProxy(id);
        ASSERT_LE(broadPhase.GetMoveCount(), broadPhase.GetProxyCount());
    }
    EXPECT_EQ(3, broadPhase.GetMoveCount());

    // One at a time, touched and moved before it goes; a live proxy touched again stays buffered once.
    for (int32 i = 0; i < kMany; ++i)
    {
        const int32 id = broadPhase.CreateProxy(b2TestBox(0.2f, 0, 0.8f, 1), &names[dropped]);
        broadPhase.TouchProxy(id);
        broadPhase.MoveProxy(id, b2TestBox(20.2f, 0, 20.8f, 1), b2Vec2(20, 0));
        broadPhase.TouchProxy(ids[i % 3]);
        broadPhase.DestroyProxy(id);
        ASSERT_LE(broadPhase.GetMoveCount(), broadPhase.GetProxyCount());
    }
    EXPECT_EQ(3, broadPhase.GetMoveCount());

    PairCollector collector;
    broadPhase.UpdatePairs(&collector);
    std::vector<std::pair<int32, int32>> expected = { { 0, 1 } };
    EXPECT_EQ(expected, collector.pairs);
    EXPECT_EQ(0, broadPhase.GetMoveCount());
    broadPhase.TouchProxy(ids[2]);
    EXPECT_EQ(1, broadPhase.GetMoveCount()) << "buffered again after the update";
}

TEST(BroadPhase, BroadPhase_PairLessThan_OrdersByFirstThenSecond)
{
    b2Pair a = { 1, 5 }, b = { 1, 7 }, c = { 2, 0 };
    EXPECT_TRUE(b2PairLessThan(a, b));
    EXPECT_TRUE(b2PairLessThan(b, c));
    EXPECT_FALSE(b2PairLessThan(b, a));
    EXPECT_FALSE(b2PairLessThan(a, a));
}
}
