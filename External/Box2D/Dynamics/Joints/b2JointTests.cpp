#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "External/Box2D/Dynamics/Joints/b2DistanceJoint.h"
#include "External/Box2D/Dynamics/Joints/b2FrictionJoint.h"
#include "External/Box2D/Dynamics/Joints/b2GearJoint.h"
#include "External/Box2D/Dynamics/Joints/b2MotorJoint.h"
#include "External/Box2D/Dynamics/Joints/b2MouseJoint.h"
#include "External/Box2D/Dynamics/Joints/b2PrismaticJoint.h"
#include "External/Box2D/Dynamics/Joints/b2PulleyJoint.h"
#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Dynamics/Joints/b2RopeJoint.h"
#include "External/Box2D/Dynamics/Joints/b2WeldJoint.h"
#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Testing/b2TestWorld.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
const float kDt = 1.0f / 60.0f;
const float kTwoPi = 6.2831855f;

class JointScene : public ::testing::Test, public b2TestWorld
{
protected:
    void SetUp() override { ground = Body(b2_staticBody, 0.0f, 0.0f); }

    template<typename Def>
    Def Anchored(b2Body* a, b2Body* b, const b2Vec2& worldAnchor)
    {
        Def def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = a->GetLocalPoint(worldAnchor);
        def.localAnchorB = b->GetLocalPoint(worldAnchor);
        return def;
    }

    b2RevoluteJoint* Revolute(b2Body* a, b2Body* b, const b2Vec2& worldAnchor)
    {
        b2RevoluteJointDef def = Anchored<b2RevoluteJointDef>(a, b, worldAnchor);
        def.referenceAngle = b->GetAngle() - a->GetAngle();
        return static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    }

    // Steps 10 simulated seconds and returns the largest error the probe reports.
    float WorstOverTenSeconds(const std::function<float()>& error)
    {
        float worst = 0.0f;
        for (int32 i = 0; i < 600; ++i)
        {
            world.Step(kDt, 8, 3);
            worst = std::max(worst, error());
        }
        return worst;
    }

    b2Body* ground = nullptr;
};

TEST_F(JointScene, Revolute_Pendulum_KeepsItsLength)
{
    b2Body* bob = Body(b2_dynamicBody, 3.0f, 10.0f);
    Box(bob, 0.25f, 0.25f);
    b2RevoluteJoint* joint = Revolute(ground, bob, b2Vec2(0.0f, 10.0f));

    float worst = WorstOverTenSeconds([&] {
        return std::max(b2Distance(joint->GetAnchorA(), joint->GetAnchorB()),
                        b2Abs(b2Distance(b2Vec2(0.0f, 10.0f), bob->GetWorldCenter()) - 3.0f));
    });
    EXPECT_LT(worst, 0.01f);
    EXPECT_TRUE(bob->IsAwake());
}

TEST_F(JointScene, Distance_RigidPendulum_KeepsItsLength)
{
    b2Body* bob = Body(b2_dynamicBody, 2.0f, 10.0f);
    Circle(bob, 0.25f);
    b2DistanceJointDef def = Anchored<b2DistanceJointDef>(ground, bob, b2Vec2(0.0f, 10.0f));
    def.localAnchorB.SetZero();
    def.length = 2.0f;
    b2Joint* joint = world.CreateJoint(&def);

    float worst = WorstOverTenSeconds([&] { return b2Abs(b2Distance(joint->GetAnchorA(), joint->GetAnchorB()) - 2.0f); });
    EXPECT_LT(worst, 0.01f);
}

TEST_F(JointScene, Revolute_Limits_HoldTheAngle)
{
    struct Case
    {
        float lower, upper;
    };
    const Case cases[] = { { -0.25f, 0.25f }, { 0.1f, 0.1f } };
    for (const Case& c : cases)
    {
        b2TestWorld scene;
        b2Body* pivot = scene.Body(b2_staticBody, 0.0f, 10.0f);
        b2Body* arm = scene.Body(b2_dynamicBody, 2.0f, 10.0f);
        scene.Box(arm, 2.0f, 0.1f);
        b2RevoluteJointDef def;
        def.bodyA = pivot;
        def.bodyB = arm;
        def.localAnchorB.Set(-2.0f, 0.0f);
        def.enableLimit = true;
        def.lowerAngle = c.lower;
        def.upperAngle = c.upper;
        def.enableMotor = true;         // skipped when the limits are equal
        def.motorSpeed = 5.0f;
        def.maxMotorTorque = 1000.0f;
        b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(scene.world.CreateJoint(&def));

        float low = 1.0f, high = -1.0f;
        for (int32 i = 0; i < 600; ++i)
        {
            scene.world.Step(kDt, 8, 3);
            if (i > 30)
            {
                low = std::min(low, joint->GetJointAngle());
                high = std::max(high, joint->GetJointAngle());
            }
        }
        EXPECT_GT(low, c.lower - 2.0f * b2_angularSlop) << c.lower;
        EXPECT_LT(high, c.upper + 2.0f * b2_angularSlop) << c.upper;
        if (c.lower == c.upper)
        {
            EXPECT_NEAR(c.lower, joint->GetJointAngle(), 0.01f);
        }
    }
}

TEST_F(JointScene, Prismatic_KeepsItsAxisAngleAndLimits)
{
    b2Body* slider = Body(b2_dynamicBody, 1.0f, 1.0f);
    Box(slider, 0.3f, 0.3f);
    b2PrismaticJointDef def = Anchored<b2PrismaticJointDef>(ground, slider, b2Vec2(1.0f, 1.0f));
    def.localAxisA.Set(2.0f, 2.0f);     // normalized by the joint
    def.enableLimit = true;
    def.lowerTranslation = -1.0f;
    def.upperTranslation = 2.0f;
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(world.CreateJoint(&def));
    slider->SetLinearVelocity(b2Vec2(6.0f, 7.0f));
    slider->SetAngularVelocity(3.0f);

    const b2Vec2 axis(0.70710677f, 0.70710677f);
    float worstOffAxis = 0.0f, worstAngle = 0.0f, lowest = 0.0f, highest = 0.0f;
    for (int32 i = 0; i < 600; ++i)
    {
        world.Step(kDt, 8, 3);
        b2Vec2 d = joint->GetAnchorB() - joint->GetAnchorA();
        worstOffAxis = std::max(worstOffAxis, b2Abs(b2Cross(axis, d)));
        worstAngle = std::max(worstAngle, b2Abs(slider->GetAngle()));
        lowest = std::min(lowest, joint->GetJointTranslation());
        highest = std::max(highest, joint->GetJointTranslation());
    }
    EXPECT_LT(worstOffAxis, 0.01f);
    EXPECT_LT(worstAngle, 0.01f);
    EXPECT_GT(highest, 1.9f);           // thrown up to the upper limit
    EXPECT_LT(highest, 2.0f + 0.02f);
    EXPECT_GT(lowest, -1.0f - 0.02f);
    EXPECT_NEAR(-1.0f, joint->GetJointTranslation(), 0.01f);   // rests on the lower limit
}

TEST_F(JointScene, Rope_NeverExceedsItsLength)
{
    b2Body* bob = Body(b2_dynamicBody, 1.0f, 10.0f);
    Circle(bob, 0.2f);
    bob->SetLinearVelocity(b2Vec2(8.0f, 3.0f));
    b2RopeJointDef def = Anchored<b2RopeJointDef>(ground, bob, b2Vec2(0.0f, 10.0f));
    def.localAnchorB.SetZero();
    def.maxLength = 2.0f;
    b2RopeJoint* joint = static_cast<b2RopeJoint*>(world.CreateJoint(&def));

    bool wasTaut = false;
    float worst = WorstOverTenSeconds([&] {
        wasTaut = wasTaut || joint->GetLimitState() == e_atUpperLimit;
        return b2Distance(joint->GetAnchorA(), joint->GetAnchorB()) - 2.0f;
    });
    EXPECT_LT(worst, 0.01f);
    EXPECT_TRUE(wasTaut);
    EXPECT_NEAR(2.0f, b2Distance(joint->GetAnchorA(), joint->GetAnchorB()), 0.01f);   // hangs taut at the end
}

TEST_F(JointScene, Weld_KeepsTheRelativePose)
{
    Ground();
    b2Body* a = Body(b2_dynamicBody, 0.0f, 4.0f);
    Box(a, 0.5f, 0.5f);
    b2Body* b = Body(b2_dynamicBody, 1.0f, 4.5f, 0.3f);
    Box(b, 0.5f, 0.25f);
    b2WeldJointDef def = Anchored<b2WeldJointDef>(a, b, b2Vec2(0.5f, 4.25f));
    def.referenceAngle = 0.3f;
    world.CreateJoint(&def);
    a->SetAngularVelocity(4.0f);
    a->SetLinearVelocity(b2Vec2(2.0f, 3.0f));
    b2Vec2 localB = a->GetLocalPoint(b->GetPosition());

    float worst = WorstOverTenSeconds([&] {
        return std::max(b2Distance(localB, a->GetLocalPoint(b->GetPosition())),
                        b2Abs(b->GetAngle() - a->GetAngle() - 0.3f));
    });
    EXPECT_LT(worst, 0.01f);
}

TEST_F(JointScene, Pulley_KeepsLengthAPlusRatioTimesLengthB)
{
    b2Body* a = Body(b2_dynamicBody, -2.0f, 5.0f);
    Box(a, 0.5f, 0.5f, 2.0f);
    b2Body* b = Body(b2_dynamicBody, 2.0f, 7.0f);
    Box(b, 0.5f, 0.5f, 1.0f);
    b->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    b2PulleyJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.groundAnchorA.Set(-2.0f, 10.0f);
    def.groundAnchorB.Set(2.0f, 10.0f);
    def.lengthA = 5.0f;
    def.lengthB = 3.0f;
    def.ratio = 2.0f;
    b2PulleyJoint* joint = static_cast<b2PulleyJoint*>(world.CreateJoint(&def));

    float worst = WorstOverTenSeconds([&] { return b2Abs(joint->GetCurrentLengthA() + 2.0f * joint->GetCurrentLengthB() - 11.0f); });
    EXPECT_LT(worst, 0.02f);
    EXPECT_GT(b2Abs(joint->GetCurrentLengthB() - 3.0f), 0.01f);     // the bodies did move
}

TEST_F(JointScene, Gear_CouplesRevoluteAndPrismaticByItsRatio)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* wheel = Body(b2_dynamicBody, 0.0f, 0.0f);
    Circle(wheel, 1.0f);
    b2RevoluteJoint* revolute = Revolute(ground, wheel, b2Vec2(0.0f, 0.0f));
    b2Body* rack = Body(b2_dynamicBody, 3.0f, 0.0f);
    Box(rack, 1.0f, 0.2f);
    b2PrismaticJointDef pd = Anchored<b2PrismaticJointDef>(ground, rack, b2Vec2(3.0f, 0.0f));
    b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(world.CreateJoint(&pd));
    b2Body* second = Body(b2_dynamicBody, -3.0f, 0.0f);
    Circle(second, 0.5f);
    b2RevoluteJoint* revolute2 = Revolute(ground, second, b2Vec2(-3.0f, 0.0f));

    b2GearJointDef gd;
    gd.joint1 = revolute;
    gd.joint2 = prismatic;
    gd.ratio = 2.0f;
    ASSERT_NE(nullptr, world.CreateJoint(&gd));
    gd.joint2 = revolute2;
    gd.ratio = -0.5f;
    ASSERT_NE(nullptr, world.CreateJoint(&gd));
    wheel->SetAngularVelocity(1.0f);

    float worst = WorstOverTenSeconds([&] {
        float rackError = b2Abs(revolute->GetJointAngle() + 2.0f * prismatic->GetJointTranslation());
        float wheelError = b2Abs(revolute->GetJointAngle() - 0.5f * revolute2->GetJointAngle());
        return std::max(rackError, wheelError);
    });
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(b2Abs(revolute->GetJointAngle()), 1.0f);
}

TEST_F(JointScene, Gear_DestroyingACoupledJointOrBody_DestroysTheGearFirst)
{
    b2Body* hub = Body(b2_staticBody, 0.0f, 0.0f);
    b2Body* wheel1 = Body(b2_dynamicBody, 0.0f, 0.0f);
    Circle(wheel1, 0.5f);
    b2Body* wheel2 = Body(b2_dynamicBody, 2.0f, 0.0f);
    Circle(wheel2, 0.5f);
    b2RevoluteJoint* joint1 = Revolute(hub, wheel1, b2Vec2(0.0f, 0.0f));
    b2RevoluteJoint* joint2 = Revolute(hub, wheel2, b2Vec2(2.0f, 0.0f));
    b2GearJointDef gd;
    gd.joint1 = joint1;
    gd.joint2 = joint2;
    world.CreateJoint(&gd);
    world.CreateJoint(&gd);
    ASSERT_EQ(4, world.GetJointCount());

    world.DestroyJoint(joint2);
    EXPECT_EQ(1, world.GetJointCount());
    EXPECT_EQ(joint1, world.GetJointList());
    StepFor(2);

    joint2 = Revolute(hub, wheel2, b2Vec2(2.0f, 0.0f));
    gd.joint2 = joint2;
    world.CreateJoint(&gd);
    world.DestroyBody(hub);     // both revolute joints and the gear go
    EXPECT_EQ(0, world.GetJointCount());
    EXPECT_EQ(nullptr, wheel1->GetJointList());
    EXPECT_EQ(nullptr, wheel2->GetJointList());
    StepFor(2);
}

enum MotorKind
{
    kRevoluteMotor,
    kPrismaticMotor,
    kWheelMotor
};

// Runs a motor against free inertia (no gravity) for 30 steps and returns the
// joint speed; the reported motor effort is written to effort.
float RunMotor(MotorKind kind, float maxEffort, float* effort, float* inertia)
{
    b2TestWorld scene;
    scene.world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* ground = scene.Body(b2_staticBody, 0.0f, 0.0f);
    b2Body* body = scene.Body(b2_dynamicBody, 0.0f, 0.0f);
    scene.Circle(body, 0.5f);
    const float speed = 10.0f;
    b2Joint* joint = nullptr;
    if (kind == kRevoluteMotor)
    {
        b2RevoluteJointDef def;
        def.bodyA = ground;
        def.bodyB = body;
        def.enableMotor = true;
        def.motorSpeed = speed;
        def.maxMotorTorque = maxEffort;
        joint = scene.world.CreateJoint(&def);
        *inertia = body->GetInertia();
    }
    else if (kind == kPrismaticMotor)
    {
        b2PrismaticJointDef def;
        def.bodyA = ground;
        def.bodyB = body;
        def.enableMotor = true;
        def.motorSpeed = speed;
        def.maxMotorForce = maxEffort;
        joint = scene.world.CreateJoint(&def);
        *inertia = body->GetMass();
    }
    else
    {
        b2WheelJointDef def;
        def.Initialize(ground, body, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 1.0f));
        def.enableMotor = true;
        def.motorSpeed = speed;
        def.maxMotorTorque = maxEffort;
        def.frequencyHz = 4.0f;
        def.dampingRatio = 0.7f;
        joint = scene.world.CreateJoint(&def);
        *inertia = body->GetInertia();
    }
    scene.StepFor(30);

    if (kind == kRevoluteMotor)
        *effort = static_cast<b2RevoluteJoint*>(joint)->GetMotorTorque(60.0f);
    else if (kind == kPrismaticMotor)
        *effort = static_cast<b2PrismaticJoint*>(joint)->GetMotorForce(60.0f);
    else
        *effort = static_cast<b2WheelJoint*>(joint)->GetMotorTorque(60.0f);
    return kind == kPrismaticMotor ? body->GetLinearVelocity().x : body->GetAngularVelocity();
}

TEST(JointMotors, Motor_ReachesTargetSpeedWithItsMaximumEffortAndNoMore)
{
    const MotorKind kinds[] = { kRevoluteMotor, kPrismaticMotor, kWheelMotor };
    for (MotorKind kind : kinds)
    {
        float effort = 0.0f, inertia = 0.0f;

        // Ample effort: the target speed is reached and held with no effort left.
        float fast = RunMotor(kind, 1000.0f, &effort, &inertia);
        EXPECT_NEAR(10.0f, fast, 1e-3f) << kind;
        EXPECT_NEAR(0.0f, effort, 1e-2f) << kind;

        // Scarce effort: the motor accelerates at exactly its limit for 0.5 s.
        const float maxEffort = 0.05f;
        float slow = RunMotor(kind, maxEffort, &effort, &inertia);
        EXPECT_NEAR(0.5f * maxEffort / inertia, slow, 1e-3f * slow) << kind;
        EXPECT_FLOAT_EQ(maxEffort, effort) << kind;
    }
}

TEST_F(JointScene, Revolute_WithoutRotationalInertia_IgnoresMotorAndLimit)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1.0f, 0.0f);
    def.fixedRotation = true;
    b2Body* body = world.CreateBody(&def);
    Box(body, 0.5f, 0.5f);
    b2RevoluteJointDef jd = Anchored<b2RevoluteJointDef>(ground, body, b2Vec2(0.0f, 0.0f));
    jd.enableMotor = true;
    jd.motorSpeed = 3.0f;
    jd.maxMotorTorque = 100.0f;
    jd.enableLimit = true;
    jd.lowerAngle = 0.5f;
    jd.upperAngle = 1.0f;
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&jd));

    StepFor(30);

    EXPECT_EQ(0.0f, joint->GetMotorTorque(60.0f));
    EXPECT_EQ(0.0f, joint->GetReactionTorque(60.0f));
    EXPECT_EQ(0.0f, body->GetAngle());
    EXPECT_LT(b2Distance(joint->GetAnchorA(), joint->GetAnchorB()), 0.01f);
}

TEST_F(JointScene, Reaction_StaticLoad_MatchesTheWeight)
{
    // Each body of mass 1 (density 1, 1 x 1 box) hangs from a joint to the ground.
    b2Body* hinge = Body(b2_dynamicBody, 0.0f, 10.0f);
    Box(hinge, 0.5f, 0.5f);
    b2RevoluteJoint* revolute = Revolute(ground, hinge, b2Vec2(0.0f, 10.0f));

    b2Body* beam = Body(b2_dynamicBody, 10.0f, 10.0f);
    Box(beam, 0.5f, 0.5f);
    b2WeldJointDef wd = Anchored<b2WeldJointDef>(ground, beam, b2Vec2(9.0f, 10.0f));   // one unit left of its centre
    b2Joint* weld = world.CreateJoint(&wd);

    b2Body* hanging = Body(b2_dynamicBody, 20.0f, 10.0f);
    Box(hanging, 0.5f, 0.5f);
    b2WheelJointDef whd;
    whd.Initialize(ground, hanging, b2Vec2(20.0f, 10.0f), b2Vec2(0.0f, 1.0f));
    whd.frequencyHz = 3.0f;
    whd.dampingRatio = 1.0f;
    b2Joint* wheel = world.CreateJoint(&whd);

    b2Body* resting = Body(b2_dynamicBody, 30.0f, 10.0f);
    Box(resting, 0.5f, 0.5f);
    b2PrismaticJointDef pd = Anchored<b2PrismaticJointDef>(ground, resting, b2Vec2(30.0f, 10.0f));
    pd.localAxisA.Set(0.0f, 1.0f);
    pd.enableLimit = true;
    pd.lowerTranslation = -0.5f;
    pd.upperTranslation = 0.5f;
    b2Joint* prismatic = world.CreateJoint(&pd);

    StepFor(180);

    const float weight = 10.0f;
    struct Case
    {
        const char* name;
        b2Joint* joint;
        float torque;
    };
    const Case cases[] = {
        { "revolute", revolute, 0.0f }, { "weld", weld, weight * 1.0f },
        { "wheel", wheel, 0.0f }, { "prismatic", prismatic, 0.0f } };
    for (const Case& c : cases)
    {
        b2Vec2 force = c.joint->GetReactionForce(60.0f);
        EXPECT_NEAR(0.0f, force.x, 1e-3f) << c.name;
        EXPECT_NEAR(weight, force.y, 0.01f * weight) << c.name;
        EXPECT_NEAR(c.torque, c.joint->GetReactionTorque(60.0f), 0.01f * weight) << c.name;
    }
}

TEST_F(JointScene, Wheel_SpringHasNoRestLength_SagIsLoadOverMassOmegaSquared)
{
    const float hz = 2.0f;
    b2Body* hanging = Body(b2_dynamicBody, 0.0f, 5.0f);
    Box(hanging, 0.5f, 0.5f, 3.0f);
    b2WheelJointDef def;
    def.Initialize(ground, hanging, b2Vec2(0.0f, 5.0f), b2Vec2(0.0f, 1.0f));
    def.frequencyHz = hz;
    def.dampingRatio = 0.7f;
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    EXPECT_EQ(0.0f, joint->GetJointTranslation());

    StepFor(300);

    // Load m g against stiffness m omega^2 along the axis.
    float omega = kTwoPi * hz;
    float load = hanging->GetMass() * 10.0f;
    float expected = -load / (hanging->GetMass() * omega * omega);
    EXPECT_NEAR(expected, joint->GetJointTranslation(), 0.02f * b2Abs(expected));
    EXPECT_NEAR(0.0f, joint->GetAnchorB().x - joint->GetAnchorA().x, 1e-3f);
}

TEST_F(JointScene, Wheel_CarOnTwoMotorisedWheels_DrivesOverAStep)
{
    b2Body* floor = Ground(60.0f);
    (void)floor;
    b2Body* step = Body(b2_staticBody, 10.0f, 0.1f);
    Box(step, 1.0f, 0.1f, 0.0f);    // a kerb 0.2 high from x = 9 to x = 11

    b2Body* chassis = Body(b2_dynamicBody, 0.0f, 1.0f);
    Box(chassis, 1.2f, 0.25f);
    b2WheelJoint* wheels[2];
    const float xs[2] = { -0.8f, 0.8f };
    for (int32 i = 0; i < 2; ++i)
    {
        b2Body* wheel = Body(b2_dynamicBody, xs[i], 0.4f);
        Circle(wheel, 0.4f, 1.0f, 0.9f);
        b2WheelJointDef def;
        def.Initialize(chassis, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
        def.enableMotor = true;
        def.motorSpeed = -10.0f;        // clockwise: forward along +x
        def.maxMotorTorque = 20.0f;
        def.frequencyHz = 4.0f;
        def.dampingRatio = 0.7f;
        wheels[i] = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    }

    StepFor(120);
    float onFlat = chassis->GetPosition().x;
    EXPECT_GT(onFlat, 2.0f);
    EXPECT_LT(onFlat, 8.5f);    // not yet at the kerb

    StepFor(240);
    EXPECT_GT(chassis->GetPosition().x, 12.0f);
    EXPECT_LT(b2Abs(chassis->GetAngle()), 0.5f);
    EXPECT_GT(chassis->GetPosition().y, 0.3f);
    for (b2WheelJoint* w : wheels)
        EXPECT_LE(b2Abs(w->GetMotorTorque(60.0f)), 20.0f + 1e-3f);
}

TEST_F(JointScene, Mouse_PullsItsAnchorToTheTarget_ZeroFrequencyVerySoftly)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    struct Case
    {
        float hz;
        float minPull, maxPull;     // share of the distance covered in 2 s
    };
    const Case cases[] = { { 5.0f, 0.99f, 1.01f }, { 0.0f, 1e-9f, 0.01f } };
    for (const Case& c : cases)
    {
        b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
        Box(body, 0.5f, 0.5f);
        b2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = body;
        def.target.Set(2.0f, 1.0f);
        def.localAnchorB.Set(0.5f, 0.0f);
        def.frequencyHz = c.hz;
        def.dampingRatio = 0.7f;
        def.maxForce = 1000.0f * body->GetMass();
        b2Joint* joint = world.CreateJoint(&def);
        b2Vec2 start = joint->GetAnchorB();

        StepFor(120);

        b2Vec2 toTarget = def.target - start;
        float pulled = b2Dot(joint->GetAnchorB() - start, toTarget) / toTarget.LengthSquared();
        EXPECT_GT(pulled, c.minPull) << c.hz;
        EXPECT_LT(pulled, c.maxPull) << c.hz;
        world.DestroyBody(body);
    }
}

TEST_F(JointScene, Friction_DeceleratesByItsMaximumForceAndTorque)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
    Box(body, 0.5f, 0.5f);      // mass 1
    body->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    body->SetAngularVelocity(5.0f);
    b2FrictionJointDef def = Anchored<b2FrictionJointDef>(ground, body, b2Vec2(0.0f, 0.0f));
    def.maxForce = 2.0f;
    def.maxTorque = 0.1f;
    world.CreateJoint(&def);

    StepFor(60);

    EXPECT_NEAR(3.0f, body->GetLinearVelocity().x, 1e-3f);
    EXPECT_NEAR(5.0f - 0.1f / body->GetInertia(), body->GetAngularVelocity(), 1e-3f);
}

TEST_F(JointScene, Motor_DrivesBodyToItsOffset)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
    Box(body, 0.5f, 0.5f);
    b2MotorJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.linearOffset.Set(2.0f, 1.0f);
    def.angularOffset = 0.5f;
    def.maxForce = 100.0f;
    def.maxTorque = 100.0f;
    def.correctionFactor = 0.3f;
    world.CreateJoint(&def);

    StepFor(180);

    EXPECT_NEAR(2.0f, body->GetPosition().x, 0.01f);
    EXPECT_NEAR(1.0f, body->GetPosition().y, 0.01f);
    EXPECT_NEAR(0.5f, body->GetAngle(), 0.01f);
}

TEST_F(JointScene, Create_UnknownTypeOrBadGear_ReturnsNull)
{
    b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
    b2JointDef unknown;
    unknown.bodyA = ground;
    unknown.bodyB = body;
    EXPECT_EQ(nullptr, world.CreateJoint(&unknown));

    b2DistanceJointDef dd;
    dd.bodyA = ground;
    dd.bodyB = body;
    b2Joint* distance = world.CreateJoint(&dd);
    b2GearJointDef gd;
    gd.bodyA = ground;
    gd.bodyB = body;
    gd.joint1 = distance;
    gd.joint2 = distance;
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, world.CreateJoint(&gd));
        EXPECT_TRUE(capture.Contains("gear joint needs two revolute or prismatic joints"));
    }
    b2RevoluteJointDef noBodies;
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, world.CreateJoint(&noBodies));
        EXPECT_TRUE(capture.Contains("needs two bodies"));
    }
    EXPECT_EQ(1, world.GetJointCount());
}

TEST_F(JointScene, Setters_UnchangedLimitsDoNotWake_MotorSettersDo)
{
    b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
    Box(body, 0.5f, 0.5f);
    b2RevoluteJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.enableLimit = true;
    def.lowerAngle = -1.0f;
    def.upperAngle = 1.0f;
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    EXPECT_EQ(1, world.GetJointCount());

    body->SetAwake(false);
    joint->EnableLimit(true);
    joint->SetLimits(-1.0f, 1.0f);
    EXPECT_FALSE(body->IsAwake());

    joint->SetLimits(-0.5f, 1.0f);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_EQ(-0.5f, joint->GetLowerLimit());

    body->SetAwake(false);
    joint->EnableMotor(false);
    EXPECT_TRUE(body->IsAwake());
}
}
