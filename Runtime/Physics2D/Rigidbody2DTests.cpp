#include "Runtime/Physics2D/Rigidbody2D.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/Allocator/LiveAllocationsTestSupport.h"
#include "Runtime/BaseClasses/RootMotionData.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// Older data: the rotation freeze as its own flag; enums out of range.
struct StoredBody
{
    int version = 1;
    bool fixedAngle = false;
    int constraints = 4;
    uint8_t interpolate = 3;
    uint8_t sleepingMode = 3;
    uint8_t collisionDetection = 2;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(constraints, "m_Constraints");
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        transfer.Transfer(interpolate, "m_Interpolate");
        transfer.Transfer(sleepingMode, "m_SleepingMode");
        transfer.Transfer(collisionDetection, "m_CollisionDetection");
    }
};

typedef Physics2DSceneTest Rigidbody2DTest;

TEST_F(Rigidbody2DTest, Mass_IsClamped_AndRefusedUnderAutoMass)
{
    Rigidbody2D& body = MakeBody();
    const std::pair<float, float> cases[] = {{0.0F, 0.0001F}, {2000000.0F, 1000000.0F}, {3.0F, 3.0F}};
    for (const std::pair<float, float>& c : cases)
    {
        body.SetMass(c.first);
        EXPECT_FLOAT_EQ(c.second, body.GetMass()) << c.first;
        EXPECT_FLOAT_EQ(c.second, body.GetBody()->GetMass()) << "the owner decides the body's mass";
    }
    body.SetUseAutoMass(true);
    const float automatic = body.GetMass();
    EXPECT_EQ(1.0F, automatic) << "the computed mass of a body without shapes, written back";
    LogCapture log;
    body.SetMass(7.0F);
    EXPECT_TRUE(log.Contains("Mass cannot be set on the rigid-body when it is using auto-mass.")) << log.Text();
    EXPECT_EQ(automatic, body.GetMass());
}

TEST_F(Rigidbody2DTest, Forces_OnlyOnDynamicBodies_WakingThem)
{
    Rigidbody2D& kinematic = MakeBody();
    kinematic.SetIsKinematic(true);
    kinematic.AddForce(Vector2f(5.0F, 0.0F), kForceMode2DImpulse);
    EXPECT_EQ(0.0F, kinematic.GetVelocity().x);

    Rigidbody2D& body = MakeBody();
    body.SetSleeping(true);
    body.AddForce(Vector2f(1.0F, 0.0F), kForceMode2DForce);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(1.0F, body.GetBody()->m_force.x);

    body.SetAngularVelocity(0.0F);
    body.AddForce(Vector2f(2.0F, 0.0F), kForceMode2DImpulse);
    EXPECT_FLOAT_EQ(2.0F * body.GetBody()->GetInvMass(), body.GetVelocity().x);
    EXPECT_EQ(0.0F, body.GetAngularVelocity()) << "an impulse leaves the rotation";

    body.SetVelocity(Vector2f(0.0F, 0.0F));
    body.GetBody()->SetTransform(body.GetBody()->GetPosition(), 90.0F * 0.017453292F);
    body.AddRelativeForce(Vector2f(1.0F, 0.0F), kForceMode2DImpulse);
    EXPECT_NEAR(0.0F, body.GetVelocity().x, 1e-5F);
    EXPECT_GT(body.GetVelocity().y, 0.0F) << "along +y";
}

TEST_F(Rigidbody2DTest, Velocities_DuringAPendingMove_AndInDegrees)
{
    Rigidbody2D& body = MakeBody();
    body.SetVelocity(Vector2f(3.0F, 0.0F));
    body.MovePosition(Vector2f(1.0F, 1.0F));
    EXPECT_EQ(Vector2f(3.0F, 0.0F), body.GetVelocity()) << "the velocity from before the move";
    body.SetVelocity(Vector2f(0.0F, 4.0F));
    EXPECT_EQ(Vector2f(0.0F, 4.0F), body.GetVelocity());
    Step();
    EXPECT_FLOAT_EQ(4.0F, body.GetBody()->GetLinearVelocity().y) << "takes effect after the step";

    body.SetAngularVelocity(90.0F);
    EXPECT_NEAR(1.5708F, body.GetBody()->GetAngularVelocity(), 1e-4F);
    EXPECT_NEAR(90.0F, body.GetAngularVelocity(), 1e-3F);
}

TEST_F(Rigidbody2DTest, KinematicSwitchAndFreezes_StopOrConstrainTheBody)
{
    Rigidbody2D& moving = MakeBody();
    moving.SetVelocity(Vector2f(3.0F, 1.0F));
    moving.SetAngularVelocity(45.0F);
    moving.SetIsKinematic(true);
    EXPECT_EQ(Vector2f(0.0F, 0.0F), moving.GetVelocity());
    EXPECT_EQ(0.0F, moving.GetAngularVelocity());

    struct Case
    {
        int constraints;
        bool movesX;
        bool movesY;
    };
    for (const Case& c : {Case{Rigidbody2D::kFreezePositionX, false, true},
                          Case{Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY, false, false}})
    {
        Rigidbody2D& body = MakeBody(Vector3f(10.0F * c.constraints, 0.0F, 0.0F));
        body.SetConstraints(c.constraints);
        body.SetVelocity(Vector2f(2.0F, 2.0F));
        body.SetAngularVelocity(30.0F);
        for (int i = 0; i < 10; ++i)
            Step();
        const Vector2f moved = body.GetPosition() - Vector2f(10.0F * c.constraints, 0.0F);
        EXPECT_EQ(c.movesX, std::fabs(moved.x) > 0.01F) << c.constraints;
        EXPECT_EQ(c.movesY, std::fabs(moved.y) > 0.01F) << c.constraints;
        EXPECT_GT(std::fabs(body.GetRotation()), 0.1F) << "rotation stays free";
    }
}

TEST_F(Rigidbody2DTest, MovePosition_ReachesTheTargetInOneStepThenGivesTheBodyBack)
{
    struct Case
    {
        bool kinematic;
    };
    for (const Case& c : {Case{true}, Case{false}})
    {
        Rigidbody2D& body = MakeBody();
        body.SetIsKinematic(c.kinematic);
        body.SetGravityScale(0.0F);
        body.SetLinearDrag(0.5F);
        body.SetVelocity(Vector2f(0.0F, 1.0F));
        body.MovePosition(Vector2f(3.0F, -2.0F));
        EXPECT_EQ(0.0F, body.GetBody()->GetLinearDamping());
        body.SetGravityScale(2.0F);
        EXPECT_EQ(0.0F, body.GetBody()->GetGravityScale()) << "waits for the move";
        Step();
        EXPECT_NEAR(3.0F, body.GetPosition().x, 1e-4F) << c.kinematic;
        EXPECT_NEAR(-2.0F, body.GetPosition().y, 1e-4F) << c.kinematic;
        EXPECT_EQ(Vector2f(0.0F, 1.0F), Vector2f(body.GetBody()->GetLinearVelocity().x, body.GetBody()->GetLinearVelocity().y));
        EXPECT_EQ(0.5F, body.GetBody()->GetLinearDamping());
        EXPECT_EQ(2.0F, body.GetBody()->GetGravityScale()) << "the scale set meanwhile reaches the body";
    }
}

TEST_F(Rigidbody2DTest, Teleport_WithinTheInterpolatedPose_KeepsTheInterpolation)
{
    Rigidbody2D& body = MakeBody(Vector3f(1.0F, 1.0F, 0.0F));
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Step();
    Step();
    RigidbodyMovementState2D& movement = body.GetMovementState();
    ASSERT_TRUE(movement.m_InterpolationValid);
    const Vector3f written = movement.m_WrittenPose.position;
    body.GetComponentTransform().SetPosition(written + Vector3f(0.00005F, 0.0F, 0.0F));
    EXPECT_TRUE(movement.m_InterpolationValid);
    body.GetComponentTransform().SetPosition(written + Vector3f(1.0F, 0.0F, 0.0F));
    EXPECT_FALSE(movement.m_InterpolationValid) << "a real teleport";
    EXPECT_FLOAT_EQ(written.x + 1.0F, body.GetPosition().x);
}

TEST_F(Rigidbody2DTest, StoredData_FixedAngleAndEnumFallbacks)
{
    for (bool fixedAngle : {true, false})
    {
        StoredBody stored;
        stored.fixedAngle = fixedAngle;
        stored.constraints = fixedAngle ? 0 : Rigidbody2D::kFreezeRotation;
        Rigidbody2D* body = static_cast<Rigidbody2D*>(Object::Produce(50, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_TRUE(ReadStoredLayout(stored, "Rigidbody2D", 50, *body));
        body->CheckConsistency();
        EXPECT_EQ(fixedAngle ? Rigidbody2D::kFreezeRotation : 0, body->GetConstraints());
        EXPECT_EQ(0, body->GetInterpolation());
        EXPECT_EQ(1, body->GetSleepMode());
        EXPECT_EQ(0, body->GetCollisionDetection());
        DestroySingleObject(body);
    }
}

TEST_F(Rigidbody2DTest, RootMotion_MovesKinematicBodiesAndSteersDynamicOnes)
{
    Rigidbody2D& kinematic = MakeBody(Vector3f(1.0F, 0.0F, 0.0F));
    kinematic.SetIsKinematic(true);
    RootMotionData motion{Vector3f(0.5F, 0.25F, 0.0F), AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.3F), 1.0F, false};
    kinematic.ApplyRootMotionBuiltin(motion);
    EXPECT_TRUE(motion.didApply);
    EXPECT_FLOAT_EQ(1.5F, kinematic.GetPosition().x);
    EXPECT_NEAR(0.3F, kinematic.GetBody()->GetAngle(), 1e-5F);
    kinematic.ApplyRootMotionBuiltin(motion);
    EXPECT_FLOAT_EQ(1.5F, kinematic.GetPosition().x) << "applied once";

    for (float weight : {0.0F, 1.0F})
    {
        Rigidbody2D& body = MakeBody();
        body.SetVelocity(Vector2f(0.0F, -3.0F));
        RootMotionData steer{Vector3f(0.1F, 0.2F, 0.0F), Quaternionf(), weight, false};
        body.ApplyRootMotionBuiltin(steer);
        const float inverseDelta = time->GetInvDeltaTime();
        EXPECT_FLOAT_EQ(0.1F * inverseDelta, body.GetVelocity().x) << weight;
        EXPECT_FLOAT_EQ(weight * -3.0F + (1.0F - weight) * 0.2F * inverseDelta, body.GetVelocity().y) << weight;
        const float gravityForce = body.GetBody()->m_force.y;
        EXPECT_FLOAT_EQ(weight == 0.0F ? 9.81F * body.GetMass() : 0.0F, gravityForce) << "cancels the unweighted gravity";
        EXPECT_TRUE(body.GetMovementState().m_AngularMovePending);
    }
}

TEST_F(Rigidbody2DTest, DepthListUpdates_Of10000Bodies_AllocateNothing)
{
    Physics2DManager& manager = *GetPhysicsManager2D();
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 10000; ++i)
    {
        bodies.push_back(static_cast<Rigidbody2D*>(Object::Produce(50, 0, kMemBaseObject, kCreateObjectDefault)));
        bodies.back()->Create();
    }
    const size_t before = LiveAllocations();
    for (Rigidbody2D* body : bodies)
        manager.AddRigidbodyUpdates(*body);
    EXPECT_EQ(before, LiveAllocations());
    for (Rigidbody2D* body : bodies)
        manager.RemoveRigidbodyUpdates(*body);
    EXPECT_EQ(before, LiveAllocations());
    for (Rigidbody2D* body : bodies)
        DestroySingleObject(body);
}
}
