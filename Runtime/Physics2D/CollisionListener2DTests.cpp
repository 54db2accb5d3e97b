#include "Runtime/Physics2D/CollisionListener2D.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DSceneTestSupport.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class ContactMessagesTest : public Physics2DSceneTest
{
protected:
    void SetUp() override
    {
        Physics2DSceneTest::SetUp();
        ContactMessages2D() = ContactMessageRecorder2D();
        ContactMessages2D().recording = true;
    }
    void TearDown() override
    {
        ContactMessages2D() = ContactMessageRecorder2D();
        Physics2DSceneTest::TearDown();
    }

    // A box on its own rigid body.
    Rigidbody2D& BoxBody(const char* name, const Vector3f& position)
    {
        Rigidbody2D& body = MakeBody(position, nullptr, "BoxCollider2D");
        body.GetGameObject().SetName(name);
        return body;
    }
    // A rigid body without gravity whose box is on a child object "<name>.box".
    BoxCollider2D& BoxOnChild(const char* name, const Vector3f& position)
    {
        Rigidbody2D& body = MakeBody(position);
        body.GetGameObject().SetName(name);
        body.SetGravityScale(0.0F);
        Zuvev::GameObject& child = Track(CreateGameObject((std::string(name) + ".box").c_str(), "Transform", "BoxCollider2D", nullptr));
        child.GetComponentTransform().SetParent(&body.GetComponentTransform());
        child.GetComponentTransform().SetLocalPosition(Vector3f(0.0F, 0.0F, 0.0F));
        return *child.QueryComponent<BoxCollider2D>();
    }
    // Static geometry.
    template<class T = BoxCollider2D>
    T& Static(const char* name, const Vector3f& position)
    {
        Zuvev::GameObject& gameObject = Track(CreateGameObject(name, "Transform", T::GetClassIDStatic() == 61 ? "BoxCollider2D" : "EdgeCollider2D", nullptr));
        gameObject.GetComponentTransform().SetPosition(position);
        return *gameObject.QueryComponent<T>();
    }
    static BoxCollider2D& BoxOf(Rigidbody2D& body) { return *body.GetGameObject().QueryComponent<BoxCollider2D>(); }

    // The sends to a game object with a rigid body: what its rigid body received.
    static std::vector<std::string> Sends(const std::vector<std::string>& messages, const std::string& gameObject)
    {
        std::vector<std::string> found;
        for (const std::string& m : Of(messages, gameObject))
            if (m.compare(0, 5, "body.") == 0)
                found.push_back(m);
        return found;
    }
    // "<game object>/<body|collider>.<message>" for each message received since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        for (const ContactMessage2D& m : ContactMessages2D().messages)
            taken.push_back(std::string(m.receiver->GetGameObject().GetName()) + (m.receiver->GetClassID() == Rigidbody2D::GetClassIDStatic() ? "/body." : "/collider.") +
                            m.message->messageName);
        ContactMessages2D().messages.clear();
        return taken;
    }
    // The messages of one game object's components since the last Take, in order.
    static std::vector<std::string> Of(const std::vector<std::string>& messages, const std::string& gameObject)
    {
        std::vector<std::string> found;
        for (const std::string& m : messages)
            if (m.compare(0, gameObject.size() + 1, gameObject + "/") == 0)
                found.push_back(m.substr(gameObject.size() + 1));
        return found;
    }

    void ChangeStopsCallbacks(bool on)
    {
        Physics2DSettings* settings = MakeManager<Physics2DSettings>(ManagerContext::kPhysics2DSettings);
        settings->Reset();
        settings->m_ChangeStopsCallbacks = on;
    }
    static void Teleport(Rigidbody2D& body, const Vector3f& position) { body.GetComponentTransform().SetPosition(position); }
};

typedef std::vector<std::string> Messages;

TEST(CollisionListener2D, PairHash_MixesTheTwoInstanceIDsAsSpecified)
{
    const struct
    {
        uint32_t a, b, hash;
    } cases[] = {
        {0u, 0u, 0xE012390Du}, {1u, 2u, 0xE40F8370u}, {2u, 1u, 0x9832BCFCu}, {1000u, 1002u, 0xAC6FA227u},
        {0x7FFFFFFFu, 1u, 0x6012BD4Fu}, {0xFFFFFFFEu, 0xFFFFFFFFu, 0xFF1500CAu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, Collider2D::ColliderPairHashFunctor::Hash(c.a, c.b)) << c.a << ", " << c.b;
}

TEST_F(ContactMessagesTest, TheModule_InstallsTheConversionOfCollisionMessages)
{
    EXPECT_NE(nullptr, GetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter));
    EXPECT_EQ(nullptr, ConvertCollision2DToScripting(nullptr));
}

TEST_F(ContactMessagesTest, TouchingAndSeparatingBeforeAReport_GivesEnterThenExitInOneDelivery)
{
    Rigidbody2D& box = BoxBody("Box", Vector3f(0.0F, 0.45F, 0.0F));
    Static("Floor", Vector3f(0.0F, -0.5F, 0.0F));
    b2World& world = *GetPhysicsWorld2D();
    world.Step(0.02F, 8, 3);
    Teleport(box, Vector3f(0.0F, 5.0F, 0.0F));
    world.Step(0.02F, 8, 3);
    EXPECT_TRUE(Take().empty());
    GetCollisionListener2D()->ReportCollisions();
    const Messages messages = Take();
    EXPECT_EQ((Messages{"body.OnCollisionEnter2D", "body.OnCollisionExit2D"}), Sends(messages, "Box"));
    EXPECT_EQ((Messages{"collider.OnCollisionEnter2D", "collider.OnCollisionExit2D"}), Of(messages, "Floor"));
    EXPECT_TRUE(GetCollisionListener2D()->GetCollisions().empty());
}

TEST_F(ContactMessagesTest, ABoxOnTwoChainSegments_EntersOnce_AndExitsWhenTheLastLetsGo)
{
    EdgeCollider2D& chain = Static<EdgeCollider2D>("Chain", Vector3f(0.0F, 0.0F, 0.0F));
    const Vector2f points[] = {Vector2f(-2.0F, 0.0F), Vector2f(0.0F, 0.0F), Vector2f(2.0F, 0.0F)};
    ASSERT_TRUE(chain.SetPoints(points, 3));
    Rigidbody2D& box = BoxBody("Box", Vector3f(0.0F, 0.45F, 0.0F));
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionEnter2D"}), Sends(Take(), "Box"));
    Teleport(box, Vector3f(1.5F, 0.45F, 0.0F));
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionStay2D"}), Sends(Take(), "Box")) << "one segment still touches";
    Teleport(box, Vector3f(1.5F, 5.0F, 0.0F));
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionExit2D"}), Sends(Take(), "Box"));
}

TEST_F(ContactMessagesTest, Sleep_StopsTheStays_AndWakingResumesThem)
{
    Rigidbody2D& box = BoxBody("Box", Vector3f(0.0F, 0.45F, 0.0F));
    Static("Floor", Vector3f(0.0F, -0.5F, 0.0F));
    Step();
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionEnter2D", "body.OnCollisionStay2D"}), Sends(Take(), "Box"));
    box.SetSleeping(true);
    Step();
    Step();
    EXPECT_TRUE(Take().empty());
    box.SetSleeping(false);
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionStay2D"}), Sends(Take(), "Box"));

    // A trigger over static geometry, on a sleeping body.
    Rigidbody2D& sensor = BoxBody("Sensor", Vector3f(5.0F, 0.0F, 0.0F));
    BoxOf(sensor).SetIsTrigger(true);
    Static("Wall", Vector3f(5.0F, 0.2F, 0.0F));
    Step();
    EXPECT_EQ((Messages{"body.OnTriggerEnter2D"}), Sends(Take(), "Sensor"));
    sensor.SetSleeping(true);
    Step();
    EXPECT_TRUE(Sends(Take(), "Sensor").empty());
}

TEST_F(ContactMessagesTest, ResizingOrSwitchingToATrigger_ContinuesTheContact)
{
    Rigidbody2D& box = BoxBody("Box", Vector3f(0.0F, 0.45F, 0.0F));
    Static("Floor", Vector3f(0.0F, -0.5F, 0.0F));
    Step();
    Take();
    BoxOf(box).m_Size = Vector2f(1.2F, 1.2F);
    BoxOf(box).RecreateCollider(true, nullptr);
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionStay2D"}), Sends(Take(), "Box")) << "still touching after the rebuild";

    BoxOf(box).SetIsTrigger(true);
    Step();
    const Messages messages = Take();
    EXPECT_EQ((Messages{"body.OnTriggerStay2D"}), Sends(messages, "Box"));
    EXPECT_EQ((Messages{"collider.OnTriggerStay2D"}), Of(messages, "Floor"));

    BoxOf(box).m_Size = Vector2f(0.2F, 0.2F);
    BoxOf(box).RecreateCollider(true, nullptr);
    Step();
    EXPECT_EQ((Messages{"body.OnTriggerExit2D"}), Sends(Take(), "Box")) << "the smaller box no longer reaches the floor";
}

TEST_F(ContactMessagesTest, DisablingOrDeactivating_EndsSilently_AndComingBackEnters)
{
    Rigidbody2D& box = BoxBody("Box", Vector3f(0.0F, 0.45F, 0.0F));
    BoxCollider2D& floor = Static("Floor", Vector3f(0.0F, -0.5F, 0.0F));
    Step();
    Take();
    floor.SetEnabled(false);
    Step();
    EXPECT_TRUE(Take().empty());
    floor.SetEnabled(true);
    Step();
    EXPECT_EQ((Messages{"body.OnCollisionEnter2D"}), Sends(Take(), "Box"));

    box.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(GetCollisionListener2D()->GetCollisions().empty());
    box.GetGameObject().Activate();
    Step();
    EXPECT_EQ((Messages{"collider.OnCollisionEnter2D"}), Of(Take(), "Floor"));

    // Without its rigid body the box is static geometry too: the pair is forgotten at once.
    DestroyObjectHighLevel(&box);
    EXPECT_TRUE(GetCollisionListener2D()->GetCollisions().empty());
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(ContactMessagesTest, Receivers_ABodysOwnColliderOnce_AChildsColliderAndItsBody)
{
    BoxBody("Own", Vector3f(0.0F, 0.45F, 0.0F));
    BoxOnChild("Parent", Vector3f(5.0F, 0.45F, 0.0F));
    Static("Floor", Vector3f(0.0F, -0.5F, 0.0F));
    Static("Floor2", Vector3f(5.0F, -0.5F, 0.0F));
    Step();
    const Messages messages = Take();
    // Both components of "Own" hear the one send to their game object.
    EXPECT_EQ((Messages{"collider.OnCollisionEnter2D", "body.OnCollisionEnter2D"}), Of(messages, "Own"));
    EXPECT_EQ((Messages{"body.OnCollisionEnter2D"}), Of(messages, "Parent"));
    EXPECT_EQ((Messages{"collider.OnCollisionEnter2D"}), Of(messages, "Parent.box"));
}

TEST_F(ContactMessagesTest, TheTwoSides_SeeTheRecordFromOppositeEnds)
{
    Rigidbody2D& left = BoxBody("Left", Vector3f(-0.45F, 0.0F, 0.0F));
    Rigidbody2D& right = BoxBody("Right", Vector3f(0.45F, 0.0F, 0.0F));
    left.SetGravityScale(0.0F);
    right.SetGravityScale(0.0F);
    // Sliding past each other along the touching faces.
    left.SetVelocity(Vector2f(0.0F, 1.0F));
    right.SetVelocity(Vector2f(0.0F, -2.0F));
    Step();
    std::vector<const ContactMessage2D*> flipped, plain;
    for (const ContactMessage2D& m : ContactMessages2D().messages)
        (m.collision.m_Flipped != 0 ? flipped : plain).push_back(&m);
    ASSERT_FALSE(flipped.empty());
    ASSERT_FALSE(plain.empty());
    for (const ContactMessage2D* m : flipped)
        EXPECT_EQ(m->collision.m_RigidbodyA, m->receiver->GetGameObject().QueryComponent<Rigidbody2D>()) << "A's side is delivered flipped";
    for (const ContactMessage2D* m : plain)
        EXPECT_EQ(m->collision.m_RigidbodyB, m->receiver->GetGameObject().QueryComponent<Rigidbody2D>());
    const Collision2D& record = plain[0]->collision;
    EXPECT_EQ(2, record.m_PointCount);
    // The normal runs from A to B, the velocity is B's minus A's (Right moves down past Left).
    const float ax = record.m_RigidbodyA->GetComponentTransform().GetPosition().x;
    const float bx = record.m_RigidbodyB->GetComponentTransform().GetPosition().x;
    EXPECT_GT(record.m_Manifold.normal.x * (bx - ax), 0.0F);
    EXPECT_LT(record.m_RelativeVelocity.y * (bx - ax), 0.0F);
    EXPECT_GT(std::fabs(record.m_RelativeVelocity.y), 1.0F);
}

TEST_F(ContactMessagesTest, ChangeStopsCallbacks_OnStopsACancelledReport_OffDeliversItAsItWas)
{
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "on" : "off");
        ChangeStopsCallbacks(on);
        BoxCollider2D& a = BoxOnChild(on ? "A" : "C", Vector3f(10.0F * on, 0.0F, 0.0F));
        BoxCollider2D& b = BoxOnChild(on ? "B" : "D", Vector3f(10.0F * on, 0.9F, 0.0F));
        // The first receiver disables the other side's collider.
        ContactMessages2D().onReceive = [](const ContactMessage2D& m) {
            ContactMessages2D().onReceive = nullptr;
            (m.collision.m_Flipped != 0 ? m.collision.m_ColliderB : m.collision.m_ColliderA)->SetEnabled(false);
        };
        Step();
        const Messages messages = Take();
        ASSERT_EQ(on ? 1u : 4u, messages.size());
        for (const std::string& m : messages)
            EXPECT_NE(std::string::npos, m.find("OnCollisionEnter2D")) << m;
        a.SetEnabled(false);
        b.SetEnabled(false);
    }
}

TEST_F(ContactMessagesTest, ChangeStopsCallbacks_AReportCancelledBeforeItsTurn_IsSkippedWhole)
{
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "on" : "off");
        ChangeStopsCallbacks(on);
        const float x = on ? 0.0F : 20.0F;
        BoxBody("Box1", Vector3f(x, 0.45F, 0.0F));
        BoxBody("Box2", Vector3f(x + 5.0F, 0.45F, 0.0F));
        BoxCollider2D* floors[2] = {&Static("Floor1", Vector3f(x, -0.5F, 0.0F)), &Static("Floor2", Vector3f(x + 5.0F, -0.5F, 0.0F))};
        // Whichever pair goes first disables the other pair's floor.
        ContactMessages2D().onReceive = [&floors](const ContactMessage2D& m) {
            ContactMessages2D().onReceive = nullptr;
            const bool firstPair = std::string(m.receiver->GetGameObject().GetName()).back() == '1';
            floors[firstPair ? 1 : 0]->SetEnabled(false);
        };
        Step();
        const Messages messages = Take();
        // On: one pair's receivers only; off: both pairs, still as enters.
        ASSERT_EQ(on ? 3u : 6u, messages.size()) << "a box's body and collider both hear its sends";
        const char last = messages[0][messages[0].find('/') - 1];
        for (const std::string& m : messages)
        {
            EXPECT_NE(std::string::npos, m.find("OnCollisionEnter2D")) << m;
            if (on)
            {
                EXPECT_EQ(last, m[m.find('/') - 1]) << m;
            }
        }
        floors[0]->SetEnabled(false);
        floors[1]->SetEnabled(false);
    }
}

TEST_F(ContactMessagesTest, ObjectsAHandlerDestroys_StayAliveUntilDeliveryEnds)
{
    BoxOnChild("A", Vector3f(0.0F, 0.0F, 0.0F));
    BoxOnChild("B", Vector3f(0.0F, 0.9F, 0.0F));
    std::vector<int> destroyed;
    ContactMessages2D().onReceive = [&destroyed](const ContactMessage2D& m) {
        ContactMessages2D().onReceive = nullptr;
        Zuvev::GameObject& other = (m.collision.m_Flipped != 0 ? m.collision.m_RigidbodyB : m.collision.m_RigidbodyA)->GetGameObject();
        destroyed.push_back(other.GetInstanceID());
        DestroyObjectHighLevel(&other);
    };
    LogCapture log;
    Step();
    EXPECT_EQ(4u, Take().size()) << "every receiver hears it";
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_NE(nullptr, Object::IDToPointer(destroyed[0]));
    EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted during physics trigger/contact"));
    EXPECT_FALSE(GetDisableImmediateDestruction()) << "the setting is restored after the delivery";
}
}

TEST_F(ContactMessagesTest, CollidersDeletedOnTheBatchDeleteThread_LeaveTheContactsToTheMainThread)
{
    // The main thread keeps stepping, and so filing contacts, while the delete
    // thread runs the destructors of colliders that touched the floor.
    std::vector<Rigidbody2D*> kept;
    std::vector<Rigidbody2D*> doomed;
    for (int i = 0; i < 40; ++i)
    {
        const float x = -40.0F + 2.0F * i;
        Static("Floor", Vector3f(x, -0.5F, 0.0F));
        (i % 2 == 0 ? kept : doomed).push_back(&BoxBody(i % 2 == 0 ? "Kept" : "Doomed", Vector3f(x, 0.45F, 0.0F)));
    }
    Step();
    ASSERT_EQ(40u, GetCollisionListener2D()->GetCollisions().size());
    InitializeBatchDelete();
    for (Rigidbody2D* body : doomed)
        DestroyObjectHighLevel(body->GetGameObjectPtr());
    for (int i = 0; i < 6; ++i)
    {
        for (Rigidbody2D* body : kept)
            Teleport(*body, Vector3f(body->GetComponentTransform().GetPosition().x, i % 2 == 0 ? 5.0F : 0.45F, 0.0F));
        Step();
    }
    CleanupBatchDelete();
    EXPECT_EQ(20u, GetCollisionListener2D()->GetCollisions().size());
}
