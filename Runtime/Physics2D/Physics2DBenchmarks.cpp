// The manager's fixed step and its per-frame interpolation against plain
// loops doing the same work: the same world stepped directly with each awake
// body's pose written into its transform, and the same poses computed and set.
// The polygon collider's rebuild against tessellating the same outline and
// creating its pieces directly. The contact listener's step and reports
// against the solver's own listener and a walk of the touching contacts that
// sends the same stay messages. The queries against the solver's own ray
// cast.

#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "External/Tess2/Tess2.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/Physics2DQueryBenchmarkSupport.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
    const int kBodyCount = 1000;
    const int kStepCount = 300;
    const float kStepTime = 0.02F;

    // A 20-wide lattice of unit-mass boxes above a floor of the ground body.
    Vector3f PileStart(int i) { return Vector3f(-10.0F + 0.6F * (i % 20) + 0.01F * (i / 20), 1.5F + 0.6F * (i / 20), 1.5F); }

    void AddBox(b2Body& body)
    {
        b2PolygonShape box;
        box.SetAsBox(0.25F, 0.25F);
        b2FixtureDef def;
        def.shape = &box;
        def.density = 4.0F;  // mass 1, as the rigid body's own
        body.CreateFixture(&def, true);
    }

    void AddFloor()
    {
        b2PolygonShape floor;
        floor.SetAsBox(20.0F, 0.5F);  // top at y 0.5
        b2FixtureDef def;
        def.shape = &floor;
        GetPhysicsGroundBody2D()->CreateFixture(&def, false);
    }

    struct Scene
    {
        std::vector<Zuvev::GameObject*> gameObjects;
        std::vector<Rigidbody2D*> rigidbodies;
        std::vector<b2Body*> bodies;

        ~Scene()
        {
            for (Zuvev::GameObject* gameObject : gameObjects)
                DestroyObjectHighLevel(gameObject);
            RestartPhysics2DState();
        }
    };

    // Rigid bodies with their boxes (ours) or plain transforms beside bodies made in the solver (the baseline).
    void MakePile(Scene& scene, bool withRigidbodies)
    {
        EnsurePhysics2DInitialized();
        RestartPhysics2DState();
        AddFloor();
        for (int i = 0; i < kBodyCount; ++i)
        {
            Zuvev::GameObject& gameObject =
                withRigidbodies ? CreateGameObject("Box", "Transform", "Rigidbody2D", nullptr) : CreateGameObject("Box", "Transform", nullptr);
            gameObject.GetComponentTransform().SetPosition(PileStart(i));
            scene.gameObjects.push_back(&gameObject);
            b2Body* body = nullptr;
            if (withRigidbodies)
            {
                Rigidbody2D* rigidbody = gameObject.QueryComponent<Rigidbody2D>();
                scene.rigidbodies.push_back(rigidbody);
                body = rigidbody->GetBody();
            }
            else
            {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(PileStart(i).x, PileStart(i).y);
                def.angularDamping = 0.05F;
                body = GetPhysicsWorld2D()->CreateBody(&def);
            }
            AddBox(*body);
            scene.bodies.push_back(body);
        }
    }
}

static void BM_Physics2DFixedUpdate(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            Scene scene;
            MakePile(scene, true);
            Physics2DManager& manager = *GetPhysicsManager2D();
            state.ResumeTiming();
            for (int step = 0; step < kStepCount; ++step)
                manager.FixedUpdate();
            state.PauseTiming();
            benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Physics2DFixedUpdate)->Unit(benchmark::kMillisecond);

static void BM_Physics2DFixedUpdate_Baseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            Scene scene;
            MakePile(scene, false);
            b2World& world = *GetPhysicsWorld2D();
            state.ResumeTiming();
            for (int step = 0; step < kStepCount; ++step)
            {
                world.Step(kStepTime, 8, 3);
                for (int i = 0; i < kBodyCount; ++i)
                {
                    const b2Body& body = *scene.bodies[i];
                    if (!body.IsAwake())
                        continue;
                    Transform& transform = scene.gameObjects[i]->GetComponentTransform();
                    const float z = transform.GetPosition().z;
                    transform.SetPositionAndRotationSafe(Vector3f(body.GetPosition().x, body.GetPosition().y, z),
                                                         AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), body.GetAngle()));
                }
            }
            state.PauseTiming();
            benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Physics2DFixedUpdate_Baseline)->Unit(benchmark::kMillisecond);

namespace
{
    // Interpolating bodies between two poses, a third of a step after the
    // last fixed step, on a manual clock.
    struct InterpolationScene
    {
        InterpolationScene(bool withRigidbodies)
        {
            EnsurePhysics2DInitialized();
            RestartPhysics2DState();
            time = static_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            time->Reset();
            SetManagerPtrInContext(ManagerContext::kTimeManager, time);
            StartTimeManagerAtZero(*time);
            RunFramesUntil(*time, *clock, kStepTime / 3.0);
            for (int i = 0; i < kBodyCount; ++i)
            {
                Zuvev::GameObject& gameObject = withRigidbodies ? CreateGameObject("Body", "Transform", "Rigidbody2D", nullptr)
                                                                : CreateGameObject("Body", "Transform", nullptr);
                gameObject.GetComponentTransform().SetPosition(PileStart(i));
                gameObjects.push_back(&gameObject);
                RigidbodyMovementState2D::Pose previous{PileStart(i), Quaternionf()};
                RigidbodyMovementState2D::Pose target{PileStart(i) + Vector3f(0.1F, -0.2F, 0.0F),
                                                      AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.01F * (float)i)};
                previousPoses.push_back(previous);
                targetPoses.push_back(target);
                if (!withRigidbodies)
                    continue;
                Rigidbody2D& rigidbody = *gameObject.QueryComponent<Rigidbody2D>();
                rigidbody.SetInterpolation(Rigidbody2D::kInterpolate);
                rigidbody.SetGravityScale(0.0F);
            }
            if (!withRigidbodies)
                return;
            GetPhysicsManager2D()->FixedUpdate();
            for (size_t i = 0; i < gameObjects.size(); ++i)
            {
                RigidbodyMovementState2D& movement = gameObjects[i]->QueryComponent<Rigidbody2D>()->GetMovementState();
                movement.m_PreviousPose = previousPoses[i];
                movement.m_TargetPose = targetPoses[i];
                movement.m_InterpolationValid = true;
            }
        }
        ~InterpolationScene()
        {
            for (Zuvev::GameObject* gameObject : gameObjects)
                DestroyObjectHighLevel(gameObject);
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            DestroySingleObject(time);
            RestartPhysics2DState();
        }

        ScopedManualTimeSource clock;
        TimeManager* time = nullptr;
        std::vector<Zuvev::GameObject*> gameObjects;
        std::vector<RigidbodyMovementState2D::Pose> previousPoses;
        std::vector<RigidbodyMovementState2D::Pose> targetPoses;
    };
}

static void BM_Physics2DInterpolation(benchmark::State& state)
{
    InterpolationScene scene(true);
    Physics2DManager& manager = *GetPhysicsManager2D();
    for (auto _ : state)
        manager.DynamicUpdate();
    benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
    state.SetItemsProcessed(state.iterations() * kBodyCount);
}
BENCHMARK(BM_Physics2DInterpolation);

static void BM_Physics2DInterpolation_Baseline(benchmark::State& state)
{
    InterpolationScene scene(false);
    for (auto _ : state)
    {
        const TimeManager& time = *scene.time;
        const float elapsed = (float)(time.GetFrameTime() - time.GetFixedTime());
        const float ratio = elapsed / time.GetFixedDeltaTime();
        const float t = ratio < 0.0F ? 0.0F : (ratio > 1.0F ? 1.0F : ratio);
        for (int i = 0; i < kBodyCount; ++i)
        {
            Transform& transform = scene.gameObjects[i]->GetComponentTransform();
            Vector3f position = Lerp(scene.previousPoses[i].position, scene.targetPoses[i].position, t);
            position.z = transform.GetPosition().z;
            transform.SetPositionAndRotationSafe(position, Slerp(scene.previousPoses[i].rotation, scene.targetPoses[i].rotation, t));
        }
    }
    benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
    state.SetItemsProcessed(state.iterations() * kBodyCount);
}
BENCHMARK(BM_Physics2DInterpolation_Baseline);

namespace
{
    const int kOutlinePointCount = 64;

    // A concave star of 64 points: radii 2 and 1 in turn.
    Polygon2DPath StarOutline()
    {
        Polygon2DPath path(kMemTempAlloc);
        for (int i = 0; i < kOutlinePointCount; ++i)
        {
            const float angle = 6.2831853F * (float)i / (float)kOutlinePointCount;
            const float radius = (i % 2) == 0 ? 2.0F : 1.0F;
            path.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
        }
        return path;
    }
}

static void BM_PolygonColliderBuild(benchmark::State& state)
{
    EnsurePhysics2DInitialized();
    RestartPhysics2DState();
    Zuvev::GameObject& gameObject = CreateGameObject("Outline", "Transform", "Rigidbody2D", "PolygonCollider2D", nullptr);
    PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
    polygon.m_Points.SetPath(0, StarOutline());
    for (auto _ : state)
        polygon.RecreateCollider(false, nullptr);
    state.counters["pieces"] = (double)polygon.GetFixtures().size();
    DestroyObjectHighLevel(&gameObject);
    RestartPhysics2DState();
}
BENCHMARK(BM_PolygonColliderBuild);

static void BM_PolygonColliderBuild_Baseline(benchmark::State& state)
{
    EnsurePhysics2DInitialized();
    RestartPhysics2DState();
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* body = GetPhysicsWorld2D()->CreateBody(&bodyDef);
    const Polygon2DPath outline = StarOutline();
    std::vector<b2Vec2> points;
    for (const Vector2f& p : outline)
        points.push_back(b2Vec2(p.x, p.y));
    int pieces = 0;
    for (auto _ : state)
    {
        while (b2Fixture* fixture = body->GetFixtureList())
            body->DestroyFixture(fixture, false);
        TESStesselator* tess = tessNewTess(nullptr);
        tessAddContour(tess, 2, points.data(), (int)sizeof(b2Vec2), (int)points.size());
        tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, 8, 2, nullptr);
        pieces = tessGetElementCount(tess);
        const TESSindex* elements = tessGetElements(tess);
        const TESSreal* vertices = tessGetVertices(tess);
        for (int e = 0; e < pieces; ++e)
        {
            b2Vec2 piece[8];
            int count = 0;
            while (count < 8 && elements[e * 8 + count] != TESS_UNDEF)
            {
                const TESSindex index = elements[e * 8 + count];
                piece[count++].Set(vertices[index * 2], vertices[index * 2 + 1]);
            }
            b2PolygonShape shape;
            shape.Set(piece, count);
            b2FixtureDef def;
            def.shape = &shape;
            def.density = 1.0F;
            body->CreateFixture(&def, false);
        }
        body->ResetMassData();
        tessDeleteTess(tess);
    }
    state.counters["pieces"] = (double)pieces;
    GetPhysicsWorld2D()->DestroyBody(body);
    RestartPhysics2DState();
}
BENCHMARK(BM_PolygonColliderBuild_Baseline);

namespace
{
    const int kContactBoxCount = 500;
    const int kContactRowLength = 100;
    const int kContactStepCount = 60;

    // 500 unit boxes that never sleep, in five brick-laid rows of 100 on a
    // ground chain, each row sliding the other way from the one below it:
    // about 1,500 touching pairs, every box and the chain with native
    // handlers of the six messages.
    struct ContactScene
    {
        ContactScene()
        {
            EnsurePhysics2DInitialized();
            RestartPhysics2DState();
            ContactMessages2D() = ContactMessageRecorder2D();
            Zuvev::GameObject& ground = CreateGameObject("Ground", "Transform", "EdgeCollider2D", nullptr);
            gameObjects.push_back(&ground);
            std::vector<Vector2f> points;
            for (int i = 0; i <= 160; ++i)
                points.push_back(Vector2f(-20.0F + (float)i, 0.0F));
            ground.QueryComponent<EdgeCollider2D>()->SetPoints(points.data(), (int)points.size());
            for (int i = 0; i < kContactBoxCount; ++i)
            {
                const int row = i / kContactRowLength;
                Zuvev::GameObject& box = CreateGameObject("Box", "Transform", "BoxCollider2D", "Rigidbody2D", nullptr);
                box.GetComponentTransform().SetPosition(Vector3f((float)(i % kContactRowLength) + 0.5F * (float)(row % 2), 0.5F + (float)row, 0.0F));
                Rigidbody2D& rigidbody = *box.QueryComponent<Rigidbody2D>();
                rigidbody.SetSleepMode(Rigidbody2D::kNeverSleep);
                rigidbody.SetVelocity(Vector2f((row % 2) == 0 ? 1.0F : -1.0F, 0.0F));
                gameObjects.push_back(&box);
            }
            // The contacts start touching in the first step.
            GetPhysicsWorld2D()->Step(kStepTime, 8, 3);
            GetCollisionListener2D()->ReportCollisions();
        }
        ~ContactScene()
        {
            for (Zuvev::GameObject* gameObject : gameObjects)
                DestroyObjectHighLevel(gameObject);
            RestartPhysics2DState();
        }
        static int TouchingPairs()
        {
            int touching = 0;
            for (b2Contact* contact = GetPhysicsWorld2D()->GetContactList(); contact != nullptr; contact = contact->GetNext())
                touching += contact->IsTouching() ? 1 : 0;
            return touching;
        }

        std::vector<Zuvev::GameObject*> gameObjects;
    };
}

namespace
{
    // Times kContactStepCount world steps of fresh scenes, each followed by
    // report(world); listener null keeps the contact listener of the state.
    template<class Report>
    void RunContactSteps(benchmark::State& state, b2ContactListener* listener, Report report)
    {
        int pairs = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            {
                ContactScene scene;
                b2World& world = *GetPhysicsWorld2D();
                if (listener != nullptr)
                    world.SetContactListener(listener);
                state.ResumeTiming();
                for (int step = 0; step < kContactStepCount; ++step)
                {
                    world.Step(kStepTime, 8, 3);
                    report(world);
                }
                state.PauseTiming();
                pairs = ContactScene::TouchingPairs();
            }
            state.ResumeTiming();
        }
        state.counters["pairs"] = (double)pairs;
        state.counters["messages"] = (double)ContactMessages2D().received;
    }
}

static void BM_ContactReports(benchmark::State& state)
{
    RunContactSteps(state, nullptr, [](b2World&) { GetCollisionListener2D()->ReportCollisions(); });
}
BENCHMARK(BM_ContactReports)->Unit(benchmark::kMillisecond);

static void BM_ContactReports_Baseline(benchmark::State& state)
{
    b2ContactListener defaultListener;
    RunContactSteps(state, &defaultListener, [](b2World& world) {
        for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext())
        {
            if (!contact->IsTouching())
                continue;
            MessageData data;
            data.type = MessageIdentifier::kCollision2DParameter;
            data.data = reinterpret_cast<intptr_t>(contact);
            for (const b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()})
                static_cast<Collider2D*>(fixture->GetUserData())->GetGameObject().SendMessageAny(kCollisionStay2D, data);
        }
    });
}
BENCHMARK(BM_ContactReports_Baseline)->Unit(benchmark::kMillisecond);

// A ray along one row of the 10,000-box grid, through its 100 boxes: the
// manager's RaycastAll against the solver's ray cast with a callback that
// collects each fixture's point, normal and fraction, then sorts them.
namespace
{
    struct RaycastAllScene
    {
        RaycastAllScene()
        {
            EnsurePhysics2DInitialized();
            RestartPhysics2DState();
            grid = new BoxGrid2D();
        }
        ~RaycastAllScene()
        {
            delete grid;
            RestartPhysics2DState();
        }
        BoxGrid2D* grid = nullptr;
    };
    const Vector2f kRowStart(-1.0F, 50.1F);
    const Vector2f kRowEnd(101.0F, 50.1F);

    struct CollectingRayCast : b2RayCastCallback
    {
        struct Hit
        {
            b2Fixture* fixture;
            b2Vec2 point;
            b2Vec2 normal;
            float fraction;
        };
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            hits.push_back(Hit{fixture, point, normal, fraction});
            return 1.0F;
        }
        std::vector<Hit> hits;
    };
}

static void BM_RaycastAll2D(benchmark::State& state)
{
    RaycastAllScene scene;
    Physics2DManager& manager = *GetPhysicsManager2D();
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    const Vector2f direction = kRowEnd - kRowStart;
    for (auto _ : state)
    {
        hits.clear();
        manager.RaycastAll(kRowStart, direction, Magnitude(direction), -1, -INFINITY, INFINITY, false, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    if (hits.size() != BoxGrid2D::kSide)
        state.SkipWithError("the ray should cross one row");
}
BENCHMARK(BM_RaycastAll2D);

static void BM_RaycastAll2D_Baseline(benchmark::State& state)
{
    RaycastAllScene scene;
    b2World& world = *GetPhysicsWorld2D();
    CollectingRayCast callback;
    for (auto _ : state)
    {
        callback.hits.clear();
        world.RayCast(&callback, b2Vec2(kRowStart.x, kRowStart.y), b2Vec2(kRowEnd.x, kRowEnd.y));
        std::sort(callback.hits.begin(), callback.hits.end(),
                  [](const CollectingRayCast::Hit& a, const CollectingRayCast::Hit& b) { return a.fraction < b.fraction; });
        benchmark::DoNotOptimize(callback.hits.data());
    }
    if (callback.hits.size() != BoxGrid2D::kSide)
        state.SkipWithError("the ray should cross one row");
}
BENCHMARK(BM_RaycastAll2D_Baseline);
