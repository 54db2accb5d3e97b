#include "Runtime/Physics2D/Effector2D.h"

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Effector2DTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PointEffector2D.h"

namespace
{
class Effector2DBaseTest : public Effector2DTest
{
protected:
    PointEffector2D& Zone() { return MakeZone<PointEffector2D>("PointEffector2D", Vector3f(0.0F, 0.0F, 0.0F), 1.0F); }
    static Collider2D& ColliderOf(Zuvev::Component& component) { return *component.GetGameObject().QueryComponent<Collider2D>(); }

    // Any solver contact between the two colliders' fixtures, touching or not.
    static bool HaveContact(Collider2D& a, Collider2D& b)
    {
        b2Body* body = a.GetAttachedBody();
        for (b2ContactEdge* edge = body != nullptr ? body->GetContactList() : nullptr; edge != nullptr; edge = edge->next)
        {
            const Collider2D* first = static_cast<Collider2D*>(edge->contact->GetFixtureA()->GetUserData());
            const Collider2D* second = static_cast<Collider2D*>(edge->contact->GetFixtureB()->GetUserData());
            if ((first == &a && second == &b) || (first == &b && second == &a))
                return true;
        }
        return false;
    }
};

TEST_F(Effector2DBaseTest, TheColliderMaskAndTheBodyTypes_DecideWhichPairsTouchAndAreRecorded)
{
    enum Other { kDynamicOnLayer8, kStaticCollider };
    const struct
    {
        Other other;
        uint32_t mask;
        bool useMask;
        bool touches;
    } cases[] = {
        {kDynamicOnLayer8, 0xFFFFFFFFu, true, true},
        {kDynamicOnLayer8, ~(1u << 8), true, false},
        {kDynamicOnLayer8, ~(1u << 8), false, true},
        {kStaticCollider, 0xFFFFFFFFu, true, false},
        {kStaticCollider, 0xFFFFFFFFu, false, true},
    };
    for (const auto& c : cases)
    {
        // The zone moves with a kinematic body, so that static colliders are others.
        PointEffector2D& zone = Zone();
        Rigidbody2D& zoneBody = *static_cast<Rigidbody2D*>(AddComponent(zone.GetGameObject(), "Rigidbody2D", nullptr));
        zoneBody.SetIsKinematic(true);
        zone.m_ColliderMask.m_Bits = c.mask;
        zone.m_UseColliderMask = c.useMask;
        Collider2D* other = nullptr;
        if (c.other == kDynamicOnLayer8)
        {
            Rigidbody2D& body = MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
            body.GetGameObject().SetLayer(8);
            other = &ColliderOf(body);
        }
        else
        {
            Zuvev::GameObject& wall = Track(CreateGameObject("Wall", "Transform", "BoxCollider2D", nullptr));
            other = wall.QueryComponent<Collider2D>();
        }
        Step();
        EXPECT_EQ(c.touches, HaveContact(ColliderOf(zone), *other)) << c.other << " mask " << c.mask << " use " << c.useMask;
        EXPECT_EQ(c.touches ? 1u : 0u, zone.GetContacts().size());
        DestroyObjectHighLevel(&zone.GetGameObject());
        DestroyObjectHighLevel(&other->GetGameObject());
    }
}

TEST_F(Effector2DBaseTest, AColliderUsedByAMissingEffector_TouchesOnlyWhereTheLayerMatrixDecides)
{
    Physics2DSettings* settings = MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
    settings->Reset();
    PointEffector2D& zone = Zone();
    Rigidbody2D& orphan = MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
    Collider2D& orphanBox = ColliderOf(orphan);
    orphanBox.m_UsedByEffector = true;
    orphanBox.RecreateCollider(false, nullptr);
    Rigidbody2D& plain = MakeToucher(Vector3f(1.0F, 0.0F, 0.0F));
    Step();
    EXPECT_FALSE(HaveContact(orphanBox, ColliderOf(zone))) << "the zone's mask decides, and the orphan admits nothing";
    EXPECT_TRUE(HaveContact(orphanBox, ColliderOf(plain))) << "the layer matrix lets layer 0 touch itself";

    settings->m_LayerCollisionMatrix[0] = ~1u;
    orphanBox.RecreateCollider(false, nullptr);
    Step();
    EXPECT_FALSE(HaveContact(orphanBox, ColliderOf(plain))) << "layer 0 now ignores itself";
}

TEST_F(Effector2DBaseTest, Disabling_StopsTheForcesAtOnceButKeepsTheContacts)
{
    PointEffector2D& zone = Zone();
    Rigidbody2D& body = MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
    Step();
    ASSERT_EQ(1u, zone.GetContacts().size());
    body.SetVelocity(Vector2f(0.0F, 0.0F));

    zone.SetEnabled(false);
    Step();
    EXPECT_EQ(Vector2f(0.0F, 0.0F), body.GetVelocity());
    EXPECT_EQ(1u, zone.GetContacts().size()) << "still recorded while disabled";

    zone.SetEnabled(true);
    Step();
    EXPECT_LT(body.GetVelocity().x, 0.0F) << "pulled towards the zone's centre again";
}

TEST_F(Effector2DBaseTest, AnEndForAnUnrecordedContact_ChangesNothing)
{
    PointEffector2D& zone = Zone();
    MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
    MakeToucher(Vector3f(-0.5F, 0.0F, 0.0F));
    Step();
    ASSERT_EQ(2u, zone.GetContacts().size());
    b2Contact* first = zone.GetContacts()[0].m_Contact;
    b2Contact* second = zone.GetContacts()[1].m_Contact;
    Effector2D::EndContact(first);
    Effector2D::EndContact(first);
    ASSERT_EQ(1u, zone.GetContacts().size());
    EXPECT_EQ(second, zone.GetContacts()[0].m_Contact);
}

TEST_F(Effector2DBaseTest, AwakeFromLoad_RefiltersExistingContactsWithTheNewMask)
{
    PointEffector2D& zone = Zone();
    Rigidbody2D& body = MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
    Step();
    ASSERT_EQ(1u, zone.GetContacts().size());
    zone.m_ColliderMask.m_Bits = 0;
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    Step();
    EXPECT_TRUE(zone.GetContacts().empty());
    EXPECT_FALSE(HaveContact(ColliderOf(zone), ColliderOf(body)));
}
}

namespace
{
TEST_F(Effector2DBaseTest, ADestroyedWorld_LeavesNoRecordBehind)
{
    PointEffector2D& zone = Zone();
    MakeToucher(Vector3f(0.5F, 0.0F, 0.0F));
    Step();
    ASSERT_EQ(1u, zone.GetContacts().size());
    RestartPhysics2DState();
    EXPECT_TRUE(zone.GetContacts().empty());
    Step();
}
}
