#include "Runtime/Dynamics/WheelCollider.h"

#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicsVehicles.h"
#include "Runtime/Dynamics/Rigidbody.h"

using namespace physx;

namespace
{
class WheelColliderTest : public DynamicsSceneTest
{
protected:
    // A body of the mass with a 4 × 1 × 2 box, at the height.
    Rigidbody& Body(float mass, float height)
    {
        Zuvev::GameObject& car = Make("Rigidbody", Vector3f(0.0F, height, 0.0F));
        BoxCollider& hull = *static_cast<BoxCollider*>(AddComponent(car, "BoxCollider", nullptr));
        hull.SetSize(Vector3f(4.0F, 1.0F, 2.0F));
        Rigidbody& body = *car.QueryComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }

    WheelCollider& Wheel(Rigidbody& body, const Vector3f& local)
    {
        Transform& parent = body.GetComponentTransform();
        Zuvev::GameObject& wheel = Make("WheelCollider", parent.TransformPoint(local), &parent);
        WheelCollider& collider = *wheel.QueryComponent<WheelCollider>();
        collider.m_Radius = 0.3F;
        collider.CreateWithoutIgnoreAttach();
        return collider;
    }

    static float SprungMass(const Rigidbody& body, const WheelCollider& wheel)
    {
        return body.GetVehicle()->mWheelsSimData.getSuspensionData(PxU32(wheel.GetWheelIndex())).mSprungMass;
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->FixedUpdate();
    }
};

TEST_F(WheelColliderTest, GlobalMeasures_TakeTheLossyScalesY)
{
    struct Case
    {
        float scaleY, radius, suspension, forcePoint;
        float expectedRadius, expectedSuspension, expectedForcePoint;
    };
    const Case cases[] = {
        {-2.0F, 0.5F, 0.3F, 0.25F, 1.0F, 0.6F, 0.5F},
        {1.0F, 0.5F, 0.0F, -0.5F, 0.5F, 1e-5F, -0.5F}, // no travel: the smallest; the force point may be negative
        {1.0F, 0.0F, -0.2F, 0.0F, 1e-5F, 0.2F, 0.0F},
    };
    WheelCollider& wheel = *Make("WheelCollider").QueryComponent<WheelCollider>();
    for (const Case& c : cases)
    {
        wheel.GetComponentTransform().SetLocalScale(Vector3f(1.0F, c.scaleY, 1.0F));
        wheel.m_Radius = c.radius;
        wheel.m_SuspensionDistance = c.suspension;
        wheel.m_ForceAppPointDistance = c.forcePoint;
        EXPECT_FLOAT_EQ(c.expectedRadius, wheel.GetGlobalRadius()) << "scale " << c.scaleY;
        EXPECT_FLOAT_EQ(c.expectedSuspension, wheel.GetGlobalSuspensionDistance()) << "scale " << c.scaleY;
        EXPECT_FLOAT_EQ(c.expectedForcePoint, wheel.GetGlobalForceAppPointDistance()) << "scale " << c.scaleY;
    }
    EXPECT_EQ(-1, wheel.GetWheelIndex()) << "no body, no vehicle";
}

TEST_F(WheelColliderTest, SprungMasses_ANegativeOneGivesEqualShares_OverTheEnabledWheelsOnly)
{
    Rigidbody& body = Body(900.0F, 5.0F);
    // The centre of mass (the box's centre) lies behind all three wheels.
    WheelCollider& a = Wheel(body, Vector3f(-1.0F, -0.5F, 1.0F));
    WheelCollider& b = Wheel(body, Vector3f(1.0F, -0.5F, 1.0F));
    WheelCollider& c = Wheel(body, Vector3f(0.0F, -0.5F, 2.0F));
    ASSERT_NE(nullptr, body.GetVehicle());
    for (WheelCollider* wheel : {&a, &b, &c})
        EXPECT_FLOAT_EQ(300.0F, SprungMass(body, *wheel)) << "a third each";

    WheelCollider& d = Wheel(body, Vector3f(0.0F, -0.5F, -2.0F));
    EXPECT_NEAR(900.0F, SprungMass(body, a) + SprungMass(body, b) + SprungMass(body, c) + SprungMass(body, d), 0.5F);
    d.SetEnabled(false);
    EXPECT_TRUE(body.GetVehicle()->mWheelsSimData.getIsWheelDisabled(3));
    for (WheelCollider* wheel : {&a, &b, &c})
        EXPECT_FLOAT_EQ(300.0F, SprungMass(body, *wheel)) << "the disabled slot counts for nothing";
    body.SetMass(600.0F);
    EXPECT_FLOAT_EQ(200.0F, SprungMass(body, a)) << "a new mass is shared anew";

    for (WheelCollider* wheel : {&a, &b, &c})
        wheel->SetEnabled(false);
    EXPECT_EQ(nullptr, body.GetVehicle()) << "the vehicle goes with its last wheel";
    EXPECT_TRUE(gVehicles.empty());
}

TEST_F(WheelColliderTest, FourWheelsAtRest_CarryTheBody_AndTheirRaysPassOverIt)
{
    BoxCollider& floor = *Make("BoxCollider", Vector3f(0.0F, -0.5F, 0.0F)).QueryComponent<BoxCollider>();
    floor.SetSize(Vector3f(40.0F, 1.0F, 40.0F));
    // Transform centres 0.5 below the body's, rest 0.15 lower, radius 0.3: the body rests at 0.95.
    Rigidbody& body = Body(1000.0F, 0.95F);
    WheelCollider* wheels[4];
    const Vector3f at[4] = {Vector3f(-1.5F, -0.5F, -1.0F), Vector3f(1.5F, -0.5F, -1.0F), Vector3f(-1.5F, -0.5F, 1.0F), Vector3f(1.5F, -0.5F, 1.0F)};
    for (int i = 0; i < 4; ++i)
        wheels[i] = &Wheel(body, at[i]);
    ASSERT_EQ(1u, gVehicles.size());
    Steps(100);

    EXPECT_NEAR(0.95F, body.GetComponentTransform().GetPosition().y, 0.01F);
    const PxVehicleWheelQueryResult& results = gVehicleWheelQueryResults[size_t(body.GetVehicleIndex())];
    float total = 0.0F;
    for (WheelCollider* wheel : wheels)
    {
        const PxWheelQueryResult& result = results.wheelQueryResults[wheel->GetWheelIndex()];
        const float sprung = SprungMass(body, *wheel);
        total += sprung;
        EXPECT_FALSE(result.isInAir);
        EXPECT_NEAR(sprung * 9.81F, result.suspSpringForce, sprung * 9.81F * 0.01F) << "wheel " << wheel->GetWheelIndex();
        EXPECT_NE(body.QueryComponent<BoxCollider>()->GetShape(), result.tireContactShape) << "never its own body";
    }
    EXPECT_NEAR(1000.0F, total, 0.5F);
    // The dirty vehicle named itself in word 2 of its shapes and wheel rays.
    const PxU32 vehicleWord = PxU32(body.GetVehicleIndex() + 1) << 16;
    EXPECT_EQ(vehicleWord, body.QueryComponent<BoxCollider>()->GetShape()->getQueryFilterData().word2 & 0xFFFF0000u);
    EXPECT_EQ(vehicleWord, wheels[0]->GetShape()->getQueryFilterData().word2 & 0xFFFF0000u);
    EXPECT_EQ(vehicleWord, body.GetVehicle()->mWheelsSimData.getSceneQueryFilterData(0).word2 & 0xFFFF0000u);
    EXPECT_TRUE(gDirtyVehicles.empty());
}

TEST_F(WheelColliderTest, TheBodysActorMadeAnew_TakesItsWheelsAlong)
{
    Rigidbody& body = Body(800.0F, 2.0F);
    WheelCollider& a = Wheel(body, Vector3f(-1.0F, -0.5F, 1.0F));
    WheelCollider& b = Wheel(body, Vector3f(1.0F, -0.5F, -1.0F));
    body.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_TRUE(gVehicles.empty()) << "an inactive body drives nothing";
    body.GetGameObject().Activate();
    ASSERT_NE(nullptr, body.GetVehicle());
    EXPECT_EQ(body.GetActor(), body.GetVehicle()->getRigidDynamicActor());
    EXPECT_EQ(1u, gVehicles.size());
    EXPECT_NEAR(800.0F, SprungMass(body, a) + SprungMass(body, b), 0.5F);
    DestroyObjectHighLevel(&body.GetGameObject());
    EXPECT_TRUE(gVehicles.empty());
}

TEST_F(WheelColliderTest, PreFilter_SkipsItsOwnVehicleTriggersAndIgnoredLayers)
{
    Zuvev::GameObject& ground = Make("BoxCollider");
    Collider& collider = *ground.QueryComponent<Collider>();
    const PxFilterData groundData = collider.GetShape()->getQueryFilterData();
    // The wheel names a collider of its own (words 1 and 3) and its vehicle (word 2).
    PxFilterData wheel = Make("WheelCollider").QueryComponent<Collider>()->GetShape()->getQueryFilterData();
    wheel.word2 = PxU32(3) << 16;
    PxHitFlags flags;
    struct Case
    {
        const char* what;
        PxFilterData shape;
        PxQueryHitType::Enum expected;
    };
    PxFilterData ownVehicle = groundData;
    ownVehicle.word2 = PxU32(3) << 16;
    PxFilterData collisionsOff = groundData;
    collisionsOff.word2 = 0x10;
    const Case cases[] = {
        {"the ground", groundData, PxQueryHitType::eBLOCK},
        {"a shape of its own vehicle", ownVehicle, PxQueryHitType::eNONE},
        {"a body with its collisions off", collisionsOff, PxQueryHitType::eNONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VehicleWheelRaycastPreFilter(wheel, c.shape, nullptr, 0, flags)) << c.what;
    EXPECT_EQ(PxQueryHitType::eNONE, VehicleWheelRaycastPreFilter(PxFilterData(0, 0, 0, 0), groundData, nullptr, 0, flags)) << "a wheel naming no collider";
    manager->m_LayerCollisionMatrix[0] &= ~1u;
    EXPECT_EQ(PxQueryHitType::eNONE, VehicleWheelRaycastPreFilter(wheel, groundData, nullptr, 0, flags)) << "layers that do not collide";
    manager->m_LayerCollisionMatrix[0] |= 1u;
    collider.SetIsTrigger(true);
    EXPECT_EQ(PxQueryHitType::eNONE, VehicleWheelRaycastPreFilter(wheel, collider.GetShape()->getQueryFilterData(), nullptr, 0, flags)) << "a trigger";
}
} // namespace
