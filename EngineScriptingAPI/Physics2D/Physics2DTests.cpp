#include "EngineScriptingAPI/Physics2D/Physics2D.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Scripting/Bindings/Physics2DBindingsStandIn.h"

using EngineScriptingAPITest::MessageRaisedBy;
namespace Script = ZuvevEngine;

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    class Physics2DWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            RegisterPhysics2DStandIn();
            // Bodies get their solver body from the 2D state, whichever test of the program runs first.
            InitializePhysicsManager2D();
        }

        Physics2DStandIn& StandIn() { return GetPhysics2DStandIn(); }

        // A hit on the collider, distance units along every ray.
        void AddHit(Collider2D* collider, float distance, Vector2f point = Vector2f(1.0F, 2.0F))
        {
            Physics2DStandInHit hit;
            hit.collider = collider;
            hit.point = point;
            hit.normal = Vector2f(0.0F, 1.0F);
            hit.distance = distance;
            StandIn().hits.push_back(hit);
        }
    };

    bool SameTransform(Script::Transform* script, Transform* engine)
    {
        return Script::ObjectRef(script) == Script::ObjectRef(reinterpret_cast<Script::Transform*>(Scripting::ScriptingWrapperFor(engine)));
    }
}

TEST_F(Physics2DWrappers, Raycast_Miss_GivesANullColliderAndZeros_AndTheShortFormsPassTheDefaults)
{
    const Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(1.0F, 2.0F), Script::Vector2(0.0F, -1.0F));
    EXPECT_TRUE(Script::ObjectRef(hit.get_collider()) == nullptr);
    EXPECT_EQ(nullptr, hit.get_collider());
    EXPECT_EQ(0.0F, hit.get_point().x);
    EXPECT_EQ(0.0F, hit.get_point().y);
    EXPECT_EQ(0.0F, hit.get_normal().y);
    EXPECT_EQ(0.0F, hit.get_fraction());
    EXPECT_TRUE(hit.get_transform() == nullptr);
    EXPECT_TRUE(hit.get_rigidbody() == nullptr);

    const Physics2DStandInQuery& query = StandIn().lastQuery;
    EXPECT_EQ(1, StandIn().queryCount);
    EXPECT_EQ(2.0F, query.origin.y);
    EXPECT_EQ(-1.0F, query.direction.y);
    EXPECT_EQ(kInfinity, query.distance);
    EXPECT_EQ(-5, query.layerMask);
    EXPECT_EQ(-kInfinity, query.minDepth);
    EXPECT_EQ(kInfinity, query.maxDepth);
}

TEST_F(Physics2DWrappers, FourArgumentRaycastAndRaycastAll_PassDepthsMinusAndPlusInfinity)
{
    Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, 1);
    EXPECT_EQ(10.0F, StandIn().lastQuery.distance);
    EXPECT_EQ(1, StandIn().lastQuery.layerMask);
    EXPECT_EQ(-kInfinity, StandIn().lastQuery.minDepth);
    EXPECT_EQ(kInfinity, StandIn().lastQuery.maxDepth);

    Vu2Rid::ArrayOf<Script::RaycastHit2D> hits = Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 5.0F, 3);
    EXPECT_EQ(0u, hits.Length());
    EXPECT_EQ(5.0F, StandIn().lastQuery.distance);
    EXPECT_EQ(3, StandIn().lastQuery.layerMask);
    EXPECT_EQ(-kInfinity, StandIn().lastQuery.minDepth);
    EXPECT_EQ(kInfinity, StandIn().lastQuery.maxDepth);
    EXPECT_EQ(2, StandIn().queryCount);
}

TEST_F(Physics2DWrappers, Queries_FollowTheRulesOfThe2DPhysics)
{
    Zuvev::GameObject& near = Make("Near", "BoxCollider2D");
    Zuvev::GameObject& far = Make("Far", "CircleCollider2D");
    Zuvev::GameObject& ignored = Make("Ignored", "BoxCollider2D");
    Zuvev::GameObject& deep = Make("Deep", "BoxCollider2D");
    ignored.SetLayer(2);
    deep.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, 50.0F));
    AddHit(far.QueryComponent<Collider2D>(), 40000.0F, Vector2f(7.0F, 0.0F));
    AddHit(ignored.QueryComponent<Collider2D>(), 1.0F);
    AddHit(near.QueryComponent<Collider2D>(), 30.0F, Vector2f(3.0F, 0.0F));
    AddHit(deep.QueryComponent<Collider2D>(), 2.0F);

    // The infinite ray reaches 100000 units; the nearest hit's fraction is scaled back by 100000.
    Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(2.0F, 0.0F), kInfinity, -5, -1.0F, 1.0F);
    EXPECT_TRUE(Script::ObjectRef(hit.get_collider()) == Script::ObjectRef(ScriptFor<Script::Collider2D>(near.QueryComponent<Collider2D>())));
    EXPECT_EQ(3.0F, hit.get_point().x);
    EXPECT_FLOAT_EQ(30.0F, hit.get_fraction());

    // Every hit in order of fraction; a finite ray stops at its distance.
    Vu2Rid::ArrayOf<Script::RaycastHit2D> all =
        Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 50000.0F, -5);
    ASSERT_EQ(3u, all.Length());
    EXPECT_FLOAT_EQ(2.0F / 50000.0F, all[0].get_fraction());
    EXPECT_FLOAT_EQ(30.0F / 50000.0F, all[1].get_fraction());
    EXPECT_FLOAT_EQ(40000.0F / 50000.0F, all[2].get_fraction());
    EXPECT_EQ(1u, Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -5).Length());

    // A trigger is hit only while queries hit triggers.
    near.QueryComponent<Collider2D>()->SetIsTrigger(true);
    StandIn().queriesHitTriggers = false;
    hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 100.0F, -5, -1.0F, 1.0F);
    EXPECT_TRUE(Script::ObjectRef(hit.get_collider()) == nullptr);
}

TEST_F(Physics2DWrappers, RaycastHit2DTransform_IsTheBodysWithABody_AndTheCollidersWithout)
{
    Zuvev::GameObject& car = Make("Car", "Rigidbody2D");
    Zuvev::GameObject& wheel = Make("Wheel", "CircleCollider2D");
    Zuvev::GameObject& road = Make("Road", "EdgeCollider2D");
    wheel.GetComponentTransform().SetParent(&car.GetComponentTransform());
    AddHit(wheel.QueryComponent<Collider2D>(), 1.0F);
    Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -1);
    EXPECT_TRUE(SameTransform(hit.get_transform(), &car.GetComponentTransform()));
    EXPECT_TRUE(Script::ObjectRef(hit.get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody2D>(car.QueryComponent<Rigidbody2D>())));

    StandIn().hits.clear();
    AddHit(road.QueryComponent<Collider2D>(), 1.0F);
    hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -1);
    EXPECT_TRUE(SameTransform(hit.get_transform(), &road.GetComponentTransform()));
    EXPECT_TRUE(hit.get_rigidbody() == nullptr);
}

TEST_F(Physics2DWrappers, ConvertCollision2D_FillsTheOtherSide_AndTurnsRoundForTheFirstSide)
{
    Zuvev::GameObject& car = Make("Car", "Rigidbody2D", "BoxCollider2D");
    Zuvev::GameObject& road = Make("Road", "EdgeCollider2D");
    // The contact record as the 2D physics keeps it: the normal runs from A (the car) to B (the road).
    Collision2D record = Collision2D();
    record.m_ColliderA = car.QueryComponent<Collider2D>();
    record.m_RigidbodyA = car.QueryComponent<Rigidbody2D>();
    record.m_ColliderB = road.QueryComponent<Collider2D>();
    record.m_PointCount = 1;
    record.m_Manifold.points[0].Set(1.0F, 0.0F);
    record.m_Manifold.normal.Set(0.0F, 1.0F);
    record.m_RelativeVelocity = Vector2f(3.0F, -4.0F);
    record.m_ContactEnabled = 0;

    // The car (side A) receives it: the other side is the road, which has no body; normal and velocity turn round.
    record.m_Flipped = 1;
    Script::Collision2D* toCar = reinterpret_cast<Script::Collision2D*>(ConvertCollision2DToScripting(&record));
    ASSERT_NE(nullptr, toCar);
    EXPECT_TRUE(toCar->get_rigidbody() == nullptr);
    EXPECT_TRUE(SameTransform(toCar->get_transform(), &road.GetComponentTransform()));
    EXPECT_TRUE(Script::ObjectRef(toCar->get_gameObject()) == Script::ObjectRef(ScriptFor<Script::GameObject>(&road)));
    EXPECT_EQ(4.0F, toCar->get_relativeVelocity().y);
    EXPECT_FALSE(toCar->get_enabled());
    ASSERT_EQ(1u, toCar->get_contacts().Length());
    const Script::ContactPoint2D contact = toCar->get_contacts()[0];
    EXPECT_EQ(1.0F, contact.get_point().x);
    EXPECT_EQ(-1.0F, contact.m_Normal.y);
    EXPECT_TRUE(contact.m_Collider == Script::ObjectRef(toCar->get_collider()));
    EXPECT_TRUE(contact.m_OtherCollider == Script::ObjectRef(ScriptFor<Script::Collider2D>(car.QueryComponent<Collider2D>())));

    // The road (side B) receives it: the other side is the car with its body, as recorded.
    record.m_Flipped = 0;
    Script::Collision2D* toRoad = reinterpret_cast<Script::Collision2D*>(ConvertCollision2DToScripting(&record));
    EXPECT_TRUE(Script::ObjectRef(toRoad->get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody2D>(car.QueryComponent<Rigidbody2D>())));
    EXPECT_TRUE(SameTransform(toRoad->get_transform(), &car.GetComponentTransform()));
    EXPECT_EQ(-4.0F, toRoad->get_relativeVelocity().y);
    EXPECT_EQ(1.0F, toRoad->get_contacts()[0].m_Normal.y);
    EXPECT_EQ(nullptr, ConvertCollision2DToScripting(nullptr));

    // Without a body and without a collider there is nothing to name.
    Script::Collision2D* empty = Vu2Rid::New<Script::Collision2D>();
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { empty->get_transform(); }).substr(0, 22));
}

TEST_F(Physics2DWrappers, BodyCalls_ReachTheRigidBody_AndAddTorqueDefaultsToModeForce)
{
    Zuvev::GameObject& car = Make("Car", "Rigidbody2D", "BoxCollider2D", "ConstantForce2D", "PointEffector2D");
    Rigidbody2D& body = *car.QueryComponent<Rigidbody2D>();
    Script::Rigidbody2D* script = ScriptFor<Script::Rigidbody2D>(&body);
    ASSERT_NE(nullptr, script);
    ASSERT_NE(nullptr, body.GetBody()) << "the 2D state gives an active body its solver body";
    body.SetSleeping(true);

    script->set_velocity(Script::Vector2(2.0F, 0.0F));
    EXPECT_FALSE(body.IsSleeping()) << "a velocity wakes the body";
    script->set_mass(4.0F);
    script->set_isKinematic(false);
    script->AddTorque(2.5F);
    script->AddTorque(1.0F, Script::ForceMode2D::Impulse);
    body.GetBody()->SetTransform(body.GetBody()->GetPosition(), static_cast<float>(M_PI / 2.0));
    script->AddRelativeForce(Script::Vector2(8.0F, 0.0F), Script::ForceMode2D::Impulse);
    const float pushed = body.GetVelocity().y;
    script->MovePosition(Script::Vector2(5.0F, 6.0F));
    script->set_centerOfMass(Script::Vector2(0.5F, 0.0F));
    script->set_angularVelocity(3.0F);
    ScriptFor<Script::Collider2D>(car.QueryComponent<Collider2D>())->set_isTrigger(true);
    ScriptFor<Script::ConstantForce2D>(car.QueryComponent<ConstantForce2D>())->set_force(Script::Vector2(0.0F, -9.0F));
    ScriptFor<Script::PointEffector2D>(car.QueryComponent<PointEffector2D>())->set_forceMagnitude(-20.0F);

    EXPECT_EQ(4.0F, script->get_mass());
    EXPECT_FALSE(script->get_isKinematic());
    EXPECT_FLOAT_EQ(2.0F, script->get_velocity().x) << "during the move: the body's own velocity";
    EXPECT_FLOAT_EQ(8.0F * body.GetBody()->GetInvMass(), pushed) << "8 along the body's x, turned a quarter";
    EXPECT_EQ(2.5F, body.GetBody()->m_torque);
    EXPECT_NEAR(3.0F, body.GetAngularVelocity(), 1e-4F);
    EXPECT_TRUE(body.GetMovementState().m_LinearMovePending);
    b2Vec2 center;
    EXPECT_TRUE(body.GetCustomCenterOfMass(&center));
    EXPECT_EQ(0.5F, center.x);
    script->Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_TRUE(car.QueryComponent<Collider2D>()->GetIsTrigger());
    EXPECT_EQ(-9.0F, car.QueryComponent<ConstantForce2D>()->m_Force.y);
    EXPECT_EQ(-20.0F, car.QueryComponent<PointEffector2D>()->m_ForceMagnitude);
    const std::vector<std::string>& calls = StandIn().calls;
    ASSERT_LE(5u, calls.size());
    EXPECT_EQ("Rigidbody2D.AddTorque(2.5, 0)", calls[3]);
    EXPECT_EQ("Rigidbody2D.AddTorque(1, 1)", calls[4]);

    // The position is the body's, or the transform's while there is no body; then motion is ignored.
    body.GetBody()->SetTransform(b2Vec2(1.0F, 1.0F), 0.0F);
    EXPECT_EQ(1.0F, script->get_position().x);
    car.SetSelfActive(false);
    EXPECT_EQ(nullptr, body.GetBody());
    car.GetComponentTransform().SetPosition(Vector3f(7.0F, 8.0F, 9.0F));
    EXPECT_EQ(8.0F, script->get_position().y);
    script->set_velocity(Script::Vector2(-1.0F, 0.0F));
    EXPECT_EQ(0.0F, script->get_velocity().x);
}

TEST_F(Physics2DWrappers, ComponentCalls_OnADestroyedOrNullWrapper_RaiseNullReference)
{
    Zuvev::GameObject& car = Make("Car", "Rigidbody2D", "BoxCollider2D");
    Script::Rigidbody2D* body = ScriptFor<Script::Rigidbody2D>(car.QueryComponent<Rigidbody2D>());
    Script::Collider2D* collider = ScriptFor<Script::Collider2D>(car.QueryComponent<Collider2D>());
    EXPECT_TRUE(Script::ObjectRef(collider->get_attachedRigidbody()) == Script::ObjectRef(body));
    DestroyObjectHighLevel(car.QueryComponent<Rigidbody2D>());
    EXPECT_TRUE(collider->get_attachedRigidbody() == nullptr);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { body->get_mass(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { Script::ObjectRef<Script::Rigidbody2D>()->AddTorque(1.0F); }).substr(0, 22));
}
