#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/Joints/b2RevoluteJoint.h"
#include "External/Box2D/Testing/b2TestHelpers.h"
#include "External/Box2D/Testing/b2TestWorld.h"

namespace
{
class RecordingListener : public b2ContactListener
{
public:
    void BeginContact(b2Contact*) override { events.push_back("Begin"); }
    void EndContact(b2Contact*) override { events.push_back("End"); }
    void PostSolve(b2Contact*, const b2ContactImpulse*) override { ++postSolves; }

    int32 Count(const char* name) const { return (int32)std::count(events.begin(), events.end(), std::string(name)); }

    std::vector<std::string> events;
    int32 postSolves = 0;
};

class WorldStep : public ::testing::Test, public b2TestWorld
{
protected:
    void SetUp() override { world.SetContactListener(&listener); }

    // Rows of 1 x 1 boxes, base row centred on x = 0, resting on the ground with
    // the gap that the shapes' skins and the linear slop leave at rest.
    std::vector<b2Body*> Pyramid(int32 rows)
    {
        const float gap = 2.0f * b2_polygonRadius - b2_linearSlop;
        const float spacing = 1.1f;
        std::vector<b2Body*> boxes;
        for (int32 row = 0; row < rows; ++row)
        {
            int32 count = rows - row;
            for (int32 i = 0; i < count; ++i)
            {
                float x = ((float)i - 0.5f * (float)(count - 1)) * spacing;
                float y = 0.5f + gap + (float)row * (1.0f + gap);
                b2Body* box = Body(b2_dynamicBody, x, y);
                Box(box, 0.5f, 0.5f);
                boxes.push_back(box);
            }
        }
        return boxes;
    }

    RecordingListener listener;
};

TEST_F(WorldStep, Step_BoxDroppedOnGround_SettlesAndSleepsWithinTwoSeconds)
{
    Ground();
    b2Body* box = Body(b2_dynamicBody, 0.0f, 2.0f);
    Box(box, 0.5f, 0.5f);

    int32 steps = 0;
    while (box->IsAwake() && steps < 120)
    {
        world.Step(1.0f / 60.0f, 8, 3);
        ++steps;
    }

    EXPECT_FALSE(box->IsAwake());
    EXPECT_GT(steps, 60);   // it falls for about half a second, then rests for 0.5 s
    EXPECT_NEAR(0.5f, box->GetPosition().y, 0.02f);
    EXPECT_NEAR(0.0f, box->GetPosition().x, 1e-3f);
    EXPECT_NEAR(0.0f, box->GetAngle(), 1e-3f);
    EXPECT_EQ(0.0f, box->GetLinearVelocity().y);
    EXPECT_EQ(1, listener.Count("Begin"));
    EXPECT_GT(listener.postSolves, 0);
}

TEST_F(WorldStep, Step_PyramidOfTenRows_StandsForTenSeconds)
{
    Ground();
    std::vector<b2Body*> boxes = Pyramid(10);
    ASSERT_EQ(55u, boxes.size());
    std::vector<b2Vec2> start;
    for (b2Body* box : boxes)
        start.push_back(box->GetPosition());

    StepFor(600);

    float worst = 0.0f;
    for (size_t i = 0; i < boxes.size(); ++i)
        worst = std::max(worst, b2Distance(start[i], boxes[i]->GetPosition()));
    EXPECT_LT(worst, 0.01f);
}

// The step's timers read the clock only while profiling is on: off (the
// default) every duration stays 0; on, the step and its solve are measured.
TEST_F(WorldStep, Step_Profile_IsMeasuredOnlyWhileProfiling)
{
    Ground();
    Pyramid(10);
    EXPECT_FALSE(world.IsProfiling());
    StepFor(10);
    const b2Profile& profile = world.GetProfile();
    const float off[] = {profile.step, profile.collide, profile.solve, profile.solveInit, profile.solveVelocity,
                         profile.solvePosition, profile.broadphase, profile.solveTOI};
    for (float duration : off)
        EXPECT_EQ(0.0f, duration);

    world.SetProfiling(true);
    StepFor(10);
    EXPECT_GT(world.GetProfile().step, 0.0f);
    EXPECT_GT(world.GetProfile().solve, 0.0f);
    EXPECT_GE(world.GetProfile().step, world.GetProfile().solve);
}

// A settled pile keeps no more penetration than position correction counts as
// solved, so its island is allowed to sleep; a deeper resting penetration (a
// wrong slop or correction factor) would keep it awake and working forever.
TEST_F(WorldStep, Step_PileOfCirclesAndBoxes_RestsWithinSolvedPenetrationAndSleeps)
{
    Ground(3.0f);
    for (float side : { -1.0f, 1.0f })
        Box(Body(b2_staticBody, side * 2.0f, 3.0f), 0.5f, 3.0f, 0.0f);
    std::vector<b2Body*> bodies;
    for (int32 i = 0; i < 12; ++i)
    {
        b2Body* body = Body(b2_dynamicBody, (i % 2 ? 0.55f : -0.55f) + 0.05f * (float)(i % 3), 1.0f + 1.1f * (float)i);
        if ((i / 2) % 2 == 0)
            Circle(body, 0.5f);
        else
            Box(body, 0.45f, 0.45f);
        bodies.push_back(body);
    }

    int32 steps = 0;
    auto anyAwake = [&] { return std::any_of(bodies.begin(), bodies.end(), [](b2Body* b) { return b->IsAwake(); }); };
    while (anyAwake() && steps < 300)
    {
        world.Step(1.0f / 60.0f, 8, 3);
        ++steps;
    }
    EXPECT_FALSE(anyAwake()) << "the pile is still awake after 5 s";

    float deepest = 0.0f;
    int32 touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    {
        if (!c->IsTouching())
            continue;
        ++touching;
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        for (int32 i = 0; i < c->GetManifold()->pointCount; ++i)
            deepest = std::min(deepest, manifold.separations[i]);
    }
    EXPECT_GE(touching, 12);
    EXPECT_GE(deepest, -3.0f * b2_linearSlop);
    for (b2Body* body : bodies)
        EXPECT_GT(body->GetPosition().y, 0.0f);
}

TEST_F(WorldStep, Step_FastBodyOntoThinEdge_OnlyBulletStops)
{
    struct Case
    {
        bool bullet;
        bool passesThrough;
    };
    const Case cases[] = { { false, true }, { true, false } };
    for (const Case& c : cases)
    {
        b2TestWorld scene;
        b2Body* ground = scene.Body(b2_staticBody, 0.0f, 0.0f);
        scene.Edge(ground, b2Vec2(-5.0f, 0.0f), b2Vec2(5.0f, 0.0f));

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.0f, 4.0f);
        def.linearVelocity.Set(0.0f, -400.0f);
        def.bullet = c.bullet;
        b2Body* ball = scene.world.CreateBody(&def);
        scene.Circle(ball, 0.1f);

        scene.StepFor(20);
        EXPECT_EQ(c.passesThrough, ball->GetPosition().y < 0.0f) << "bullet " << c.bullet;
    }
}

TEST_F(WorldStep, Step_FastBodyThroughThinDynamicPlank_OnlyBulletCollides)
{
    struct Case
    {
        bool bullet;
        bool passesThrough;
    };
    // The plank is dynamic and no bullet: only a bullet gets continuous collision against it.
    const Case cases[] = { { false, true }, { true, false } };
    for (const Case& c : cases)
    {
        b2TestWorld scene;
        scene.world.SetGravity(b2Vec2(0.0f, 0.0f));
        b2Body* plank = scene.Body(b2_dynamicBody, 0.0f, 0.0f);
        scene.Box(plank, 2.0f, 0.05f, 10.0f);

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.0f, 4.0f);
        def.linearVelocity.Set(0.0f, -400.0f);
        def.bullet = c.bullet;
        b2Body* ball = scene.world.CreateBody(&def);
        scene.Circle(ball, 0.1f);

        scene.StepFor(3);
        EXPECT_EQ(c.passesThrough, ball->GetPosition().y < plank->GetPosition().y) << "bullet " << c.bullet;
    }
}

TEST_F(WorldStep, Step_KinematicBody_PushesDynamicAndKeepsItsVelocity)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* pusher = Body(b2_kinematicBody, -1.2f, 0.0f);
    Box(pusher, 0.5f, 0.5f);
    pusher->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    b2Body* box = Body(b2_dynamicBody, 0.0f, 0.0f);
    Box(box, 0.5f, 0.5f);
    b2Body* other = Body(b2_kinematicBody, -1.2f, 1.005f);     // touches the pusher
    Box(other, 0.5f, 0.5f);

    StepFor(60);

    EXPECT_EQ(b2Vec2(2.0f, 0.0f), pusher->GetLinearVelocity());
    EXPECT_EQ(0.0f, pusher->GetAngularVelocity());
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), other->GetLinearVelocity());
    EXPECT_GT(box->GetPosition().x, 0.7f);     // pushed ahead of the pusher
    EXPECT_GT(box->GetPosition().x - pusher->GetPosition().x, 0.98f);
}

TEST_F(WorldStep, Step_ZeroDt_MovesNothingButUpdatesContactsAndClearsForces)
{
    Ground();
    b2Body* box = Body(b2_dynamicBody, 0.0f, 0.4f);     // already overlapping the ground
    Box(box, 0.5f, 0.5f);
    box->SetLinearVelocity(b2Vec2(1.0f, 2.0f));
    box->m_force.Set(5.0f, 0.0f);
    box->m_torque = 3.0f;
    b2Transform before = box->GetTransform();

    world.Step(0.0f, 8, 3);

    EXPECT_EQ(before.p, box->GetPosition());
    EXPECT_EQ(b2Vec2(1.0f, 2.0f), box->GetLinearVelocity());
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), box->m_force);
    EXPECT_EQ(0.0f, box->m_torque);
    EXPECT_EQ(1, world.GetContactCount());
    EXPECT_TRUE(world.GetContactList()->IsTouching());
    EXPECT_EQ(1, listener.Count("Begin"));
    EXPECT_EQ(0, listener.postSolves);
    EXPECT_EQ(0.0f, world.m_inv_dt0);

    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_NE(before.p, box->GetPosition());
    EXPECT_FLOAT_EQ(60.0f, world.m_inv_dt0);
}

TEST_F(WorldStep, Step_Restitution_OnlyAboveVelocityThreshold)
{
    struct Case
    {
        float dropHeight;
        bool bounces;
    };
    // Impact speeds sqrt(2 g h): 0.45 and 6.3 against a threshold of 1.
    const Case cases[] = { { 0.01f, false }, { 2.0f, true } };
    for (const Case& c : cases)
    {
        b2TestWorld scene;
        scene.Ground();
        b2Body* ball = scene.Body(b2_dynamicBody, 0.0f, 0.5f + c.dropHeight);
        scene.Circle(ball, 0.5f)->SetRestitution(1.0f);

        float lowest = ball->GetPosition().y;
        float highestAfterImpact = 0.0f;
        bool hit = false;
        for (int32 i = 0; i < 120; ++i)
        {
            scene.world.Step(1.0f / 60.0f, 8, 3);
            float y = ball->GetPosition().y;
            if (ball->GetLinearVelocity().y > 0.5f)
                hit = true;
            lowest = std::min(lowest, y);
            if (hit)
                highestAfterImpact = std::max(highestAfterImpact, y);
        }
        EXPECT_EQ(c.bounces, hit) << "drop " << c.dropHeight;
        if (c.bounces)
        {
            EXPECT_GT(highestAfterImpact, 0.5f + 0.8f * c.dropHeight);
        }
    }
}

TEST_F(WorldStep, Step_TranslationLimit_ClampsTheStoredVelocity)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* body = Body(b2_dynamicBody, 0.0f, 0.0f);
    Circle(body, 0.5f);
    body->SetLinearVelocity(b2Vec2(10000.0f, 0.0f));

    world.Step(0.02f, 8, 3);

    // 100 units per step at most: 5000 units per second at 0.02 s.
    EXPECT_NEAR(5000.0f, body->GetLinearVelocity().x, 0.01f);
    EXPECT_NEAR(100.0f, body->GetPosition().x, 1e-3f);
}

TEST_F(WorldStep, Step_BodyThatMayNotSleep_KeepsItsIslandAwake)
{
    Ground();
    b2Body* bottom = Body(b2_dynamicBody, 0.0f, 0.515f);
    Box(bottom, 0.5f, 0.5f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 1.53f);
    def.allowSleep = false;
    b2Body* top = world.CreateBody(&def);
    Box(top, 0.5f, 0.5f);
    b2Body* alone = Body(b2_dynamicBody, 5.0f, 0.515f);
    Box(alone, 0.5f, 0.5f);

    StepFor(180);

    EXPECT_TRUE(top->IsAwake());
    EXPECT_TRUE(bottom->IsAwake());
    EXPECT_FALSE(alone->IsAwake());
}

TEST_F(WorldStep, Step_SleepingIsland_IsWokenByAnAwakeBodyTouchingIt)
{
    Ground();
    b2Body* sleeper = Body(b2_dynamicBody, 0.0f, 0.515f);
    Box(sleeper, 0.5f, 0.5f);
    StepFor(90);
    ASSERT_FALSE(sleeper->IsAwake());
    b2Vec2 rest = sleeper->GetPosition();

    StepFor(30);
    EXPECT_EQ(rest, sleeper->GetPosition());

    b2Body* falling = Body(b2_dynamicBody, 0.0f, 3.0f);
    Box(falling, 0.5f, 0.5f);
    bool woke = false;
    for (int32 i = 0; i < 60 && !woke; ++i)
    {
        world.Step(1.0f / 60.0f, 8, 3);
        woke = sleeper->IsAwake();
    }
    EXPECT_TRUE(woke);
}

// The trigger is made a sensor by its definition or afterwards by SetSensor:
// either way the world refreshes its overlaps with sleeping and static bodies.
TEST(WorldTrigger, Step_TriggerOfSleepingAndStaticBodies_StillReportsBeginAndEnd)
{
    for (bool byDefinition : { true, false })
    {
        SCOPED_TRACE(byDefinition ? "sensor by definition" : "sensor by SetSensor");
        b2TestWorld scene;
        RecordingListener listener;
        scene.world.SetContactListener(&listener);

        b2Body* trigger = scene.Body(b2_staticBody, 0.0f, 0.0f);
        b2PolygonShape square;
        square.SetAsBox(1.0f, 1.0f);
        b2FixtureDef triggerDef;
        triggerDef.shape = &square;
        triggerDef.isSensor = byDefinition;
        b2Fixture* triggerFixture = trigger->CreateFixture(&triggerDef, true);
        if (!byDefinition)
            triggerFixture->SetSensor(true);

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(10.0f, 0.0f);
        def.awake = false;
        scene.world.SetGravity(b2Vec2(0.0f, 0.0f));
        b2Body* sleeper = scene.world.CreateBody(&def);
        scene.Box(sleeper, 0.5f, 0.5f);
        scene.world.Step(1.0f / 60.0f, 8, 3);
        ASSERT_EQ(0, scene.world.GetContactCount());

        sleeper->SetTransform(b2Vec2(0.5f, 0.0f), 0.0f);
        scene.world.Step(1.0f / 60.0f, 8, 3);
        EXPECT_EQ(1, listener.Count("Begin"));
        EXPECT_FALSE(sleeper->IsAwake());

        sleeper->SetTransform(b2Vec2(1.8f, 0.0f), 0.0f);   // fat boxes still overlap
        scene.world.Step(1.0f / 60.0f, 8, 3);
        EXPECT_EQ(1, listener.Count("End"));
        EXPECT_FALSE(sleeper->IsAwake());
    }
}

class CreatingListener : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override
    {
        b2World* world = contact->GetFixtureA()->GetBody()->GetWorld();
        b2BodyDef def;
        createdBody = world->CreateBody(&def);
        b2RevoluteJointDef jd;
        jd.bodyA = contact->GetFixtureA()->GetBody();
        jd.bodyB = contact->GetFixtureB()->GetBody();
        createdJoint = world->CreateJoint(&jd);
        world->DestroyBody(contact->GetFixtureB()->GetBody());
        ++calls;
    }

    b2Body* createdBody = reinterpret_cast<b2Body*>(1);
    b2Joint* createdJoint = reinterpret_cast<b2Joint*>(1);
    int32 calls = 0;
};

TEST_F(WorldStep, Step_StructuralCallsFromListener_AreRefused)
{
    CreatingListener creating;
    world.SetContactListener(&creating);
    Ground();
    b2Body* box = Body(b2_dynamicBody, 0.0f, 0.4f);
    Box(box, 0.5f, 0.5f);

    world.Step(1.0f / 60.0f, 8, 3);

    EXPECT_EQ(1, creating.calls);
    EXPECT_EQ(nullptr, creating.createdBody);
    EXPECT_EQ(nullptr, creating.createdJoint);
    EXPECT_EQ(2, world.GetBodyCount());
    EXPECT_EQ(0, world.GetJointCount());
}

TEST_F(WorldStep, DestroyBody_WithJointsAndContacts_DestroysThemAndWakesTheOtherEnds)
{
    Ground();
    b2Body* hub = Body(b2_dynamicBody, 0.0f, 0.5f);
    Box(hub, 0.5f, 0.5f);
    b2Body* left = Body(b2_dynamicBody, -3.0f, 0.5f);
    Box(left, 0.5f, 0.5f);
    b2Body* right = Body(b2_dynamicBody, 3.0f, 0.5f);
    Box(right, 0.5f, 0.5f);
    for (b2Body* other : { left, right })
    {
        b2RevoluteJointDef jd;
        jd.bodyA = hub;
        jd.bodyB = other;
        jd.localAnchorA.Set(0.5f * other->GetPosition().x, 0.0f);
        jd.localAnchorB.Set(-0.5f * other->GetPosition().x, 0.0f);
        world.CreateJoint(&jd);
    }
    ASSERT_EQ(2, world.GetJointCount());
    StepFor(5);
    ASSERT_EQ(3, listener.Count("Begin"));
    left->SetAwake(false);
    right->SetAwake(false);

    world.DestroyBody(hub);

    EXPECT_EQ(0, world.GetJointCount());
    EXPECT_EQ(nullptr, world.GetJointList());
    EXPECT_EQ(nullptr, left->GetJointList());
    EXPECT_EQ(nullptr, right->GetJointList());
    EXPECT_TRUE(left->IsAwake());
    EXPECT_TRUE(right->IsAwake());
    EXPECT_EQ(1, listener.Count("End"));
    EXPECT_EQ(2, world.GetContactCount());
    StepFor(5);     // the world goes on without the hub
    EXPECT_EQ(3, world.GetBodyCount());
}

TEST_F(WorldStep, DestroyJoint_ThatKeptBodiesApart_LetsThemCollideAgain)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* a = Body(b2_dynamicBody, 0.0f, 0.0f);
    Box(a, 0.5f, 0.5f);
    b2Body* b = Body(b2_dynamicBody, 0.5f, 0.0f);
    Box(b, 0.5f, 0.5f);
    b2RevoluteJointDef jd;
    jd.bodyA = a;
    jd.bodyB = b;
    jd.localAnchorA.Set(0.25f, 0.0f);
    jd.localAnchorB.Set(-0.25f, 0.0f);
    b2Joint* joint = world.CreateJoint(&jd);
    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(0, listener.Count("Begin"));

    EXPECT_EQ(0, world.GetContactCount());

    // No proxy moves out of its fat box: the pair must still be found again.
    world.DestroyJoint(joint);
    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(1, listener.Count("Begin"));
}

// Every fixture of a mixed scene, with the query's brute-force answers.
class WorldQueries : public ::testing::Test, public b2TestWorld
{
protected:
    void SetUp() override
    {
        b2TestRandom random(7);
        for (int32 i = 0; i < 60; ++i)
        {
            b2BodyType type = (i % 3 == 0) ? b2_staticBody : b2_dynamicBody;
            b2Body* body = Body(type, random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), random.Range(0.0f, 3.0f));
            if (i % 2 == 0)
                Box(body, random.Range(0.2f, 1.5f), random.Range(0.2f, 1.5f));
            else
                Circle(body, random.Range(0.2f, 1.5f));
        }
        world.Step(0.0f, 8, 3);
    }

    std::vector<b2Fixture*> Fixtures()
    {
        std::vector<b2Fixture*> all;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                all.push_back(f);
        return all;
    }
};

class CollectQuery : public b2QueryCallback
{
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        found.insert(fixture);
        return true;
    }
    std::set<b2Fixture*> found;
};

TEST_F(WorldQueries, QueryAABB_RandomBoxes_AgreesWithBruteForce)
{
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    b2TestRandom random(11);
    for (int32 q = 0; q < 40; ++q)
    {
        b2AABB box = b2TestRandomBox(random, 22.0f, 8.0f);
        CollectQuery query;
        world.QueryAABB(&query, box);

        std::set<b2Fixture*> expected;
        for (b2Fixture* f : Fixtures())
            if (b2TestOverlap(broadPhase.GetFatAABB(f->GetProxy(0)->proxyId), box))
                expected.insert(f);
        EXPECT_EQ(expected, query.found) << "query " << q;
    }
}

class RayRecorder : public b2RayCastCallback
{
public:
    explicit RayRecorder(int32 mode) : m_mode(mode) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        hits.insert(fixture);
        ++calls;
        if (fraction < closest)
        {
            closest = fraction;
            closestFixture = fixture;
        }
        return m_mode < 0 ? -1.0f : (m_mode == 0 ? 0.0f : fraction);
    }

    std::set<b2Fixture*> hits;
    int32 calls = 0;
    float closest = 2.0f;
    b2Fixture* closestFixture = nullptr;

private:
    int32 m_mode;
};

TEST_F(WorldQueries, RayCast_CallbackResults_IgnoreStopOrClipAgainstBruteForce)
{
    b2TestRandom random(3);
    int32 rays = 0;
    for (int32 r = 0; r < 30; ++r)
    {
        b2Vec2 p1(random.Range(-25.0f, 25.0f), random.Range(-25.0f, 25.0f));
        b2Vec2 p2(random.Range(-25.0f, 25.0f), random.Range(-25.0f, 25.0f));

        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = p2;
        input.maxFraction = 1.0f;
        std::set<b2Fixture*> expected;
        float closest = 2.0f;
        for (b2Fixture* f : Fixtures())
        {
            b2RayCastOutput output;
            if (f->RayCast(&output, input, 0))
            {
                expected.insert(f);
                closest = std::min(closest, output.fraction);
            }
        }
        if (expected.empty())
            continue;
        ++rays;

        RayRecorder ignoreAll(-1);
        world.RayCast(&ignoreAll, p1, p2);
        EXPECT_EQ(expected, ignoreAll.hits);

        RayRecorder stopFirst(0);
        world.RayCast(&stopFirst, p1, p2);
        EXPECT_EQ(1, stopFirst.calls);

        RayRecorder clip(1);
        world.RayCast(&clip, p1, p2);
        EXPECT_FLOAT_EQ(closest, clip.closest);
    }
    EXPECT_GT(rays, 10);
}

struct BodyState
{
    b2Vec2 p;
    float a;
    b2Vec2 v;
    float w;
    bool awake;
};

std::vector<BodyState> SimulateMixedScene()
{
    b2TestWorld scene;
    scene.Ground();
    for (int32 row = 0; row < 4; ++row)
        for (int32 i = 0; i < 4 - row; ++i)
            scene.Box(scene.Body(b2_dynamicBody, -6.0f + 1.1f * (float)i + 0.55f * (float)row, 0.6f + 1.1f * (float)row), 0.5f, 0.5f);
    b2TestRandom random(5);
    for (int32 i = 0; i < 12; ++i)
        scene.Circle(scene.Body(b2_dynamicBody, random.Range(-2.0f, 6.0f), random.Range(2.0f, 8.0f)), random.Range(0.2f, 0.6f));
    b2Body* previous = scene.Body(b2_staticBody, 8.0f, 8.0f);
    for (int32 i = 0; i < 5; ++i)
    {
        b2Body* link = scene.Body(b2_dynamicBody, 8.5f + (float)i, 8.0f);
        scene.Box(link, 0.5f, 0.1f);
        b2RevoluteJointDef jd;
        jd.bodyA = previous;
        jd.bodyB = link;
        jd.localAnchorA = i == 0 ? b2Vec2(0.0f, 0.0f) : b2Vec2(0.5f, 0.0f);
        jd.localAnchorB.Set(-0.5f, 0.0f);
        scene.world.CreateJoint(&jd);
        previous = link;
    }
    scene.StepFor(120);

    std::vector<BodyState> states;
    for (b2Body* b = scene.world.GetBodyList(); b; b = b->GetNext())
        states.push_back({ b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake() });
    return states;
}

TEST(WorldDeterminism, Step_SameStartTwice_GivesBitIdenticalStates)
{
    std::vector<BodyState> first = SimulateMixedScene();
    std::vector<BodyState> second = SimulateMixedScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(0, memcmp(&first[i].p, &second[i].p, sizeof(b2Vec2))) << i;
        EXPECT_EQ(0, memcmp(&first[i].a, &second[i].a, sizeof(float))) << i;
        EXPECT_EQ(0, memcmp(&first[i].v, &second[i].v, sizeof(b2Vec2))) << i;
        EXPECT_EQ(0, memcmp(&first[i].w, &second[i].w, sizeof(float))) << i;
        EXPECT_EQ(first[i].awake, second[i].awake) << i;
    }
}
}
