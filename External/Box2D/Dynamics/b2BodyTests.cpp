#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/Joints/b2DistanceJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2BodyOwner.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"

namespace
{
const float kb2BodyTol = 1e-4f;

// Records listener calls as "Begin", "End", "PreSolve".
class RecordingListener : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override { events.push_back("Begin"); }
    void EndContact(b2Contact* contact) override { events.push_back("End"); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        events.push_back("PreSolve");
        if (disableInPreSolve)
            contact->SetEnabled(false);
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> result;
        result.swap(events);
        return result;
    }

    std::vector<std::string> events;
    bool disableInPreSolve = false;
};

// Stands in for the engine's rigid body.
class RecordingBodyOwner : public b2BodyOwner
{
public:
    bool GetUseAutoMass() const override { return useAutoMass; }
    float GetMass() const override { return mass; }
    void SetComputedMass(float m) override { mass = m; }
    bool GetCustomInertia(float* inertia) const override
    {
        if (hasCustomInertia)
            *inertia = customInertia;
        return hasCustomInertia;
    }
    bool GetCustomCenterOfMass(b2Vec2* center) const override
    {
        if (hasCustomCenter)
            *center = customCenter;
        return hasCustomCenter;
    }
    void UpdateConstraints(bool removeOnly) override
    {
        ++updateConstraintsCalls;
        lastRemoveOnly = removeOnly;
    }

    bool useAutoMass = false;
    float mass = 1.0f;
    bool hasCustomInertia = false;
    float customInertia = 0.0f;
    bool hasCustomCenter = false;
    b2Vec2 customCenter = b2Vec2(0, 0);
    int updateConstraintsCalls = 0;
    bool lastRemoveOnly = true;
};

b2BodyOwner* ResolveOwner(void* userData)
{
    return static_cast<RecordingBodyOwner*>(userData);
}

class WorldFixture : public ::testing::Test
{
protected:
    WorldFixture() : world(b2Vec2(0, -10)) {}

    void SetUp() override
    {
        world.SetContactListener(&listener);
        b2SetBodyOwnerResolver(ResolveOwner);
    }
    void TearDown() override { b2SetBodyOwnerResolver(nullptr); }

    b2Body* MakeBody(b2BodyType type, float x, float y, void* owner = nullptr)
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        def.userData = owner;
        return world.CreateBody(&def);
    }

    b2Fixture* AddBox(b2Body* body, float hx, float hy, float density = 1.0f, bool sensor = false, bool resetMass = true)
    {
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef def;
        def.shape = &box;
        def.density = density;
        def.isSensor = sensor;
        return body->CreateFixture(&def, resetMass);
    }

    b2Fixture* AddCircle(b2Body* body, float radius, float density = 1.0f)
    {
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef def;
        def.shape = &circle;
        def.density = density;
        return body->CreateFixture(&def, true);
    }

    void FindAndCollide(bool firstPass)
    {
        world.m_contactManager.FindNewContacts();
        world.m_contactManager.Collide(firstPass);
    }

    b2World world;
    RecordingListener listener;
};

using Events = std::vector<std::string>;

// ---- Bodies ------------------------------------------------------------------

TEST_F(WorldFixture, Body_Definition_SetsFlagsTransformAndInitialMass)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1, 2);
    def.angle = 0.5f;
    def.bullet = true;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.awake = true;
    def.active = true;
    def.gravityScale = 3.0f;
    b2Body* body = world.CreateBody(&def);
    EXPECT_EQ(b2Body::e_bulletFlag | b2Body::e_fixedRotationFlag | b2Body::e_awakeFlag | b2Body::e_activeFlag, body->GetFlags());
    EXPECT_EQ(b2Vec2(1, 2), body->GetPosition());
    EXPECT_NEAR(std::sin(0.5f), body->GetTransform().q.s, 1e-6f);
    EXPECT_EQ(1.0f, body->GetMass());
    EXPECT_EQ(0.0f, body->GetInertia());
    EXPECT_EQ(3.0f, body->GetGravityScale());

    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    EXPECT_EQ(0.0f, ground->GetMass());
    EXPECT_EQ(b2Body::e_autoSleepFlag | b2Body::e_awakeFlag | b2Body::e_activeFlag, ground->GetFlags());
    EXPECT_EQ(2, world.GetBodyCount());
    EXPECT_EQ(ground, world.GetBodyList()) << "newest first";
}

TEST_F(WorldFixture, Body_SleepAndWake_ClearMotionAndSleepTime)
{
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0);
    body->SetLinearVelocity(b2Vec2(1, 1));
    body->m_sleepTime = 3.0f;
    body->SetAwake(false);
    EXPECT_FALSE(body->IsAwake());
    EXPECT_EQ(b2Vec2(0, 0), body->GetLinearVelocity());
    EXPECT_EQ(0.0f, body->m_sleepTime);
    body->m_sleepTime = 1.0f;
    body->SetAwake(true);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_EQ(0.0f, body->m_sleepTime);
}

TEST_F(WorldFixture, Body_LockedWorld_RefusesStructuralCalls)
{
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0);
    b2Fixture* fixture = AddBox(body, 1, 1);
    world.m_flags |= b2World::e_locked;

    b2BodyDef def;
    EXPECT_EQ(nullptr, world.CreateBody(&def));
    EXPECT_EQ(nullptr, AddBox(body, 1, 1));
    body->DestroyFixture(fixture, true);
    EXPECT_EQ(1, body->GetFixtureCount());
    body->SetTransform(b2Vec2(5, 5), 1.0f);
    EXPECT_EQ(b2Vec2(0, 0), body->GetPosition());
    body->SetType(b2_staticBody);
    EXPECT_EQ(b2_dynamicBody, body->GetType());
    world.DestroyBody(body);
    EXPECT_EQ(1, world.GetBodyCount());

    world.m_flags &= ~b2World::e_locked;
}

TEST_F(WorldFixture, Body_CreateFixture_SetsNewFixtureFlagAndCreatesProxiesWhenActive)
{
    world.m_flags &= ~b2World::e_newFixture;
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0);
    b2Fixture* fixture = AddBox(body, 1, 1);
    EXPECT_TRUE(world.m_flags & b2World::e_newFixture);
    EXPECT_EQ(1, fixture->GetProxyCount());
    EXPECT_EQ(1, world.GetProxyCount());
    EXPECT_EQ(body, fixture->GetBody());

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.active = false;
    b2Body* inactive = world.CreateBody(&def);
    b2Fixture* dormant = AddBox(inactive, 1, 1);
    EXPECT_EQ(0, dormant->GetProxyCount());
    EXPECT_EQ(1, world.GetProxyCount());
}

// ---- Mass --------------------------------------------------------------------

TEST_F(WorldFixture, ResetMassData_AutoMass_ClampsAndWritesBackToOwner)
{
    struct Case
    {
        float halfExtent;
        float density;
        float expectedMass;
    };
    // Box areas 4 h^2: 0.00005 clamps up to 0.0001, 2000000 clamps down to 1000000.
    const Case cases[] = { { 0.5f, 2.0f, 2.0f }, { 0.005f, 0.5f, 0.0001f }, { 10.0f, 5000.0f, 1000000.0f } };
    for (const Case& c : cases)
    {
        RecordingBodyOwner owner;
        owner.useAutoMass = true;
        b2Body* body = MakeBody(b2_dynamicBody, 0, 0, &owner);
        AddBox(body, c.halfExtent, c.halfExtent, c.density);
        EXPECT_FLOAT_EQ(c.expectedMass, body->GetMass());
        EXPECT_FLOAT_EQ(c.expectedMass, owner.mass);
        EXPECT_GE(owner.updateConstraintsCalls, 1);
        EXPECT_FALSE(owner.lastRemoveOnly);
        world.DestroyBody(body);
    }
}

TEST_F(WorldFixture, ResetMassData_SensorOnly_ComputedMassIsOne)
{
    RecordingBodyOwner owner;
    owner.useAutoMass = true;
    owner.mass = 7.0f;
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0, &owner);
    b2Fixture* sensor = AddBox(body, 1, 1, 1.0f, true);
    EXPECT_EQ(1.0f, body->GetMass());
    EXPECT_EQ(1.0f, owner.mass);
    EXPECT_EQ(1.0f, body->GetInertia()) << "no inertia from the shapes";
    EXPECT_EQ(0.0f, sensor->GetMassData().mass) << "sensors keep a zero cache";
}

TEST_F(WorldFixture, ResetMassData_OwnerMass_ScalesInertiaUnlessCustom)
{
    RecordingBodyOwner owner;
    owner.mass = 4.0f;
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0, &owner);
    b2Fixture* fixture = AddBox(body, 1, 1, 1.0f);  // computed mass 4, I = 4 * 8 / 12
    EXPECT_FLOAT_EQ(4.0f, body->GetMass());
    EXPECT_NEAR(4.0f * 8.0f / 12.0f, body->GetInertia(), kb2BodyTol);
    EXPECT_NEAR(4.0f, fixture->GetMassData().mass, kb2BodyTol);
    EXPECT_NEAR(4.0f, fixture->GetMassData().area, kb2BodyTol);

    owner.mass = 8.0f;
    body->ResetMassData();
    EXPECT_FLOAT_EQ(8.0f, body->GetMass());
    EXPECT_NEAR(2.0f * 4.0f * 8.0f / 12.0f, body->GetInertia(), kb2BodyTol);
    EXPECT_NEAR(1.0f / body->GetInertia(), body->GetInvInertia(), kb2BodyTol);

    owner.hasCustomInertia = true;
    owner.customInertia = 0.25f;
    body->ResetMassData();
    EXPECT_FLOAT_EQ(0.25f, body->GetInertia());
    EXPECT_FLOAT_EQ(0.125f, body->GetInvMass());
}

TEST_F(WorldFixture, ResetMassData_OffsetShapesAndCustomCentre)
{
    RecordingBodyOwner owner;
    owner.useAutoMass = true;
    b2Body* body = MakeBody(b2_dynamicBody, 10, 0, &owner);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    circle.m_p.Set(2, 0);
    b2FixtureDef def;
    def.shape = &circle;
    def.density = 1.0f;
    body->SetAngularVelocity(1.0f);
    body->CreateFixture(&def, true);

    // The inertia is moved to the centre of mass: m r^2 / 2.
    EXPECT_NEAR(b2_pi * 0.5f, body->GetInertia(), kb2BodyTol);
    EXPECT_NEAR(2.0f, body->GetLocalCenter().x, kb2BodyTol);
    EXPECT_NEAR(12.0f, body->GetWorldCenter().x, kb2BodyTol);
    // The body origin keeps its velocity: v(centre) = omega x (centre - origin).
    EXPECT_NEAR(2.0f, body->GetLinearVelocity().y, kb2BodyTol);

    owner.hasCustomCenter = true;
    owner.customCenter.Set(-1, 0);
    float inertiaBefore = body->GetInertia();
    body->ResetMassData();
    EXPECT_EQ(b2Vec2(-1, 0), body->GetLocalCenter());
    EXPECT_NEAR(9.0f, body->GetWorldCenter().x, kb2BodyTol);
    EXPECT_NEAR(inertiaBefore, body->GetInertia(), kb2BodyTol) << "the inertia stays about the computed centre";
}

TEST_F(WorldFixture, ResetMassData_FixedRotation_ZeroInertia)
{
    RecordingBodyOwner owner;
    owner.mass = 3.0f;
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0, &owner);
    AddBox(body, 1, 1);
    body->SetAngularVelocity(2.0f);
    body->SetFixedRotation(true);
    EXPECT_EQ(0.0f, body->GetInertia());
    EXPECT_EQ(0.0f, body->GetInvInertia());
    EXPECT_EQ(0.0f, body->GetAngularVelocity());
    EXPECT_FLOAT_EQ(3.0f, body->GetMass());
}

TEST_F(WorldFixture, ResetMassData_DeferredOrZeroDensity_LeavesMassUntouched)
{
    RecordingBodyOwner owner;
    owner.mass = 5.0f;
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0, &owner);
    AddBox(body, 1, 1, 1.0f, false, false);
    EXPECT_EQ(1.0f, body->GetMass()) << "reset flag false";
    EXPECT_EQ(0, owner.updateConstraintsCalls);
    AddBox(body, 1, 1, 0.0f, false, true);
    EXPECT_EQ(1.0f, body->GetMass()) << "density 0 never resets";
    body->ResetMassData();
    EXPECT_FLOAT_EQ(5.0f, body->GetMass());
}

TEST_F(WorldFixture, ResetMassData_StaticBody_IgnoresOwnerAndFixtures)
{
    RecordingBodyOwner owner;
    owner.mass = 5.0f;
    b2Body* body = MakeBody(b2_staticBody, 2, 3, &owner);
    AddBox(body, 1, 1, 1.0f);
    EXPECT_EQ(0.0f, body->GetMass());
    EXPECT_EQ(0.0f, body->GetInvMass());
    EXPECT_EQ(0, owner.updateConstraintsCalls);
    EXPECT_EQ(b2Vec2(2, 3), body->GetWorldCenter());
}

// ---- Filtering and mixing ------------------------------------------------------

TEST(ContactFilter, ContactFilter_Default_GroupsThenCategoryAndMask)
{
    struct Case
    {
        const char* name;
        b2Filter a, b;
        bool expected;
    };
    auto filter = [](uint16 category, uint16 mask, int16 group) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = mask;
        f.groupIndex = group;
        return f;
    };
    const Case cases[] = {
        { "defaults", b2Filter(), b2Filter(), true },
        { "shared positive group beats masks", filter(1, 0, 3), filter(1, 0, 3), true },
        { "shared negative group never", filter(1, 0xFFFF, -2), filter(1, 0xFFFF, -2), false },
        { "different groups use masks", filter(1, 0xFFFF, -2), filter(1, 0xFFFF, -3), true },
        { "mask of A excludes B", filter(1, 0xFFFD, 0), filter(2, 0xFFFF, 0), false },
        { "mask of B excludes A", filter(1, 0xFFFF, 0), filter(2, 0xFFFE, 0), false },
    };
    b2ContactFilter contactFilter;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2World world(b2Vec2(0, 0));
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.filter = c.a;
        b2Fixture* fa = body->CreateFixture(&fd, false);
        fd.filter = c.b;
        b2Fixture* fb = body->CreateFixture(&fd, false);
        EXPECT_EQ(c.expected, contactFilter.ShouldCollide(fa, fb));
    }
}

TEST(ContactMixing, ContactMixing_FrictionGeometricMeanRestitutionMaximum)
{
    EXPECT_FLOAT_EQ(0.5f, b2MixFriction(0.25f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, b2MixFriction(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.8f, b2MixRestitution(0.8f, 0.1f));
    EXPECT_FLOAT_EQ(0.8f, b2MixRestitution(0.1f, 0.8f));
}

// ---- Contact registry --------------------------------------------------------

TEST_F(WorldFixture, ContactRegistry_SevenPairKinds_FixtureAHasTheExpectedType)
{
    b2Body* a = MakeBody(b2_dynamicBody, 0, 0);
    b2Body* b = MakeBody(b2_dynamicBody, 0, 0);

    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    b2EdgeShape edge;
    edge.Set(b2Vec2(-1, 0), b2Vec2(1, 0));
    b2Vec2 points[3] = { b2Vec2(-1, 0), b2Vec2(0, 0), b2Vec2(1, 0) };
    b2ChainShape chain;
    chain.CreateChain(points, 3);
    const b2Shape* shapes[4] = { &circle, &edge, &box, &chain };

    // Cell [A][B]: the shape type fixture A must have, or -1 for no contact.
    const int expectedA[4][4] = {
        { b2Shape::e_circle, b2Shape::e_edge, b2Shape::e_polygon, b2Shape::e_chain },
        { b2Shape::e_edge, -1, b2Shape::e_edge, -1 },
        { b2Shape::e_polygon, b2Shape::e_edge, b2Shape::e_polygon, b2Shape::e_chain },
        { b2Shape::e_chain, -1, b2Shape::e_chain, -1 },
    };

    for (int typeA = 0; typeA < 4; ++typeA)
    {
        for (int typeB = 0; typeB < 4; ++typeB)
        {
            SCOPED_TRACE(testing::Message() << typeA << " x " << typeB);
            b2FixtureDef def;
            def.shape = shapes[typeA];
            def.friction = 0.25f;
            def.restitution = 0.5f;
            b2Fixture* fa = a->CreateFixture(&def, false);
            def.shape = shapes[typeB];
            def.friction = 1.0f;
            def.restitution = 0.1f;
            b2Fixture* fb = b->CreateFixture(&def, false);

            b2Contact* contact = b2Contact::Create(fa, 1, fb, 0, &world.m_blockAllocator);
            if (expectedA[typeA][typeB] < 0)
            {
                EXPECT_EQ(nullptr, contact);
            }
            else
            {
                ASSERT_NE(nullptr, contact);
                EXPECT_EQ(expectedA[typeA][typeB], contact->GetFixtureA()->GetType());
                bool swapped = contact->GetFixtureA() == fb;
                EXPECT_EQ(swapped ? 0 : 1, contact->GetChildIndexA());
                EXPECT_EQ(b2Contact::e_enabledFlag, contact->GetFlags());
                EXPECT_FLOAT_EQ(0.5f, contact->GetFriction());
                EXPECT_FLOAT_EQ(0.5f, contact->GetRestitution());
                b2Contact::Destroy(contact, &world.m_blockAllocator);
            }
            a->DestroyFixture(fa, false);
            b->DestroyFixture(fb, false);
        }
    }
}

// ---- Contact manager -----------------------------------------------------------

TEST_F(WorldFixture, ContactManager_AddPairAndBothPasses_ListenerOrder)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    AddBox(box, 0.5f, 0.5f);

    world.m_contactManager.FindNewContacts();
    ASSERT_EQ(1, world.GetContactCount());
    b2Contact* contact = world.GetContactList();
    EXPECT_TRUE(contact->GetFlags() & b2Contact::e_newFlag);
    EXPECT_FALSE(contact->IsTouching());
    EXPECT_TRUE(listener.TakeEvents().empty()) << "AddPair calls no listener";

    // First pass: only new or re-filtered contacts are updated.
    world.m_contactManager.Collide(true);
    EXPECT_EQ((Events{ "Begin", "PreSolve" }), listener.TakeEvents());
    EXPECT_FALSE(contact->GetFlags() & b2Contact::e_newFlag);
    EXPECT_EQ(2, contact->GetManifold()->pointCount);
    world.m_contactManager.Collide(true);
    EXPECT_TRUE(listener.TakeEvents().empty());

    // Second pass: every contact.
    world.m_contactManager.Collide(false);
    EXPECT_EQ((Events{ "PreSolve" }), listener.TakeEvents());

    // Apart but within the fat boxes: the contact stays and ends touching.
    box->SetTransform(b2Vec2(0, 1.1f), 0.0f);
    FindAndCollide(false);
    EXPECT_EQ((Events{ "End" }), listener.TakeEvents());
    EXPECT_EQ(1, world.GetContactCount());

    // Far away: the fat boxes part and the contact is destroyed.
    box->SetTransform(b2Vec2(0, 10), 0.0f);
    FindAndCollide(false);
    EXPECT_EQ(0, world.GetContactCount());
    EXPECT_TRUE(listener.TakeEvents().empty()) << "it was no longer touching";
}

TEST_F(WorldFixture, ContactManager_WarmStarting_CarriesImpulsesByContactId)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    AddBox(box, 0.5f, 0.5f);
    FindAndCollide(true);
    b2Manifold* manifold = world.GetContactList()->GetManifold();
    ASSERT_EQ(2, manifold->pointCount);
    manifold->points[0].normalImpulse = 3.0f;
    manifold->points[1].tangentImpulse = -2.0f;
    uint32 id0 = manifold->points[0].id.key;

    world.m_contactManager.Collide(false);
    ASSERT_EQ(2, manifold->pointCount);
    for (int32 i = 0; i < 2; ++i)
    {
        if (manifold->points[i].id.key == id0)
            EXPECT_EQ(3.0f, manifold->points[i].normalImpulse);
        else
            EXPECT_EQ(-2.0f, manifold->points[i].tangentImpulse);
    }
}

TEST_F(WorldFixture, ContactManager_SensorOverlap_BeginWithoutManifoldOrPreSolve)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 1, 1, 0.0f, true);
    b2Body* ball = MakeBody(b2_dynamicBody, 0, 1.2f);
    AddCircle(ball, 0.5f);
    FindAndCollide(true);
    EXPECT_EQ((Events{ "Begin" }), listener.TakeEvents());
    EXPECT_TRUE(world.GetContactList()->IsTouching());
    EXPECT_EQ(0, world.GetContactList()->GetManifold()->pointCount);
}

TEST_F(WorldFixture, ContactManager_SameBodyFixtures_NeverFormContact)
{
    b2Body* body = MakeBody(b2_dynamicBody, 0, 0);
    AddBox(body, 1, 1);
    AddCircle(body, 1);
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(0, world.GetContactCount());
}

TEST_F(WorldFixture, ContactManager_StaticPairs_NeverFormContact)
{
    AddBox(MakeBody(b2_staticBody, 0, 0), 1, 1);
    AddBox(MakeBody(b2_staticBody, 0.5f, 0), 1, 1);
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(0, world.GetContactCount());
    AddBox(MakeBody(b2_kinematicBody, 0.5f, 0), 1, 1);
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(2, world.GetContactCount()) << "kinematic-static pairs are left to the filter";
}

TEST_F(WorldFixture, ContactManager_PolygonOnChain_OneContactPerOverlappingEdge)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    b2Vec2 points[5] = { b2Vec2(-20, 0), b2Vec2(-10, 0), b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(20, 0) };
    b2ChainShape chain;
    chain.CreateChain(points, 5);
    b2FixtureDef def;
    def.shape = &chain;
    b2Fixture* chainFixture = ground->CreateFixture(&def, false);
    EXPECT_EQ(4, chainFixture->GetProxyCount());

    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.49f);
    AddBox(box, 0.5f, 0.5f);
    FindAndCollide(true);
    EXPECT_EQ(2, world.GetContactCount()) << "the box straddles the vertex at x = 0";
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        EXPECT_EQ(b2Shape::e_chain, c->GetFixtureA()->GetType());
}

TEST_F(WorldFixture, ContactManager_Refilter_DestroysDisallowedTouchingContactWithEnd)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    b2Fixture* fixture = AddBox(box, 0.5f, 0.5f);
    FindAndCollide(true);
    listener.TakeEvents();

    fixture->m_filter.maskBits = 0;
    fixture->Refilter();
    EXPECT_TRUE(world.GetContactList()->GetFlags() & b2Contact::e_filterFlag);
    FindAndCollide(true);
    EXPECT_EQ(0, world.GetContactCount());
    EXPECT_EQ((Events{ "End" }), listener.TakeEvents());

    // Allowed again: the touched proxies find the pair at the next search.
    fixture->m_filter = b2Filter();
    fixture->Refilter();
    FindAndCollide(true);
    EXPECT_EQ(1, world.GetContactCount());
    EXPECT_EQ((Events{ "Begin", "PreSolve" }), listener.TakeEvents());
}

TEST_F(WorldFixture, ContactManager_BothBodiesAsleep_ContactLeftUnchanged)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    AddBox(box, 0.5f, 0.5f);
    FindAndCollide(true);
    listener.TakeEvents();

    box->SetAwake(false);
    // Moved far without the contact being updated: it is neither updated nor destroyed.
    box->m_xf.p.Set(0, 1.3f);
    world.m_contactManager.Collide(false);
    EXPECT_TRUE(listener.TakeEvents().empty());
    EXPECT_EQ(1, world.GetContactCount());
    EXPECT_TRUE(world.GetContactList()->IsTouching());
}

TEST_F(WorldFixture, ContactManager_DisabledInPreSolve_EnabledAgainByNextUpdate)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    AddBox(box, 0.5f, 0.5f);
    listener.disableInPreSolve = true;
    FindAndCollide(true);
    EXPECT_FALSE(world.GetContactList()->IsEnabled());
    listener.disableInPreSolve = false;
    world.m_contactManager.Collide(false);
    EXPECT_TRUE(world.GetContactList()->IsEnabled());
}

TEST_F(WorldFixture, Body_SetType_DestroysContactsWithEndAndFindsThemAgain)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    AddBox(box, 0.5f, 0.5f);
    FindAndCollide(true);
    listener.TakeEvents();

    box->SetType(b2_kinematicBody);
    EXPECT_EQ(0, world.GetContactCount());
    EXPECT_EQ((Events{ "End" }), listener.TakeEvents());
    EXPECT_EQ(0.0f, box->GetMass());

    FindAndCollide(true);
    EXPECT_EQ(1, world.GetContactCount());
    EXPECT_EQ((Events{ "Begin", "PreSolve" }), listener.TakeEvents());
}

TEST_F(WorldFixture, Body_SetTransform_WaitsForNextContactSearch)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 1, 1);
    b2Body* box = MakeBody(b2_dynamicBody, 10, 0);
    AddBox(box, 0.5f, 0.5f);
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(0, world.GetContactCount());

    box->SetTransform(b2Vec2(0, 0), 0.0f);
    EXPECT_EQ(0, world.GetContactCount());
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(1, world.GetContactCount());
}

TEST_F(WorldFixture, Fixture_Destroy_RemovesItsContactsAndProxies)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* box = MakeBody(b2_dynamicBody, 0, 0.99f);
    b2Fixture* a = AddBox(box, 0.5f, 0.5f);
    AddCircle(box, 0.3f);
    FindAndCollide(true);
    ASSERT_EQ(2, world.GetContactCount());
    listener.TakeEvents();

    box->DestroyFixture(a, true);
    EXPECT_EQ(1, world.GetContactCount());
    EXPECT_EQ((Events{ "End" }), listener.TakeEvents());
    EXPECT_EQ(1, box->GetFixtureCount());
    EXPECT_EQ(2, world.GetProxyCount());
}

TEST_F(WorldFixture, World_DestroyBody_SendsOneEndPerTouchingContact)
{
    b2Body* ground = MakeBody(b2_staticBody, 0, 0);
    AddBox(ground, 5, 0.5f);
    b2Body* left = MakeBody(b2_dynamicBody, -2, 0.99f);
    AddBox(left, 0.5f, 0.5f);
    b2Body* right = MakeBody(b2_dynamicBody, 2, 0.99f);
    AddBox(right, 0.5f, 0.5f);
    b2Body* far = MakeBody(b2_dynamicBody, 2, 1.3f);  // overlaps right's fat box only
    AddBox(far, 0.5f, 0.5f);
    FindAndCollide(true);
    listener.TakeEvents();
    int32 before = world.GetContactCount();

    world.DestroyBody(ground);
    Events events = listener.TakeEvents();
    EXPECT_EQ((Events{ "End", "End" }), events);
    EXPECT_EQ(before - 2, world.GetContactCount());
    EXPECT_EQ(3, world.GetBodyCount());
    EXPECT_EQ(3, world.GetProxyCount());
}

TEST_F(WorldFixture, Body_ShouldCollide_JointWithoutCollideConnectedPreventsContact)
{
    b2Body* a = MakeBody(b2_dynamicBody, 0, 0);
    AddBox(a, 1, 1);
    b2Body* b = MakeBody(b2_dynamicBody, 0.5f, 0);
    AddBox(b, 1, 1);
    b2Body* c = MakeBody(b2_dynamicBody, -0.5f, 0);

    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = false;
    b2Joint* joint = world.CreateJoint(&def);
    ASSERT_NE(nullptr, joint);
    EXPECT_FALSE(a->ShouldCollide(b));
    EXPECT_FALSE(b->ShouldCollide(a));
    EXPECT_TRUE(a->ShouldCollide(c));
    world.m_contactManager.FindNewContacts();
    EXPECT_EQ(0, world.GetContactCount());
    world.DestroyJoint(joint);

    def.collideConnected = true;
    b2Joint* connected = world.CreateJoint(&def);
    EXPECT_TRUE(a->ShouldCollide(b));
    world.DestroyJoint(connected);
}

TEST(World, World_Destructor_ReleasesChainsAndLargeProxyArrays)
{
    // 199 chain children need a proxy array beyond the block sizes (heap memory).
    std::vector<b2Vec2> points;
    for (int32 i = 0; i < 200; ++i)
        points.push_back(b2Vec2((float)i, 0.0f));
    b2ChainShape chain;
    chain.CreateChain(points.data(), (int32)points.size());
    {
        b2World world(b2Vec2(0, -10));
        b2BodyDef def;
        b2Body* ground = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &chain;
        b2Fixture* fixture = ground->CreateFixture(&fd, false);
        EXPECT_EQ(199, fixture->GetProxyCount());
        EXPECT_EQ(199, world.GetProxyCount());
    }
}
}
