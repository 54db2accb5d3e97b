#include "Runtime/Physics2D/BuoyancyEffector2D.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Effector2DTestSupport.h"

namespace
{
const float kPi = 3.14159265F;

// Area and centroid of the part of a convex polygon below y = surface
// (clipped against the half-plane, then the shoelace formula).
float ClippedAreaBelow(const std::vector<b2Vec2>& polygon, float surface, b2Vec2& centroid)
{
    std::vector<b2Vec2> clipped;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const b2Vec2& a = polygon[i];
        const b2Vec2& b = polygon[(i + 1) % polygon.size()];
        if (a.y < surface)
            clipped.push_back(a);
        if ((a.y < surface) != (b.y < surface))
        {
            const float t = (surface - a.y) / (b.y - a.y);
            clipped.push_back(a + t * (b - a));
        }
    }
    float area = 0.0F;
    b2Vec2 sum(0.0F, 0.0F);
    for (size_t i = 0; i < clipped.size(); ++i)
    {
        const b2Vec2& a = clipped[i];
        const b2Vec2& b = clipped[(i + 1) % clipped.size()];
        const float cross = b2Cross(a, b);
        area += 0.5F * cross;
        sum += (cross / 6.0F) * (a + b);
    }
    if (area != 0.0F)
        centroid = (1.0F / area) * sum;
    return area;
}

class BuoyancyEffector2DTest : public Effector2DTest
{
protected:
    // Water 10 units wide below y = 0, centred at x.
    BuoyancyEffector2D& Water(float x = 0.0F)
    {
        BuoyancyEffector2D& water = MakeZone<BuoyancyEffector2D, BoxCollider2D>("BuoyancyEffector2D", Vector3f(x, -5.0F, 0.0F), 10.0F);
        water.m_SurfaceLevel = 5.0F;
        return water;
    }
};

TEST_F(BuoyancyEffector2DTest, ACircle_IsMeasuredHalfAndFullyUnderAndAbove)
{
    b2CircleShape circle;
    circle.m_radius = 1.5F;
    b2Transform xf;
    xf.Set(b2Vec2(2.0F, 1.0F), 0.7F);
    const struct
    {
        float surface;
        float area;
        float centroidY;
    } cases[] = {
        {1.0F, kPi * 1.5F * 1.5F / 2.0F, 1.0F - 4.0F * 1.5F / (3.0F * kPi)},
        {3.0F, kPi * 1.5F * 1.5F, 1.0F},
        {-1.0F, 0.0F, 0.0F},
    };
    for (const auto& c : cases)
    {
        b2Vec2 centroid(0.0F, 0.0F);
        EXPECT_NEAR(c.area, CalculateCircleSubmergedArea(xf, circle, c.surface, centroid), 1e-5F) << c.surface;
        if (c.area > 0.0F)
        {
            EXPECT_NEAR(2.0F, centroid.x, 1e-6F);
            EXPECT_NEAR(c.centroidY, centroid.y, 1e-5F) << c.surface;
        }
    }
}

TEST_F(BuoyancyEffector2DTest, ATiltedBox_MatchesTheClippedPolygon)
{
    Rigidbody2D& box = MakeToucher(Vector3f(0.3F, 0.2F, 0.0F), 2.0F);
    const float angles[] = {0.0F, 0.5235988F, 1.2F, 2.9F};
    const float surfaces[] = {-0.9F, 0.0F, 0.6F, 1.5F};
    for (float angle : angles)
    {
        box.GetBody()->SetTransform(b2Vec2(0.3F, 0.2F), angle);
        const b2Fixture& fixture = *box.GetBody()->GetFixtureList();
        const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture.GetShape());
        std::vector<b2Vec2> world;
        for (int32 i = 0; i < shape.m_count; ++i)
            world.push_back(b2Mul(box.GetBody()->GetTransform(), shape.m_vertices[i]));
        for (float surface : surfaces)
        {
            b2Vec2 expected(0.0F, 0.0F);
            b2Vec2 centroid(0.0F, 0.0F);
            const float reference = ClippedAreaBelow(world, surface, expected);
            const float area = CalculatePolygonSubmergedArea(box.GetBody()->GetTransform(), fixture, surface, centroid);
            EXPECT_NEAR(reference, area, 1e-4F) << angle << " " << surface;
            if (reference > 1e-3F)
            {
                EXPECT_NEAR(expected.x, centroid.x, 1e-4F) << angle << " " << surface;
                EXPECT_NEAR(expected.y, centroid.y, 1e-4F) << angle << " " << surface;
            }
        }
    }
}

TEST_F(BuoyancyEffector2DTest, ASubmergedBox_IsLiftedByItsDisplacedWeightAtItsCentreLessTheDrag)
{
    BuoyancyEffector2D& water = Water();
    Rigidbody2D& box = MakeToucher(Vector3f(1.0F, -2.0F, 0.0F));
    box.SetGravityScale(0.5F);
    Step();
    ASSERT_EQ(1u, water.GetContacts().size());
    box.SetVelocity(Vector2f(0.0F, 0.0F));
    Push push = UpdateOnce(water, box);
    EXPECT_NEAR(0.0F, push.force.x, 1e-5F);
    EXPECT_NEAR(2.0F * 1.0F * 9.81F * 0.5F, push.force.y, 1e-4F) << "density x area x gravity x gravity scale";
    EXPECT_NEAR(0.0F, push.torque, 1e-5F) << "at the centre";

    // Moving: the drag is the smaller of mass / dt and area x linear drag.
    box.SetVelocity(Vector2f(1.0F, 0.0F));
    push = UpdateOnce(water, box);
    EXPECT_NEAR(-5.0F, push.force.x, 1e-4F);
}

TEST_F(BuoyancyEffector2DTest, EdgesAndSensors_AreSkipped)
{
    BuoyancyEffector2D& water = Water();
    Rigidbody2D& sensor = MakeToucher(Vector3f(-1.0F, -2.0F, 0.0F));
    BoxCollider2D& sensorBox = *sensor.GetGameObject().QueryComponent<BoxCollider2D>();
    sensorBox.SetIsTrigger(true);
    Rigidbody2D& edge = MakeBody(Vector3f(1.0F, -2.0F, 0.0F), nullptr, "EdgeCollider2D");
    edge.SetGravityScale(0.0F);
    Step();
    ASSERT_EQ(2u, water.GetContacts().size());
    for (Rigidbody2D* body : { &sensor, &edge })
    {
        const Push push = UpdateOnce(water, *body);
        EXPECT_EQ(0.0F, push.force.LengthSquared());
        EXPECT_EQ(0.0F, push.torque);
    }
}

TEST_F(BuoyancyEffector2DTest, TwoEffectorsUpdatedEquallyOften_DrawTheSameVariations)
{
    BuoyancyEffector2D& first = Water(-20.0F);
    BuoyancyEffector2D& second = Water(20.0F);
    for (BuoyancyEffector2D* water : { &first, &second })
    {
        water->m_FlowMagnitude = 1.0F;
        water->m_FlowVariation = 3.0F;
    }
    Rigidbody2D& a = MakeToucher(Vector3f(-20.0F, -2.0F, 0.0F));
    Rigidbody2D& b = MakeToucher(Vector3f(20.0F, -2.0F, 0.0F));
    Step();
    for (int update = 0; update < 3; ++update)
    {
        a.SetVelocity(Vector2f(0.0F, 0.0F));
        b.SetVelocity(Vector2f(0.0F, 0.0F));
        const Push pushA = UpdateOnce(first, a);
        const Push pushB = UpdateOnce(second, b);
        EXPECT_GT(pushA.force.x, 0.0F);
        EXPECT_EQ(pushA.force.x, pushB.force.x) << update;
    }
}
}
