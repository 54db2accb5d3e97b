#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/Joint2D.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/Joints/b2PrismaticJoint.h"
#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Stored joints as older data has them (each with the version it was written with).
struct StoredCollideConnected
{
    bool collide = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(collide, "m_CollideConnected");
    }
};

struct StoredSlider
{
    int version = 1;
    bool autoConfigure = true;
    bool autoAngle = true;
    float angle = 30.0F;
    JointMotor2D motor;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(autoConfigure, "m_AutoConfigureConnectedAnchor");
        transfer.Transfer(autoAngle, "m_AutoConfigureAngle");
        transfer.Transfer(angle, "m_Angle");
        transfer.Transfer(motor, "m_Motor");
    }
};

struct StoredSuspension
{
    float damping = 0.5F;
    Vector2f axis;
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(damping, "m_DampingRatio");
        transfer.Transfer(axis, "m_LocalAxis");
    }
};

struct StoredWheel
{
    StoredSuspension suspension;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(suspension, "m_Suspension");
    }
};

class Joint2DTest : public Physics2DSceneTest
{
protected:
    void SetUp() override
    {
        Physics2DSceneTest::SetUp();
        JointBreaks2D() = JointBreakRecorder2D();
    }
    void TearDown() override
    {
        JointBreaks2D() = JointBreakRecorder2D();
        SetWorldPlayingForTests(true);
        Physics2DSceneTest::TearDown();
    }

    template<class J>
    J& AddJoint(Rigidbody2D& body, const char* className, Rigidbody2D* connected = nullptr)
    {
        J& joint = *static_cast<J*>(AddComponent(body.GetGameObject(), className, nullptr));
        if (connected != nullptr)
        {
            joint.SetConnectedBody(connected);
            joint.AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        return joint;
    }
    Rigidbody2D& Floating(const Vector3f& position)
    {
        Rigidbody2D& body = MakeBody(position);
        body.SetGravityScale(0.0F);
        return body;
    }
    static void Rotate(Rigidbody2D& body, float radians)
    {
        body.GetComponentTransform().SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), radians));
    }
};

TEST_F(Joint2DTest, NewJoints_HaveTheirResetValues)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    SliderJoint2D& slider = AddJoint<SliderJoint2D>(body, "SliderJoint2D");
    WheelJoint2D& wheel = AddJoint<WheelJoint2D>(body, "WheelJoint2D");
    for (Joint2D* joint : { (Joint2D*)&hinge, (Joint2D*)&slider, (Joint2D*)&wheel })
    {
        EXPECT_FALSE(joint->GetEnableCollision());
        EXPECT_EQ(kInfinity, joint->GetBreakForce());
        EXPECT_EQ(kInfinity, joint->GetBreakTorque());
        EXPECT_EQ(nullptr, joint->GetConnectedBody());
    }
    EXPECT_FALSE(hinge.GetUseMotor());
    EXPECT_FALSE(hinge.GetUseLimits());
    EXPECT_EQ(10000.0F, hinge.GetMotor().m_MaximumMotorForce);
    EXPECT_EQ(0.0F, hinge.GetLimits().m_LowerAngle);
    EXPECT_EQ(359.0F, hinge.GetLimits().m_UpperAngle);
    EXPECT_TRUE(hinge.GetAutoConfigureConnectedAnchor());
    EXPECT_TRUE(slider.m_AutoConfigureAngle);
    EXPECT_FALSE(slider.GetAutoConfigureConnectedAnchor());
    EXPECT_EQ(10000.0F, slider.GetMotor().m_MaximumMotorForce);
    EXPECT_EQ(0.7F, wheel.GetSuspension().m_DampingRatio);
    EXPECT_EQ(2.0F, wheel.GetSuspension().m_Frequency);
    EXPECT_EQ(90.0F, wheel.GetSuspension().m_Angle);
    EXPECT_EQ(10000.0F, wheel.GetMotor().m_MaximumMotorForce);
}

TEST_F(Joint2DTest, AnglesAndSpeeds_ReachTheSolverInRadiansWhileTheStoredValuesStay)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    SliderJoint2D& slider = AddJoint<SliderJoint2D>(body, "SliderJoint2D");
    JointAngleLimits2D limits;
    limits.m_LowerAngle = 90.0F;
    limits.m_UpperAngle = -30.0F;
    hinge.SetLimits(limits);
    JointMotor2D motor;
    motor.m_MotorSpeed = 180.0F;
    hinge.SetMotor(motor);
    slider.SetMotor(motor);

    const b2RevoluteJoint& revolute = *static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_TRUE(revolute.IsLimitEnabled());
    EXPECT_EQ(-0.5235988F, revolute.GetLowerLimit());
    EXPECT_EQ(1.5707964F, revolute.GetUpperLimit());
    EXPECT_EQ(90.0F, hinge.GetLimits().m_LowerAngle);
    EXPECT_EQ(-30.0F, hinge.GetLimits().m_UpperAngle);
    EXPECT_TRUE(revolute.IsMotorEnabled());
    EXPECT_EQ(3.1415927F, revolute.GetMotorSpeed());
    EXPECT_EQ(180.0F, static_cast<b2PrismaticJoint*>(slider.GetJoint())->GetMotorSpeed());
}

TEST_F(Joint2DTest, Motors_ClampAndMapANonFiniteSpeedOrForceToZero)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    Rigidbody2D& other = Floating(Vector3f(0.0F, -1.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    SliderJoint2D& slider = AddJoint<SliderJoint2D>(body, "SliderJoint2D");
    WheelJoint2D& wheel = AddJoint<WheelJoint2D>(body, "WheelJoint2D", &other);
    ASSERT_NE(nullptr, wheel.GetJoint());
    const struct
    {
        float speed, force, storedSpeed, storedForce;
    } cases[] = {
        {kNaN, kNaN, 0.0F, 0.0F},
        {kInfinity, -kInfinity, 0.0F, 0.0F},
        {2e6F, -5.0F, 1e6F, 0.0F},
        {-2e6F, 3e6F, -1e6F, 1e6F},
    };
    for (const auto& c : cases)
    {
        JointMotor2D motor;
        motor.m_MotorSpeed = c.speed;
        motor.m_MaximumMotorForce = c.force;
        hinge.SetMotor(motor);
        slider.SetMotor(motor);
        wheel.SetMotor(motor);
        for (const JointMotor2D* stored : { &hinge.GetMotor(), &slider.GetMotor(), &wheel.GetMotor() })
        {
            EXPECT_EQ(c.storedSpeed, stored->m_MotorSpeed) << c.speed;
            EXPECT_EQ(c.storedForce, stored->m_MaximumMotorForce) << c.force;
        }
        const b2WheelJoint& solver = *static_cast<b2WheelJoint*>(wheel.GetJoint());
        EXPECT_EQ(c.storedSpeed * 0.017453292F, solver.GetMotorSpeed());
        EXPECT_EQ(c.storedForce, solver.GetMaxMotorTorque());
    }
}

TEST_F(Joint2DTest, AutoConfiguration_StoresTheAnchorsWorldPointAndKeepsItInPlayUntilDeactivated)
{
    Rigidbody2D& body = Floating(Vector3f(1.0F, 2.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    EXPECT_EQ(Vector2f(1.0F, 2.0F), hinge.GetConnectedAnchor()) << "no connected body: a world point";
    ASSERT_TRUE(hinge.GetCreatedInPlay());

    hinge.SetAnchor(Vector2f(0.5F, 0.0F));
    body.GetComponentTransform().SetPosition(Vector3f(3.0F, 2.0F, 0.0F));
    EXPECT_EQ(Vector2f(1.0F, 2.0F), hinge.GetConnectedAnchor()) << "re-created in play: kept";
    EXPECT_EQ(1.0F, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetLocalAnchorB().x);

    body.GetGameObject().SetSelfActive(false);
    body.GetGameObject().SetSelfActive(true);
    EXPECT_EQ(Vector2f(3.5F, 2.0F), hinge.GetConnectedAnchor()) << "worked out again after the deactivation";
}

TEST_F(Joint2DTest, TheSliderAngle_PointsFromTheAnchorToTheConnectedAnchor)
{
    // Outside play every creation works the angle out.
    SetWorldPlayingForTests(false);
    const struct
    {
        Vector3f other;
        float angle;
    } cases[] = {
        {Vector3f(1.0F, 1.0F, 0.0F), 0.0F},
        {Vector3f(1.0F, 3.0F, 0.0F), 90.0F},
        {Vector3f(0.0F, 1.0F, 0.0F), 180.0F},
    };
    for (const auto& c : cases)
    {
        Rigidbody2D& body = Floating(Vector3f(1.0F, 1.0F, 0.0F));
        Rigidbody2D& other = Floating(c.other);
        SliderJoint2D& slider = *static_cast<SliderJoint2D*>(AddComponent(body.GetGameObject(), "SliderJoint2D", nullptr));
        slider.m_Angle = 45.0F;
        slider.SetConnectedBody(&other);
        slider.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(nullptr, slider.GetJoint());
        EXPECT_NEAR(c.angle, slider.GetAngle(), 1e-4F) << c.other.x << ", " << c.other.y;
    }
}

TEST_F(Joint2DTest, TheReferenceAngle_SurvivesReCreationUntilTheConnectedBodyChanges)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    Rotate(body, 0.5F);
    Rigidbody2D& other = Floating(Vector3f(0.0F, 2.0F, 0.0F));
    Rotate(other, 1.5F);
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    EXPECT_NEAR(-0.5F, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-6F) << "the ground's angle less the body's";

    Rotate(body, 0.9F);
    hinge.SetAnchor(Vector2f(0.1F, 0.0F));
    EXPECT_NEAR(-0.5F, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-6F);
    hinge.SetEnabled(false);
    hinge.SetEnabled(true);
    EXPECT_NEAR(-0.5F, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-6F) << "re-enabled";

    hinge.SetConnectedBody(&other);
    hinge.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_NEAR(1.5F - 0.9F, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-6F) << "measured anew";
}

TEST_F(Joint2DTest, JointsThatCannotBeMade_LeaveNoSolverJointAndSayWhyOnlyWhenItIsAFault)
{
    // A wheel without a connected body: silently nothing.
    {
        Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
        LogCapture log;
        WheelJoint2D& wheel = AddJoint<WheelJoint2D>(body, "WheelJoint2D");
        EXPECT_EQ(nullptr, wheel.GetJoint());
        EXPECT_EQ("", log.Text());
    }
    // Connected to its own body.
    {
        Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
        body.GetGameObject().SetName("Car");
        HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
        LogCapture log;
        hinge.SetConnectedBody(&body);
        hinge.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(nullptr, hinge.GetJoint());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(0u, log.Entries()[0].text.find("Cannot create 2D joint on 'Car' as it connects to itself.\n")) << log.Text();
        EXPECT_EQ(kScriptingWarning, log.Entries()[0].mode);
    }
    // Without a rigid body of its own.
    {
        Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
        body.GetGameObject().SetName("Loose");
        HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
        DestroyObjectHighLevel(&body, true);
        EXPECT_EQ(nullptr, hinge.GetJoint()) << "went with its body";
        LogCapture log;
        hinge.SetEnabled(false);
        hinge.SetEnabled(true);
        EXPECT_EQ(nullptr, hinge.GetJoint());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(0u, log.Entries()[0].text.find("Cannot create 2D joint on 'Loose' as it has no Rigidbody2D.\n")) << log.Text();
        EXPECT_EQ(kScriptingWarning, log.Entries()[0].mode);
    }
}

TEST_F(Joint2DTest, BreakForceZero_BreaksAfterTheNextStepWithTheMessage_UnlessDisabled)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    hinge.m_BreakForce = 0.0F;
    Rigidbody2D& idle = MakeBody(Vector3f(5.0F, 0.0F, 0.0F));
    HingeJoint2D& disabled = AddJoint<HingeJoint2D>(idle, "HingeJoint2D");
    disabled.m_BreakForce = 0.0F;
    disabled.SetEnabled(false);
    hinge.ReCreate(false);
    const int hingeID = hinge.GetInstanceID();
    const int disabledID = disabled.GetInstanceID();

    Step();
    ASSERT_EQ(1u, JointBreaks2D().joints.size());
    EXPECT_EQ(&hinge, JointBreaks2D().joints[0]);
    EXPECT_EQ(nullptr, Object::IDToPointer(hingeID)) << "destroyed after the message";
    EXPECT_NE(nullptr, Object::IDToPointer(disabledID));
    Step();
    EXPECT_EQ(1u, JointBreaks2D().joints.size());
}

TEST_F(Joint2DTest, AHandlerThatDestroysItsJoint_IsNotDestroyedTwice)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    hinge.m_BreakForce = 0.0F;
    hinge.ReCreate(false);
    Rigidbody2D& second = MakeBody(Vector3f(4.0F, 0.0F, 0.0F));
    HingeJoint2D& next = AddJoint<HingeJoint2D>(second, "HingeJoint2D");
    next.m_BreakForce = 0.0F;
    next.ReCreate(false);
    // Script code destroys with a delay: the manager's own destruction comes first.
    DelayedCallManager* calls = MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
    JointBreaks2D().onReceive = [](Zuvev::Component& joint) { DestroyObjectDelayed(&joint, 0.0F); };
    LogCapture log;
    Step();
    EXPECT_EQ(2u, JointBreaks2D().joints.size()) << "the walk went on past the destroyed joint";
    EXPECT_EQ(nullptr, body.GetGameObject().QueryComponent<HingeJoint2D>());
    EXPECT_EQ(nullptr, second.GetGameObject().QueryComponent<HingeJoint2D>());
    calls->Update(DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame);
    calls->Update(DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame);
    EXPECT_EQ("", log.Text());
}

TEST_F(Joint2DTest, TheBreakTorque_ComparesTheReactionsSize_WhicheverItsSign)
{
    for (float torque : { 500.0F, -500.0F })
    {
        Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
        HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
        JointAngleLimits2D limits;
        limits.m_LowerAngle = 0.0F;
        limits.m_UpperAngle = 0.0F;
        hinge.SetLimits(limits);
        hinge.m_BreakTorque = 1.0F;
        hinge.ReCreate(false);
        JointBreaks2D().joints.clear();
        body.AddTorque(torque, kForceMode2DForce);
        Step();
        EXPECT_EQ(1u, JointBreaks2D().joints.size()) << torque;
        DestroyObjectHighLevel(&body.GetGameObject());
    }
}

TEST_F(Joint2DTest, AnAnimatedMotor_ReachesTheSolverButLeavesTheSwitchAlone)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    hinge.m_Motor.m_MotorSpeed = 90.0F;
    hinge.AwakeFromLoad((AwakeFromLoadMode)16);
    const b2RevoluteJoint& solver = *static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_EQ(90.0F * 0.017453292F, solver.GetMotorSpeed());
    EXPECT_FALSE(solver.IsMotorEnabled());
    EXPECT_FALSE(hinge.GetUseMotor());
    EXPECT_FALSE(solver.IsLimitEnabled());
}

TEST_F(Joint2DTest, OlderData_IsReadIntoTodaysFields)
{
    Rigidbody2D& body = Floating(Vector3f(0.0F, 0.0F, 0.0F));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(body, "HingeJoint2D");
    StoredCollideConnected collide;
    ASSERT_TRUE(ReadStoredLayout(collide, "HingeJoint2D", 233, hinge));
    EXPECT_TRUE(hinge.GetEnableCollision());

    const struct
    {
        int version;
        float angle;
        bool autoConfigure;
        bool autoAngle;
        float speed;
    } sliders[] = {
        {1, 30.0F - 90.0F, false, true, 180.0F},
        {2, 30.0F, false, false, 180.0F * 0.017453292F},
        {3, 30.0F, false, false, 180.0F * 0.017453292F},
        {4, 30.0F, true, true, 180.0F},
    };
    for (const auto& s : sliders)
    {
        SliderJoint2D& slider = AddJoint<SliderJoint2D>(body, "SliderJoint2D");
        StoredSlider stored;
        stored.version = s.version;
        stored.motor.m_MotorSpeed = 180.0F;
        ASSERT_TRUE(ReadStoredLayout(stored, "SliderJoint2D", 234, slider));
        EXPECT_EQ(s.angle, slider.m_Angle) << s.version;
        EXPECT_EQ(s.autoConfigure, slider.GetAutoConfigureConnectedAnchor()) << s.version;
        EXPECT_EQ(s.autoAngle, slider.m_AutoConfigureAngle) << s.version;
        EXPECT_EQ(s.speed, slider.GetMotor().m_MotorSpeed) << s.version;
    }

    const struct
    {
        Vector2f axis;
        float angle;
    } wheels[] = {
        {Vector2f(0.0F, 1.0F), 90.0F},
        {Vector2f(1.0F, 1.0F), 45.0F},
        {Vector2f(-1.0F, 0.0F), 180.0F},
        {Vector2f(kNaN, 1.0F), 90.0F},
    };
    for (const auto& w : wheels)
    {
        WheelJoint2D& wheel = AddJoint<WheelJoint2D>(body, "WheelJoint2D");
        StoredWheel stored;
        stored.suspension.axis = w.axis;
        ASSERT_TRUE(ReadStoredLayout(stored, "WheelJoint2D", 235, wheel));
        EXPECT_NEAR(w.angle, wheel.GetSuspension().m_Angle, 1e-4F) << w.axis.x << ", " << w.axis.y;
        EXPECT_EQ(0.5F, wheel.GetSuspension().m_DampingRatio);
    }
}

TEST_F(Joint2DTest, ACarOnTwoWheels_SagsByItsLoadOverTheSpringAndComesToRest)
{
    Zuvev::GameObject& ground = Track(CreateGameObject("Ground", "Transform", "BoxCollider2D", nullptr));
    ground.GetComponentTransform().SetPosition(Vector3f(0.0F, -0.5F, 0.0F));
    BoxCollider2D& groundBox = *ground.QueryComponent<BoxCollider2D>();
    groundBox.m_Size = Vector2f(40.0F, 1.0F);
    groundBox.RecreateCollider(false, nullptr);

    Rigidbody2D& car = MakeBody(Vector3f(0.0F, 1.25F, 0.0F), nullptr, "BoxCollider2D");
    BoxCollider2D& carBox = *car.GetGameObject().QueryComponent<BoxCollider2D>();
    carBox.m_Size = Vector2f(2.0F, 0.5F);
    carBox.RecreateCollider(false, nullptr);
    car.SetMass(4.0F);
    WheelJoint2D* joints[2];
    for (int side = 0; side < 2; ++side)
    {
        const float x = side == 0 ? -1.0F : 1.0F;
        Rigidbody2D& wheel = MakeBody(Vector3f(x, 0.5F, 0.0F), nullptr, "CircleCollider2D");
        CircleCollider2D& tyre = *wheel.GetGameObject().QueryComponent<CircleCollider2D>();
        tyre.m_Radius = 0.5F;
        tyre.RecreateCollider(false, nullptr);
        WheelJoint2D& joint = *static_cast<WheelJoint2D*>(AddComponent(car.GetGameObject(), "WheelJoint2D", nullptr));
        joint.m_Anchor = Vector2f(x, -0.75F);
        joint.SetConnectedBody(&wheel);
        joint.AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(nullptr, joint.GetJoint());
        joints[side] = &joint;
    }
    for (int i = 0; i < 500; ++i)
        Step();

    const b2Body& carBody = *car.GetBody();
    const float gravity = 9.81F;
    for (WheelJoint2D* joint : joints)
    {
        b2WheelJoint& solver = *static_cast<b2WheelJoint*>(joint->GetJoint());
        const b2Body& wheelBody = *solver.GetBodyB();
        // The mass along the suspension axis: both bodies and the car's turn about its centre.
        const float arm = joint->GetAnchor().x;
        const float mass = 1.0F / (carBody.GetInvMass() + wheelBody.GetInvMass() + carBody.GetInvInertia() * arm * arm);
        const float omega = 2.0F * 3.14159265F * joint->GetSuspension().m_Frequency;
        const float load = carBody.GetMass() * gravity / 2.0F;
        EXPECT_NEAR(load / (mass * omega * omega), solver.GetJointTranslation(), 0.01F * load / (mass * omega * omega)) << arm;
    }
    const Vector2f settled = car.GetPosition();
    for (int i = 0; i < 500; ++i)
        Step();
    const Vector2f later = car.GetPosition();
    EXPECT_LT(std::hypot(later.x - settled.x, later.y - settled.y), 1e-3F);
}
}
