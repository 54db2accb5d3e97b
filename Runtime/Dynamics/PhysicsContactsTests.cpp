#include "Runtime/Dynamics/PhysicsContacts.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Platform/Physics3D/Testing/ScriptedContactReport.h"
#include "Runtime/Testing/LogCapture.h"

using namespace physx;

namespace
{
class PhysicsStepTest : public DynamicsSceneTest
{
protected:
    // A static floor whose top is at y = 0.
    BoxCollider& Floor(int layer = 0)
    {
        Zuvev::GameObject& floor = Make("BoxCollider", Vector3f(0.0F, -0.5F, 0.0F));
        floor.SetLayer(layer);
        BoxCollider& box = *floor.QueryComponent<BoxCollider>();
        box.SetSize(Vector3f(20.0F, 1.0F, 20.0F));
        return box;
    }
    // A ball of radius 0.5 on a new body.
    Rigidbody& Ball(const Vector3f& position, int layer = 0)
    {
        Zuvev::GameObject& ball = Make("SphereCollider", position);
        ball.SetLayer(layer);
        Rigidbody& body = *static_cast<Rigidbody*>(AddComponent(ball, "Rigidbody", nullptr));
        return body;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->FixedUpdate();
    }
};

TEST_F(PhysicsStepTest, ABallDroppedOnAFloor_IsWrittenBackAndRests_UnlessItHasNoGravity)
{
    Floor();
    Rigidbody& ball = Ball(Vector3f(0.0F, 3.0F, 0.0F));
    Rigidbody& floating = Ball(Vector3f(5.0F, 3.0F, 0.0F));
    floating.SetUseGravity(false);
    Steps(300);
    const Transform& transform = ball.GetGameObject().GetComponentTransform();
    EXPECT_NEAR(0.5F, transform.GetPosition().y, 0.02F) << "resting within the contact offsets";
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_FLOAT_EQ(3.0F, floating.GetGameObject().GetComponentTransform().GetPosition().y);
    EXPECT_TRUE(Messages("OnCollisionEnter").empty()) << "no script asked for contact reports";
}

TEST_F(PhysicsStepTest, ADeepBody_GoesToTheLastBucketWithTheWarning_AndIsStillWritten)
{
    Transform* parent = nullptr;
    for (int depth = 0; depth < 70; ++depth)
        parent = &Make(nullptr, Vector3f(0.0F, 10.0F, 0.0F), parent).GetComponentTransform();
    LogCapture log;
    Rigidbody& deep = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    deep.GetGameObject().GetComponentTransform().SetParent(parent, Transform::kKeepWorldPose);
    deep.UpdateSortedBody();
    EXPECT_TRUE(log.Contains("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    Steps(10);
    EXPECT_LT(deep.GetGameObject().GetComponentTransform().GetPosition().y, 9.9F);
}

TEST_F(PhysicsStepTest, TransformMoves_TeleportTheBody_AndKinematicBodiesFollowTheirTransform)
{
    Rigidbody& ball = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    ball.GetGameObject().GetComponentTransform().SetPosition(Vector3f(4.0F, 10.0F, 0.0F));
    EXPECT_FLOAT_EQ(4.0F, ball.GetPosition().x);

    Rigidbody& mover = Ball(Vector3f(0.0F, 20.0F, 0.0F));
    mover.SetIsKinematic(true);
    mover.GetGameObject().GetComponentTransform().SetPosition(Vector3f(2.0F, 20.0F, 0.0F));
    EXPECT_EQ(1u, mover.GetStateFlags() & 1u) << "the pose came from the Transform";
    Steps(1);
    EXPECT_NEAR(2.0F, mover.GetPosition().x, 1e-5F);
    EXPECT_FLOAT_EQ(2.0F, mover.GetGameObject().GetComponentTransform().GetPosition().x) << "not written back over the Transform";
}

TEST_F(PhysicsStepTest, FrozenPositionAxis_SnapsBackToTheTransform)
{
    Rigidbody& ball = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    ball.SetConstraints(Rigidbody::kFreezePositionX | Rigidbody::kFreezeRotation);
    ball.GetActor()->setLinearVelocity(PxVec3(3, 0, 0));
    ball.GetActor()->setAngularVelocity(PxVec3(1, 2, 3));
    Steps(5);
    EXPECT_NEAR(0.0F, ball.GetGameObject().GetComponentTransform().GetPosition().x, 1e-5F);
    EXPECT_LT(ball.GetGameObject().GetComponentTransform().GetPosition().y, 10.0F) << "the free axes move";
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ball.GetInertiaTensor()) << "frozen rotation: infinite inertia";
}

TEST_F(PhysicsStepTest, ATeleportedInterpolatedBody_WaitsForTheNextStep)
{
    Rigidbody& ball = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    ball.SetInterpolation(1);
    ASSERT_FALSE(manager->GetInterpolatedBodies().empty());
    RigidbodyInterpolationInfo& info = manager->GetInterpolatedBodies().front();
    EXPECT_EQ(1, info.disabled) << "a new record waits for a step";
    Steps(2);
    EXPECT_EQ(0, info.disabled);
    const Vector3f before = ball.GetPosition();
    Steps(1);
    EXPECT_EQ(before, info.position) << "the pose before the latest step";
    ball.SetPosition(Vector3f(5.0F, 10.0F, 0.0F));
    EXPECT_EQ(1, info.disabled);
    const Vector3f written = ball.GetGameObject().GetComponentTransform().GetPosition();
    manager->Update();
    EXPECT_EQ(written, ball.GetGameObject().GetComponentTransform().GetPosition()) << "not interpolated while disabled";
    ball.SetInterpolation(0);
    EXPECT_TRUE(manager->GetInterpolatedBodies().empty());
}

TEST_F(PhysicsStepTest, OneAndAHalfStepsOn_InterpolationStopsAtTheBody_ExtrapolationGoesTheWholeWay)
{
    Rigidbody& interpolated = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    Rigidbody& extrapolated = Ball(Vector3f(0.0F, 20.0F, 0.0F));
    for (Rigidbody* body : {&interpolated, &extrapolated})
    {
        body->SetUseGravity(false);
        body->SetVelocity(Vector3f(1.0F, 0.0F, 0.0F));
    }
    interpolated.SetInterpolation(1);
    extrapolated.SetInterpolation(2);
    Steps(2);
    TimeManager& time = GetTimeManager();
    time.ResetTime(true);
    time.SetCaptureFramerate(200);
    while (time.GetCurTime() - time.GetFixedTime() < 1.5 * time.GetFixedDeltaTime())
        time.Update();
    const float delta = float(time.GetCurTime() - time.GetFixedTime());
    manager->Update();
    EXPECT_FLOAT_EQ(interpolated.GetPosition().x, interpolated.GetGameObject().GetComponentTransform().GetPosition().x) << "t = 1";
    EXPECT_NEAR(extrapolated.GetPosition().x + delta, extrapolated.GetGameObject().GetComponentTransform().GetPosition().x, 1e-5F)
        << "the whole delta";
    time.SetCaptureFramerate(0);
}

TEST_F(PhysicsStepTest, TriggerPassedThrough_EntersThenExits_ForBothParties)
{
    Zuvev::GameObject& zone = Make("BoxCollider", Vector3f(0.0F, 5.0F, 0.0F));
    BoxCollider& trigger = *zone.QueryComponent<BoxCollider>();
    trigger.SetIsTrigger(true);
    Rigidbody& ball = Ball(Vector3f(0.0F, 7.0F, 0.0F));
    Collider& ballCollider = *ball.GetGameObject().QueryComponent<Collider>();
    Steps(100);
    const std::vector<PhysicsMessage> enters = Messages("OnTriggerEnter"), exits = Messages("OnTriggerExit");
    ASSERT_EQ(2u, enters.size());
    EXPECT_EQ(&zone, enters[0].receiver);
    EXPECT_EQ(&ballCollider, enters[0].other);
    EXPECT_EQ(&ball.GetGameObject(), enters[1].receiver);
    EXPECT_EQ(&trigger, enters[1].other);
    ASSERT_EQ(2u, exits.size());
    EXPECT_EQ(&zone, exits[0].receiver);
    EXPECT_TRUE(Messages("OnTriggerStay").empty()) << "no stay listener";
    EXPECT_TRUE(manager->GetContacts().GetTriggerEnterCache().empty()) << "the exit erased the pair";
    EXPECT_LT(ball.GetPosition().y, 3.0F) << "a trigger never pushes";
}

TEST_F(PhysicsStepTest, ADestroyInOnTriggerEnter_StopsNoLaterMessageOfTheStep)
{
    Zuvev::GameObject& zone = Make("BoxCollider", Vector3f(0.0F, 0.0F, 0.0F));
    zone.QueryComponent<BoxCollider>()->SetIsTrigger(true);
    zone.QueryComponent<BoxCollider>()->SetSize(Vector3f(8.0F, 2.0F, 2.0F));
    Rigidbody& first = Ball(Vector3f(-2.0F, 0.0F, 0.0F));
    Rigidbody& second = Ball(Vector3f(2.0F, 0.0F, 0.0F));
    MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
    Zuvev::GameObject* firstObject = &first.GetGameObject();
    const int secondID = second.GetGameObject().GetInstanceID();
    OnPhysicsMessage() = [&](const PhysicsMessage& message) {
        if (message.name == "OnTriggerEnter" && message.receiver == firstObject)
            DestroyObjectDelayed(Object::IDToPointer(secondID), 0.0F);
    };
    Steps(1);
    EXPECT_EQ(4u, Messages("OnTriggerEnter").size()) << "both pairs, both parties";
    EXPECT_NE(nullptr, Object::IDToPointer(secondID)) << "a script's destroy waits for the delayed-call pass";
}

TEST_F(PhysicsStepTest, TriggerStays_StartFromTheNextWalk_OnceTheBodyListens)
{
    Zuvev::GameObject& zone = Make("BoxCollider", Vector3f(0.0F, 0.0F, 0.0F));
    zone.QueryComponent<BoxCollider>()->SetIsTrigger(true);
    zone.QueryComponent<BoxCollider>()->SetSize(Vector3f(4.0F, 4.0F, 4.0F));
    Rigidbody& ball = Ball(Vector3f(0.0F, 0.0F, 0.0F));
    ball.SetUseGravity(false);
    Steps(2);
    EXPECT_EQ(2u, Messages("OnTriggerEnter").size());
    EXPECT_EQ(1u, manager->GetContacts().GetTriggerEnterCache().size());
    manager->AddToTriggerStayStatesIfRequired(ball);
    Steps(3);
    EXPECT_EQ(6u, Messages("OnTriggerStay").size()) << "both parties, three walks";
    ball.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    Steps(1);
    EXPECT_TRUE(Messages("OnTriggerExit").empty()) << "a deactivated body leaves without exit";
    EXPECT_TRUE(manager->GetContacts().GetTriggerStayStates().empty());
    EXPECT_TRUE(manager->GetContacts().GetTriggerEnterCache().empty());
}

// The other collider's kit shape goes (the collider re-creates it) while the
// pair touches: the kit reports the removed shape's pair lost, and the exit
// still reaches both parties with the colliders saved at the enter, whether
// the pair was in the stay map or the enter cache; the new shape then enters
// anew. A collider destroyed outright leaves its tracked pairs without
// exit (nothing is left to name) and without a dangling entry.
TEST_F(PhysicsStepTest, ADestroyedOtherShape_StillExitsWithTheSavedColliders)
{
    for (const bool stays : {false, true})
    {
        RecordedPhysicsMessages().clear();
        Zuvev::GameObject& zone = Make("BoxCollider", Vector3f(0.0F, 0.0F, 0.0F));
        BoxCollider& trigger = *zone.QueryComponent<BoxCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetSize(Vector3f(4.0F, 4.0F, 4.0F));
        Rigidbody& ball = Ball(Vector3f(0.0F, 0.0F, 0.0F));
        ball.SetUseGravity(false);
        Collider& ballCollider = *ball.GetGameObject().QueryComponent<Collider>();
        Steps(2);
        ASSERT_EQ(2u, Messages("OnTriggerEnter").size()) << stays;
        if (stays)
            manager->AddToTriggerStayStatesIfRequired(ball);
        EXPECT_EQ(stays ? 1u : 0u, manager->GetContacts().GetTriggerStayStates().size());

        // (The new shape may take the old one's address; its serial is new.)
        const physx::PxU32 oldSerial = ballCollider.GetShape()->getSerial();
        ballCollider.RecreateCollider(nullptr);
        ASSERT_NE(nullptr, ballCollider.GetShape());
        ASSERT_NE(oldSerial, ballCollider.GetShape()->getSerial());
        RecordedPhysicsMessages().clear();
        Steps(1);
        const std::vector<PhysicsMessage> exits = Messages("OnTriggerExit");
        ASSERT_EQ(2u, exits.size()) << stays;
        EXPECT_EQ(&zone, exits[0].receiver);
        EXPECT_EQ(&ballCollider, exits[0].other);
        EXPECT_EQ(&ball.GetGameObject(), exits[1].receiver);
        EXPECT_EQ(&trigger, exits[1].other);
        Steps(1);
        EXPECT_EQ(2u, Messages("OnTriggerEnter").size()) << "the new shape enters";

        // Now the collider itself goes.
        if (stays)
            manager->AddToTriggerStayStatesIfRequired(ball);
        RecordedPhysicsMessages().clear();
        DestroyObjectHighLevel(&ballCollider);
        Steps(2);
        EXPECT_TRUE(Messages("OnTriggerExit").empty()) << stays;
        EXPECT_TRUE(Messages("OnTriggerStay").empty()) << stays;
        EXPECT_TRUE(manager->GetContacts().GetTriggerStayStates().empty()) << stays;
        EXPECT_TRUE(manager->GetContacts().GetTriggerEnterCache().empty()) << stays;
        DestroyObjectHighLevel(&zone);
        DestroyObjectHighLevel(&ball.GetGameObject());
    }
}

TEST_F(PhysicsStepTest, SeparatedLayers_GiveNothing_TriggersIncluded)
{
    manager->m_LayerCollisionMatrix[8] &= ~(1u << 9);
    manager->m_LayerCollisionMatrix[9] &= ~(1u << 8);
    Floor(9).SetIsTrigger(false);
    Zuvev::GameObject& zone = Make("BoxCollider", Vector3f(0.0F, 2.0F, 0.0F));
    zone.SetLayer(9);
    zone.QueryComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody& ball = Ball(Vector3f(0.0F, 3.0F, 0.0F), 8);
    ball.SupportedMessagesDidChange(Zuvev::kHasCollisionEnterExit);
    Steps(60);
    EXPECT_TRUE(RecordedPhysicsMessages().empty());
    EXPECT_LT(ball.GetPosition().y, -1.0F) << "through the floor";
}

TEST_F(PhysicsStepTest, ContactReports_ReachBothParties_WithTheirPointsAndImpulse)
{
    BoxCollider& floor = Floor();
    Rigidbody& ball = Ball(Vector3f(0.0F, 1.0F, 0.0F));
    ball.SupportedMessagesDidChange(Zuvev::kHasCollisionEnterExit);
    Steps(60);
    const std::vector<PhysicsMessage> enters = Messages("OnCollisionEnter");
    ASSERT_EQ(2u, enters.size());
    const Collision& first = enters[0].collision;
    // The first party is the earlier-made shape: the floor, a static actor.
    EXPECT_EQ(&floor.GetGameObject(), enters[0].receiver);
    EXPECT_FALSE(first.reversed);
    EXPECT_EQ(nullptr, first.rigidbodies[0]);
    EXPECT_EQ(&ball, first.rigidbodies[1]);
    EXPECT_EQ(&floor, first.colliders[0]);
    EXPECT_TRUE(enters[1].collision.reversed);
    EXPECT_EQ(&ball.GetGameObject(), enters[1].receiver);
    ASSERT_GT(first.contactCount, 0);
    EXPECT_LE(first.contactCount, int(kMaxContactsPerPair));
    EXPECT_NEAR(0.0F, first.contacts[0].point.y, 0.05F) << "on the floor's top, the first step's penetration aside";
    EXPECT_NEAR(-1.0F, first.contacts[0].normal.y, 1e-4F) << "from the ball towards the floor";
    EXPECT_LT(first.impulse.y, 0.0F);
    EXPECT_GT(first.relativeVelocity.y, 0.0F) << "the static floor minus the falling ball";
    EXPECT_TRUE(Messages("OnCollisionStay").empty()) << "stays only with a stay listener";
    ball.GetGameObject().GetComponentTransform().SetPosition(Vector3f(0.0F, 5.0F, 0.0F));
    Steps(1);
    EXPECT_EQ(2u, Messages("OnCollisionExit").size());
}

TEST_F(PhysicsStepTest, TwentyPointsFoundAndLostInOneStep_GiveSixteen_EnterThenExitForBoth)
{
    BoxCollider& floor = Floor();
    Rigidbody& ball = Ball(Vector3f(0.0F, 5.0F, 0.0F));
    Collider& ballCollider = *ball.GetGameObject().QueryComponent<Collider>();
    ScriptedContactReport report(ball.GetActor(), ballCollider.GetShape(), floor.GetShape()->getActor(), floor.GetShape(),
                                 PxPairFlags(PxU16(PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)));
    for (int i = 0; i < 20; ++i)
        report.AddPoint(PxVec3(float(i), 0, 0), PxVec3(0, 1, 0), 0.5F);
    report.DeliverTo(*manager);
    manager->GetContacts().ProcessRecordedReports();
    ASSERT_EQ(4u, RecordedPhysicsMessages().size());
    const char* order[] = {"OnCollisionEnter", "OnCollisionEnter", "OnCollisionExit", "OnCollisionExit"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], RecordedPhysicsMessages()[size_t(i)].name);
    EXPECT_EQ(&ball.GetGameObject(), RecordedPhysicsMessages()[0].receiver) << "body 0's game object first";
    EXPECT_EQ(&floor.GetGameObject(), RecordedPhysicsMessages()[1].receiver) << "the static collider's own";
    const Collision& collision = RecordedPhysicsMessages()[0].collision;
    EXPECT_EQ(16, collision.contactCount);
    EXPECT_FLOAT_EQ(8.0F, collision.impulse.y) << "summed over the 16 kept";
    EXPECT_EQ(15.0F, collision.contacts[15].point.x);

    // Reports of removed actors or shapes never reach scripts.
    report.SetHeaderFlags(PxContactPairHeaderFlags(PxU16(PxContactPairHeaderFlag::eREMOVED_ACTOR_1)));
    report.DeliverTo(*manager);
    manager->GetContacts().ProcessRecordedReports();
    EXPECT_EQ(4u, RecordedPhysicsMessages().size());
}

TEST_F(PhysicsStepTest, RootMotion_MovesKinematicBodies_GivesOthersAVelocity_OncePerRecord)
{
    Rigidbody& mover = Ball(Vector3f(0.0F, 10.0F, 0.0F));
    mover.SetIsKinematic(true);
    RootMotionData data{Vector3f(1.0F, 0.0F, 0.0F), Quaternionf::identity(), 1.0F, false};
    MessageData message = MessageData::ObjectPtr(reinterpret_cast<Object*>(&data), MessageIdentifier::kRootMotionParameter);
    mover.GetGameObject().SendMessageAny(kAnimatorMoveBuiltin, message);
    EXPECT_TRUE(data.didApply);
    EXPECT_FLOAT_EQ(1.0F, mover.GetPosition().x);
    mover.GetGameObject().SendMessageAny(kAnimatorMoveBuiltin, message);
    EXPECT_FLOAT_EQ(1.0F, mover.GetPosition().x) << "applied once";

    Rigidbody& walker = Ball(Vector3f(5.0F, 10.0F, 0.0F));
    walker.SetVelocity(Vector3f(0.0F, -2.0F, 0.0F));
    data.didApply = false;
    data.deltaPosition = Vector3f(0.0F, 0.0F, 0.5F);
    walker.ApplyRootMotionBuiltin(data);
    const float k = GetTimeManager().GetInvDeltaTime();
    EXPECT_NEAR(0.5F * k, walker.GetVelocity().z, 1e-4F);
    EXPECT_NEAR(-2.0F, walker.GetVelocity().y, 1e-4F) << "gravity weight 1 keeps the fall";
}
} // namespace
