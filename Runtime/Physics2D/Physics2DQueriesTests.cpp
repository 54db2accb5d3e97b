#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Common/b2Settings.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
const float kPhysics2DQueriesInfinity = std::numeric_limits<float>::infinity();

class Physics2DQueries : public Physics2DSceneTest
{
protected:
    template<class T>
    T& Make(const Vector3f& position, Transform* parent = nullptr)
    {
        const char* kind = T::GetClassIDStatic() == 61 ? "BoxCollider2D" : T::GetClassIDStatic() == 58 ? "CircleCollider2D" : "EdgeCollider2D";
        Zuvev::GameObject& gameObject = Track(CreateGameObject("Collider", "Transform", kind, nullptr));
        Transform& transform = gameObject.GetComponentTransform();
        if (parent != nullptr)
            transform.SetParent(parent);
        transform.SetPosition(position);
        return *gameObject.QueryComponent<T>();
    }

    Physics2DSettings& Settings()
    {
        if (settings == nullptr)
        {
            settings = MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
            settings->Reset();
        }
        return *settings;
    }

    std::vector<RaycastHit2D> RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, float minDepth = -kPhysics2DQueriesInfinity,
                                         float maxDepth = kPhysics2DQueriesInfinity, bool startInColliders = false)
    {
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        Manager().RaycastAll(origin, direction, distance, -1, minDepth, maxDepth, startInColliders, hits);
        return std::vector<RaycastHit2D>(hits.begin(), hits.end());
    }

    Physics2DSettings* settings = nullptr;
};

std::vector<const Collider2D*> CollidersOf(const std::vector<RaycastHit2D>& hits)
{
    std::vector<const Collider2D*> colliders;
    for (const RaycastHit2D& hit : hits)
        colliders.push_back(hit.collider);
    return colliders;
}
}

TEST_F(Physics2DQueries, Raycast_FromInsideACollider_HitsItFirstAtTheStart_OnlyWhileStartInCollidersHolds)
{
    BoxCollider2D& inside = Make<BoxCollider2D>(Vector3f(0.0F, 0.0F, 0.0F));
    BoxCollider2D& ahead = Make<BoxCollider2D>(Vector3f(3.0F, 0.0F, 0.0F));

    std::vector<RaycastHit2D> hits = RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), 10.0F);
    ASSERT_EQ(2u, hits.size()) << "without settings queries start in colliders";
    EXPECT_EQ(&inside, hits[0].collider);
    EXPECT_EQ(0.0F, hits[0].fraction);
    EXPECT_EQ(0.0F, hits[0].distance);
    EXPECT_EQ(0.0F, hits[0].point.x);
    EXPECT_EQ(0.0F, hits[0].centroid.x);
    EXPECT_EQ(-1.0F, hits[0].normal.x) << "back along the ray";
    EXPECT_EQ(&ahead, hits[1].collider);
    EXPECT_FLOAT_EQ(0.25F, hits[1].fraction);
    EXPECT_FLOAT_EQ(2.5F, hits[1].distance);
    EXPECT_FLOAT_EQ(2.5F, hits[1].point.x);
    EXPECT_FLOAT_EQ(-1.0F, hits[1].normal.x);

    Settings().m_QueriesStartInColliders = false;
    EXPECT_EQ(std::vector<const Collider2D*>{&ahead}, CollidersOf(RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), 10.0F)))
        << "a polygon's own ray test ignores a segment that starts inside it";
    EXPECT_EQ(2u, RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), 10.0F, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, true).size()) << "forced";

    RaycastHit2D one[1];
    EXPECT_EQ(0, Manager().Raycast(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, false, one, 0));
    ASSERT_EQ(1, Manager().Raycast(Vector2f(-5.0F, 0.0F), Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, false, one, 1));
    EXPECT_EQ(&inside, one[0].collider) << "the nearest";
}

TEST_F(Physics2DQueries, RayFilters_OneColliderOnce_TriggersLayersAndDepths)
{
    // An edge crossing the ray twice: one hit, at the nearer crossing.
    EdgeCollider2D& zigzag = Make<EdgeCollider2D>(Vector3f(0.0F, 0.0F, 0.0F));
    const Vector2f points[] = {Vector2f(2.0F, -1.0F), Vector2f(2.0F, 1.0F), Vector2f(4.0F, 1.0F), Vector2f(4.0F, -1.0F)};
    ASSERT_TRUE(zigzag.SetPoints(points, 4));
    BoxCollider2D& trigger = Make<BoxCollider2D>(Vector3f(6.0F, 0.0F, 0.0F));
    trigger.SetIsTrigger(true);
    BoxCollider2D& deep = Make<BoxCollider2D>(Vector3f(8.0F, 0.0F, 3.0F));
    BoxCollider2D& deeper = Make<BoxCollider2D>(Vector3f(10.0F, 0.0F, 6.0F));
    BoxCollider2D& layered = Make<BoxCollider2D>(Vector3f(12.0F, 0.0F, 0.0F));
    layered.GetGameObject().SetLayer(5);

    std::vector<RaycastHit2D> hits = RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(2.0F, 0.0F), 20.0F);
    EXPECT_EQ((std::vector<const Collider2D*>{&zigzag, &trigger, &deep, &deeper, &layered}), CollidersOf(hits));
    EXPECT_FLOAT_EQ(2.0F, hits[0].point.x);
    EXPECT_FLOAT_EQ(0.1F, hits[0].fraction);

    struct Case
    {
        const char* what;
        bool hitTriggers;
        float minDepth, maxDepth, distance;
        int layerMask;
        std::vector<const Collider2D*> expected;
    };
    const Case cases[] = {
        {"triggers off", false, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, 20.0F, -1, {&zigzag, &deep, &deeper, &layered}},
        {"depth (5, 1) acts as [1, 5]", true, 5.0F, 1.0F, 20.0F, -1, {&deep}},
        {"depth [0, 0] inclusive", true, 0.0F, 0.0F, 20.0F, -1, {&zigzag, &trigger, &layered}},
        {"a NaN depth passes nothing", true, NAN, 1.0F, 20.0F, -1, {}},
        {"layer 5 only", true, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, 20.0F, 1 << 5, {&layered}},
        {"layer 0 only", true, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, 20.0F, 1, {&zigzag, &trigger, &deep, &deeper}},
        {"a short ray", true, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, 5.0F, -1, {&zigzag}},
        {"a zero-length ray", true, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, 0.0F, -1, {}},
    };
    for (const Case& test : cases)
    {
        Settings().m_QueriesHitTriggers = test.hitTriggers;
        dynamic_array<RaycastHit2D> found(kMemTempAlloc);
        Manager().RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), test.distance, test.layerMask, test.minDepth, test.maxDepth, false, found);
        EXPECT_EQ(test.expected, CollidersOf(std::vector<RaycastHit2D>(found.begin(), found.end()))) << test.what;
    }

    // An infinite distance reaches 100000 units and reports distances as fractions.
    Settings().m_QueriesHitTriggers = true;
    hits = RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), kPhysics2DQueriesInfinity);
    ASSERT_EQ(5u, hits.size());
    for (const RaycastHit2D& hit : hits)
        EXPECT_NEAR(hit.distance, hit.fraction, 1e-2F);
    EXPECT_EQ(5u, RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(1.0F, 0.0F), NAN).size()) << "an end that is not a number lies 100000 away";
    // Input that is not a number meets nothing (NaN passes every point test).
    EXPECT_TRUE(RaycastAll(Vector2f(NAN, 0.0F), Vector2f(1.0F, 0.0F), 10.0F).empty());
    EXPECT_TRUE(RaycastAll(Vector2f(0.0F, 0.0F), Vector2f(NAN, 0.0F), 10.0F).empty());
    dynamic_array<Collider2D*> inside(kMemTempAlloc);
    EXPECT_EQ(0, Manager().OverlapPointAll(Vector2f(kPhysics2DQueriesInfinity, NAN), -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, inside));
    RaycastHit2D cast;
    EXPECT_EQ(0, Manager().CircleCast(Vector2f(NAN, 0.0F), 1.0F, Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, &cast, 1));
}

TEST_F(Physics2DQueries, CircleCast_TouchesWithTheNormalFromTheCollider_AndRefusesTinyRadii)
{
    BoxCollider2D& box = Make<BoxCollider2D>(Vector3f(3.0F, 0.0F, 0.0F));
    CircleCollider2D& circle = Make<CircleCollider2D>(Vector3f(6.0F, 0.2F, 0.0F));
    RaycastHit2D hits[3];
    EXPECT_EQ(0, Manager().CircleCast(Vector2f(0.0F, 0.0F), 0.0001F, Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 3));
    EXPECT_EQ(0, Manager().CircleCast(Vector2f(0.0F, 0.0F), NAN, Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 3));
    EXPECT_EQ(0, Manager().CircleCast(Vector2f(0.0F, 0.0F), 0.5F, Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 0));

    ASSERT_EQ(2, Manager().CircleCast(Vector2f(0.0F, 0.0F), 0.5F, Vector2f(1.0F, 0.0F), 10.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 3));
    EXPECT_EQ(&box, hits[0].collider);
    EXPECT_NEAR(2.0F, hits[0].centroid.x, 0.02F) << "the circle's centre when it touches";
    EXPECT_NEAR(2.0F, hits[0].distance, 0.02F);
    EXPECT_NEAR(0.2F, hits[0].fraction, 0.002F);
    EXPECT_NEAR(2.5F, hits[0].point.x, 0.02F);
    EXPECT_NEAR(-1.0F, hits[0].normal.x, 1e-4F);
    EXPECT_EQ(&circle, hits[1].collider);
    EXPECT_LT(hits[1].normal.x, 0.0F);

    ASSERT_EQ(1, Manager().CircleCast(Vector2f(0.0F, 0.0F), 0.5F, Vector2f(1.0F, 0.0F), kPhysics2DQueriesInfinity, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 1));
    EXPECT_NEAR(2.0F, hits[0].fraction, 0.02F) << "fraction x 100000 for an infinite distance";

    // Starting inside: time 0 while queries start in colliders.
    ASSERT_EQ(1, Manager().CircleCast(Vector2f(3.0F, 0.0F), 0.25F, Vector2f(0.0F, 1.0F), 1.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 3));
    EXPECT_EQ(0.0F, hits[0].fraction);
    Settings().m_QueriesStartInColliders = false;
    EXPECT_EQ(0, Manager().CircleCast(Vector2f(3.0F, 0.0F), 0.25F, Vector2f(0.0F, 1.0F), 1.0F, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, hits, 3));
}

TEST_F(Physics2DQueries, RayIntersection_CrossesThePlanesInDepthOrder_AndNamesTheBodysObject)
{
    BoxCollider2D& front = Make<BoxCollider2D>(Vector3f(0.0F, 0.0F, 0.0F));
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 2.0F));
    BoxCollider2D& child = Make<BoxCollider2D>(Vector3f(0.2F, 0.0F, 2.0F), &body.GetComponentTransform());
    Make<BoxCollider2D>(Vector3f(5.0F, 0.0F, 1.0F));

    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(2, Manager().GetRayIntersectionAll(Vector3f(0.1F, 0.0F, -10.0F), Vector3f(0.0F, 0.0F, 1.0F), 100.0F, -1, hits));
    EXPECT_EQ(&front, hits[0].collider);
    EXPECT_EQ(&child, hits[1].collider);
    EXPECT_FLOAT_EQ(0.1F, hits[0].fraction) << "10 of 100 units";
    EXPECT_FLOAT_EQ(0.12F, hits[1].distance);
    EXPECT_FLOAT_EQ(0.1F, hits[1].point.x);
    EXPECT_EQ(0, Manager().GetRayIntersectionAll(Vector3f(0.1F, 0.0F, -10.0F), Vector3f(0.0F, 0.0F, -1.0F), 100.0F, -1, hits)) << "away";
    EXPECT_EQ(0, Manager().GetRayIntersectionAll(Vector3f(0.1F, 0.0F, -10.0F), Vector3f(1.0F, 0.0F, 0.0F), 100.0F, -1, hits)) << "parallel";
    ASSERT_EQ(2, Manager().GetRayIntersectionAll(Vector3f(0.1F, 0.0F, 10.0F), Vector3f(0.0F, 0.0F, -1.0F), kPhysics2DQueriesInfinity, -1, hits));
    EXPECT_EQ(&child, hits[0].collider) << "nearest to the origin first";
    EXPECT_FLOAT_EQ(8.0F, hits[0].fraction) << "the ray parameter for an infinite distance";

    RaycastHit2D hit;
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(0.1F, 0.0F, 10.0F), Vector3f(0.0F, 0.0F, -1.0F)), 100.0F, -1, hit));
    EXPECT_EQ(&body.GetGameObject(), Manager().GetGameObjectForRaycastHit(hit)) << "a child collider names its rigid body's object";
    hit.collider = &front;
    EXPECT_EQ(&front.GetGameObject(), Manager().GetGameObjectForRaycastHit(hit));
    EXPECT_EQ(nullptr, Manager().GetGameObjectForRaycastHit(RaycastHit2D()));
    EXPECT_FALSE(Manager().Raycast(Ray(Vector3f(3.0F, 3.0F, 10.0F), Vector3f(0.0F, 0.0F, -1.0F)), 100.0F, -1, hit));
}

TEST_F(Physics2DQueries, BatchIntersect_PushesPointsOutAndStopsAtTheLimit)
{
    BoxCollider2D& wall = Make<BoxCollider2D>(Vector3f(3.0F, 0.0F, 0.0F));
    Rigidbody2D& body = MakeBody(Vector3f(3.0F, 5.0F, 0.0F), nullptr, "BoxCollider2D");
    body.SetIsKinematic(true);
    dynamic_array<BatchedRaycast> rays(kMemTempAlloc);
    rays.push_back(BatchedRaycast(7, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(5.0F, 0.0F, 4.0F), 0.1F));
    rays.push_back(BatchedRaycast(8, Vector3f(0.0F, 9.0F, 0.0F), Vector3f(5.0F, 9.0F, 0.0F), 0.1F));  // misses
    rays.push_back(BatchedRaycast(9, Vector3f(0.0F, 5.0F, 0.0F), Vector3f(5.0F, 5.0F, 0.0F), 0.1F));
    dynamic_array<BatchedRaycastResult> results(kMemTempAlloc);
    results.resize_uninitialized(rays.size());

    ASSERT_EQ(2, Manager().BatchIntersect(rays, results, ~0u, 5));
    EXPECT_EQ(7, results[0].index);
    EXPECT_NEAR(2.5F - b2_polygonRadius, results[0].point.x, 0.02F);
    EXPECT_EQ(4.0F, results[0].point.z) << "Z from the segment's end";
    EXPECT_NEAR(-1.0F, results[0].normal.x, 1e-4F);
    EXPECT_EQ(wall.GetInstanceID(), results[0].colliderInstanceID);
    EXPECT_EQ(wall.GetInstanceID(), results[0].bodyInstanceID) << "no rigid body: the collider";
    EXPECT_EQ(9, results[1].index);
    EXPECT_EQ(body.GetInstanceID(), results[1].bodyInstanceID);

    EXPECT_EQ(1, Manager().BatchIntersect(rays, results, ~0u, 1)) << "never more than the limit";
    EXPECT_EQ(0, Manager().BatchIntersect(rays, results, ~0u, 0));
    EXPECT_EQ(0, Manager().BatchIntersect(rays, results, 1u << 3, 5)) << "layer 3 only";
}

// Every query against brute force over the colliders' own shape tests.
TEST_F(Physics2DQueries, EveryQuery_AgreesWithBruteForce_OverARandomWorld)
{
    Rand random(7);
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 2000; ++i)
    {
        const Vector3f position(RangedRandom(random, 0.0F, 100.0F), RangedRandom(random, 0.0F, 100.0F), RangedRandom(random, -5.0F, 5.0F));
        if (i % 2 == 0)
        {
            CircleCollider2D& circle = Make<CircleCollider2D>(position);
            circle.m_Radius = RangedRandom(random, 0.1F, 1.0F);
            circle.RecreateCollider(false, nullptr);
            colliders.push_back(&circle);
        }
        else
        {
            BoxCollider2D& box = Make<BoxCollider2D>(position);
            box.m_Size = Vector2f(RangedRandom(random, 0.2F, 2.0F), RangedRandom(random, 0.2F, 2.0F));
            box.RecreateCollider(false, nullptr);
            colliders.push_back(&box);
        }
    }
    auto depthOf = [](const Collider2D* c) { return c->QueryComponentTransform()->GetPosition().z; };
    Settings().m_QueriesStartInColliders = false;

    for (int query = 0; query < 40; ++query)
    {
        const Vector2f start(RangedRandom(random, 0.0F, 100.0F), RangedRandom(random, 0.0F, 100.0F));
        const Vector2f end(RangedRandom(random, 0.0F, 100.0F), RangedRandom(random, 0.0F, 100.0F));
        const float minDepth = RangedRandom(random, -5.0F, 0.0F);
        const float maxDepth = RangedRandom(random, 0.0F, 5.0F);
        const float length = Magnitude(end - start);

        // Rays: each collider whose fixture's own ray test hits, at its fraction.
        std::vector<std::pair<float, const Collider2D*>> expected;
        for (const Collider2D* collider : colliders)
        {
            const float z = depthOf(collider);
            if (z < minDepth || z > maxDepth)
                continue;
            const b2Fixture* fixture = collider->GetFixtures()[0];
            b2RayCastInput input{b2Vec2(start.x, start.y), b2Vec2(end.x, end.y), 1.0F};
            b2RayCastOutput output;
            if (fixture->GetShape()->RayCast(&output, input, fixture->GetBody()->GetTransform(), 0))
                expected.push_back(std::make_pair(output.fraction, collider));
        }
        std::sort(expected.begin(), expected.end());
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        Manager().RaycastAll(start, end - start, length, -1, minDepth, maxDepth, false, hits);
        ASSERT_EQ(expected.size(), hits.size()) << "ray " << query;
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ(expected[i].second, hits[i].collider);
            EXPECT_NEAR(expected[i].first, hits[i].fraction, 1e-5F);
        }

        // Points: each collider whose shape contains the point, by depth.
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        Manager().OverlapPointAll(start, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, inside);
        std::set<const Collider2D*> expectedInside;
        for (const Collider2D* collider : colliders)
            if (collider->OverlapPoint(start))
                expectedInside.insert(collider);
        EXPECT_EQ(expectedInside, std::set<const Collider2D*>(inside.begin(), inside.end()));
        EXPECT_TRUE(std::is_sorted(inside.begin(), inside.end(), [&](const Collider2D* a, const Collider2D* b) { return depthOf(a) < depthOf(b); }));

        // Circle casts over the circles: the first touch where the centres come radius + R apart.
        const float radius = 0.3F;
        std::vector<std::pair<float, const Collider2D*>> circles;
        std::set<const Collider2D*> borderline;
        for (size_t c = 0; c < colliders.size(); c += 2)
        {
            const CircleCollider2D& circle = static_cast<const CircleCollider2D&>(*colliders[c]);
            const Vector3f centre3 = circle.QueryComponentTransform()->GetPosition();
            const Vector2f centre(centre3.x, centre3.y);
            const float reach = circle.GetRadius() + radius;
            const Vector2f d = (end - start) / length;
            const float along = Dot(centre - start, d);
            const float across2 = SqrMagnitude(centre - start) - along * along;
            const float margin = 0.02F;
            const float closest = std::sqrt(std::max(across2, 0.0F));
            const float hitAlong = along - std::sqrt(std::max(reach * reach - across2, 0.0F));
            // Within the solver's slop of touching at either end, or grazing.
            if (std::fabs(closest - reach) < margin || std::fabs(hitAlong - length) < margin || std::fabs(Magnitude(centre - start) - reach) < margin)
                borderline.insert(&circle);
            // A cast that starts inside a circle (centres apart) touches it at once.
            const float exitAlong = along + std::sqrt(std::max(reach * reach - across2, 0.0F));
            if (closest < reach && exitAlong > 0.0F && hitAlong < length)
                circles.push_back(std::make_pair(hitAlong / length, &circle));
        }
        std::sort(circles.begin(), circles.end());
        std::vector<RaycastHit2D> cast(colliders.size());
        const int count = Manager().CircleCast(start, radius, end - start, length, -1, -kPhysics2DQueriesInfinity, kPhysics2DQueriesInfinity, cast.data(), (int)cast.size());
        std::set<const Collider2D*> castCircles;
        for (int i = 0; i < count; ++i)
            if (dynamic_cast<const CircleCollider2D*>(cast[i].collider) != nullptr && borderline.count(cast[i].collider) == 0)
                castCircles.insert(cast[i].collider);
        std::set<const Collider2D*> expectedCircles;
        for (const auto& circle : circles)
            if (borderline.count(circle.second) == 0)
                expectedCircles.insert(circle.second);
        EXPECT_EQ(expectedCircles, castCircles) << "cast " << query;
        for (int i = 0; i + 1 < count; ++i)
            EXPECT_LE(cast[i].fraction, cast[i + 1].fraction);

        // 3D rays down the Z axis: every collider in the depth range under the point.
        dynamic_array<RaycastHit2D> crossings(kMemTempAlloc);
        Manager().GetRayIntersectionAll(Vector3f(start.x, start.y, -10.0F), Vector3f(0.0F, 0.0F, 1.0F), 20.0F, -1, crossings);
        std::set<const Collider2D*> crossed;
        for (const RaycastHit2D& hit : crossings)
            crossed.insert(hit.collider);
        EXPECT_EQ(expectedInside, crossed);
    }
}
