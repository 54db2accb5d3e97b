#include "EngineScriptingAPI/Math/Bounds.h"

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/LayerMask.h"
#include "EngineScriptingAPI/Math/Plane.h"
#include "EngineScriptingAPI/Math/Ray.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    void ExpectVector(const Vector3& expected, const Vector3& actual)
    {
        EXPECT_EQ(expected.x, actual.x);
        EXPECT_EQ(expected.y, actual.y);
        EXPECT_EQ(expected.z, actual.z);
    }
}

TEST(Geometry, Bounds_EncapsulatePointsAndBoxes)
{
    Bounds b(Vector3(0.0F, 0.0F, 0.0F), Vector3(2.0F, 2.0F, 2.0F));
    ExpectVector(Vector3(-1.0F, -1.0F, -1.0F), b.get_min());
    b.Encapsulate(Vector3(3.0F, 0.0F, 0.0F));
    ExpectVector(Vector3(1.0F, 0.0F, 0.0F), b.center);
    ExpectVector(Vector3(2.0F, 1.0F, 1.0F), b.extents);
    ExpectVector(Vector3(4.0F, 2.0F, 2.0F), b.get_size());
    b.Encapsulate(Bounds(Vector3(0.0F, 5.0F, 0.0F), Vector3(2.0F, 2.0F, 2.0F)));
    ExpectVector(Vector3(-1.0F, -1.0F, -1.0F), b.get_min());
    ExpectVector(Vector3(3.0F, 6.0F, 1.0F), b.get_max());
    b.set_size(Vector3(2.0F, 4.0F, 6.0F));
    ExpectVector(Vector3(1.0F, 2.0F, 3.0F), b.extents);
}

TEST(Geometry, PlaneRaycast_HitParallelAndBehind)
{
    const Plane plane(Vector3(0.0F, 2.0F, 0.0F), Vector3(0.0F, 5.0F, 0.0F));
    ExpectVector(Vector3(0.0F, 1.0F, 0.0F), plane.get_normal());
    EXPECT_EQ(-5.0F, plane.get_distance());
    struct Case { Ray ray; bool hit; float enter; };
    const Case cases[] = {{Ray(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 1.0F, 0.0F)), true, 5.0F},
                          {Ray(Vector3(0.0F, 0.0F, 0.0F), Vector3(1.0F, 0.0F, 0.0F)), false, 0.0F},
                          {Ray(Vector3(0.0F, 10.0F, 0.0F), Vector3(0.0F, 1.0F, 0.0F)), false, -5.0F}};
    for (const Case& c : cases)
    {
        float enter = 99.0F;
        EXPECT_EQ(c.hit, plane.Raycast(c.ray, enter)) << c.ray.origin.y << " " << c.ray.direction.x;
        EXPECT_EQ(c.enter, enter) << c.ray.origin.y << " " << c.ray.direction.x;
    }
}

TEST(Geometry, Ray_NormalisesItsDirection_AndAZeroDirectionStaysAtTheOrigin)
{
    Ray ray(Vector3(1.0F, 2.0F, 3.0F), Vector3(0.0F, 0.0F, 0.0F));
    ExpectVector(Vector3(0.0F, 0.0F, 0.0F), ray.get_direction());
    ExpectVector(Vector3(1.0F, 2.0F, 3.0F), ray.GetPoint(100.0F));
    ray.set_direction(Vector3(0.0F, 0.0F, 4.0F));
    ExpectVector(Vector3(0.0F, 0.0F, 1.0F), ray.direction);
    ExpectVector(Vector3(1.0F, 2.0F, 5.0F), ray.GetPoint(2.0F));
}

TEST(Geometry, LayerMask_RoundTripsThroughInt)
{
    LayerMask mask = -1;
    int32_t value = mask;
    EXPECT_EQ(-1, value);
    EXPECT_EQ(1 << 8, static_cast<int32_t>(LayerMask(1 << 8)));
}

TEST_F(ScriptSide, BoundsObjectMethods_ApproximateOperator_ExactEquals_AndTexts)
{
    const Bounds a(Vector3(1.0F, 2.0F, 3.0F), Vector3(2.0F, 2.0F, 2.0F));
    const Bounds close(Vector3(1.0F, 2.0F, 3.000001F), Vector3(2.0F, 2.0F, 2.0F));
    EXPECT_TRUE(a == close);
    EXPECT_FALSE(a != close);
    EXPECT_FALSE(a.Equals(Vu2Rid::Box(close)));
    EXPECT_TRUE(a.Equals(Vu2Rid::Box(a)));
    EXPECT_EQ(a.center.GetHashCode() ^ static_cast<int32_t>(static_cast<uint32_t>(a.extents.GetHashCode()) << 2), a.GetHashCode());
    EXPECT_EQ("Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)", U8(Vu2Rid::Box(a)->ToString()));
    EXPECT_EQ("Origin: (0.0, 0.0, 0.0), Dir: (0.0, 1.0, 0.0)",
              U8(Vu2Rid::Box(Ray(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 3.0F, 0.0F)))->ToString()));
}
