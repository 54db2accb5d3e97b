#include "EngineScriptingAPI/Physics2D/Physics2D.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"

using EngineScriptingAPITest::MessageRaisedBy;
namespace Script = ZuvevEngine;

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    // The wrappers over the module and a fresh 2D world, with settings in
    // their slot for the query switches.
    class Physics2DWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            // The constant force and the effectors join the fixed-update list.
            BehaviourManagers::CreateManagers();
            InitializeModule_Physics2D();
            CleanupPhysicsManager2D();
            InitializePhysicsManager2D();
            m_Settings = static_cast<Physics2DSettings*>(Object::Produce(Physics2DSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            m_Settings->Reset();
            SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        }
        void TearDown() override
        {
            // The settings go with the context's managers.
            ComponentWrappers::TearDown();
            CleanupModule_Physics2D();
        }

        // A static box collider of the given size at the position.
        Collider2D& MakeBox(const char* name, const Vector3f& position, Vector2f size = Vector2f(1.0F, 1.0F))
        {
            Zuvev::GameObject& made = Make(name, "BoxCollider2D");
            made.GetComponentTransform().SetPosition(position);
            BoxCollider2D& box = *made.QueryComponent<BoxCollider2D>();
            box.m_Size = size;
            box.RecreateCollider(false, nullptr);
            return box;
        }

        Script::Collider2D* ScriptCollider(Collider2D& collider) { return ScriptFor<Script::Collider2D>(&collider); }
        static bool Hit(const Script::RaycastHit2D& hit, Script::Collider2D* collider)
        {
            return Script::ObjectRef(hit.get_collider()) == Script::ObjectRef(collider);
        }

        Physics2DSettings* m_Settings = nullptr;
    };

    bool SameTransform2D(Script::Transform* script, Transform* engine)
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

    // The short form: infinite distance, every layer but 2, every depth.
    Collider2D& ignored = MakeBox("Ignored", Vector3f(1.0F, -10.0F, 0.0F));
    ignored.GetGameObject().SetLayer(2);
    Collider2D& far = MakeBox("Far", Vector3f(1.0F, -60000.0F, 1e30F));
    const Script::RaycastHit2D farHit = Script::Physics2D::Raycast(Script::Vector2(1.0F, 2.0F), Script::Vector2(0.0F, -1.0F));
    EXPECT_TRUE(Hit(farHit, ScriptCollider(far)));
    EXPECT_NEAR(60001.5F, farHit.get_fraction(), 0.1F) << "the distance along the ray for an infinite ray";
}

TEST_F(Physics2DWrappers, FourArgumentRaycastAndRaycastAll_PassDepthsMinusAndPlusInfinity)
{
    Collider2D& deep = MakeBox("Deep", Vector3f(4.0F, 0.0F, -1e30F));
    Collider2D& beyond = MakeBox("Beyond", Vector3f(8.0F, 0.0F, 1e30F));
    beyond.GetGameObject().SetLayer(1);
    Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, 1);
    EXPECT_TRUE(Hit(hit, ScriptCollider(deep)));
    EXPECT_FLOAT_EQ(0.35F, hit.get_fraction());
    EXPECT_TRUE(Script::ObjectRef(Script::Physics2D::Raycast(Script::Vector2(6.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, 1).get_collider()) ==
                nullptr)
        << "layer 1 is not in mask 1";

    Vu2Rid::ArrayOf<Script::RaycastHit2D> hits = Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, 3);
    ASSERT_EQ(2u, hits.Length());
    EXPECT_TRUE(Hit(hits[0], ScriptCollider(deep)));
    EXPECT_TRUE(Hit(hits[1], ScriptCollider(beyond)));
    EXPECT_EQ(1u, Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 5.0F, 3).Length());
    Vu2Rid::ArrayOf<Script::RaycastHit2D> none = Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 5.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -1);
    ASSERT_TRUE(static_cast<bool>(none)) << "an empty array, never null";
    EXPECT_EQ(0u, none.Length());
}

TEST_F(Physics2DWrappers, Queries_FollowTheRulesOfThe2DPhysics)
{
    Collider2D& near = MakeBox("Near", Vector3f(3.5F, 0.0F, 0.0F));
    Collider2D& far = MakeBox("Far", Vector3f(40000.5F, 0.0F, 0.0F));
    Collider2D& ignored = MakeBox("Ignored", Vector3f(1.5F, 0.0F, 0.0F));
    Collider2D& deep = MakeBox("Deep", Vector3f(2.5F, 0.0F, 50.0F));
    ignored.GetGameObject().SetLayer(2);

    // The infinite ray reaches 100000 units; the nearest hit's fraction is scaled back by 100000.
    Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(2.0F, 0.0F), kInfinity, -5, -1.0F, 1.0F);
    EXPECT_TRUE(Hit(hit, ScriptCollider(near)));
    EXPECT_EQ(3.0F, hit.get_point().x);
    EXPECT_EQ(-1.0F, hit.get_normal().x);
    EXPECT_NEAR(3.0F, hit.get_fraction(), 1e-3F);

    // Every hit in order of fraction; a finite ray stops at its distance.
    Vu2Rid::ArrayOf<Script::RaycastHit2D> all =
        Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 50000.0F, -5);
    ASSERT_EQ(3u, all.Length());
    EXPECT_TRUE(Hit(all[0], ScriptCollider(deep)));
    EXPECT_FLOAT_EQ(2.0F / 50000.0F, all[0].get_fraction());
    EXPECT_FLOAT_EQ(3.0F / 50000.0F, all[1].get_fraction());
    EXPECT_NEAR(40000.0F / 50000.0F, all[2].get_fraction(), 1e-6F);
    EXPECT_EQ(2u, Script::Physics2D::RaycastAll(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -5).Length());

    // A trigger with queries not hitting triggers: the solid collider behind it.
    near.SetIsTrigger(true);
    m_Settings->m_QueriesHitTriggers = false;
    hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), kInfinity, -5, -1.0F, 1.0F);
    EXPECT_TRUE(Hit(hit, ScriptCollider(far)));
    m_Settings->m_QueriesHitTriggers = true;
    EXPECT_TRUE(Hit(Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), kInfinity, -5, -1.0F, 1.0F),
                    ScriptCollider(near)));
}

TEST_F(Physics2DWrappers, RaycastInternalCall_ResolvesByItsFullSignature_AndAMissLeavesTheRecordAsPassed)
{
    typedef int (*RaycastFunction)(const Vector2f*, const Vector2f*, float, int, float, float, ScriptingRaycastHit2D*);
    RaycastFunction raycast = Vu2Rid::InternalCall<RaycastFunction>(
        "ZuvevEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,System.Int32,"
        "System.Single,System.Single,ZuvevEngine.RaycastHit2D&)");
    ASSERT_NE(nullptr, raycast);
    typedef ScriptingArrayPtr (*RaycastAllFunction)(const Vector2f*, const Vector2f*, float, int, float, float);
    EXPECT_NE(nullptr, Vu2Rid::InternalCall<RaycastAllFunction>("ZuvevEngine.Physics2D::INTERNAL_CALL_RaycastAll(ZuvevEngine.Vector2&,"
                                                                "ZuvevEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single)"));

    Collider2D& box = MakeBox("Box", Vector3f(3.0F, 0.0F, 0.0F));
    const Vector2f origin(0.0F, 0.0F);
    const Vector2f direction(1.0F, 0.0F);
    ScriptingRaycastHit2D record{Vector2f(7.0F, 7.0F), Vector2f(7.0F, 7.0F), Vector2f(7.0F, 7.0F), 7.0F, 7.0F, nullptr};
    EXPECT_EQ(0, raycast(&origin, &direction, 1.0F, -1, -kInfinity, kInfinity, &record));
    EXPECT_EQ(7.0F, record.point.x);
    EXPECT_EQ(7.0F, record.fraction);
    EXPECT_EQ(nullptr, record.collider);

    ASSERT_EQ(1, raycast(&origin, &direction, 10.0F, -1, -kInfinity, kInfinity, &record));
    EXPECT_EQ(2.5F, record.point.x);
    EXPECT_EQ(2.5F, record.centroid.x);
    EXPECT_EQ(2.5F, record.distance);
    EXPECT_EQ(0.25F, record.fraction);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(&box), record.collider);
}

TEST_F(Physics2DWrappers, RaycastHit2DTransform_IsTheBodysWithABody_AndTheCollidersWithout)
{
    // Placed before their colliders are added, which build their shapes there.
    Zuvev::GameObject& car = Make("Car", "Rigidbody2D");
    Zuvev::GameObject& wheel = Make("Wheel");
    wheel.GetComponentTransform().SetParent(&car.GetComponentTransform());
    wheel.GetComponentTransform().SetPosition(Vector3f(2.0F, 0.0F, 0.0F));
    ASSERT_NE(nullptr, AddComponent(wheel, "CircleCollider2D", nullptr));
    Script::RaycastHit2D hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(1.0F, 0.0F), 10.0F, -1);
    EXPECT_EQ(1.5F, hit.get_point().x);
    EXPECT_TRUE(SameTransform2D(hit.get_transform(), &car.GetComponentTransform()));
    EXPECT_TRUE(Script::ObjectRef(hit.get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody2D>(car.QueryComponent<Rigidbody2D>())));

    Zuvev::GameObject& road = Make("Road");
    road.GetComponentTransform().SetPosition(Vector3f(0.0F, 5.0F, 0.0F));
    ASSERT_NE(nullptr, AddComponent(road, "EdgeCollider2D", nullptr));
    hit = Script::Physics2D::Raycast(Script::Vector2(0.0F, 0.0F), Script::Vector2(0.0F, 1.0F), 10.0F, -1);
    EXPECT_TRUE(SameTransform2D(hit.get_transform(), &road.GetComponentTransform()));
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
    EXPECT_TRUE(SameTransform2D(toCar->get_transform(), &road.GetComponentTransform()));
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
    EXPECT_TRUE(SameTransform2D(toRoad->get_transform(), &car.GetComponentTransform()));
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
    const float spun = body.GetBody()->GetAngularVelocity();
    const float inverseInertia = body.GetBody()->GetInvInertia();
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
    EXPECT_FLOAT_EQ(inverseInertia, spun) << "the impulse acts at once, the default mode only in the step";
    script->set_isKinematic(true);
    EXPECT_TRUE(script->get_isKinematic());
    EXPECT_EQ(b2_kinematicBody, body.GetBody()->GetType());
    script->set_isKinematic(false);
    EXPECT_EQ(b2_dynamicBody, body.GetBody()->GetType());

    // Under auto-mass the mass is the colliders' (their density counts from
    // their next rebuild on, here the trigger switch).
    body.SetUseAutoMass(true);
    car.QueryComponent<Collider2D>()->m_Density = 2.0F;
    car.QueryComponent<Collider2D>()->SetIsTrigger(false);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), script->get_mass());
    EXPECT_NEAR(2.0F, script->get_mass(), 0.05F) << "density 2 over the unit box";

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

TEST_F(Physics2DWrappers, BoxAndCircleColliders_ReachScriptsAsTheirOwnClasses_AndGetComponentTellsThemApart)
{
    Zuvev::GameObject& box = Make("Box", "BoxCollider2D");
    Zuvev::GameObject& circle = Make("Circle", "CircleCollider2D");
    Script::Object* boxWrapper = ScriptFor<Script::Object>(box.QueryComponent<Collider2D>());
    Script::Object* circleWrapper = ScriptFor<Script::Object>(circle.QueryComponent<Collider2D>());
    EXPECT_TRUE(Vu2Rid::Is<Script::BoxCollider2D>(boxWrapper));
    EXPECT_FALSE(Vu2Rid::Is<Script::CircleCollider2D>(boxWrapper));
    EXPECT_TRUE(Vu2Rid::Is<Script::CircleCollider2D>(circleWrapper));
    EXPECT_TRUE(Vu2Rid::Is<Script::Collider2D>(circleWrapper));

    Script::GameObject* boxObject = ScriptFor<Script::GameObject>(&box);
    EXPECT_TRUE(Script::ObjectRef(boxObject->GetComponent<Script::BoxCollider2D>()) == Script::ObjectRef(boxWrapper));
    EXPECT_TRUE(boxObject->GetComponent<Script::CircleCollider2D>() == nullptr);
    Script::BoxCollider2D* asBox = boxObject->GetComponent<Script::BoxCollider2D>();
    asBox->set_isTrigger(true);
    EXPECT_TRUE(box.QueryComponent<Collider2D>()->GetIsTrigger());
}
