// The collision record of the 3D contact reports (Runtime/Dynamics) as
// scripts receive it: each party sees the other's objects.
#include <gtest/gtest.h>

#include "EngineScriptingAPI/Physics/Collision.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsManager.h"

namespace Script = ZuvevEngine;

namespace
{
    class ContactConversion : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            PhysicsManager::InitializeClass();
        }
    };

    TEST_F(ContactConversion, TheFirstPartyGetsTheNegatedVelocity_TheSecondNegatedNormalsAndSwappedIDs)
    {
        Zuvev::GameObject& car = Make("Car", "BoxCollider", "Rigidbody");
        Zuvev::GameObject& wall = Make("Wall", "BoxCollider");
        Collision collision;
        collision.events = 0x4;
        collision.rigidbodies[0] = car.QueryComponent<Rigidbody>();
        collision.colliders[0] = car.QueryComponent<Collider>();
        collision.colliders[1] = wall.QueryComponent<Collider>();
        collision.impulse = Vector3f(0.0F, 0.0F, 9.0F);
        collision.relativeVelocity = Vector3f(3.0F, 0.0F, 0.0F);
        collision.contacts[0].colliders[0] = collision.colliders[0];
        collision.contacts[0].colliders[1] = collision.colliders[1];
        collision.contacts[0].point = Vector3f(1.0F, 0.0F, 0.0F);
        collision.contacts[0].normal = Vector3f(0.0F, 1.0F, 0.0F);
        collision.contactCount = 1;
        const int carID = collision.colliders[0]->GetInstanceID(), wallID = collision.colliders[1]->GetInstanceID();

        Script::Collision* toCar = reinterpret_cast<Script::Collision*>(ConvertContactToMono(&collision));
        ASSERT_NE(nullptr, toCar);
        EXPECT_EQ(-3.0F, toCar->get_relativeVelocity().x);
        EXPECT_EQ(9.0F, toCar->get_impulse().z);
        EXPECT_TRUE(toCar->get_rigidbody() == nullptr) << "the wall has no body";
        EXPECT_TRUE(Script::ObjectRef(toCar->get_collider()) == Script::ObjectRef(ScriptFor<Script::Collider>(wall.QueryComponent<Collider>())));
        ASSERT_EQ(1u, toCar->get_contacts().Length());
        EXPECT_EQ(1.0F, toCar->get_contacts()[0].m_Normal.y);
        EXPECT_EQ(carID, toCar->get_contacts()[0].m_ThisColliderInstanceID);
        EXPECT_EQ(wallID, toCar->get_contacts()[0].m_OtherColliderInstanceID);

        collision.reversed = true;
        Script::Collision* toWall = reinterpret_cast<Script::Collision*>(ConvertContactToMono(&collision));
        EXPECT_EQ(3.0F, toWall->get_relativeVelocity().x);
        EXPECT_TRUE(Script::ObjectRef(toWall->get_rigidbody()) == Script::ObjectRef(ScriptFor<Script::Rigidbody>(car.QueryComponent<Rigidbody>())));
        EXPECT_EQ(-1.0F, toWall->get_contacts()[0].m_Normal.y);
        EXPECT_EQ(wallID, toWall->get_contacts()[0].m_ThisColliderInstanceID);
        EXPECT_EQ(carID, toWall->get_contacts()[0].m_OtherColliderInstanceID);
        EXPECT_EQ(nullptr, ConvertContactToMono(nullptr));
    }

    TEST_F(ContactConversion, AControllerHit_CarriesTheControllerTheColliderAndTheMove)
    {
        Zuvev::GameObject& player = Make("Player", "CharacterController");
        Zuvev::GameObject& wall = Make("Wall", "BoxCollider");
        CharacterController& controller = *player.QueryComponent<CharacterController>();
        RecordedControllerColliderHit hit;
        hit.collider = wall.QueryComponent<Collider>();
        hit.point = Vector3f(1.0F, 2.0F, 3.0F);
        hit.normal = Vector3f(-1.0F, 0.0F, 0.0F);
        hit.moveDirection = Vector3f(1.0F, 0.0F, 0.0F);
        hit.moveLength = 2.5F;
        Script::ControllerColliderHit* toScript = reinterpret_cast<Script::ControllerColliderHit*>(ConvertControllerColliderHitToMono(controller, hit));
        ASSERT_NE(nullptr, toScript);
        EXPECT_TRUE(Script::ObjectRef(toScript->get_controller()) == Script::ObjectRef(ScriptFor<Script::Collider>(&controller)));
        EXPECT_TRUE(Script::ObjectRef(toScript->get_collider()) == Script::ObjectRef(ScriptFor<Script::Collider>(wall.QueryComponent<Collider>())));
        EXPECT_EQ(2.0F, toScript->get_point().y);
        EXPECT_EQ(-1.0F, toScript->get_normal().x);
        EXPECT_EQ(1.0F, toScript->get_moveDirection().x);
        EXPECT_EQ(2.5F, toScript->get_moveLength());
        EXPECT_FALSE(toScript->get_push());
    }
}
