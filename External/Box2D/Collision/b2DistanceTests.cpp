#include <gtest/gtest.h>

#include <cmath>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Collision/b2Distance.h"
#include "External/Box2D/Collision/b2TimeOfImpact.h"

namespace
{
const float kb2DistanceTol = 1e-4f;

b2Transform b2DistanceAt(float x, float y, float angle = 0.0f)
{
    b2Transform xf;
    xf.Set(b2Vec2(x, y), angle);
    return xf;
}

b2DistanceOutput Distance(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB,
                          bool useRadii, b2SimplexCache* cache = nullptr)
{
    b2SimplexCache localCache;
    localCache.count = 0;
    if (cache == nullptr)
        cache = &localCache;
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = useRadii;
    b2DistanceOutput output;
    b2Distance(&output, cache, &input);
    return output;
}

b2Sweep StillSweep(float x, float y, float angle = 0.0f)
{
    b2Sweep sweep;
    sweep.localCenter.SetZero();
    sweep.c0.Set(x, y);
    sweep.c.Set(x, y);
    sweep.a0 = angle;
    sweep.a = angle;
    sweep.alpha0 = 0.0f;
    return sweep;
}

b2Sweep MovingSweep(float x0, float y0, float x1, float y1)
{
    b2Sweep sweep = StillSweep(x0, y0);
    sweep.c.Set(x1, y1);
    return sweep;
}

b2TOIOutput TimeOfImpact(const b2Shape& a, const b2Sweep& sweepA, const b2Shape& b, const b2Sweep& sweepB)
{
    b2TOIInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.sweepA = sweepA;
    input.sweepB = sweepB;
    input.tMax = 1.0f;
    b2TOIOutput output;
    b2TimeOfImpact(&output, &input);
    return output;
}

b2CircleShape DistanceCircle(float radius)
{
    b2CircleShape circle;
    circle.m_radius = radius;
    return circle;
}

TEST(Distance, Distance_CirclesTouching_ZeroDistanceAtMidpoint)
{
    b2CircleShape circle = DistanceCircle(0.5f);
    b2DistanceOutput out = Distance(circle, b2DistanceAt(0, 0), circle, b2DistanceAt(1, 0), true);
    EXPECT_NEAR(0.0f, out.distance, kb2DistanceTol);
    EXPECT_NEAR(0.5f, out.pointA.x, kb2DistanceTol);
    EXPECT_NEAR(0.5f, out.pointB.x, kb2DistanceTol);
}

TEST(Distance, Distance_CirclesApart_WitnessPointsOnSurfaces)
{
    b2CircleShape circle = DistanceCircle(0.5f);
    b2DistanceOutput out = Distance(circle, b2DistanceAt(0, 0), circle, b2DistanceAt(2, 0), true);
    EXPECT_NEAR(1.0f, out.distance, kb2DistanceTol);
    EXPECT_NEAR(0.5f, out.pointA.x, kb2DistanceTol);
    EXPECT_NEAR(1.5f, out.pointB.x, kb2DistanceTol);

    b2DistanceOutput core = Distance(circle, b2DistanceAt(0, 0), circle, b2DistanceAt(2, 0), false);
    EXPECT_NEAR(2.0f, core.distance, kb2DistanceTol);
}

TEST(Distance, Distance_PolygonCases_MatchAnalyticDistances)
{
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2PolygonShape diamond;
    diamond.SetAsBox(1.0f, 1.0f);
    b2EdgeShape edge;
    edge.Set(b2Vec2(-3, 0), b2Vec2(3, 0));
    b2CircleShape circle = DistanceCircle(0.25f);

    struct Case
    {
        const char* name;
        const b2Shape* a;
        b2Transform xfA;
        const b2Shape* b;
        b2Transform xfB;
        float distance;
    };
    const Case cases[] = {
        { "face to face", &box, b2DistanceAt(0, 0), &box, b2DistanceAt(3, 0), 1.0f },
        { "corner to corner", &box, b2DistanceAt(0, 0), &box, b2DistanceAt(3, 3), std::sqrt(2.0f) },
        { "corner to face (rotated)", &box, b2DistanceAt(0, 0), &diamond, b2DistanceAt(1.0f + std::sqrt(2.0f) + 0.5f, 0, 0.25f * b2_pi), 0.5f },
        { "box above edge", &edge, b2DistanceAt(0, 0), &box, b2DistanceAt(1, 2), 1.0f },
        { "circle beyond box corner", &box, b2DistanceAt(0, 0), &circle, b2DistanceAt(2, 2), std::sqrt(2.0f) },
        { "overlapping boxes", &box, b2DistanceAt(0, 0), &box, b2DistanceAt(0.5f, 0.5f), 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2DistanceOutput out = Distance(*c.a, c.xfA, *c.b, c.xfB, false);
        EXPECT_NEAR(c.distance, out.distance, kb2DistanceTol);
        EXPECT_LE(out.iterations, b2_maxDistanceIterations);
        EXPECT_NEAR(c.distance, b2Distance(out.pointA, out.pointB), kb2DistanceTol);
    }
}

TEST(Distance, Distance_WarmCache_ConvergesWithoutIterating)
{
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput cold = Distance(box, b2DistanceAt(0, 0), box, b2DistanceAt(3, 0.2f), false, &cache);
    EXPECT_GT(cold.iterations, 0);
    EXPECT_GE(cache.count, 1);

    b2DistanceOutput warm = Distance(box, b2DistanceAt(0, 0), box, b2DistanceAt(3.01f, 0.21f), false, &cache);
    EXPECT_NEAR(1.01f, warm.distance, kb2DistanceTol);
    EXPECT_LE(warm.iterations, cold.iterations);
}

TEST(Distance, Distance_StaleCache_IsDiscardedAndStartsFromFirstVertices)
{
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    b2SimplexCache stale;
    stale.count = 2;
    stale.indexA[0] = 1;
    stale.indexA[1] = 2;
    stale.indexB[0] = 0;
    stale.indexB[1] = 0;
    stale.metric = 100.0f;  // the cached segment was far longer than 2
    b2DistanceOutput fromStale = Distance(box, b2DistanceAt(0, 0), box, b2DistanceAt(3, 0), false, &stale);

    b2SimplexCache empty;
    empty.count = 0;
    b2DistanceOutput fromEmpty = Distance(box, b2DistanceAt(0, 0), box, b2DistanceAt(3, 0), false, &empty);
    EXPECT_NEAR(1.0f, fromStale.distance, kb2DistanceTol);
    EXPECT_EQ(fromEmpty.iterations, fromStale.iterations);
}

TEST(Distance, DistanceProxy_ChainChild_HoldsItsTwoVertices)
{
    b2Vec2 points[3] = { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1) };
    b2ChainShape chain;
    chain.CreateChain(points, 3);
    b2DistanceProxy proxy;
    proxy.Set(&chain, 1);
    ASSERT_EQ(2, proxy.GetVertexCount());
    EXPECT_EQ(b2Vec2(1, 0), proxy.GetVertex(0));
    EXPECT_EQ(b2Vec2(1, 1), proxy.GetVertex(1));
    EXPECT_EQ(chain.m_radius, proxy.m_radius);
    EXPECT_EQ(1, proxy.GetSupport(b2Vec2(0, 1)));
    EXPECT_EQ(0, proxy.GetSupport(b2Vec2(1, 0))) << "the first vertex wins ties";
}

TEST(TimeOfImpact, TimeOfImpact_CirclesClosing_TouchAtTargetDistance)
{
    b2CircleShape circle = DistanceCircle(0.5f);
    // B moves from x = 10 to x = 0 toward A at the origin.
    b2TOIOutput out = TimeOfImpact(circle, StillSweep(0, 0), circle, MovingSweep(10, 0, 0, 0));
    ASSERT_EQ(b2TOIOutput::e_touching, out.state);
    // Touching at centre distance = target = 1 - 0.015.
    float expected = (10.0f - (1.0f - 3.0f * b2_linearSlop)) / 10.0f;
    EXPECT_NEAR(expected, out.t, 0.25f * b2_linearSlop / 10.0f + 1e-5f);
}

TEST(TimeOfImpact, TimeOfImpact_BoxSweepingPastCorner_IsSeparated)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // B passes above A's corner with 0.2 to spare.
    b2TOIOutput miss = TimeOfImpact(box, StillSweep(0, 0), box, MovingSweep(-5, 1.2f, 5, 1.2f));
    EXPECT_EQ(b2TOIOutput::e_separated, miss.state);
    EXPECT_EQ(1.0f, miss.t);

    // 0.3 lower it hits A: touching when its right side is the target short of x = -0.5.
    b2TOIOutput hit = TimeOfImpact(box, StillSweep(0, 0), box, MovingSweep(-5, 0.9f, 5, 0.9f));
    ASSERT_EQ(b2TOIOutput::e_touching, hit.state);
    float target = b2_linearSlop;  // skins 0.01 + 0.01 - 0.015 < slop
    float expected = (-0.5f - target - (-5.0f + 0.5f)) / 10.0f;
    EXPECT_NEAR(expected, hit.t, 2e-4f);
}

TEST(TimeOfImpact, TimeOfImpact_StartingOverlapped_ReportsOverlappedAtZero)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2TOIOutput out = TimeOfImpact(box, StillSweep(0, 0), box, MovingSweep(0.5f, 0, 5, 0));
    EXPECT_EQ(b2TOIOutput::e_overlapped, out.state);
    EXPECT_EQ(0.0f, out.t);
}

TEST(TimeOfImpact, TimeOfImpact_RotatingSweepWithLargeAngle_SameResultAsNormalized)
{
    b2PolygonShape bar;
    bar.SetAsBox(2.0f, 0.1f);
    b2CircleShape circle = DistanceCircle(0.2f);
    b2Sweep spinning = StillSweep(0, 0, 7.0f);
    spinning.a = 7.0f + 1.0f;
    b2Sweep normalized = spinning;
    normalized.a0 -= 2.0f * b2_pi;
    normalized.a -= 2.0f * b2_pi;

    b2TOIOutput a = TimeOfImpact(bar, spinning, circle, StillSweep(0, 1.5f));
    b2TOIOutput b = TimeOfImpact(bar, normalized, circle, StillSweep(0, 1.5f));
    EXPECT_EQ(a.state, b.state);
    EXPECT_NEAR(a.t, b.t, 1e-5f);
    EXPECT_EQ(b2TOIOutput::e_touching, a.state);
}
}
