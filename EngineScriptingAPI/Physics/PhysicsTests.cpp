#include "EngineScriptingAPI/Physics/Physics.h"

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics/Collision.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsScriptingClasses.h"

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
            // Bodies get their kit actors only once the kit is up; whichever
            // suite runs first, this one does not rely on another's set-up.
            PhysicsManager::InitializeClass();
            m_Manager = MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager);
            m_Manager->SetupDefaultMaterial();
        }

        template<class... Names>
        Zuvev::GameObject& MakeWithCollider(const char* name, Names... classNames)
        {
            return Make(name, classNames..., "BoxCollider");
        }

        // A unit box whose near face is distance along kRay, on the layer.
        Zuvev::GameObject& Wall(const char* name, float distance, int layer = 0, bool trigger = false)
        {
            Zuvev::GameObject& wall = Make(name, "BoxCollider");
            wall.GetComponentTransform().SetPosition(Vector3f(distance + 0.5F, 1.0F, 0.0F));
            wall.SetLayer(layer);
            Collider& collider = *wall.QueryComponent<Collider>();
            collider.SetIsTrigger(trigger);
            collider.RecreateCollider(nullptr);
            return wall;
        }

        PhysicsManager* m_Manager = nullptr;
    };

    bool SameTransform(Script::Transform* script, Transform* engine)
    {
        return Script::ObjectRef(script) == Script::ObjectRef(reinterpret_cast<Script::Transform*>(Scripting::ScriptingWrapperFor(engine)));
    }

    bool SameCollider(Script::Collider* script, Zuvev::GameObject& engine)
    {
        return Script::ObjectRef(script) ==
               Script::ObjectRef(reinterpret_cast<Script::Collider*>(Scripting::ScriptingWrapperFor(engine.QueryComponent<Collider>())));
    }

    const Script::Ray kRay(Script::Vector3(0.0F, 1.0F, 0.0F), Script::Vector3(1.0F, 0.0F, 0.0F));
}

TEST_F(PhysicsWrappers, Raycast_WithAZeroOrTinyDirection_AnswersFalse_AndNullsTheHitsCollider)
{
    Zuvev::GameObject& wall = Wall("Wall", 1.0F);
    const Script::Vector3 origin(0.0F, 1.0F, 0.0F);
    struct Case
    {
        float length;
        bool hits;
    };
    for (const Case c : {Case{0.0F, false}, Case{1e-6F, false}, Case{2e-5F, true}})
    {
        Script::RaycastHit hit{};
        hit.m_Collider = ScriptFor<Script::Collider>(wall.QueryComponent<Collider>());
        EXPECT_EQ(c.hits, Script::Physics::Raycast(origin, Script::Vector3(c.length, 0.0F, 0.0F), hit, 10.0F, -1,
                                                   Script::QueryTriggerInteraction::Collide))
            << "direction length " << c.length;
        EXPECT_EQ(c.hits, hit.get_collider() != nullptr) << "direction length " << c.length;
        EXPECT_EQ(c.hits ? 1u : 0u, Script::Physics::RaycastAll(Script::Ray(origin, Script::Vector3(c.length, 0.0F, 0.0F)), 10.0F).Length());
    }

    Script::RaycastHit hit{};
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(SameCollider(hit.get_collider(), wall));
    EXPECT_NEAR(1.0F, hit.get_distance(), 1e-4F);
    EXPECT_NEAR(-1.0F, hit.get_normal().x, 1e-4F);
    EXPECT_NEAR(1.0F, hit.get_point().x, 1e-4F);

    // No hits: an empty array, not null.
    Vu2Rid::ArrayOf<Script::RaycastHit> none = Script::Physics::RaycastAll(Script::Ray(origin, Script::Vector3(-1.0F, 0.0F, 0.0F)), 10.0F);
    EXPECT_EQ(0u, none.Length());
    EXPECT_EQ(0u, Script::Physics::SphereCastAll(Script::Ray(origin, Script::Vector3(-1.0F, 0.0F, 0.0F)), 0.5F, 10.0F).Length());
}

TEST_F(PhysicsWrappers, ShortOverloads_SkipTheIgnoreRaycastLayer_AndOverlapSphereSeesEveryLayer)
{
    Zuvev::GameObject& ignored = Wall("Ignored", 1.0F, 2);
    Zuvev::GameObject& wall = Wall("Wall", 4.0F);
    Script::RaycastHit hit{};
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(SameCollider(hit.get_collider(), wall)) << "mask -5 leaves layer 2 out";
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F, 1 << 2));
    EXPECT_TRUE(SameCollider(hit.get_collider(), ignored));
    EXPECT_EQ(1u, Script::Physics::RaycastAll(kRay, 10.0F).Length());
    EXPECT_EQ(2u, Script::Physics::RaycastAll(kRay, 10.0F, -1).Length());
    EXPECT_EQ(1u, Script::Physics::SphereCastAll(kRay, 0.25F, 10.0F).Length());
    EXPECT_EQ(2u, Script::Physics::OverlapSphere(Script::Vector3(3.0F, 1.0F, 0.0F), 3.0F).Length());
    EXPECT_EQ(0u, Script::Physics::RaycastAll(kRay, 10.0F, 0).Length()) << "mask 0";
}

TEST_F(PhysicsWrappers, Queries_HitTriggersByTheInteraction_AndOverlapSphereGivesColliders)
{
    Zuvev::GameObject& trigger = Wall("Trigger", 2.0F, 0, true);
    Zuvev::GameObject& wall = Wall("Wall", 5.0F);
    m_Manager->m_QueriesHitTriggers = false;
    EXPECT_EQ(1u, Script::Physics::RaycastAll(kRay, 10.0F).Length());
    EXPECT_EQ(2u, Script::Physics::RaycastAll(kRay, 10.0F, -1, Script::QueryTriggerInteraction::Collide).Length());
    m_Manager->m_QueriesHitTriggers = true;
    EXPECT_EQ(2u, Script::Physics::RaycastAll(kRay, 10.0F).Length());
    EXPECT_EQ(1u, Script::Physics::RaycastAll(kRay, 10.0F, -1, Script::QueryTriggerInteraction::Ignore).Length());

    Vu2Rid::ArrayOf<Script::Collider*> overlapping =
        Script::Physics::OverlapSphere(Script::Vector3(5.5F, 1.0F, 0.0F), 0.25F);
    ASSERT_EQ(1u, overlapping.Length());
    EXPECT_TRUE(SameCollider(overlapping[0], wall));
    EXPECT_TRUE(Script::ObjectRef(ScriptFor<Script::Collider>(trigger.QueryComponent<Collider>())->get_attachedRigidbody()) == nullptr)
        << "a static collider has no body";
}

TEST_F(PhysicsWrappers, RaycastHitTransform_IsTheCollidersWithoutABody_AndTheBodysWithOne)
{
    Zuvev::GameObject& crate = Wall("Crate", 1.0F);
    Script::RaycastHit hit{};
    ASSERT_TRUE(Script::Physics::Raycast(kRay, hit, 10.0F));
    EXPECT_TRUE(SameTransform(hit.get_transform(), &crate.GetComponentTransform()));
    EXPECT_TRUE(hit.get_rigidbody() == nullptr);

    Zuvev::GameObject& car = Make("Car", "Rigidbody");
    car.GetComponentTransform().SetPosition(Vector3f(0.0F, 5.0F, 0.0F));
    car.QueryComponent<Rigidbody>()->FetchPoseFromTransform();
    Zuvev::GameObject& bumper = Make("Bumper", "BoxCollider");
    bumper.GetComponentTransform().SetParent(&car.GetComponentTransform());
    bumper.GetComponentTransform().SetPosition(Vector3f(0.5F, 5.0F, 0.0F));
    bumper.QueryComponent<Collider>()->RecreateCollider(nullptr);
    ASSERT_TRUE(Script::Physics::Raycast(Script::Ray(Script::Vector3(0.5F, 10.0F, 0.0F), Script::Vector3(0.0F, -1.0F, 0.0F)), hit, 10.0F));
    EXPECT_TRUE(SameCollider(hit.get_collider(), bumper));
    EXPECT_TRUE(SameTransform(hit.get_transform(), &car.GetComponentTransform()));
    EXPECT_TRUE(Script::ObjectRef(hit.get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody>(car.QueryComponent<Rigidbody>())));
    EXPECT_TRUE(Script::RaycastHit{}.get_transform() == nullptr);
}

TEST_F(PhysicsWrappers, Collision_ImpactForceSumIsTheRelativeVelocity_FrictionIsZero_AndOneContactEnumerates)
{
    Zuvev::GameObject& car = MakeWithCollider("Car", "Rigidbody");
    Zuvev::GameObject& wall = MakeWithCollider("Wall");
    Collision collision;
    collision.rigidbodies[0] = car.QueryComponent<Rigidbody>();
    collision.colliders[0] = car.QueryComponent<Collider>();
    collision.colliders[1] = wall.QueryComponent<Collider>();
    collision.contacts[0].colliders[0] = collision.colliders[0];
    collision.contacts[0].colliders[1] = collision.colliders[1];
    collision.contacts[0].normal = Vector3f(0.0F, 1.0F, 0.0F);
    collision.contactCount = 1;
    collision.relativeVelocity = Vector3f(3.0F, 0.0F, 0.0F);
    CollisionToScriptingFunction* convert = GetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter);
    ASSERT_EQ(&ConvertContactToMono, convert);

    // The car receives it: the wall's objects.
    Script::Collision* toCar = reinterpret_cast<Script::Collision*>(convert(&collision));
    ASSERT_NE(nullptr, toCar);
    EXPECT_EQ(toCar->get_relativeVelocity().x, toCar->get_impactForceSum().x);
    EXPECT_EQ(0.0F, toCar->get_frictionForceSum().get_sqrMagnitude());
    EXPECT_TRUE(SameTransform(toCar->get_transform(), &wall.GetComponentTransform()));
    System::Collections::CollectionEnumerator* contacts = toCar->GetEnumerator();
    EXPECT_TRUE(contacts->MoveNext());
    EXPECT_FALSE(contacts->MoveNext());

    // The wall receives it: other is the car's body.
    collision.reversed = true;
    Script::Collision* toWall = reinterpret_cast<Script::Collision*>(convert(&collision));
    EXPECT_TRUE(Script::ObjectRef(toWall->get_other()) == Script::ObjectRef(ScriptFor<Script::Rigidbody>(car.QueryComponent<Rigidbody>())));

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

TEST_F(PhysicsWrappers, ScriptingClasses_FindTheEngineRecords_AndAreBuiltAgainAfterACleanup)
{
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    EXPECT_NE(nullptr, classes.collision);
    EXPECT_NE(nullptr, classes.contactPoint);
    EXPECT_NE(nullptr, classes.controllerColliderHit);
    EXPECT_NE(nullptr, classes.raycastHit);
    const ScriptingClassPtr raycastHit = classes.raycastHit;
    CleanupPhysicsScriptingClasses();
    EXPECT_EQ(raycastHit, GetPhysicsScriptingClasses().raycastHit);
    // An all-hits query with no hit is an empty array of that class.
    Vu2Rid::ArrayOf<Script::RaycastHit> none = Script::Physics::RaycastAll(kRay, 10.0F);
    EXPECT_EQ(0u, none.Length());
}
