#include "Runtime/Physics2D/PointEffector2D.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/Effector2DTestSupport.h"

namespace
{
class PointEffector2DTest : public Effector2DTest
{
protected:
    // A zone of radius 3 at the origin: the source is the origin.
    PointEffector2D& Zone() { return MakeZone<PointEffector2D>("PointEffector2D", Vector3f(0.0F, 0.0F, 0.0F), 3.0F); }
};

TEST_F(PointEffector2DTest, TheForce_PointsAtTheSourceAndFallsOffAsTheModeSays)
{
    const struct
    {
        int mode;
        float x;
        float force;
    } cases[] = {
        {PointEffector2D::kForceConstant, 2.0F, -10.0F},
        {PointEffector2D::kForceInverseSquared, 0.5F, -10.0F},
        {PointEffector2D::kForceInverseSquared, 2.0F, -2.5F},
        {PointEffector2D::kForceInverseLinear, 2.0F, -5.0F},
        {PointEffector2D::kForceConstant, 0.0F, 0.0F},
    };
    for (const auto& c : cases)
    {
        PointEffector2D& zone = Zone();
        zone.m_ForceMode = (uint8_t)c.mode;
        Rigidbody2D& body = MakeToucher(Vector3f(c.x, 0.0F, 0.0F), 0.2F);
        Step();
        ASSERT_EQ(1u, zone.GetContacts().size());
        const Push push = UpdateOnce(zone, body);
        EXPECT_NEAR(c.force, push.force.x, 1e-5F) << "mode " << c.mode << " at " << c.x;
        EXPECT_EQ(0.0F, push.force.y);
        EXPECT_NEAR(0.0F, push.torque, 1e-6F) << "applied at the centre of mass";
        DestroyObjectHighLevel(&zone.GetGameObject());
        DestroyObjectHighLevel(&body.GetGameObject());
    }
}

TEST_F(PointEffector2DTest, AKinematicBody_GetsDragOnly_AStaticColliderNothing)
{
    PointEffector2D& zone = Zone();
    zone.m_Drag = 1.0F;
    zone.m_AngularDrag = 1.0F;
    zone.m_UseColliderMask = false;
    Rigidbody2D& zoneBody = *static_cast<Rigidbody2D*>(AddComponent(zone.GetGameObject(), "Rigidbody2D", nullptr));
    zoneBody.SetIsKinematic(true);
    Rigidbody2D& kinematic = MakeToucher(Vector3f(2.0F, 0.0F, 0.0F), 0.2F);
    kinematic.SetIsKinematic(true);
    Track(CreateGameObject("Wall", "Transform", "BoxCollider2D", nullptr));
    Step();
    ASSERT_EQ(2u, zone.GetContacts().size());

    kinematic.SetVelocity(Vector2f(1.0F, 0.0F));
    kinematic.SetAngularVelocity(90.0F);
    const Push push = UpdateOnce(zone, kinematic);
    EXPECT_EQ(0.0F, push.force.LengthSquared());
    EXPECT_NEAR(1.0F / 1.02F, kinematic.GetVelocity().x, 1e-6F);
    EXPECT_NEAR(90.0F / 1.02F, kinematic.GetAngularVelocity(), 1e-4F);
    const b2Body& ground = *GetPhysicsGroundBody2D();
    EXPECT_EQ(0.0F, ground.m_force.LengthSquared());
    EXPECT_EQ(0.0F, ground.GetLinearVelocity().LengthSquared());
}

TEST_F(PointEffector2DTest, TheVariation_IsDrawnOncePerUpdateForEveryContact)
{
    PointEffector2D& zone = Zone();
    zone.m_ForceVariation = 4.0F;
    Rigidbody2D& right = MakeToucher(Vector3f(2.0F, 0.0F, 0.0F), 0.2F);
    Rigidbody2D& left = MakeToucher(Vector3f(-2.0F, 0.0F, 0.0F), 0.2F);
    Step();
    ASSERT_EQ(2u, zone.GetContacts().size());
    Rand reference(0);
    for (int update = 0; update < 3; ++update)
    {
        const float expected = -10.0F + 4.0F * reference.NextFloat();
        right.GetBody()->m_force.SetZero();
        left.GetBody()->m_force.SetZero();
        zone.ContactUpdateCallback(0.02F);
        EXPECT_NEAR(expected, right.GetBody()->m_force.x, 1e-5F) << update;
        EXPECT_NEAR(-expected, left.GetBody()->m_force.x, 1e-5F) << update;
    }
}

TEST_F(PointEffector2DTest, OutOfRangeValues_AreClampedOnLoadAndFromScripts)
{
    PointEffector2D& zone = Zone();
    zone.m_ForceMode = 5;
    zone.m_ForceSource = 5;
    zone.m_ForceTarget = 7;
    zone.m_DistanceScale = 0.0F;
    zone.m_Drag = -1.0F;
    zone.CheckConsistency();
    EXPECT_EQ(PointEffector2D::kForceInverseSquared, zone.m_ForceMode);
    EXPECT_EQ(PointEffector2D::kSourceRigidbody, zone.m_ForceSource);
    EXPECT_EQ(PointEffector2D::kTargetRigidbody, zone.m_ForceTarget);
    EXPECT_EQ(0.0001F, zone.m_DistanceScale);
    EXPECT_EQ(0.0F, zone.m_Drag);

    const float magnitudes[][2] = {{-2e6F, -1e6F}, {-20.0F, -20.0F}, {3e6F, 1e6F}, {std::nanf(""), 0.0F}};
    for (const auto& m : magnitudes)
    {
        zone.SetForceMagnitude(m[0]);
        EXPECT_EQ(m[1], zone.GetForceMagnitude());
    }
}
}
