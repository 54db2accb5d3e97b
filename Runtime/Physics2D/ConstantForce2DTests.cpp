#include "Runtime/Physics2D/ConstantForce2D.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"

namespace
{
class ConstantForce2DTest : public Physics2DSceneTest
{
protected:
    ConstantForce2D& AddForce(Zuvev::GameObject& gameObject)
    {
        ConstantForce2D& force = *static_cast<ConstantForce2D*>(AddComponent(gameObject, "ConstantForce2D", nullptr));
        force.m_Force = Vector2f(1.0F, 0.0F);
        force.m_RelativeForce = Vector2f(2.0F, 0.0F);
        force.m_Torque = 90.0F;
        return force;
    }
    static void ClearForces(Rigidbody2D& body)
    {
        body.GetBody()->m_force.SetZero();
        body.GetBody()->m_torque = 0.0F;
    }
};

TEST_F(ConstantForce2DTest, EachFixedUpdate_AddsTheForceTheRelativeForceInTheBodysAxesAndTheTorqueInRadians)
{
    Rigidbody2D& body = MakeBody();
    body.GetComponentTransform().SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 1.5707964F));
    AddForce(body.GetGameObject());
    for (int update = 1; update <= 2; ++update)
    {
        ClearForces(body);
        GetFixedBehaviourManager().Update();
        const b2Body& solver = *body.GetBody();
        EXPECT_NEAR(1.0F, solver.m_force.x, 1e-5F) << update;
        EXPECT_NEAR(2.0F, solver.m_force.y, 1e-5F) << "the relative force turned with the body";
        EXPECT_NEAR(1.5708F, solver.m_torque, 1e-4F);
    }
}

TEST_F(ConstantForce2DTest, WithoutARigidBodyOfItsOwn_OrDisabled_NothingIsAdded)
{
    Rigidbody2D& parent = MakeBody();
    Transform& child = MakeTransform(&parent.GetComponentTransform());
    AddForce(child.GetGameObject());
    Zuvev::GameObject& alone = Track(CreateGameObject("Alone", "Transform", nullptr));
    AddForce(alone);
    Rigidbody2D& disabled = MakeBody();
    AddForce(disabled.GetGameObject()).SetEnabled(false);

    ClearForces(parent);
    ClearForces(disabled);
    GetFixedBehaviourManager().Update();
    for (Rigidbody2D* body : { &parent, &disabled })
    {
        EXPECT_EQ(0.0F, body->GetBody()->m_force.LengthSquared());
        EXPECT_EQ(0.0F, body->GetBody()->m_torque);
    }
}

TEST_F(ConstantForce2DTest, LoadingAndTheScriptSetter_ZeroWhatIsNotFinite)
{
    Zuvev::GameObject& gameObject = Track(CreateGameObject("Loaded", "Transform", nullptr));
    ConstantForce2D& force = AddForce(gameObject);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    force.m_Force = Vector2f(nan, 1.0F);
    force.m_RelativeForce = Vector2f(1.0F, std::numeric_limits<float>::infinity());
    force.m_Torque = nan;
    force.CheckConsistency();
    EXPECT_EQ(Vector2f(0.0F, 0.0F), force.GetForce());
    EXPECT_EQ(Vector2f(0.0F, 0.0F), force.GetRelativeForce());
    EXPECT_EQ(0.0F, force.GetTorque());

    force.SetForce(Vector2f(3.0F, -std::numeric_limits<float>::infinity()));
    EXPECT_EQ(Vector2f(0.0F, 0.0F), force.GetForce()) << "from a script";
    force.SetForce(Vector2f(3.0F, -4.0F));
    EXPECT_EQ(Vector2f(3.0F, -4.0F), force.GetForce());
}
}
