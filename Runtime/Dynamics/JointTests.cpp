#include "Runtime/Dynamics/Joint.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Testing/LogCapture.h"

using Zuvev::FixedJoint;

namespace
{
class JointTest : public DynamicsSceneTest
{
protected:
    // A ball of radius 0.5 and mass 1 on a new body.
    Rigidbody& Ball(const Vector3f& position)
    {
        Zuvev::GameObject& ball = Make("SphereCollider", position);
        return *static_cast<Rigidbody*>(AddComponent(ball, "Rigidbody", nullptr));
    }
    FixedJoint& Fix(Rigidbody& body, Rigidbody* connected, float breakForce)
    {
        FixedJoint& joint = *static_cast<FixedJoint*>(AddComponent(body.GetGameObject(), "FixedJoint", nullptr));
        joint.SetConnectedBody(PPtr<Rigidbody>(connected));
        joint.SetBreakForce(breakForce);
        return joint;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->FixedUpdate();
    }
    static float Height(const Rigidbody& body) { return body.GetGameObject().GetComponentTransform().GetPosition().y; }
};

// Hung from the world, a ball of weight 9.81 needs about that force: a
// smaller limit breaks the joint (the message carries the force, the
// component goes), a larger one holds the ball where it was.
TEST_F(JointTest, AJointBreaksAboveItsForce_AndHoldsBelowIt)
{
    struct Case
    {
        float breakForce;
        bool breaks;
    } cases[] = {{1.0F, true}, {1000.0F, false}, {std::numeric_limits<float>::infinity(), false}};
    for (const Case& c : cases)
    {
        RecordedPhysicsMessages().clear();
        Rigidbody& ball = Ball(Vector3f(0.0F, 5.0F, 0.0F));
        FixedJoint& joint = Fix(ball, nullptr, c.breakForce);
        ASSERT_NE(nullptr, joint.GetKitJoint());
        const int id = joint.GetInstanceID();
        Steps(30);
        const std::vector<PhysicsMessage> breaks = Messages("OnJointBreak");
        if (c.breaks)
        {
            ASSERT_EQ(1u, breaks.size()) << c.breakForce;
            EXPECT_EQ(&ball.GetGameObject(), breaks[0].receiver);
            EXPECT_GE(breaks[0].force, c.breakForce * 0.999F) << "at least the break force";
            EXPECT_EQ(nullptr, Object::IDToPointer(id)) << "the joint component is destroyed";
            EXPECT_LT(Height(ball), 4.0F) << "the ball falls";
        }
        else
        {
            EXPECT_TRUE(breaks.empty()) << c.breakForce;
            EXPECT_EQ(&joint, Object::IDToPointer(id));
            EXPECT_NEAR(5.0F, Height(ball), 0.05F) << c.breakForce;
            Vector3f force, torque;
            joint.GetCurrentForces(force, torque);
            EXPECT_NEAR(9.81F, Magnitude(force), 0.5F) << "the joint carries the ball's weight";
        }
        DestroyObjectHighLevel(&ball.GetGameObject());
    }
}

// Two balls side by side, one hung from the world and the other fixed to it:
// the pair stays put and keeps its distance.
TEST_F(JointTest, AConnectedBody_IsHeldInItsRelativePose)
{
    Rigidbody& anchor = Ball(Vector3f(0.0F, 5.0F, 0.0F));
    Rigidbody& held = Ball(Vector3f(2.0F, 5.0F, 0.0F));
    Fix(anchor, nullptr, std::numeric_limits<float>::infinity());
    FixedJoint& joint = Fix(held, &anchor, 1e6F);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    Steps(60);
    const Vector3f a = anchor.GetGameObject().GetComponentTransform().GetPosition();
    const Vector3f b = held.GetGameObject().GetComponentTransform().GetPosition();
    EXPECT_NEAR(2.0F, Magnitude(b - a), 0.02F) << "the distance is kept";
    EXPECT_GT(Height(held), 4.5F) << "the pair hangs (a free fall would be 7 m by now)";
}

// The joint follows its bodies: a connected body that leaves the scene or is
// destroyed takes the kit joint along (no joint is left on a released actor),
// one that comes back gets it anew.
TEST_F(JointTest, AJointFollowsItsConnectedBody_ThroughDeactivationAndDestruction)
{
    Rigidbody& anchor = Ball(Vector3f(0.0F, 5.0F, 0.0F));
    anchor.SetUseGravity(false);
    anchor.SetIsKinematic(true);
    Rigidbody& held = Ball(Vector3f(2.0F, 5.0F, 0.0F));
    FixedJoint& joint = Fix(held, &anchor, std::numeric_limits<float>::infinity());
    ASSERT_NE(nullptr, joint.GetKitJoint());

    anchor.GetGameObject().SetSelfActive(false);
    EXPECT_EQ(nullptr, joint.GetKitJoint()) << "dropped with the actor";
    Steps(10);
    EXPECT_LT(Height(held), 4.9F) << "free while the anchor is away";

    anchor.GetGameObject().SetSelfActive(true);
    EXPECT_NE(nullptr, joint.GetKitJoint()) << "made anew for the new actor";
    const float heldAt = Height(held);
    Steps(10);
    EXPECT_NEAR(heldAt, Height(held), 0.05F) << "held again";

    DestroyObjectHighLevel(&anchor.GetGameObject());
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    Steps(10);
    EXPECT_LT(Height(held), heldAt - 0.1F) << "free once the anchor is gone";
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_NE(nullptr, joint.GetKitJoint()) << "now held to the world";
    held.GetGameObject().SetSelfActive(false);
    EXPECT_EQ(nullptr, joint.GetKitJoint()) << "an inactive joint holds nothing";
    held.GetGameObject().SetSelfActive(true);
    EXPECT_NE(nullptr, joint.GetKitJoint()) << "back with its body, whichever wakes first";

    // The joint's own game object going takes everything with it.
    DestroyObjectHighLevel(&held.GetGameObject());
    Steps(2);
}

// A collider added after the joint moves the body's centre of mass: the
// joint keeps holding the body where it was.
TEST_F(JointTest, ACentreOfMassMovedAfterTheJoint_KeepsTheBodyInPlace)
{
    Rigidbody& body = Ball(Vector3f(0.0F, 5.0F, 0.0F));
    FixedJoint& joint = Fix(body, nullptr, std::numeric_limits<float>::infinity());
    ASSERT_NE(nullptr, joint.GetKitJoint());
    Zuvev::GameObject& arm = Make("BoxCollider", Vector3f(2.0F, 5.0F, 0.0F), &body.GetGameObject().GetComponentTransform());
    (void)arm;
    EXPECT_GT(body.GetCenterOfMass().x, 0.5F) << "the arm moved the centre";
    Steps(30);
    const Vector3f at = body.GetGameObject().GetComponentTransform().GetPosition();
    EXPECT_NEAR(0.0F, at.x, 0.05F);
    EXPECT_NEAR(5.0F, at.y, 0.05F);
}

TEST_F(JointTest, StoredFields_RoundTrip_AndBadLimitsAreRefused)
{
    FixedJoint* written = static_cast<FixedJoint*>(Object::Produce(FixedJoint::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault));
    written->Reset();
    written->m_BreakForce = 12.5F;
    written->m_BreakTorque = 7.0F;
    FixedJoint* streamed = static_cast<FixedJoint*>(Object::Produce(FixedJoint::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault));
    FixedJoint* safe = static_cast<FixedJoint*>(Object::Produce(FixedJoint::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault));
    ReadBackThroughBothReaders(*written, *streamed, *safe);
    for (const FixedJoint* read : {streamed, safe})
    {
        EXPECT_EQ(0, read->GetConnectedBody().GetInstanceID());
        EXPECT_FLOAT_EQ(12.5F, read->GetBreakForce());
        EXPECT_FLOAT_EQ(7.0F, read->GetBreakTorque());
    }

    // Stored NaN or negative limits load as never breaking; set, they are refused.
    written->m_BreakForce = std::nanf("");
    written->m_BreakTorque = -1.0F;
    written->CheckConsistency();
    EXPECT_TRUE(std::isinf(written->GetBreakForce()));
    EXPECT_TRUE(std::isinf(written->GetBreakTorque()));
    {
        LogCapture log;
        written->SetBreakForce(-3.0F);
        EXPECT_TRUE(log.Contains("Joint break limits must be positive or infinity."));
    }
    EXPECT_TRUE(std::isinf(written->GetBreakForce()));
    for (FixedJoint* joint : {written, streamed, safe})
        DestroySingleObject(joint);
}
} // namespace
