#include "EngineScriptingAPI/Physics/Physics.h"

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics/Collision.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Scripting/Bindings/PhysicsBindingsStandIn.h"

using EngineScriptingAPITest::MessageRaisedBy;
namespace Script = ZuvevEngine;

namespace
{
    class PhysicsWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            RegisterPhysicsStandIn();
            // Bodies get their kit actors only once the kit is up; whichever
            // suite runs first, this one does not rely on another's set-up.
            PhysicsManager::InitializeClass();
        }

        PhysicsStandIn& StandIn() { return GetPhysicsStandIn(); }

        // Its row is abstract until the concrete collider classes exist, so
        // the component rules refuse it: added directly.
        static Collider& AddCollider(Zuvev::GameObject& gameObject)
        {
            Collider* collider = static_cast<Collider*>(Object::Produce(BoxCollider::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Zuvev::GameObject::AddComponentInternal(gameObject, *collider);
            return *collider;
        }
        template<class... Names>
        Zuvev::GameObject& MakeWithCollider(const char* name, Names... classNames)
        {
            Zuvev::GameObject& made = Make(name, classNames...);
            AddCollider(made);
            return made;
        }

        void AddHit(Collider* collider, float distance)
        {
            PhysicsStandInHit hit;
            hit.collider = collider;
            hit.point = Vector3f(distance, 0.0F, 0.0F);
            hit.normal = Vector3f(-1.0F, 0.0F, 0.0F);
            hit.distance = distance;
            StandIn().hits.push_back(hit);
        }
    };

    bool SameTransform(Script::Transform* script, Transform* engine)
    {
        return Script::ObjectRef(script) == Script::ObjectRef(reinterpret_cast<Script::Transform*>(Scripting::ScriptingWrapperFor(engine)));
    }

    const Script::Ray kRay(Script::Vector3(0.0F, 1.0F, 0.0F), Script::Vector3(1.0F, 0.0F, 0.0F));
}

TEST_F(PhysicsWrappers, Raycast_WithAZeroDirection_AnswersFalse_AndNullsTheHitsCollider)
{
    Zuvev::GameObject& wall = MakeWithCollider("Wall");
    AddHit(wall.QueryComponent<Collider>(), 1.0F);
    Script::RaycastHit hit{};
    hit.m_Collider = ScriptFor<Script::Collider>(wall.QueryComponent<Collider>());
    EXPECT_FALSE(Script::Physics::Raycast(Script::Vector3(0.0F, 0.0F, 0.0F), Script::Vector3(0.0F, 0.0F, 0.0F), hit, 10.0F, -1,
                                          Script::QueryTriggerInteraction::Collide));
    EXPECT_TRUE(hit.get_collider() == nullptr);
    EXPECT_EQ(0u, Script::Physics::RaycastAll(Script::Ray(Script::Vector3(0.0F, 0.0F, 0.0F), Script::Vector3(0.0F, 0.0F, 0.0F)), 10.0F).Length());

    EXPECT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(Script::ObjectRef(hit.get_collider()) == Script::ObjectRef(ScriptFor<Script::Collider>(wall.QueryComponent<Collider>())));
    EXPECT_EQ(1.0F, hit.get_distance());
    EXPECT_EQ(-1.0F, hit.get_normal().x);
}

TEST_F(PhysicsWrappers, ShortOverloads_PassMaskMinusFiveAndTriggerInteractionZero_AndOverlapSphereEveryLayer)
{
    Script::RaycastHit hit{};
    const struct
    {
        const char* what;
        std::function<void()> query;
        const char* name;
        int layerMask;
        int interaction;
    } cases[] = {
        {"Raycast(ray, hit, d)", [&] { Script::Physics::Raycast(kRay, hit, 10.0F); }, "Raycast", -5, 0},
        {"Raycast(ray, hit, d, mask)", [&] { Script::Physics::Raycast(kRay, hit, 10.0F, 6); }, "Raycast", 6, 0},
        {"RaycastAll(ray, d)", [&] { Script::Physics::RaycastAll(kRay, 10.0F); }, "RaycastAll", -5, 0},
        {"RaycastAll(ray, d, mask)", [&] { Script::Physics::RaycastAll(kRay, 10.0F, 6); }, "RaycastAll", 6, 0},
        {"RaycastAll(ray, d, mask, 2)", [&] { Script::Physics::RaycastAll(kRay, 10.0F, 6, Script::QueryTriggerInteraction::Collide); }, "RaycastAll", 6, 2},
        {"SphereCastAll(ray, r, d)", [&] { Script::Physics::SphereCastAll(kRay, 0.5F, 10.0F); }, "CapsuleCastAll", -5, 0},
        {"OverlapSphere(p, r)", [&] { Script::Physics::OverlapSphere(Script::Vector3(1.0F, 2.0F, 3.0F), 4.0F); }, "OverlapSphere", -1, 0},
    };
    for (const auto& c : cases)
    {
        c.query();
        EXPECT_EQ(c.name, StandIn().lastQuery.name) << c.what;
        EXPECT_EQ(c.layerMask, StandIn().lastQuery.layerMask) << c.what;
        EXPECT_EQ(c.interaction, StandIn().lastQuery.queryTriggerInteraction) << c.what;
    }
    // A sphere cast is a capsule with both ends at the ray's origin.
    Script::Physics::SphereCastAll(kRay, 0.5F, 10.0F);
    EXPECT_EQ(1.0F, StandIn().lastQuery.origin.y);
    EXPECT_EQ(1.0F, StandIn().lastQuery.point2.y);
    EXPECT_EQ(0.5F, StandIn().lastQuery.radius);
}

TEST_F(PhysicsWrappers, Queries_SkipOtherLayersAndTriggersByTheInteraction_AndOverlapSphereSeesLayerTwo)
{
    Zuvev::GameObject& wall = MakeWithCollider("Wall");
    Zuvev::GameObject& ignored = MakeWithCollider("Ignored");
    Zuvev::GameObject& trigger = MakeWithCollider("Trigger");
    ignored.SetLayer(2);
    trigger.QueryComponent<Collider>()->m_IsTrigger = true;
    AddHit(wall.QueryComponent<Collider>(), 5.0F);
    AddHit(ignored.QueryComponent<Collider>(), 1.0F);
    AddHit(trigger.QueryComponent<Collider>(), 2.0F);
    StandIn().queriesHitTriggers = false;

    EXPECT_EQ(1u, Script::Physics::RaycastAll(kRay, 10.0F).Length());
    Vu2Rid::ArrayOf<Script::RaycastHit> all = Script::Physics::RaycastAll(kRay, 10.0F, -1, Script::QueryTriggerInteraction::Collide);
    ASSERT_EQ(3u, all.Length());
    EXPECT_EQ(1.0F, all[0].get_distance());
    EXPECT_EQ(5.0F, all[2].get_distance());
    StandIn().queriesHitTriggers = true;
    EXPECT_EQ(2u, Script::Physics::RaycastAll(kRay, 10.0F).Length());
    EXPECT_EQ(2u, Script::Physics::RaycastAll(kRay, 10.0F, -1, Script::QueryTriggerInteraction::Ignore).Length());

    StandIn().overlapping = {wall.QueryComponent<Collider>(), ignored.QueryComponent<Collider>()};
    Vu2Rid::ArrayOf<Script::Collider*> overlapping = Script::Physics::OverlapSphere(Script::Vector3(0.0F, 0.0F, 0.0F), 1.0F);
    ASSERT_EQ(2u, overlapping.Length());
    EXPECT_TRUE(Script::ObjectRef(overlapping[1]) == Script::ObjectRef(ScriptFor<Script::Collider>(ignored.QueryComponent<Collider>())));
}

TEST_F(PhysicsWrappers, RaycastHitTransform_IsTheCollidersWithoutABody_AndTheBodysWithOne)
{
    Zuvev::GameObject& crate = MakeWithCollider("Crate");
    Zuvev::GameObject& car = Make("Car", "Rigidbody");
    Zuvev::GameObject& bumper = MakeWithCollider("Bumper");
    bumper.GetComponentTransform().SetParent(&car.GetComponentTransform());
    Script::RaycastHit hit{};
    AddHit(crate.QueryComponent<Collider>(), 1.0F);
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(SameTransform(hit.get_transform(), &crate.GetComponentTransform()));
    EXPECT_TRUE(hit.get_rigidbody() == nullptr);

    StandIn().hits.clear();
    AddHit(bumper.QueryComponent<Collider>(), 1.0F);
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(SameTransform(hit.get_transform(), &car.GetComponentTransform()));
    EXPECT_TRUE(Script::ObjectRef(hit.get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody>(car.QueryComponent<Rigidbody>())));
    EXPECT_TRUE(Script::RaycastHit{}.get_transform() == nullptr);
}

TEST_F(PhysicsWrappers, Collision_ImpactForceSumIsTheRelativeVelocity_FrictionIsZero_AndTheSidesFollowTheFlag)
{
    Zuvev::GameObject& car = MakeWithCollider("Car", "Rigidbody");
    Zuvev::GameObject& wall = MakeWithCollider("Wall");
    CollisionReport report;
    report.colliders[0] = car.QueryComponent<Collider>();
    report.rigidbodies[0] = car.QueryComponent<Rigidbody>();
    report.colliders[1] = wall.QueryComponent<Collider>();
    report.contacts.push_back(CollisionContact{Vector3f(1.0F, 0.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), 11, 22});
    report.impulse = Vector3f(0.0F, 0.0F, 9.0F);
    report.relativeVelocity = Vector3f(3.0F, 0.0F, 0.0F);
    CollisionToScriptingFunction* convert = GetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter);
    ASSERT_EQ(&ConvertContactToScripting, convert);

    // The car receives it: the wall's objects, the stored velocity, turned normals, swapped IDs.
    Script::Collision* toCar = reinterpret_cast<Script::Collision*>(convert(&report));
    EXPECT_EQ(3.0F, toCar->get_relativeVelocity().x);
    EXPECT_EQ(3.0F, toCar->get_impactForceSum().x);
    EXPECT_EQ(0.0F, toCar->get_frictionForceSum().get_sqrMagnitude());
    EXPECT_EQ(9.0F, toCar->get_impulse().z);
    EXPECT_TRUE(toCar->get_rigidbody() == nullptr);
    EXPECT_TRUE(SameTransform(toCar->get_transform(), &wall.GetComponentTransform()));
    ASSERT_EQ(1u, toCar->get_contacts().Length());
    EXPECT_EQ(-1.0F, toCar->get_contacts()[0].m_Normal.y);
    EXPECT_EQ(22, toCar->get_contacts()[0].m_ThisColliderInstanceID);
    System::Collections::CollectionEnumerator* contacts = toCar->GetEnumerator();
    EXPECT_TRUE(contacts->MoveNext());
    EXPECT_FALSE(contacts->MoveNext());

    // The wall receives it: the car's objects (other is the body), the velocity turned round.
    report.receiverIsFirstBody = false;
    Script::Collision* toWall = reinterpret_cast<Script::Collision*>(convert(&report));
    EXPECT_EQ(-3.0F, toWall->get_impactForceSum().x);
    EXPECT_TRUE(Script::ObjectRef(toWall->get_other()) == Script::ObjectRef(ScriptFor<Script::Rigidbody>(car.QueryComponent<Rigidbody>())));
    EXPECT_EQ(1.0F, toWall->get_contacts()[0].m_Normal.y);
    EXPECT_EQ(11, toWall->get_contacts()[0].m_ThisColliderInstanceID);

    Script::Collision* empty = Vu2Rid::New<Script::Collision>();
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { empty->get_gameObject(); }).substr(0, 22));
}

TEST_F(PhysicsWrappers, ComponentCalls_ReachThePlainFields_AndControllerHitsPushFlag)
{
    Zuvev::GameObject& car = MakeWithCollider("Car", "Rigidbody");
    car.QueryComponent<Rigidbody>()->SetVelocity(Vector3f(0.0F, 0.0F, 4.0F));
    Script::Collider* collider = ScriptFor<Script::Collider>(car.QueryComponent<Collider>());
    EXPECT_EQ(4.0F, collider->get_attachedRigidbody()->get_velocity().z);
    collider->set_enabled(false);
    EXPECT_FALSE(car.QueryComponent<Collider>()->GetEnabled());
    EXPECT_FALSE(collider->get_isTrigger());

    Script::ControllerColliderHit* hit = Vu2Rid::New<Script::ControllerColliderHit>();
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { hit->get_transform(); }).substr(0, 22));
    hit->m_Collider = collider;
    EXPECT_TRUE(SameTransform(hit->get_transform(), &car.GetComponentTransform()));
    hit->set_push(true);
    EXPECT_EQ(1, hit->m_Push);
    hit->m_Push = 7;
    EXPECT_TRUE(hit->get_push());

    DestroyObjectHighLevel(car.QueryComponent<Collider>());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { collider->get_isTrigger(); }).substr(0, 22));
}
