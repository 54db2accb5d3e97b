#include "Runtime/Terrain/WindManager.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Terrain/WindZoneTestSupport.h"

TEST_F(WindZoneTest, Directional_ReachesEveryBox_SphericalOnlyThoseItsRadiusReaches_WithItsFullStrength)
{
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ComputeAccumulatedWindVector(AABB(), WindZone::Directional)) << "no zones, no wind";

    WindZone& blow = AddZone(WindZone::Directional, Vector3f(100.0F, 0.0F, 0.0F), 2.0F);
    blow.GetGameObject().GetComponentTransform().SetLocalScale(Vector3f(3.0F, 3.0F, 3.0F));
    WindZone& sphere = AddZone(WindZone::Spherical, Vector3f(0.0F, 0.0F, 0.0F), 5.0F, 10.0F);
    for (const Vector3f& where : {Vector3f(0.0F, 0.0F, 0.0F), Vector3f(-1000.0F, 50.0F, 7.0F)})
    {
        const Vector3f wind = ComputeAccumulatedWindVector(AABB(where, Vector3f(1.0F, 1.0F, 1.0F)), WindZone::Directional);
        EXPECT_NEAR(2.0F, wind.z, 1e-5F) << "along its forward axis, unscaled, wherever the box";
    }
    struct Case
    {
        Vector3f centre;
        bool reached;
    };
    const Case cases[] = {{Vector3f(0.0F, 5.0F, 0.0F), true}, {Vector3f(0.0F, 10.9F, 0.0F), true}, {Vector3f(0.0F, 11.1F, 0.0F), false}};
    for (const Case& c : cases)
    {
        const AABB box(c.centre, Vector3f(1.0F, 1.0F, 1.0F));
        Vector4f wind;
        EXPECT_EQ(c.reached, sphere.ComputeWindVector(box, wind)) << c.centre.y;
        const Vector3f sum = ComputeAccumulatedWindVector(box, WindZone::Spherical);
        EXPECT_NEAR(c.reached ? 5.0F : 0.0F, Magnitude(sum), 1e-5F) << "no falloff with distance, at y " << c.centre.y;
        if (c.reached)
        {
            EXPECT_GT(sum.y, 0.0F) << "outward from the zone";
        }
    }
}
