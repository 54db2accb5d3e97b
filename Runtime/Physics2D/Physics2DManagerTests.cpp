#include "Runtime/Physics2D/Physics2DManager.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/BuoyancyEffector2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
std::vector<Physics2DManager::FixedUpdateStep> s_Steps;
void RecordStep(Physics2DManager::FixedUpdateStep step) { s_Steps.push_back(step); }

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-4F)
{
    const float sign = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w < 0.0F ? -1.0F : 1.0F;
    EXPECT_NEAR(expected.x, sign * actual.x, tolerance);
    EXPECT_NEAR(expected.y, sign * actual.y, tolerance);
    EXPECT_NEAR(expected.z, sign * actual.z, tolerance);
    EXPECT_NEAR(expected.w, sign * actual.w, tolerance);
}

Quaternionf RotationZ(float radians) { return AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), radians); }

typedef Physics2DSceneTest Physics2DManagerTest;

TEST_F(Physics2DManagerTest, FixedUpdate_RunsItsNineStepsInOrder)
{
    s_Steps.clear();
    Manager().SetFixedUpdateStepObserver(&RecordStep);
    Manager().FixedUpdate();
    Manager().SetFixedUpdateStepObserver(nullptr);
    ASSERT_EQ(9u, s_Steps.size());
    for (size_t i = 0; i < s_Steps.size(); ++i)
        EXPECT_EQ((int)i, (int)s_Steps[i]);
}

TEST_F(Physics2DManagerTest, WriteBack_ParentFirst_SoTheChildEndsAtItsOwnBodyPose)
{
    Rigidbody2D& parent = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    Rigidbody2D& child = MakeBody(Vector3f(1.0F, 0.0F, 0.0F), &parent.GetComponentTransform());
    EXPECT_TRUE(child.GetDepthListNode().GetPrev() != nullptr);
    EXPECT_EQ(&child.GetDepthListNode(), &Manager().GetRigidbodyList(1).front());
    parent.SetVelocity(Vector2f(5.0F, 0.0F));
    Manager().FixedUpdate();
    const b2Vec2 body = child.GetBody()->GetPosition();
    ExpectNear(Vector3f(body.x, body.y, 0.0F), child.GetComponentTransform().GetPosition());
    EXPECT_LT(parent.GetComponentTransform().GetPosition().y, 0.0F) << "gravity moved the parent";
}

TEST_F(Physics2DManagerTest, BodiesDeeperThan63_ShareTheLastListInInsertionOrder)
{
    Transform* parent = nullptr;
    for (int depth = 0; depth < 65; ++depth)
        parent = &MakeTransform(parent);
    Rigidbody2D& deepest = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), parent);
    Rigidbody2D& deeper = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), parent->GetParent());
    Physics2DManager::RigidbodyList& last = Manager().GetRigidbodyList(63);
    ASSERT_EQ(2u, last.size_slow());
    EXPECT_EQ(&deepest, last.front().GetData());
    EXPECT_EQ(&deeper, last.back().GetData());

    // A new parent moves the body to the list of its new depth.
    deepest.GetComponentTransform().SetParent(nullptr);
    EXPECT_EQ(&deepest, Manager().GetRigidbodyList(0).back().GetData());
    EXPECT_EQ(1u, last.size_slow());
}

TEST_F(Physics2DManagerTest, SleepingBody_KeepsItsTransform)
{
    Rigidbody2D& body = MakeBody(Vector3f(2.0F, 3.0F, 0.0F));
    body.GetBody()->SetTransform(b2Vec2(9.0F, 9.0F), 0.0F);
    body.SetSleeping(true);
    Manager().FixedUpdate();
    ExpectNear(Vector3f(2.0F, 3.0F, 0.0F), body.GetComponentTransform().GetPosition());
}

TEST_F(Physics2DManagerTest, TiltedTransform_KeepsTiltAndZ_OnlyTheTwistFollowsTheBody)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 2.5F));
    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f(1.0F, 0.0F, 0.0F), 30.0F * 0.017453292F);
    body.GetComponentTransform().SetRotation(tilt);
    body.SetGravityScale(0.0F);
    body.GetBody()->SetTransform(b2Vec2(1.0F, 2.0F), 0.5F);
    Manager().FixedUpdate();
    ExpectNear(Vector3f(1.0F, 2.0F, 2.5F), body.GetComponentTransform().GetPosition());
    ExpectSameRotation(RotationZ(0.5F) * tilt, body.GetComponentTransform().GetRotation());
}

TEST_F(Physics2DManagerTest, NonFinitePose_IsCorrectedBeforeTheWrite)
{
    Rigidbody2D& body = MakeBody(Vector3f(2.0F, 3.0F, 1.0F));
    body.GetBody()->SetTransform(b2Vec2(NAN, 1.0F), 0.0F);
    Manager().FixedUpdate();
    const Vector3f position = body.GetComponentTransform().GetPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    EXPECT_NEAR(0.0F, position.x, 1e-3F);
    EXPECT_EQ(1.0F, position.z);
}

TEST_F(Physics2DManagerTest, TransformMessages_OffForCollidersWhileWriting_OnAgainAfterwards)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), nullptr, "BoxCollider2D");
    ColliderTransformMessageCount() = 0;
    Manager().FixedUpdate();
    EXPECT_EQ(0, ColliderTransformMessageCount()) << "the write-back does not rebuild fixtures";
    EXPECT_TRUE(Manager().GetTransformMessageEnabled());
    body.GetComponentTransform().SetPosition(Vector3f(4.0F, 0.0F, 0.0F));
    EXPECT_EQ(1, ColliderTransformMessageCount());

    // A collider added while delivery is off still hears its transform afterwards.
    Manager().SetTransformMessageEnabled(false);
    Zuvev::GameObject& late = Track(CreateGameObject("Late", "Transform", "BoxCollider2D", nullptr));
    Manager().SetTransformMessageEnabled(true);
    ColliderTransformMessageCount() = 0;
    late.GetComponentTransform().SetPosition(Vector3f(1.0F, 0.0F, 0.0F));
    EXPECT_EQ(1, ColliderTransformMessageCount());
}

TEST_F(Physics2DManagerTest, Interpolation_ShowsTheMidpointAtHalfAStepAndTheTargetAfterAWholeOne)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 3.0F));
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    body.SetGravityScale(0.0F);
    Manager().FixedUpdate();
    ASSERT_FALSE(Manager().GetInterpolationList().empty());
    RigidbodyMovementState2D& movement = body.GetMovementState();
    movement.m_PreviousPose.position = Vector3f(0.0F, 0.0F, 0.0F);
    movement.m_PreviousPose.rotation = Quaternionf();
    movement.m_TargetPose.position = Vector3f(2.0F, 4.0F, 0.0F);
    movement.m_TargetPose.rotation = RotationZ(1.0F);
    movement.m_InterpolationValid = true;
    const b2Vec2 bodyBefore = body.GetBody()->GetPosition();

    RunFramesUntil(*time, *clock, time->GetFixedTime() + 0.01);
    Manager().DynamicUpdate();
    ExpectNear(Vector3f(1.0F, 2.0F, 3.0F), body.GetComponentTransform().GetPosition(), 1e-3F);
    ExpectSameRotation(RotationZ(0.5F), body.GetComponentTransform().GetRotation(), 1e-3F);
    EXPECT_EQ(bodyBefore.x, body.GetBody()->GetPosition().x) << "the body does not follow its interpolated transform";
    EXPECT_TRUE(Manager().GetTransformMessageEnabled());

    RunFramesUntil(*time, *clock, time->GetFixedTime() + 0.05);
    Manager().DynamicUpdate();
    ExpectNear(Vector3f(2.0F, 4.0F, 3.0F), body.GetComponentTransform().GetPosition());
}

TEST_F(Physics2DManagerTest, Interpolation_AfterHoursOfPlay_StillShowsTheMidpoint)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Manager().FixedUpdate();
    const double tenHours = 36000.0;
    RunFramesUntil(*time, *clock, tenHours);
    while (time->StepFixedTime())
    {
    }
    RigidbodyMovementState2D& movement = body.GetMovementState();
    movement.m_PreviousPose.position = Vector3f(0.0F, 0.0F, 0.0F);
    movement.m_TargetPose.position = Vector3f(2.0F, 0.0F, 0.0F);
    movement.m_InterpolationValid = true;
    RunFramesUntil(*time, *clock, time->GetFixedTime() + 0.01);
    Manager().DynamicUpdate();
    const double expected = 2.0 * (time->GetFrameTime() - time->GetFixedTime()) / 0.02;
    EXPECT_NEAR(expected, body.GetComponentTransform().GetPosition().x, 0.02) << "cutting both times to float first jitters";
}

TEST_F(Physics2DManagerTest, Extrapolation_MovesByVelocityTimesElapsedAndKeepsZ)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, -2.0F));
    body.SetInterpolation(Rigidbody2D::kExtrapolate);
    body.SetGravityScale(0.0F);
    body.SetVelocity(Vector2f(2.0F, 0.0F));
    Manager().FixedUpdate();
    RigidbodyMovementState2D& movement = body.GetMovementState();
    movement.m_TargetPose.position = Vector3f(1.0F, 0.0F, 0.0F);
    movement.m_InterpolationValid = true;
    RunFramesUntil(*time, *clock, time->GetFixedTime() + 0.01);
    Manager().DynamicUpdate();
    const float elapsed = (float)(time->GetFrameTime() - time->GetFixedTime());
    ExpectNear(Vector3f(1.0F + 2.0F * elapsed, 0.0F, -2.0F), body.GetComponentTransform().GetPosition());
}

TEST_F(Physics2DManagerTest, DynamicUpdate_WithoutInterpolatingBodies_TouchesNothing)
{
    Rigidbody2D& body = MakeBody(Vector3f(1.0F, 1.0F, 0.0F));
    Manager().FixedUpdate();
    const Vector3f written = body.GetComponentTransform().GetPosition();
    body.GetComponentTransform().SetPosition(Vector3f(7.0F, 7.0F, 0.0F));
    ASSERT_TRUE(Manager().GetInterpolationList().empty());
    RunFramesUntil(*time, *clock, time->GetFixedTime() + 0.01);
    Manager().DynamicUpdate();
    ExpectNear(Vector3f(7.0F, 7.0F, 0.0F), body.GetComponentTransform().GetPosition());
    EXPECT_NE(written.x, 7.0F);
    EXPECT_TRUE(Manager().GetTransformMessageEnabled());
}

TEST_F(Physics2DManagerTest, LifeCycle_ModuleStateSlotsAndWorldRecreation)
{
    EXPECT_EQ(GetIPhysics2D(), GetPhysicsManager2D()) << "the registered module object";
    EXPECT_FLOAT_EQ(-9.81F, GetPhysicsWorld2D()->GetGravity().y);
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.Physics2DFixedUpdate);
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.Physics2DUpdate);

    // An empty world is re-created with the settings' gravity; one with a body stays.
    Physics2DSettings* settings = MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
    settings->Reset();
    settings->SetGravity(Vector2f(0.0F, -3.0F));
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_FLOAT_EQ(-9.81F, GetPhysicsWorld2D()->GetGravity().y) << "a world with a body stays";
    DestroyObjectHighLevel(body.GetGameObjectPtr());
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_FLOAT_EQ(-3.0F, GetPhysicsWorld2D()->GetGravity().y);

    // Without the state the slots do nothing; module clean-up registers null.
    CleanupPhysicsManager2D();
    gPlayerLoopCallbacks.Physics2DFixedUpdate();
    gPlayerLoopCallbacks.Physics2DUpdate();
    CleanupModule_Physics2D();
    EXPECT_EQ(nullptr, GetIPhysics2D());
    InitializeModule_Physics2D();
    InitializePhysicsManager2D();
    EXPECT_EQ(GetIPhysics2D(), GetPhysicsManager2D());
}

// A test or a plug-in may clean the module up before the scene goes: every
// body, effector and joint leaves the module's lists first, and what is
// destroyed afterwards touches nothing of it. A new module object takes the
// live bodies, effectors and breakable joints back into its step.
TEST_F(Physics2DManagerTest, ModuleCleanup_WithBodiesCollidersAndJointsAlive_DetachesThemFirst)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F), nullptr, "BoxCollider2D");
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Rigidbody2D& anchor = MakeBody(Vector3f(2.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponent(body.GetGameObject(), "HingeJoint2D", nullptr));
    hinge.SetConnectedBody(&anchor);
    hinge.m_BreakForce = 1.0e6F;
    hinge.ReCreate(true);
    Zuvev::GameObject& water = Track(CreateGameObject("Water", "Transform", "BoxCollider2D", nullptr));
    BoxCollider2D& surface = *water.QueryComponent<BoxCollider2D>();
    surface.m_IsTrigger = true;
    surface.m_UsedByEffector = true;
    surface.RecreateCollider(false, nullptr);
    BuoyancyEffector2D& effector = *static_cast<BuoyancyEffector2D*>(AddComponent(water, "BuoyancyEffector2D", nullptr));
    ASSERT_EQ(&effector, surface.GetEffector());
    Step();
    ASSERT_TRUE(body.GetDepthListNode().IsInList());
    ASSERT_TRUE(body.GetMovementState().m_Node.IsInList()) << "an interpolating body after a step";
    ASSERT_TRUE(hinge.GetBreakLimitsNode().IsInList());
    ASSERT_TRUE(effector.GetUpdateNode().IsInList());

    CleanupModule_Physics2D();
    EXPECT_EQ(nullptr, GetPhysicsManager2D());
    EXPECT_FALSE(body.GetDepthListNode().IsInList());
    EXPECT_FALSE(body.GetMovementState().m_Node.IsInList());
    EXPECT_FALSE(anchor.GetDepthListNode().IsInList());
    EXPECT_FALSE(hinge.GetBreakLimitsNode().IsInList());
    EXPECT_FALSE(effector.GetUpdateNode().IsInList());
    EXPECT_NE(nullptr, body.GetBody()) << "the bodies stay in the world";

    // A body, a collider and a joint changed and destroyed without the module.
    anchor.GetComponentTransform().SetParent(&water.GetComponentTransform());
    DestroyObjectHighLevel(body.GetGameObject().QueryComponent<BoxCollider2D>());
    DestroyObjectHighLevel(&hinge);
    DestroyObjectHighLevel(&body.GetGameObject());

    InitializeModule_Physics2D();
    ASSERT_NE(nullptr, GetPhysicsManager2D());
    EXPECT_EQ(&anchor, Manager().GetRigidbodyList(1).front().GetData()) << "back in the list of its depth";
    EXPECT_TRUE(effector.GetUpdateNode().IsInList());
    const float y = anchor.GetComponentTransform().GetPosition().y;
    Step();
    EXPECT_LT(anchor.GetComponentTransform().GetPosition().y, y) << "stepped by the new module object";
}
}
