#include "Platform/Physics3D/PhysX.h"
#include "Platform/Physics3D/Testing/RecordingSimulationEventCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace physx;

namespace
{
// Counts the kit's live blocks, so that a test sees every one come back.
class CountingAllocator : public PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        ++total;
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* ptr) override
    {
        --live;
        std::free(ptr);
    }
    std::atomic<int> live{0}, total{0};
};

class RecordingErrors : public PxErrorCallback
{
public:
    void reportError(PxErrorCode::Enum code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        messages.push_back(message);
    }
    std::vector<int> codes;
    std::vector<std::string> messages;
};

// Runs each task on one worker thread, which sleeps until a task comes.
class WorkerDispatcher : public PxCpuDispatcher
{
public:
    WorkerDispatcher()
        : m_Thread([this] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              for (;;)
              {
                  m_Wake.wait(lock, [this] { return m_Stop || !m_Tasks.empty(); });
                  if (m_Tasks.empty())
                      return;
                  PxBaseTask* task = m_Tasks.front();
                  m_Tasks.pop_front();
                  lock.unlock();
                  task->run();
                  task->release();
                  lock.lock();
              }
          })
    {
    }
    ~WorkerDispatcher() override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    void submitTask(PxBaseTask& task) override
    {
        ++ran;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back(&task);
        }
        m_Wake.notify_one();
    }
    PxU32 getWorkerCount() const override { return 1; }
    std::atomic<int> ran{0}; // tasks submitted

private:
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<PxBaseTask*> m_Tasks;
    bool m_Stop = false;
    std::thread m_Thread;
};

// The engine's rules in small: word 0 holds the layer (bits 0-7) and the
// requested report flags (<< 8); word 2 bit 4 turns collisions off; layers
// 8 and 9 never meet.
PxFilterFlags TestShader(PxFilterObjectAttributes a0, PxFilterData d0, PxFilterObjectAttributes a1, PxFilterData d1,
                         PxPairFlags& flags, const void*, PxU32)
{
    const PxU32 l0 = d0.word0 & 0xFF, l1 = d1.word0 & 0xFF;
    if ((d0.word2 & 0x10) || (d1.word2 & 0x10) || (l0 == 8 && l1 == 9) || (l0 == 9 && l1 == 8))
        return PxFilterFlags(PxFilterFlag::eSUPPRESS);
    PxU16 f = PxU16((d0.word0 | d1.word0) >> 8);
    if ((a0 | a1) & PxFilterObjectFlag::eTRIGGER)
        f |= 0x14;
    else
        f |= 0x401;
    flags = PxPairFlags(f);
    return PxFilterFlags(PxFilterFlag::eDEFAULT);
}

class Physics3DTest : public ::testing::Test
{
protected:
    void SetUp() override { Create(nullptr); }
    void TearDown() override { Destroy(); }

    void Create(PxCpuDispatcher* dispatcher)
    {
        foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
        ASSERT_NE(foundation, nullptr);
        physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale());
        ASSERT_NE(physics, nullptr);
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = PxVec3(0, -9.81f, 0);
        desc.filterShader = TestShader;
        desc.cpuDispatcher = dispatcher;
        desc.simulationEventCallback = &events;
        scene = physics->createScene(desc);
        ASSERT_NE(scene, nullptr);
        material = physics->createMaterial(0.6f, 0.6f, 0);
    }

    void Destroy()
    {
        if (physics)
            physics->release();
        if (foundation)
            foundation->release();
        physics = nullptr;
        foundation = nullptr;
        EXPECT_EQ(allocator.live.load(), 0) << "the kit leaked blocks";
    }

    PxRigidStatic* Floor(PxReal topY = 0, PxU32 word0 = 0)
    {
        PxRigidStatic* floor = physics->createRigidStatic(PxTransform(PxVec3(0, topY - 0.5f, 0)));
        PxShape* shape = floor->createShape(PxBoxGeometry(20, 0.5f, 20), *material);
        shape->setSimulationFilterData(PxFilterData(word0, 0, 0, 0));
        shape->setContactOffset(0.01f);
        scene->addActor(*floor);
        return floor;
    }

    PxRigidDynamic* Sphere(const PxVec3& at, PxReal radius = 0.5f, PxU32 word0 = 0, PxShape** shapeOut = nullptr)
    {
        PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(at));
        PxShape* shape = body->createShape(PxSphereGeometry(radius), *material);
        shape->setSimulationFilterData(PxFilterData(word0, 0, 0, 0));
        shape->setContactOffset(0.01f);
        PxRigidBodyExt::setMassAndUpdateInertia(*body, 1);
        scene->addActor(*body);
        if (shapeOut)
            *shapeOut = shape;
        return body;
    }

    void Step(int count = 1, PxReal dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            scene->fetchResults(true);
        }
    }

    int CountContacts(PxPairFlag::Enum event) const
    {
        int n = 0;
        for (const auto& c : events.contacts)
            n += c.events.isSet(event) ? 1 : 0;
        return n;
    }

    CountingAllocator allocator;
    RecordingErrors errors;
    RecordingSimulationEventCallback events;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxScene* scene = nullptr;
    PxMaterial* material = nullptr;
};

TEST_F(Physics3DTest, SphereDroppedOnStaticBox_RestsOnItsTopAndSleeps)
{
    Floor(0);
    PxRigidDynamic* ball = Sphere(PxVec3(0, 3, 0));
    EXPECT_GT(allocator.live.load(), 0) << "Bullet's blocks come from the callback";
    Step(400);
    const PxReal y = ball->getGlobalPose().p.y;
    // Contacts begin at the contact offsets: resting there is no gap.
    EXPECT_NEAR(y, 0.5f, 0.02f);
    EXPECT_TRUE(ball->isSleeping());
    EXPECT_EQ(CountContacts(PxPairFlag::eNOTIFY_TOUCH_FOUND), 0) << "the floor and ball asked for no reports";
}

TEST_F(Physics3DTest, SuppressedPair_NeitherTouchesNorReports)
{
    Floor(0, 8 | (0x1C << 8));
    PxRigidDynamic* ball = Sphere(PxVec3(0, 1, 0), 0.5f, 9 | (0x1C << 8));
    Step(60);
    EXPECT_LT(ball->getGlobalPose().p.y, -1.0f) << "the ball fell through";
    EXPECT_TRUE(events.contacts.empty());
}

TEST_F(Physics3DTest, FoundPersistsLostAndPoints_AsTheFlagsAsk)
{
    struct Case
    {
        PxU32 requested;
        bool persists, points;
    } cases[] = {{0x14, false, false}, {0x1C, true, false}, {0x214, false, true}};
    for (const Case& c : cases)
    {
        Destroy();
        events.Clear();
        Create(nullptr);
        Floor(0);
        PxRigidDynamic* ball = Sphere(PxVec3(0, 0.6f, 0), 0.5f, c.requested << 8);
        Step(10);
        ASSERT_EQ(CountContacts(PxPairFlag::eNOTIFY_TOUCH_FOUND), 1) << c.requested;
        EXPECT_EQ(CountContacts(PxPairFlag::eNOTIFY_TOUCH_PERSISTS) > 0, c.persists) << c.requested;
        const auto& found = events.contacts.front();
        EXPECT_EQ(!found.points.empty(), c.points) << c.requested;
        if (c.points)
        {
            // The floor was made first: the normal points from the ball to it.
            EXPECT_NEAR(found.points[0].normal.y, -1, 1e-3f);
            EXPECT_EQ(found.header.actors[1], ball);
        }
        ball->setGlobalPose(PxTransform(PxVec3(0, 5, 0)));
        events.Clear();
        Step(1);
        EXPECT_EQ(CountContacts(PxPairFlag::eNOTIFY_TOUCH_LOST), 1) << c.requested;
    }
}

TEST_F(Physics3DTest, TriggerPair_ReportsFoundThenLost_AndNeverPushes)
{
    PxRigidStatic* zone = physics->createRigidStatic(PxTransform(PxVec3(0, 0, 0)));
    PxShape* trigger = zone->createShape(PxBoxGeometry(1, 1, 1), *material,
                                         PxShapeFlags(static_cast<PxU8>(PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE)));
    scene->addActor(*zone);
    PxShape* ballShape = nullptr;
    PxRigidDynamic* ball = Sphere(PxVec3(0, 2, 0), 0.25f, 0, &ballShape);
    bool found = false, lost = false;
    for (int i = 0; i < 120 && !lost; ++i)
    {
        Step(1);
        for (const PxTriggerPair& t : events.triggers)
        {
            EXPECT_EQ(t.triggerShape, trigger);
            EXPECT_EQ(t.otherShape, ballShape);
            EXPECT_EQ(t.otherActor, ball);
            if (t.status == PxPairFlag::eNOTIFY_TOUCH_FOUND)
                found = true;
            if (t.status == PxPairFlag::eNOTIFY_TOUCH_LOST)
            {
                EXPECT_TRUE(found) << "lost before found";
                lost = true;
            }
        }
        events.triggers.clear();
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(lost);
    EXPECT_LT(ball->getGlobalPose().p.y, -1.0f) << "the ball fell through the trigger";
    EXPECT_TRUE(events.contacts.empty());
}

TEST_F(Physics3DTest, ShapeRemovedWhileTouching_ReportsLostWithRemovedFlag)
{
    Floor(0);
    PxShape* ballShape = nullptr;
    PxRigidDynamic* ball = Sphere(PxVec3(0, 0.55f, 0), 0.5f, 0x14 << 8, &ballShape);
    Step(5);
    ASSERT_EQ(CountContacts(PxPairFlag::eNOTIFY_TOUCH_FOUND), 1);
    events.Clear();
    ball->detachShape(*ballShape);
    Step(1);
    ASSERT_EQ(events.contacts.size(), 1u);
    const auto& lost = events.contacts[0];
    EXPECT_TRUE(lost.events.isSet(PxPairFlag::eNOTIFY_TOUCH_LOST));
    EXPECT_EQ(lost.shapes[1], ballShape);
    EXPECT_TRUE(lost.flags.isSet(PxContactPairFlag::eREMOVED_SHAPE_1));
    EXPECT_FALSE(lost.flags.isSet(PxContactPairFlag::eREMOVED_SHAPE_0));
    ballShape->release();

    // A whole actor removed: both its shape and the actor are flagged.
    events.Clear();
    PxRigidDynamic* other = Sphere(PxVec3(3, 0.55f, 0), 0.5f, 0x14 << 8);
    Step(5);
    events.Clear();
    scene->removeActor(*other);
    Step(1);
    ASSERT_EQ(events.contacts.size(), 1u);
    EXPECT_TRUE(events.contacts[0].header.flags.isSet(PxContactPairHeaderFlag::eREMOVED_ACTOR_1));
    other->release();
}

TEST_F(Physics3DTest, ShapesOfOneActor_AreFilteredOneByOne)
{
    Floor(0, 9);
    // Shape a (layer 8) never meets the floor (layer 9); shape b (layer 0) does.
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0, 1, 0)));
    PxShape* a = body->createShape(PxBoxGeometry(0.5f, 0.5f, 0.5f), *material);
    PxShape* b = body->createShape(PxBoxGeometry(0.5f, 0.5f, 0.5f), *material);
    a->setLocalPose(PxTransform(PxVec3(-0.5f, 0, 0)));
    b->setLocalPose(PxTransform(PxVec3(0.5f, 0, 0)));
    a->setSimulationFilterData(PxFilterData(8 | (0x14 << 8), 0, 0, 0));
    b->setSimulationFilterData(PxFilterData(0x14 << 8, 0, 0, 0));
    PxRigidBodyExt::setMassAndUpdateInertia(*body, 1);
    scene->addActor(*body);
    Step(200);
    EXPECT_GT(body->getGlobalPose().p.y, -1.0f) << "shape b holds the body on the floor";
    const PxReal aY = (body->getGlobalPose() * a->getLocalPose()).p.y;
    EXPECT_LT(aY, 0.3f) << "shape a hangs through the floor (resting on it would leave it at 0.5)";
    ASSERT_FALSE(events.contacts.empty());
    for (const auto& c : events.contacts)
        EXPECT_EQ(c.shapes[1], b) << "only shape b touches the floor";
}

TEST_F(Physics3DTest, ReleasedMaterial_LivesOnWhileAShapeUsesIt)
{
    PxMaterial* bouncy = physics->createMaterial(0.2f, 0.2f, 0.9f);
    PxRigidDynamic* ball = Sphere(PxVec3(0, 1, 0));
    PxShape* shape = nullptr;
    ball->getShapes(&shape, 1);
    shape->setMaterials(&bouncy, 1);
    EXPECT_EQ(bouncy->getReferenceCount(), 2u);
    const PxU32 before = physics->getNbMaterials();
    bouncy->release();
    EXPECT_EQ(physics->getNbMaterials(), before) << "the shape still holds it";
    PxMaterial* held = nullptr;
    ASSERT_EQ(shape->getMaterials(&held, 1), 1);
    EXPECT_FLOAT_EQ(held->getRestitution(), 0.9f);
    Floor(0);
    Step(30); // contacts read the material
    ball->release();
    EXPECT_EQ(physics->getNbMaterials(), before - 1) << "gone with its last shape";
}

TEST_F(Physics3DTest, MassProperties_BoxOfMassSix_GetsTheExactTensor)
{
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform());
    body->createShape(PxBoxGeometry(0.5f, 1, 1.5f), *material);
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 6));
    EXPECT_FLOAT_EQ(body->getMass(), 6);
    const PxVec3 i = body->getMassSpaceInertiaTensor();
    EXPECT_NEAR(i.x, 6.5f, 1e-4f);
    EXPECT_NEAR(i.y, 5.0f, 1e-4f);
    EXPECT_NEAR(i.z, 2.5f, 1e-4f);

    // Two spheres side by side: the centre between them, the frame kept.
    PxRigidDynamic* pair = physics->createRigidDynamic(PxTransform(PxVec3(1, 2, 3)));
    PxShape* a = pair->createShape(PxSphereGeometry(0.5f), *material);
    PxShape* b = pair->createShape(PxSphereGeometry(0.5f), *material);
    a->setLocalPose(PxTransform(PxVec3(-1, 0, 0)));
    b->setLocalPose(PxTransform(PxVec3(1, 0, 0)));
    PxRigidBodyExt::setMassAndUpdateInertia(*pair, 2);
    const PxTransform cm = pair->getCMassLocalPose();
    EXPECT_NEAR(cm.p.magnitude(), 0, 1e-5f);
    const PxVec3 ip = pair->getMassSpaceInertiaTensor();
    // Each sphere: 2/5 m r^2 = 0.1, and 1 * 1^2 off the axis.
    const PxReal sorted[3] = {std::min({ip.x, ip.y, ip.z}), 0, std::max({ip.x, ip.y, ip.z})};
    EXPECT_NEAR(sorted[0], 0.2f, 1e-4f);
    EXPECT_NEAR(sorted[2], 2.2f, 1e-4f);
    EXPECT_NEAR(pair->getGlobalPose().p.x, 1, 1e-5f) << "the actor frame did not move";

    // Without simulation shapes: unit inertia.
    PxRigidDynamic* empty = physics->createRigidDynamic(PxTransform());
    empty->createShape(PxSphereGeometry(1), *material, PxShapeFlags(static_cast<PxU8>(PxShapeFlag::eTRIGGER_SHAPE)));
    PxRigidBodyExt::setMassAndUpdateInertia(*empty, 3);
    EXPECT_EQ(empty->getMassSpaceInertiaTensor(), PxVec3(1, 1, 1));
}

TEST_F(Physics3DTest, CombineModes_DecideSlidingOrSticking)
{
    // A box on a 30 degree slope slides when the combined friction is
    // below tan 30 = 0.577 and sticks above it.
    struct Case
    {
        PxReal boxFriction, slopeFriction;
        PxCombineMode::Enum mode;
        bool slides;
    } cases[] = {
        {0.9f, 0.1f, PxCombineMode::eAVERAGE, true}, // 0.5
        {0.9f, 0.4f, PxCombineMode::eAVERAGE, false}, // 0.65
        {0.9f, 0.3f, PxCombineMode::eMIN, true},
        {0.9f, 0.3f, PxCombineMode::eMAX, false},
        {0.9f, 0.7f, PxCombineMode::eMULTIPLY, false}, // 0.63
        {0.9f, 0.5f, PxCombineMode::eMULTIPLY, true}, // 0.45
    };
    for (const Case& c : cases)
    {
        Destroy();
        Create(nullptr);
        const PxQuat tilt(30 * 3.14159265f / 180, PxVec3(0, 0, 1));
        PxMaterial* slopeMaterial = physics->createMaterial(c.slopeFriction, c.slopeFriction, 0);
        PxMaterial* boxMaterial = physics->createMaterial(c.boxFriction, c.boxFriction, 0);
        boxMaterial->setFrictionCombineMode(c.mode);
        PxRigidStatic* slope = physics->createRigidStatic(PxTransform(PxVec3(0, 0, 0), tilt));
        slope->createShape(PxBoxGeometry(10, 0.5f, 10), *slopeMaterial);
        scene->addActor(*slope);
        PxRigidDynamic* box = physics->createRigidDynamic(PxTransform(tilt.rotate(PxVec3(0, 0.75f, 0)), tilt));
        box->createShape(PxBoxGeometry(0.25f, 0.25f, 0.25f), *boxMaterial);
        PxRigidBodyExt::setMassAndUpdateInertia(*box, 1);
        scene->addActor(*box);
        const PxVec3 start = box->getGlobalPose().p;
        Step(60);
        const PxReal moved = (box->getGlobalPose().p - start).magnitude();
        EXPECT_EQ(moved > 0.3f, c.slides) << "mode " << c.mode << " friction " << c.boxFriction << "/" << c.slopeFriction
                                          << " moved " << moved;
    }
}

TEST_F(Physics3DTest, Restitution_BounceHeightIsRestitutionSquared)
{
    const PxReal e = 0.8f;
    material->setRestitution(e);
    material->setRestitutionCombineMode(PxCombineMode::eMAX);
    Floor(0);
    const PxReal drop = 2;
    PxRigidDynamic* ball = Sphere(PxVec3(0, 0.5f + drop, 0), 0.5f);
    PxReal peak = 0;
    bool bounced = false;
    for (int i = 0; i < 2000; ++i)
    {
        Step(1, 1.0f / 240);
        const PxReal vy = ball->getLinearVelocity().y;
        if (vy > 0)
            bounced = true;
        if (bounced)
            peak = std::max(peak, ball->getGlobalPose().p.y - 0.5f);
        if (bounced && vy < 0)
            break;
    }
    ASSERT_TRUE(bounced);
    EXPECT_NEAR(peak, drop * e * e, drop * e * e * 0.05f);
}

void BuildPile(PxPhysics& physics, PxScene& scene, PxMaterial& material)
{
    PxRigidStatic* floor = physics.createRigidStatic(PxTransform(PxVec3(0, -0.5f, 0)));
    floor->createShape(PxBoxGeometry(50, 0.5f, 50), material);
    scene.addActor(*floor);
    for (int i = 0; i < 200; ++i)
    {
        PxRigidDynamic* body = physics.createRigidDynamic(
            PxTransform(PxVec3(PxReal(i % 5) * 0.9f, 0.5f + PxReal(i / 25) * 1.1f, PxReal((i / 5) % 5) * 0.9f),
                        PxQuat(0.1f * PxReal(i), PxVec3(0, 1, 0))));
        if (i % 2)
            body->createShape(PxBoxGeometry(0.4f, 0.4f, 0.4f), material);
        else
            body->createShape(PxSphereGeometry(0.45f), material);
        PxRigidBodyExt::setMassAndUpdateInertia(*body, 1);
        scene.addActor(*body);
    }
}

std::vector<unsigned char> PoseBytes(PxScene& scene)
{
    std::vector<PxActor*> actors(scene.getNbActors(PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
    scene.getActors(PxActorTypeSelectionFlag::eRIGID_DYNAMIC, actors.data(), PxU32(actors.size()));
    std::vector<unsigned char> bytes;
    for (PxActor* a : actors)
    {
        const PxTransform pose = static_cast<PxRigidActor*>(a)->getGlobalPose();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&pose);
        bytes.insert(bytes.end(), p, p + sizeof(pose));
    }
    return bytes;
}

TEST_F(Physics3DTest, TwoHundredBodies_StepToTheSameBits_InlineOrOnAWorker)
{
    std::vector<unsigned char> runs[2];
    WorkerDispatcher worker;
    for (int run = 0; run < 2; ++run)
    {
        Destroy();
        Create(run == 0 ? nullptr : &worker);
        BuildPile(*physics, *scene, *material);
        Step(300);
        runs[run] = PoseBytes(*scene);
    }
    EXPECT_EQ(worker.ran.load(), 300);
    ASSERT_EQ(runs[0].size(), 200 * sizeof(PxTransform));
    EXPECT_TRUE(runs[0] == runs[1]) << "the same scene stepped to other poses";
}

// The completion task loses its last reference when the step is done and
// runs on the dispatcher.
struct CompletionTask : PxLightCpuTask
{
    void run() override { done = true; }
    const char* getName() const override { return "Completion Task"; }
    std::atomic<bool> done{false};
};

TEST_F(Physics3DTest, Simulate_OnAWorker_RunsTheCompletionTaskWhenDone)
{
    // The worker goes first: it may still be releasing the task when done is seen.
    CompletionTask completion;
    WorkerDispatcher worker;
    Destroy();
    Create(&worker);
    Sphere(PxVec3(0, 1, 0));
    completion.setContinuation(*scene->getTaskManager(), nullptr);
    scene->simulate(0.02f, &completion);
    completion.removeReference();
    while (!completion.done)
        std::this_thread::yield();
    EXPECT_TRUE(scene->fetchResults(true));
    EXPECT_EQ(worker.ran.load(), 2) << "the step and the completion task";
}

TEST_F(Physics3DTest, AddForceModes_GiveTheAnalyticVelocityAfterOneStep)
{
    scene->setGravity(PxVec3(0, 0, 0));
    const PxReal dt = 0.02f, mass = 2;
    struct Case
    {
        PxForceMode::Enum mode;
        PxReal expected; // velocity after one step for a push of 10 along x
    } cases[] = {{PxForceMode::eFORCE, 10 / mass * dt},
                 {PxForceMode::eIMPULSE, 10 / mass},
                 {PxForceMode::eVELOCITY_CHANGE, 10},
                 {PxForceMode::eACCELERATION, 10 * dt}};
    for (const Case& c : cases)
    {
        PxRigidDynamic* body = Sphere(PxVec3(0, 10, 0));
        PxRigidBodyExt::setMassAndUpdateInertia(*body, mass);
        body->setAngularDamping(0);
        body->addForce(PxVec3(10, 0, 0), c.mode);
        Step(1, dt);
        EXPECT_NEAR(body->getLinearVelocity().x, c.expected, 1e-4f) << c.mode;
        body->release();
    }
    PxRigidDynamic* kinematic = Sphere(PxVec3(0, 10, 0));
    kinematic->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    kinematic->addForce(PxVec3(10, 0, 0), PxForceMode::eVELOCITY_CHANGE);
    Step(1, dt);
    EXPECT_EQ(kinematic->getLinearVelocity().x, 0) << "kinematic bodies ignore forces";

    // Non-finite input is refused with an error and changes nothing.
    const size_t before = errors.codes.size();
    kinematic->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, false);
    kinematic->addForce(PxVec3(NAN, 0, 0));
    kinematic->setLinearVelocity(PxVec3(INFINITY, 0, 0));
    kinematic->setGlobalPose(PxTransform(PxVec3(NAN, 0, 0)));
    kinematic->setMass(NAN);
    EXPECT_EQ(errors.codes.size(), before + 4);
    EXPECT_TRUE(std::isfinite(kinematic->getGlobalPose().p.x));
    EXPECT_TRUE(std::isfinite(kinematic->getMass()));
}

TEST_F(Physics3DTest, KinematicTarget_MovesTheBodyOverOneStep)
{
    PxRigidDynamic* body = Sphere(PxVec3(0, 5, 0));
    body->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    body->setKinematicTarget(PxTransform(PxVec3(1, 5, 0)));
    Step(1);
    EXPECT_NEAR(body->getGlobalPose().p.x, 1, 1e-5f);
    EXPECT_NEAR(body->getGlobalPose().p.y, 5, 1e-5f) << "no gravity on kinematic bodies";
    Step(10);
    EXPECT_NEAR(body->getGlobalPose().p.x, 1, 1e-5f) << "it stays without a new target";
}

TEST_F(Physics3DTest, DisableGravityFlag_InOrOutOfTheScene_StopsTheFall)
{
    PxRigidDynamic* floating = Sphere(PxVec3(0, 5, 0));
    floating->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    // Set before the body joins the scene: it takes it when added.
    PxRigidDynamic* late = physics->createRigidDynamic(PxTransform(PxVec3(3, 5, 0)));
    late->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    scene->addActor(*late);
    PxRigidDynamic* falling = Sphere(PxVec3(6, 5, 0));
    Step(10);
    EXPECT_EQ(floating->getGlobalPose().p.y, 5);
    EXPECT_EQ(late->getGlobalPose().p.y, 5);
    EXPECT_LT(falling->getGlobalPose().p.y, 4.9f);
    floating->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, false);
    floating->wakeUp();
    scene->setGravity(PxVec3(0, -20, 0));
    Step(1);
    EXPECT_NEAR(floating->getLinearVelocity().y, -20 * 0.02f, 1e-4f) << "the scene's gravity again";
    EXPECT_EQ(late->getGlobalPose().p.y, 5) << "a new scene gravity keeps the switch";
}

TEST_F(Physics3DTest, FixedJoint_BreaksPastItsForce_AndReportsIt)
{
    PxRigidDynamic* hanging = Sphere(PxVec3(0, 5, 0));
    PxRigidBodyExt::setMassAndUpdateInertia(*hanging, 10);
    PxFixedJoint* joint = PxFixedJointCreate(*physics, nullptr, PxTransform(PxVec3(0, 5, 0)), hanging, PxTransform());
    ASSERT_NE(joint, nullptr);
    joint->setBreakForce(200, 200); // holds 98 N of weight
    Step(30);
    EXPECT_TRUE(events.breaks.empty());
    EXPECT_NEAR(hanging->getGlobalPose().p.y, 5, 0.01f);
    PxVec3 force, torque;
    joint->getConstraint()->getForce(force, torque);
    EXPECT_GT(force.magnitude(), 50.0f);
    hanging->addForce(PxVec3(0, -5000, 0));
    Step(2);
    ASSERT_EQ(events.breaks.size(), 1u);
    EXPECT_EQ(events.breaks[0].externalReference, joint);
    EXPECT_TRUE(joint->getConstraint()->isBroken());
    Step(30);
    EXPECT_LT(hanging->getGlobalPose().p.y, 4.5f) << "a broken joint holds nothing";
    joint->release();
}

TEST_F(Physics3DTest, FixedJoint_WhoseActorIsReleased_HoldsNothingAndStaysBroken)
{
    PxRigidDynamic* a = Sphere(PxVec3(0, 5, 0));
    PxRigidDynamic* b = Sphere(PxVec3(2, 5, 0));
    PxFixedJoint* joint = PxFixedJointCreate(*physics, a, PxTransform(PxVec3(1, 0, 0)), b, PxTransform(PxVec3(-1, 0, 0)));
    ASSERT_NE(joint, nullptr);
    Step(5);
    b->release();
    // A later actor in the scene must not bring the joint back on the released one.
    PxRigidDynamic* later = Sphere(PxVec3(5, 5, 0));
    Step(5);
    EXPECT_TRUE(joint->getConstraint()->isBroken());
    EXPECT_TRUE(events.breaks.empty()) << "no break was reported";
    PxVec3 force, torque;
    joint->getConstraint()->getForce(force, torque);
    EXPECT_EQ(force.magnitude(), 0.0f);
    EXPECT_LT(a->getGlobalPose().p.y, 4.9f) << "a falls freely";
    EXPECT_LT(later->getGlobalPose().p.y, 5.0f);
    joint->release();
}

TEST_F(Physics3DTest, FixedJoint_KeepsItsActorInPlace_WhenTheCentreOfMassMoves)
{
    PxRigidDynamic* hanging = Sphere(PxVec3(0, 5, 0));
    PxFixedJoint* joint = PxFixedJointCreate(*physics, nullptr, PxTransform(PxVec3(0, 5, 0)), hanging, PxTransform());
    ASSERT_NE(joint, nullptr);
    Step(2);
    hanging->setCMassLocalPose(PxTransform(PxVec3(2, 0, 0)));
    Step(30);
    EXPECT_NEAR(hanging->getGlobalPose().p.x, 0, 0.02f);
    EXPECT_NEAR(hanging->getGlobalPose().p.y, 5, 0.02f);
    joint->release();
}

TEST_F(Physics3DTest, FixedJoint_BreaksPastItsTorque)
{
    scene->setGravity(PxVec3(0, 0, 0));
    PxRigidDynamic* wheel = Sphere(PxVec3(0, 5, 0));
    PxFixedJoint* joint = PxFixedJointCreate(*physics, nullptr, PxTransform(PxVec3(0, 5, 0)), wheel, PxTransform());
    ASSERT_NE(joint, nullptr);
    joint->setBreakForce(1e30f, 50);
    wheel->addTorque(PxVec3(0, 0, 10));
    Step(5);
    EXPECT_TRUE(events.breaks.empty()) << "10 N m is within the limit";
    wheel->addTorque(PxVec3(0, 0, 5000));
    Step(2);
    ASSERT_EQ(events.breaks.size(), 1u);
    EXPECT_TRUE(joint->getConstraint()->isBroken());
    joint->release();
}

// --- Queries -----------------------------------------------------------------

// Keeps shapes whose layer (word 0) is in the mask; a touch on layer 2.
struct LayerMaskFilter : PxQueryFilterCallback
{
    PxU32 mask = 0xFFFFFFFFu;
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, PxHitFlags&) override
    {
        const PxU32 layer = shape->getQueryFilterData().word0;
        if (!(mask & (1u << layer)))
            return PxQueryHitType::eNONE;
        return layer == 2 ? PxQueryHitType::eTOUCH : PxQueryHitType::eBLOCK;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }
};

// Counts the touches it was handed, buffer by buffer.
struct DrainingBuffer : PxRaycastCallback
{
    PxRaycastHit buffer[4];
    int drained = 0;
    DrainingBuffer() : PxRaycastCallback(buffer, 4) {}
    bool processTouches(const PxRaycastHit*, PxU32 n) override
    {
        drained += int(n);
        return true;
    }
};

class Physics3DQueryTest : public Physics3DTest
{
protected:
    PxShape* Box(const PxVec3& at, PxU32 layer, bool dynamic = false)
    {
        PxRigidActor* actor = dynamic ? static_cast<PxRigidActor*>(physics->createRigidDynamic(PxTransform(at)))
                                      : physics->createRigidStatic(PxTransform(at));
        PxShape* shape = actor->createShape(PxBoxGeometry(0.5f, 0.5f, 0.5f), *material);
        shape->setQueryFilterData(PxFilterData(layer, 0, 0, 0));
        scene->addActor(*actor);
        return shape;
    }
    PxShape* StaticBox(const PxVec3& at, const PxVec3& half, const PxQuat& rotation = PxQuat())
    {
        PxRigidStatic* actor = physics->createRigidStatic(PxTransform(at, rotation));
        PxShape* shape = actor->createShape(PxBoxGeometry(half), *material);
        scene->addActor(*actor);
        return shape;
    }
    PxQueryFilterData WithPreFilter() const
    {
        return PxQueryFilterData(PxFilterData(), PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER)));
    }
    LayerMaskFilter filter;
};

TEST_F(Physics3DQueryTest, Raycast_FindsTheNearestBlock_AfterThePreFilter)
{
    PxShape* near = Box(PxVec3(3, 0, 0), 0);
    PxShape* far = Box(PxVec3(6, 0, 0), 1);
    PxRaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), 100, hit, PxHitFlags(PxHitFlag::eDEFAULT), WithPreFilter(), &filter));
    EXPECT_EQ(hit.block.shape, near);
    EXPECT_NEAR(hit.block.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.block.position.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.block.normal.x, -1, 1e-3f);

    filter.mask = 1u << 1;
    ASSERT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), INFINITY, hit, PxHitFlags(PxHitFlag::eDEFAULT), WithPreFilter(), &filter));
    EXPECT_EQ(hit.block.shape, far);

    filter.mask = 0;
    EXPECT_FALSE(scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), 100, hit, PxHitFlags(PxHitFlag::eDEFAULT), WithPreFilter(), &filter));
    EXPECT_FALSE(hit.hasBlock);

    // Too short, and a static-only query that skips a dynamic box.
    filter.mask = ~0u;
    EXPECT_FALSE(scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), 2, hit, PxHitFlags(PxHitFlag::eDEFAULT), WithPreFilter(), &filter));
    Box(PxVec3(0, 3, 0), 0, true);
    EXPECT_FALSE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 1, 0), 10, hit, PxHitFlags(PxHitFlag::eDEFAULT),
                                PxQueryFilterData(PxQueryFlags(PxQueryFlag::eSTATIC)), nullptr));
    EXPECT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 1, 0), 10, hit));
}

TEST_F(Physics3DQueryTest, Raycast_TouchesDrainThroughTheCallersBuffer)
{
    for (int i = 0; i < 10; ++i)
        Box(PxVec3(PxReal(2 + 2 * i), 0, 0), 2);
    DrainingBuffer touches;
    PxQueryFilterData data = WithPreFilter();
    ASSERT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), 100, touches, PxHitFlags(PxHitFlag::eDEFAULT), data, &filter));
    EXPECT_FALSE(touches.hasBlock);
    EXPECT_EQ(touches.drained + int(touches.nbTouches), 10);
    EXPECT_EQ(touches.drained, 8) << "two full buffers of four, then two left";
}

TEST_F(Physics3DQueryTest, RayFromInsideABox_HitsItAtDistanceZeroOrNotAtAll)
{
    PxShape* box = Box(PxVec3(0, 0, 0), 0);
    PxRaycastBuffer hit;
    if (scene->raycast(PxVec3(0, 0, 0), PxVec3(1, 0, 0), 10, hit))
    {
        EXPECT_EQ(hit.block.shape, box);
        EXPECT_LE(hit.block.distance, 0.0f);
    }
}

TEST_F(Physics3DQueryTest, OverlapAndCapsuleSweep_FindTheShapes)
{
    PxShape* a = Box(PxVec3(0, 0, 0), 0);
    PxShape* b = Box(PxVec3(5, 0, 0), 0);
    PxOverlapHit buffer[8];
    PxOverlapBuffer overlaps(buffer, 8);
    PxQueryFilterData touchOnly(PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::eNO_BLOCK)));
    ASSERT_TRUE(scene->overlap(PxSphereGeometry(1), PxTransform(PxVec3(0.5f, 0, 0)), overlaps, touchOnly));
    ASSERT_EQ(overlaps.nbTouches, 1u);
    EXPECT_EQ(overlaps.touches[0].shape, a);
    ASSERT_TRUE(scene->overlap(PxBoxGeometry(3, 1, 1), PxTransform(PxVec3(2.5f, 0, 0)), overlaps, touchOnly));
    EXPECT_EQ(overlaps.nbTouches, 2u);

    // A capsule swept from inside the first box: that one at distance 0,
    // the second where the capsule's cap meets its face.
    PxSweepHit sweepHits[8];
    PxSweepBuffer sweeps(sweepHits, 8);
    ASSERT_TRUE(scene->sweep(PxCapsuleGeometry(0.25f, 0.5f), PxTransform(PxVec3(0, 0, 0)), PxVec3(1, 0, 0), 20, sweeps,
                             PxHitFlags(PxHitFlag::eDEFAULT), touchOnly));
    ASSERT_EQ(sweeps.nbTouches, 2u);
    const PxSweepHit& first = sweeps.touches[0].shape == a ? sweeps.touches[0] : sweeps.touches[1];
    const PxSweepHit& second = sweeps.touches[0].shape == a ? sweeps.touches[1] : sweeps.touches[0];
    EXPECT_EQ(first.distance, 0);
    EXPECT_EQ(second.shape, b);
    EXPECT_NEAR(second.distance, 4.5f - 0.75f, 0.02f);
}

// The wheels' rule in small: a shape of the same vehicle (word 2's high half)
// is no hit.
PxQueryHitType::Enum SkipOwnVehicle(PxFilterData query, PxFilterData object, const void*, PxU32, PxHitFlags&)
{
    if ((query.word2 >> 16) != 0 && (query.word2 >> 16) == (object.word2 >> 16))
        return PxQueryHitType::eNONE;
    return object.word0 == 2 ? PxQueryHitType::eTOUCH : PxQueryHitType::eBLOCK;
}

TEST_F(Physics3DQueryTest, BatchedRays_AnswerInOrder_ThroughThePreFilterShader)
{
    PxShape* ground = Box(PxVec3(0, -1, 0), 0);
    PxShape* chassis = Box(PxVec3(5, 0, 0), 0);
    chassis->setQueryFilterData(PxFilterData(0, 0, 1u << 16, 0));
    PxShape* glass = Box(PxVec3(10, 0, 0), 2);
    PxRaycastQueryResult results[3];
    PxRaycastHit touches[4];
    PxBatchQueryDesc desc;
    desc.maxRaycastsPerExecute = 3;
    desc.preFilterShader = SkipOwnVehicle;
    desc.queryMemory.userRaycastResultBuffer = results;
    desc.queryMemory.userRaycastTouchBuffer = touches;
    desc.queryMemory.raycastTouchBufferSize = 4;
    PxBatchQuery* batch = scene->createBatchQuery(desc);
    ASSERT_NE(batch, nullptr);
    const PxQueryFilterData wheel(PxFilterData(0, 1, 1u << 16, 0), PxQueryFlags(PxQueryFlag::eSTATIC));
    int tags[3];
    batch->raycast(PxVec3(0, 1, 0), PxVec3(0, -1, 0), 5, 0, PxHitFlags(PxHitFlag::eDEFAULT), wheel, &tags[0]);
    batch->raycast(PxVec3(5, 2, 0), PxVec3(0, -1, 0), 5, 0, PxHitFlags(PxHitFlag::eDEFAULT), wheel, &tags[1]);
    batch->raycast(PxVec3(10, 2, 0), PxVec3(0, -1, 0), 5, 2, PxHitFlags(PxHitFlag::eDEFAULT), wheel, &tags[2]);
    const size_t before = errors.codes.size();
    batch->raycast(PxVec3(0, 1, 0), PxVec3(0, -1, 0), 5);
    EXPECT_EQ(errors.codes.size(), before + 1) << "a fourth ray does not fit";
    batch->execute();
    EXPECT_TRUE(results[0].hasBlock);
    EXPECT_EQ(results[0].block.shape, ground);
    EXPECT_NEAR(results[0].block.distance, 1.5f, 1e-3f);
    EXPECT_EQ(results[0].userData, &tags[0]);
    EXPECT_FALSE(results[1].hasBlock) << "the ray's own vehicle";
    EXPECT_EQ(results[1].nbTouches, 0u);
    EXPECT_FALSE(results[2].hasBlock);
    ASSERT_EQ(results[2].nbTouches, 1u);
    EXPECT_EQ(results[2].touches[0].shape, glass);
    EXPECT_EQ(results[2].queryStatus, PxBatchQueryStatus::eSUCCESS);
    batch->release();
}

TEST_F(Physics3DQueryTest, BadQueryArguments_AreRefusedWithAnError)
{
    PxRaycastBuffer hit;
    const size_t before = errors.codes.size();
    EXPECT_FALSE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 0, 0), 10, hit));
    EXPECT_FALSE(scene->raycast(PxVec3(NAN, 0, 0), PxVec3(1, 0, 0), 10, hit));
    PxOverlapBuffer overlaps;
    EXPECT_FALSE(scene->overlap(PxSphereGeometry(-1), PxTransform(), overlaps));
    EXPECT_EQ(errors.codes.size(), before + 3);
}

TEST_F(Physics3DQueryTest, GeometryQueries_RayAndBounds)
{
    PxRaycastHit hit;
    ASSERT_EQ(PxGeometryQuery::raycast(PxVec3(-5, 0, 0), PxVec3(1, 0, 0), PxSphereGeometry(1), PxTransform(), 10,
                                       PxHitFlags(PxHitFlag::eDEFAULT), 1, &hit),
              1u);
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_EQ(PxGeometryQuery::raycast(PxVec3(-5, 0, 0), PxVec3(1, 0, 0), PxSphereGeometry(1), PxTransform(), 10,
                                       PxHitFlags(PxHitFlag::eDEFAULT), 0, &hit),
              0u);
    const PxBounds3 b = PxGeometryQuery::getWorldBounds(PxBoxGeometry(1, 2, 3), PxTransform(PxVec3(10, 0, 0)), 1);
    EXPECT_NEAR(b.minimum.x, 9, 1e-3f);
    EXPECT_NEAR(b.maximum.z, 3, 1e-3f);
}

TEST(Physics3DFoundationTest, WrongVersionOrSecondFoundation_IsRefused)
{
    CountingAllocator allocator;
    RecordingErrors errors;
    EXPECT_EQ(PxCreateFoundation(PX_PHYSICS_VERSION + 1, allocator, errors), nullptr);
    ASSERT_EQ(errors.codes.size(), 1u);
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    ASSERT_NE(foundation, nullptr);
    EXPECT_EQ(PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors), nullptr);
    EXPECT_EQ(PxCreateBasePhysics(PX_PHYSICS_VERSION - 1, *foundation, PxTolerancesScale()), nullptr);
    // The error mask drops what it leaves out.
    foundation->setErrorLevel(PxErrorCode::Enum(PxErrorCode::eMASK_ALL & ~PxErrorCode::eINVALID_PARAMETER));
    const size_t before = errors.codes.size();
    EXPECT_EQ(PxCreateBasePhysics(PX_PHYSICS_VERSION - 1, *foundation, PxTolerancesScale()), nullptr);
    EXPECT_EQ(errors.codes.size(), before);
    foundation->release();
    EXPECT_EQ(allocator.live.load(), 0);
}
} // namespace

// --- Meshes and height fields -------------------------------------------------------

namespace
{
// A byte stream over a vector: what the cooker writes, mesh creation reads.
struct VectorStream : PxOutputStream, PxInputStream
{
    std::vector<unsigned char> bytes;
    size_t readAt = 0;
    PxU32 write(const void* src, PxU32 count) override
    {
        bytes.insert(bytes.end(), static_cast<const unsigned char*>(src), static_cast<const unsigned char*>(src) + count);
        return count;
    }
    PxU32 read(void* dest, PxU32 count) override
    {
        const PxU32 n = PxU32(std::min<size_t>(count, bytes.size() - readAt));
        if (n)
            std::memcpy(dest, bytes.data() + readAt, n);
        readAt += n;
        return n;
    }
};

PxBoundedData Points(const std::vector<PxVec3>& points)
{
    PxBoundedData d;
    d.count = PxU32(points.size());
    d.stride = sizeof(PxVec3);
    d.data = points.data();
    return d;
}
} // namespace

class Physics3DMeshTest : public Physics3DQueryTest
{
protected:
    void SetUp() override
    {
        Physics3DQueryTest::SetUp();
        cooking = PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams(physics->getTolerancesScale()));
        ASSERT_NE(cooking, nullptr);
    }
    void TearDown() override
    {
        cooking->release();
        Physics3DQueryTest::TearDown();
    }
    // A 1 × 2 × 3 box of points around centre, with a point inside that the hull drops.
    PxConvexMesh* BoxHull(const PxVec3& centre)
    {
        std::vector<PxVec3> points{centre};
        for (int i = 0; i < 8; ++i)
            points.push_back(centre + PxVec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.5f : -1.5f));
        PxConvexMeshDesc desc;
        desc.points = Points(points);
        desc.flags = PxConvexFlags(PxConvexFlag::eCOMPUTE_CONVEX);
        VectorStream stream;
        if (!cooking->cookConvexMesh(desc, stream))
            return nullptr;
        return physics->createConvexMesh(stream);
    }
    // The square (-10..10)² at height 0, as two triangles after a degenerate one.
    PxTriangleMesh* Ground(std::vector<PxU16> indices = {0, 0, 1, 0, 2, 1, 1, 2, 3})
    {
        const std::vector<PxVec3> points{PxVec3(-10, 0, -10), PxVec3(10, 0, -10), PxVec3(-10, 0, 10), PxVec3(10, 0, 10)};
        PxTriangleMeshDesc desc;
        desc.points = Points(points);
        desc.triangles.count = PxU32(indices.size() / 3);
        desc.triangles.stride = 3 * sizeof(PxU16);
        desc.triangles.data = indices.data();
        desc.flags = PxMeshFlags(PxMeshFlag::e16_BIT_INDICES);
        VectorStream stream;
        if (!cooking->cookTriangleMesh(desc, stream))
            return nullptr;
        return physics->createTriangleMesh(stream);
    }
    PxCooking* cooking = nullptr;
};

TEST_F(Physics3DMeshTest, ConvexHullOfABox_GetsTheBoxsMassProperties_AndRestsOnTheFloor)
{
    PxConvexMesh* mesh = BoxHull(PxVec3(1, 0, 0));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbVertices(), 8u) << "the inner point is not on the hull";
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0, 3, 0)));
    PxShape* shape = body->createShape(PxConvexMeshGeometry(mesh), *material);
    ASSERT_NE(shape, nullptr);
    shape->setContactOffset(0.01f);
    mesh->release();
    EXPECT_EQ(mesh->getReferenceCount(), 1u) << "the shape keeps the mesh";
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 6));
    const PxVec3 centre = body->getCMassLocalPose().p;
    EXPECT_NEAR(centre.x, 1, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    const PxVec3 inertia = body->getMassSpaceInertiaTensor();
    std::vector<float> moments{inertia.x, inertia.y, inertia.z};
    std::sort(moments.begin(), moments.end());
    EXPECT_NEAR(moments[0], 2.5f, 1e-3f);
    EXPECT_NEAR(moments[1], 5.0f, 1e-3f);
    EXPECT_NEAR(moments[2], 6.5f, 1e-3f);

    Floor(0);
    scene->addActor(*body);
    Step(300);
    EXPECT_NEAR(body->getGlobalPose().p.y, 1.0f, 0.03f) << "resting on its 2-unit side";

    PxConvexMeshGeometry got;
    ASSERT_TRUE(shape->getConvexMeshGeometry(got));
    EXPECT_EQ(got.convexMesh, mesh);
    PxRaycastHit hit;
    ASSERT_EQ(PxGeometryQuery::raycast(PxVec3(1, 5, 0), PxVec3(0, -1, 0), got, PxTransform(), 10, PxHitFlags(PxHitFlag::eDEFAULT), 1, &hit), 1u);
    EXPECT_NEAR(hit.distance, 4, 1e-2f);
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(got, PxTransform(PxVec3(0, 10, 0)), 1);
    EXPECT_NEAR(bounds.minimum.x, 0.5f, 1e-2f);
    EXPECT_NEAR(bounds.maximum.y, 11.0f, 1e-2f);
}

TEST_F(Physics3DMeshTest, TriangleMesh_RayHitsNameTheRemappedFaceAndItsBarycentrics_AndBodiesRestOnIt)
{
    PxTriangleMesh* mesh = Ground();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNbTriangles(), 2u);
    EXPECT_EQ(mesh->getTrianglesRemap()[0], 1u) << "the degenerate first triangle is dropped";
    EXPECT_EQ(mesh->getTrianglesRemap()[1], 2u);
    PxRigidStatic* ground = physics->createRigidStatic(PxTransform(PxVec3(0, 1, 0)));
    PxShape* shape = ground->createShape(PxTriangleMeshGeometry(mesh, PxMeshScale(PxVec3(2, 1, 2))), *material);
    shape->setQueryFilterData(PxFilterData(0, 0, 0, 0));
    shape->setContactOffset(0.01f);
    scene->addActor(*ground);
    mesh->release();

    // Scaled by 2: (-20..20)² at y 1. The point (-10, 1, -10) lies on the first kept triangle (0, 2, 1).
    PxRaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(PxVec3(-10, 5, -10), PxVec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.block.shape, shape);
    EXPECT_NEAR(hit.block.distance, 4, 1e-3f);
    ASSERT_LT(hit.block.faceIndex, 2u);
    EXPECT_EQ(hit.block.faceIndex, 0u);
    // (-10, -10) = 0.5·v0 + 0.25·v2 + 0.25·v1 of the scaled triangle (v0, v2, v1).
    EXPECT_NEAR(hit.block.u, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.block.v, 0.25f, 1e-3f);
    ASSERT_TRUE(scene->raycast(PxVec3(10, 5, 10), PxVec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.block.faceIndex, 1u);

    PxTriangleMeshGeometry geometry;
    ASSERT_TRUE(shape->getTriangleMeshGeometry(geometry));
    PxRaycastHit single;
    ASSERT_EQ(PxGeometryQuery::raycast(PxVec3(10, 5, 10), PxVec3(0, -1, 0), geometry, ground->getGlobalPose(), 10,
                                       PxHitFlags(PxHitFlag::eDEFAULT), 1, &single), 1u);
    EXPECT_EQ(single.faceIndex, 1u);
    EXPECT_NEAR(single.position.y, 1, 1e-3f);

    PxRigidDynamic* ball = Sphere(PxVec3(3, 4, 3));
    Step(300);
    EXPECT_NEAR(ball->getGlobalPose().p.y, 1.5f, 0.03f);
}

TEST_F(Physics3DMeshTest, HeightField_SamplesSitAtTheirScaledPlaces_AndBodiesRestOnIt)
{
    // 3 rows × 4 columns, all at height 2 but the sample (1, 2) at 6.
    std::vector<PxHeightFieldSample> samples(12);
    for (PxHeightFieldSample& s : samples)
        s.height = 2;
    samples[1 * 4 + 2].height = 6;
    PxHeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 4;
    desc.samples.count = 12;
    desc.samples.stride = sizeof(PxHeightFieldSample);
    desc.samples.data = samples.data();
    PxHeightField* field = physics->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getHeight(1, 2), 6);
    const PxHeightFieldGeometry geometry(field, PxMeshGeometryFlags(), 0.5f, 10, 20);
    PxRigidStatic* terrain = physics->createRigidStatic(PxTransform(PxVec3(0, 0, 0)));
    PxShape* shape = terrain->createShape(geometry, *material);
    shape->setContactOffset(0.01f);
    scene->addActor(*terrain);
    field->release();

    // Sample (1, 2) at (10, 3, 40); the flat part at height 1.
    PxRaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(PxVec3(10.01f, 10, 40.01f), PxVec3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit.block.shape, shape);
    EXPECT_NEAR(hit.block.position.y, 3, 0.01f);
    ASSERT_TRUE(scene->raycast(PxVec3(18, 10, 5), PxVec3(0, -1, 0), 20, hit));
    EXPECT_NEAR(hit.block.position.y, 1, 1e-3f);
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, PxTransform(), 1);
    EXPECT_NEAR(bounds.maximum.x, 20, 0.1f);
    EXPECT_NEAR(bounds.maximum.z, 60, 0.1f);
    EXPECT_NEAR(bounds.maximum.y, 3, 0.1f);

    PxRigidDynamic* ball = Sphere(PxVec3(18, 4, 5));
    Step(300);
    EXPECT_NEAR(ball->getGlobalPose().p.y, 1.5f, 0.03f);
}

TEST_F(Physics3DMeshTest, BadDescriptionsAndStreams_AreRefusedWithAnError)
{
    EXPECT_EQ(Ground({0, 1, 4}), nullptr) << "an index past the vertices";
    EXPECT_EQ(Ground({0, 0, 1}), nullptr) << "only degenerate triangles";
    std::vector<PxVec3> flat{PxVec3(0, 0, 0), PxVec3(1, 0, 0), PxVec3(0, 0, 1), PxVec3(1, 0, 1)};
    PxConvexMeshDesc convex;
    convex.points = Points(flat);
    VectorStream unused;
    EXPECT_FALSE(cooking->cookConvexMesh(convex, unused)) << "points in a plane";
    PxHeightFieldDesc noSamples;
    noSamples.nbRows = noSamples.nbColumns = 2;
    EXPECT_EQ(physics->createHeightField(noSamples), nullptr);
    EXPECT_EQ(errors.codes.size(), 4u);

    const std::vector<PxVec3> cube{PxVec3(0, 0, 0), PxVec3(1, 0, 0), PxVec3(0, 1, 0), PxVec3(1, 1, 0),
                                   PxVec3(0, 0, 1), PxVec3(1, 0, 1), PxVec3(0, 1, 1), PxVec3(1, 1, 1)};
    convex.points = Points(cube);
    VectorStream good;
    ASSERT_TRUE(cooking->cookConvexMesh(convex, good));
    struct Case
    {
        const char* what;
        size_t keep; // bytes kept of the good stream
        int corrupt; // byte to flip, -1 none
        bool bigEndian;
    };
    const Case cases[] = {{"empty", 0, -1, false},
                          {"cut in the header", 6, -1, false},
                          {"cut in the vertices", good.bytes.size() - 1, -1, false},
                          {"wrong kind", good.bytes.size(), 0, false},
                          {"a vertex count of 2^24", good.bytes.size(), 11, false},
                          {"cooked big-endian", good.bytes.size(), -1, true}};
    for (const Case& c : cases)
    {
        VectorStream stream;
        if (c.bigEndian)
        {
            PxCookingParams params = cooking->getParams();
            params.targetPlatform = PxPlatform::eXENON;
            cooking->setParams(params);
            ASSERT_TRUE(cooking->cookConvexMesh(convex, stream));
            params.targetPlatform = PxPlatform::ePC;
            cooking->setParams(params);
            EXPECT_EQ(stream.bytes.size(), good.bytes.size());
        }
        else
        {
            stream.bytes.assign(good.bytes.begin(), good.bytes.begin() + c.keep);
            if (c.corrupt >= 0)
                stream.bytes[c.corrupt] ^= 0x01;
        }
        const size_t before = errors.codes.size();
        EXPECT_EQ(physics->createConvexMesh(stream), nullptr) << c.what;
        EXPECT_EQ(errors.codes.size(), before + 1) << c.what;
        EXPECT_EQ(physics->createTriangleMesh(stream), nullptr) << c.what;
    }
    // A mesh the caller never released is freed with the physics object
    // (the fixture's leak check sees it).
    good.readAt = 0;
    EXPECT_NE(physics->createConvexMesh(good), nullptr);
}

TEST_F(Physics3DMeshTest, CorruptTriangleStreams_GiveNull)
{
    // Ground's stream: kind, version, 4 vertices, 2 triangles of 3 described,
    // the vertices (bytes 20..67), the indices (68..91), the remap (92..99).
    const std::vector<PxVec3> points{PxVec3(-10, 0, -10), PxVec3(10, 0, -10), PxVec3(-10, 0, 10), PxVec3(10, 0, 10)};
    const std::vector<PxU16> indices{0, 0, 1, 0, 2, 1, 1, 2, 3};
    PxTriangleMeshDesc desc;
    desc.points = Points(points);
    desc.triangles.count = 3;
    desc.triangles.stride = 3 * sizeof(PxU16);
    desc.triangles.data = indices.data();
    desc.flags = PxMeshFlags(PxMeshFlag::e16_BIT_INDICES);
    VectorStream good;
    ASSERT_TRUE(cooking->cookTriangleMesh(desc, good));
    ASSERT_EQ(good.bytes.size(), 100u);
    struct Case
    {
        const char* what;
        size_t keep;
        size_t word; // word to overwrite, or SIZE_MAX
        PxU32 value;
    };
    const Case cases[] = {{"cut in the remap", 99, SIZE_MAX, 0},
                          {"wrong version", 100, 1, 1},
                          {"a triangle count past the bytes", 100, 3, 3},
                          {"more triangles than described", 100, 4, 1},
                          {"an index past the vertices", 100, 17, 4},
                          {"a remap index past the triangles", 100, 23, 3}};
    for (const Case& c : cases)
    {
        VectorStream stream;
        stream.bytes.assign(good.bytes.begin(), good.bytes.begin() + c.keep);
        if (c.word != SIZE_MAX)
            std::memcpy(&stream.bytes[4 * c.word], &c.value, 4);
        const size_t before = errors.codes.size();
        EXPECT_EQ(physics->createTriangleMesh(stream), nullptr) << c.what;
        EXPECT_EQ(errors.codes.size(), before + 1) << c.what;
    }
    PxTriangleMesh* mesh = physics->createTriangleMesh(good);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNbTriangles(), 2u);
    EXPECT_EQ(mesh->getTrianglesRemap()[0], 1u);
    EXPECT_EQ(mesh->getTrianglesRemap()[1], 2u);
    mesh->release();
}

// --- Character controllers ---------------------------------------------------------

namespace
{
// Keeps copies of every hit a move reports.
struct RecordingHitReport : PxUserControllerHitReport
{
    void onShapeHit(const PxControllerShapeHit& hit) override { shapeHits.push_back(hit); }
    void onControllerHit(const PxControllersHit& hit) override { controllerHits.push_back(hit); }
    void onObstacleHit(const PxControllerObstacleHit&) override { ++obstacleHits; }
    std::vector<PxControllerShapeHit> shapeHits;
    std::vector<PxControllersHit> controllerHits;
    int obstacleHits = 0;
};

// Answers a fixed verdict for every pair of controllers.
struct FixedControllerFilter : PxControllerFilterCallback
{
    bool collide = true;
    int asked = 0;
    bool filter(const PxController&, const PxController&) override
    {
        ++asked;
        return collide;
    }
};

class Physics3DControllerTest : public Physics3DQueryTest
{
protected:
    void SetUp() override
    {
        Physics3DQueryTest::SetUp();
        manager = PxCreateControllerManager(*scene);
    }
    void TearDown() override
    {
        if (manager)
            manager->release();
        Physics3DQueryTest::TearDown();
    }

    // A capsule of radius 0.5 and cylinder 1 (2 tall), skin 0.1, step 0.3.
    PxCapsuleController* Capsule(const PxExtendedVec3& at)
    {
        PxCapsuleControllerDesc desc;
        desc.position = at;
        desc.radius = 0.5f;
        desc.height = 1;
        desc.contactOffset = 0.1f;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = 0.707f;
        desc.reportCallback = &hits;
        return static_cast<PxCapsuleController*>(manager->createController(desc));
    }

    PxControllerManager* manager = nullptr;
    RecordingHitReport hits;
};

TEST_F(Physics3DControllerTest, MoveOntoAFloor_StopsItsSkinAbove_FlagsBelow_AndReportsTheHit)
{
    PxShape* floor = StaticBox(PxVec3(0, -0.5f, 0), PxVec3(20, 0.5f, 20));
    PxCapsuleController* controller = Capsule(PxExtendedVec3(0, 3, 0));
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->getActor(), nullptr);
    EXPECT_EQ(controller->getActor()->getScene(), scene);
    EXPECT_TRUE(controller->getActor()->getRigidBodyFlags().isSet(PxRigidBodyFlag::eKINEMATIC));

    const PxControllerCollisionFlags flags = controller->move(PxVec3(0, -5, 0), 0, 0.02f, PxControllerFilters());
    EXPECT_EQ(PxU8(PxControllerCollisionFlag::eCOLLISION_DOWN), PxU8(flags));
    EXPECT_NEAR(1.1, controller->getPosition().y, 1e-3) << "half height 1 and the skin 0.1 above the floor";
    EXPECT_NEAR(0.0, controller->getFootPosition().y, 1e-3);
    EXPECT_NEAR(1.1f, controller->getActor()->getGlobalPose().p.y, 1e-3f) << "the actor follows the move";
    ASSERT_EQ(1u, hits.shapeHits.size());
    const PxControllerShapeHit& hit = hits.shapeHits[0];
    EXPECT_EQ(controller, hit.controller);
    EXPECT_EQ(floor, hit.shape);
    EXPECT_EQ(floor->getActor(), hit.actor);
    EXPECT_NEAR(0.0, hit.worldPos.y, 1e-3);
    EXPECT_NEAR(1.0f, hit.worldNormal.y, 1e-3f);
    EXPECT_FLOAT_EQ(-1.0f, hit.dir.y);
    EXPECT_FLOAT_EQ(5.0f, hit.length);
    EXPECT_TRUE(hits.controllerHits.empty());
    EXPECT_EQ(0, hits.obstacleHits);

    // Walking on: the step taken up is given back on the way down, no deeper.
    hits.shapeHits.clear();
    EXPECT_EQ(PxU8(PxControllerCollisionFlag::eCOLLISION_DOWN), PxU8(controller->move(PxVec3(1, -0.1f, 0), 0, 0.02f, PxControllerFilters())));
    EXPECT_NEAR(1.1, controller->getPosition().y, 1e-3);
    EXPECT_NEAR(1.0, controller->getPosition().x, 1e-4);
}

TEST_F(Physics3DControllerTest, MoveIntoAWall_SlidesAlongIt_AndFlagsTheSides)
{
    PxShape* wall = StaticBox(PxVec3(2, 0, 0), PxVec3(0.5f, 5, 5));
    PxCapsuleController* controller = Capsule(PxExtendedVec3(0, 0, 0));
    const PxControllerCollisionFlags flags = controller->move(PxVec3(3, 0, 1), 0, 0.02f, PxControllerFilters());
    EXPECT_EQ(PxU8(PxControllerCollisionFlag::eCOLLISION_SIDES), PxU8(flags));
    EXPECT_NEAR(0.9, controller->getPosition().x, 1e-3) << "the wall's face at 1.5, less the radius and the skin";
    EXPECT_NEAR(1.0, controller->getPosition().z, 1e-3) << "the sideways part of the motion is kept";
    EXPECT_NEAR(0.0, controller->getPosition().y, 1e-3) << "the step taken up came back down";
    ASSERT_FALSE(hits.shapeHits.empty());
    EXPECT_EQ(wall, hits.shapeHits[0].shape);
    EXPECT_NEAR(-1.0f, hits.shapeHits[0].worldNormal.x, 1e-3f);
}

TEST_F(Physics3DControllerTest, StepsBelowTheStepOffset_AreClimbed_HigherOnesAndSteepSlopesAreWalls)
{
    StaticBox(PxVec3(0, -0.5f, 0), PxVec3(20, 0.5f, 20));
    struct Case
    {
        const char* what;
        PxReal top;   // the step's top, 1.5 ahead
        PxReal angle; // of a ramp rising from x = 1 (radians)
        bool climbed;
    };
    const Case cases[] = {
        {"a step of 0.2", 0.2f, 0, true},
        {"a step of 0.6", 0.6f, 0, false},
        {"a ramp of 20 degrees", 0, 0.349f, true},
        {"a ramp of 60 degrees", 0, 1.047f, false},
    };
    PxReal z = 0;
    for (const Case& c : cases)
    {
        if (c.top > 0)
            StaticBox(PxVec3(3, c.top - 0.5f, z), PxVec3(1.5f, 0.5f, 1));
        else
            StaticBox(PxVec3(1 + 1.5f * std::cos(c.angle), 1.5f * std::sin(c.angle), z), PxVec3(1.5f, 0.01f, 1), PxQuat(c.angle, PxVec3(0, 0, 1)));
        PxCapsuleController* controller = Capsule(PxExtendedVec3(0, 1.1, z));
        for (int i = 0; i < 25; ++i)
            controller->move(PxVec3(0.1f, -0.2f, 0), 0, 0.02f, PxControllerFilters());
        const bool climbed = controller->getFootPosition().y > 0.1;
        EXPECT_EQ(c.climbed, climbed) << c.what << ": foot at " << controller->getFootPosition().y << ", x " << controller->getPosition().x;
        controller->release();
        z += 5;
    }
}

TEST_F(Physics3DControllerTest, OtherControllers_BlockAsTheFilterSays_TriggersAndPreFilteredShapesNever)
{
    PxCapsuleController* mover = Capsule(PxExtendedVec3(0, 0, 0));
    PxCapsuleController* other = Capsule(PxExtendedVec3(3, 0, 0));
    ASSERT_EQ(2u, manager->getNbControllers());
    FixedControllerFilter controllers;
    PxControllerFilters filters(nullptr, nullptr, &controllers);

    mover->move(PxVec3(2, 0, 0), 0, 0.02f, filters);
    EXPECT_NEAR(1.9, mover->getPosition().x, 1e-3) << "stopped by the other's capsule";
    ASSERT_EQ(1u, hits.controllerHits.size());
    EXPECT_EQ(other, hits.controllerHits[0].other);
    EXPECT_GT(controllers.asked, 0);

    controllers.collide = false;
    mover->move(PxVec3(2, 0, 0), 0, 0.02f, filters);
    EXPECT_NEAR(3.9, mover->getPosition().x, 1e-3) << "the filter lets it through";

    // A trigger box and a box the pre-filter drops stand in the way.
    PxRigidStatic* trigger = physics->createRigidStatic(PxTransform(PxVec3(0, 0, 3)));
    trigger->createShape(PxBoxGeometry(1, 1, 0.2f), *material, PxShapeFlags(PxShapeFlag::eTRIGGER_SHAPE));
    scene->addActor(*trigger);
    Box(PxVec3(0, 0, 6), 5);
    filter.mask = ~(1u << 5);
    PxCapsuleController* walker = Capsule(PxExtendedVec3(0, 0, 0));
    walker->move(PxVec3(0, 0, 8), 0, 0.02f, PxControllerFilters(nullptr, &filter, &controllers));
    EXPECT_NEAR(8.0, walker->getPosition().z, 1e-3);
    filter.mask = 0xFFFFFFFFu;
    walker->setPosition(PxExtendedVec3(0, 0, 0));
    walker->move(PxVec3(0, 0, 8), 0, 0.02f, PxControllerFilters(nullptr, &filter, &controllers));
    EXPECT_NEAR(4.9, walker->getPosition().z, 1e-3) << "the box's face at 5.5 blocks without the pre-filter's verdict";
}

TEST_F(Physics3DControllerTest, BadArguments_AreRefusedWithAnError)
{
    PxCapsuleControllerDesc desc;
    desc.radius = 0;
    EXPECT_EQ(nullptr, manager->createController(desc));
    PxBoxControllerDesc box;
    box.position = PxExtendedVec3(0, std::nan(""), 0);
    EXPECT_EQ(nullptr, manager->createController(box));
    EXPECT_EQ(0u, manager->getNbControllers());
    PxCapsuleController* controller = Capsule(PxExtendedVec3(1, 2, 3));
    const size_t before = errors.codes.size();
    EXPECT_EQ(0u, PxU8(controller->move(PxVec3(std::nanf(""), 0, 0), 0, 0.02f, PxControllerFilters())));
    EXPECT_FALSE(controller->setPosition(PxExtendedVec3(0, INFINITY, 0)));
    EXPECT_EQ(before + 2, errors.codes.size());
    EXPECT_EQ(2.0, controller->getPosition().y);
    EXPECT_FALSE(controller->setRadius(-1));
    EXPECT_TRUE(controller->setRadius(1));
    PxCapsuleGeometry geometry;
    PxShape* shape = nullptr;
    ASSERT_EQ(1u, controller->getActor()->getShapes(&shape, 1));
    ASSERT_TRUE(shape->getCapsuleGeometry(geometry));
    EXPECT_EQ(1.0f, geometry.radius);
}
} // namespace

// --- Vehicles ---------------------------------------------------------------------------

namespace
{
TEST(Physics3DVehicleTest, SprungMasses_BalanceTheBody_ExactlyForOneToThreeSprings)
{
    struct Case
    {
        const char* what;
        std::vector<PxVec3> points;
        PxVec3 centre;
        std::vector<PxReal> expected; // empty: check the balance only
        bool balanced = true;
    };
    const Case cases[] = {
        {"one spring", {PxVec3(3, 0, 1)}, PxVec3(), {1000}, false},
        {"two springs, centre between", {PxVec3(-1, 0, 0), PxVec3(3, 0, 0)}, PxVec3(), {750, 250}},
        {"three in a triangle", {PxVec3(-1, 0, -1), PxVec3(1, 0, -1), PxVec3(0, 0, 2)}, PxVec3(0, 5, 0), {}},
        {"three on a line", {PxVec3(-1, 0, 0), PxVec3(0, 0, 0), PxVec3(1, 0, 0)}, PxVec3(), {}},
        {"four at the corners", {PxVec3(-1, 0, -2), PxVec3(1, 0, -2), PxVec3(-1, 0, 2), PxVec3(1, 0, 2)}, PxVec3(), {250, 250, 250, 250}},
        {"three, the centre outside", {PxVec3(-1, 0, -1), PxVec3(1, 0, -1), PxVec3(0, 0, 1)}, PxVec3(0, 0, 3), {}},
    };
    for (const Case& c : cases)
    {
        std::vector<PxReal> masses(c.points.size(), -12345);
        PxVehicleComputeSprungMasses(PxU32(c.points.size()), c.points.data(), c.centre, 1000, 1, masses.data());
        double total = 0, momentX = 0, momentZ = 0;
        for (size_t i = 0; i < masses.size(); ++i)
        {
            total += masses[i];
            momentX += masses[i] * (c.points[i].x - c.centre.x);
            momentZ += masses[i] * (c.points[i].z - c.centre.z);
            if (!c.expected.empty())
            {
                EXPECT_NEAR(c.expected[i], masses[i], 1e-2f) << c.what << " spring " << i;
            }
        }
        EXPECT_NEAR(1000, total, 1e-2) << c.what;
        if (!c.balanced)
            continue;
        EXPECT_NEAR(0, momentX, 1e-2) << c.what;
        EXPECT_NEAR(0, momentZ, 1e-2) << c.what;
    }
    PxReal line[3];
    const PxVec3 onALine[3] = {PxVec3(-1, 0, 0), PxVec3(0, 0, 0), PxVec3(1, 0, 0)};
    PxVehicleComputeSprungMasses(3, onALine, PxVec3(), 900, 1, line);
    EXPECT_NEAR(300, line[1], 1e-2f) << "on a line, the least-norm answer shares evenly";
    PxReal outside[3];
    const PxVec3 triangle[3] = {PxVec3(-1, 0, -1), PxVec3(1, 0, -1), PxVec3(0, 0, 1)};
    PxVehicleComputeSprungMasses(3, triangle, PxVec3(0, 0, 3), 1000, 1, outside);
    EXPECT_LT(std::min({outside[0], outside[1], outside[2]}), 0) << "a centre outside the support asks a spring to pull";
}

// Passes over shapes of the ray's own vehicle (word 2 bits 16-31), as the engine's pre-filter does.
PxQueryHitType::Enum OwnVehicleFilter(PxFilterData query, PxFilterData object, const void*, PxU32, PxHitFlags&)
{
    const PxU32 vehicle = query.word2 >> 16;
    return vehicle != 0 && vehicle == (object.word2 >> 16) ? PxQueryHitType::eNONE : PxQueryHitType::eBLOCK;
}

class Physics3DVehicleSceneTest : public Physics3DQueryTest
{
protected:
    void SetUp() override
    {
        Physics3DQueryTest::SetUp();
        PxBatchQueryDesc desc;
        desc.maxRaycastsPerExecute = 40;
        desc.preFilterShader = OwnVehicleFilter;
        desc.queryMemory.userRaycastResultBuffer = results;
        desc.queryMemory.userRaycastTouchBuffer = touches;
        desc.queryMemory.raycastTouchBufferSize = 40;
        batch = scene->createBatchQuery(desc);
        pairs = PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    }
    void TearDown() override
    {
        if (vehicle)
            vehicle->free();
        pairs->release();
        batch->release();
        Physics3DQueryTest::TearDown();
    }

    // A 1,000 kg box (4 × 1 × 2) whose four wheels of radius 0.3 rest
    // exactly: each spring's jounce is 0 with the floor's top at 0.
    PxRigidDynamic* Car(PxReal centreHeight, PxU32 vehicleIndex)
    {
        PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0, centreHeight, 0)));
        PxShape* hull = body->createShape(PxBoxGeometry(2, 0.5f, 1), *material);
        hull->setQueryFilterData(PxFilterData(0, 0, (vehicleIndex + 1) << 16, 0));
        PxRigidBodyExt::setMassAndUpdateInertia(*body, 1000);
        scene->addActor(*body);
        PxVehicleWheelsSimData* wheels = PxVehicleWheelsSimData::allocate(20);
        const PxVec3 at[4] = {PxVec3(-1.5f, -0.8f, -1), PxVec3(1.5f, -0.8f, -1), PxVec3(-1.5f, -0.8f, 1), PxVec3(1.5f, -0.8f, 1)};
        PxReal sprung[4];
        PxVehicleComputeSprungMasses(4, at, PxVec3(), 1000, 1, sprung);
        for (PxU32 w = 0; w < 20; ++w)
        {
            if (w >= 4)
            {
                wheels->disableWheel(w);
                continue;
            }
            PxVehicleWheelData wheel;
            wheel.mRadius = 0.3f;
            wheels->setWheelData(w, wheel);
            PxVehicleSuspensionData spring;
            spring.mSpringStrength = 35000;
            spring.mSpringDamperRate = 4500;
            spring.mMaxCompression = 0.2f;
            spring.mMaxDroop = 0.2f;
            spring.mSprungMass = sprung[w];
            wheels->setSuspensionData(w, spring);
            wheels->setWheelCentreOffset(w, at[w]);
            wheels->setSuspForceAppPointOffset(w, at[w]);
            wheels->setTireForceAppPointOffset(w, at[w]);
            wheels->setSceneQueryFilterData(w, PxFilterData(0, 1, (vehicleIndex + 1) << 16, 0));
        }
        vehicle = PxVehicleNoDrive::allocate(20);
        vehicle->setup(physics, body, *wheels);
        wheels->free();
        return body;
    }

    void Drive(int steps, PxVehicleWheelQueryResult* out = nullptr)
    {
        PxVehicleWheels* vehicles[1] = {vehicle};
        for (int i = 0; i < steps; ++i)
        {
            PxVehicleSuspensionRaycasts(batch, 1, vehicles, 40, results);
            PxVehicleUpdates(0.02f, scene->getGravity(), *pairs, 1, vehicles, out);
            Step(1);
        }
    }

    PxRaycastQueryResult results[40];
    PxRaycastHit touches[40];
    PxBatchQuery* batch = nullptr;
    PxVehicleDrivableSurfaceToTireFrictionPairs* pairs = nullptr;
    PxVehicleNoDrive* vehicle = nullptr;
};

TEST_F(Physics3DVehicleSceneTest, FourSpringsAtRest_CarryTheBody_EachItsSprungWeight)
{
    StaticBox(PxVec3(0, -0.5f, 0), PxVec3(20, 0.5f, 20));
    // Wheel centres 0.8 below the body's centre, radius 0.3: at rest the body's centre stands at 1.1.
    PxRigidDynamic* body = Car(1.1f, 0);
    PxWheelQueryResult wheels[20];
    PxVehicleWheelQueryResult out{wheels, 20};
    Drive(120, &out);
    EXPECT_NEAR(1.1f, body->getGlobalPose().p.y, 2e-3f);
    for (PxU32 w = 0; w < 4; ++w)
    {
        EXPECT_FALSE(wheels[w].isInAir);
        EXPECT_NEAR(250 * 9.81f, wheels[w].suspSpringForce, 250 * 9.81f * 0.01f) << "wheel " << w;
        EXPECT_NEAR(1, wheels[w].tireContactNormal.y, 1e-3f);
    }
    EXPECT_TRUE(wheels[4].isInAir && wheels[4].suspSpringForce == 0) << "a disabled wheel casts no ray";
    EXPECT_EQ(0, vehicle->getWheelUserData(0) == nullptr ? 0 : 1);
}

TEST_F(Physics3DVehicleSceneTest, WheelRays_PassOverTheirOwnBody_AndTheBodyFallsWithoutGround)
{
    PxRigidDynamic* body = Car(1.1f, 3);
    PxWheelQueryResult wheels[20];
    PxVehicleWheelQueryResult out{wheels, 20};
    Drive(1, &out);
    for (PxU32 w = 0; w < 4; ++w)
        EXPECT_TRUE(wheels[w].isInAir) << "the hull is the ray's own vehicle";
    EXPECT_LT(body->getGlobalPose().p.y, 1.1f);
}
} // namespace

// --- Cloth ----------------------------------------------------------------------------

namespace
{
// A side × side grid of particles spacing apart in the x-z plane (horizontal)
// or the x-y plane (hanging, row 0 on top), two triangles a cell; the top row
// fixed when pinned.
struct ClothGrid
{
    std::vector<PxClothParticle> particles;
    std::vector<PxU16> triangles;
    PxU32 side;

    ClothGrid(PxU32 n, PxReal spacing, bool hanging, bool pinned) : side(n)
    {
        for (PxU32 row = 0; row < n; ++row)
            for (PxU32 column = 0; column < n; ++column)
            {
                const PxReal x = column * spacing - (n - 1) * spacing * 0.5f;
                const PxVec3 p = hanging ? PxVec3(x, -PxReal(row) * spacing, 0) : PxVec3(x, 0, row * spacing - (n - 1) * spacing * 0.5f);
                particles.push_back(PxClothParticle(p, pinned && row == 0 ? 0.0f : 1.0f));
            }
        for (PxU32 row = 0; row + 1 < n; ++row)
            for (PxU32 column = 0; column + 1 < n; ++column)
            {
                const PxU16 a = PxU16(row * n + column), b = PxU16(a + 1), c = PxU16(a + n), d = PxU16(c + 1);
                triangles.insert(triangles.end(), {a, b, c, b, d, c});
            }
    }
    PxClothMeshDesc Desc() const
    {
        PxClothMeshDesc desc;
        desc.points = PxBoundedData{PxU32(particles.size()), sizeof(PxClothParticle), &particles[0].pos};
        desc.invMasses = PxBoundedData{PxU32(particles.size()), sizeof(PxClothParticle), &particles[0].invWeight};
        desc.triangles = PxBoundedData{PxU32(triangles.size() / 3), 6, triangles.data()};
        desc.flags = PxMeshFlags(PxMeshFlag::e16_BIT_INDICES);
        return desc;
    }
};

class Physics3DClothTest : public Physics3DTest
{
protected:
    PxCloth* MakeCloth(const ClothGrid& grid, const PxTransform& pose = PxTransform(PxVec3(0, 0, 0)), PxScene* in = nullptr)
    {
        PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0, -9.81f, 0));
        EXPECT_NE(fabric, nullptr);
        if (!fabric)
            return nullptr;
        PxCloth* cloth = physics->createCloth(pose, *fabric, grid.particles.data(), PxClothFlags());
        fabric->release(); // the cloth keeps its own reference
        (in ? in : scene)->addActor(*cloth);
        return cloth;
    }
    static std::vector<PxClothParticle> Particles(PxCloth& cloth)
    {
        PxClothParticleData* data = cloth.lockParticleData();
        std::vector<PxClothParticle> out(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return out;
    }
    void Step(int frames, PxScene* which = nullptr)
    {
        for (int i = 0; i < frames; ++i)
        {
            (which ? which : scene)->simulate(1.0f / 60);
            (which ? which : scene)->fetchResults(true);
        }
    }
};

TEST_F(Physics3DClothTest, Fabric_SortsEdgesByTheirAngleToGravity_BendsAcrossSharedEdges_AndTethersToTheNearestFixedParticle)
{
    const ClothGrid grid(3, 1.0f, true, true);
    PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0, -9.81f, 0));
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(fabric->getNbParticles(), 9u);
    EXPECT_EQ(fabric->getNbConstraints(PxClothFabricPhaseType::eVERTICAL), 6u);
    EXPECT_EQ(fabric->getNbConstraints(PxClothFabricPhaseType::eHORIZONTAL), 6u);
    EXPECT_EQ(fabric->getNbConstraints(PxClothFabricPhaseType::eSHEARING), 4u);
    // Eight triangles share eight interior edges.
    EXPECT_EQ(fabric->getNbConstraints(PxClothFabricPhaseType::eBENDING), 8u);
    EXPECT_EQ(fabric->getNbTethers(), 9u);
    fabric->release();

    const ClothGrid free(3, 1.0f, true, false);
    fabric = PxClothFabricCreate(*physics, free.Desc(), PxVec3(0, -9.81f, 0));
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(fabric->getNbTethers(), 0u) << "no fixed particle, no tether";
    fabric->release();

    ClothGrid bad(3, 1.0f, true, true);
    bad.triangles[4] = 9;
    const size_t before = errors.codes.size();
    EXPECT_EQ(PxClothFabricCreate(*physics, bad.Desc(), PxVec3(0, -9.81f, 0)), nullptr);
    EXPECT_EQ(errors.codes.size(), before + 1);
    PxClothMeshDesc none = bad.Desc();
    none.points.count = 0;
    EXPECT_EQ(PxClothFabricCreate(*physics, none, PxVec3(0, -9.81f, 0)), nullptr);
}

TEST_F(Physics3DClothTest, PinnedCloth_HangsBelowItsTopRow_WithinItsTethers_AndIsAListedActor)
{
    const ClothGrid grid(16, 0.1f, false, true);
    PxCloth* cloth = MakeCloth(grid);
    ASSERT_NE(cloth, nullptr);
    std::vector<PxActor*> actors(4, nullptr);
    EXPECT_EQ(scene->getNbActors(PxActorTypeSelectionFlags(PxActorTypeSelectionFlag::eCLOTH)), 1u);
    EXPECT_EQ(scene->getActors(PxActorTypeSelectionFlags(PxActorTypeSelectionFlag::eCLOTH), actors.data(), 4), 1u);
    EXPECT_EQ(actors[0], cloth);
    EXPECT_EQ(scene->getNbActors(PxActorTypeSelectionFlags(PxActorTypeSelectionFlag::eRIGID_DYNAMIC)), 0u);

    cloth->setDampingCoefficient(PxVec3(0.2f, 0.2f, 0.2f));
    Step(120);
    const std::vector<PxClothParticle> after = Particles(*cloth);
    for (PxU32 i = 0; i < 16; ++i)
        EXPECT_EQ(after[i].pos, grid.particles[i].pos) << "fixed particle " << i;
    for (PxU32 i = 16; i < after.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(after[i].pos.y));
        EXPECT_LT(after[i].pos.y, 0.0f) << i;
        // A tether holds each particle within its way to the top row.
        const PxReal row = PxReal(i / 16) * 0.1f;
        EXPECT_LT((after[i].pos - after[i % 16].pos).magnitude(), row * 1.05f + 1e-4f) << i;
    }
    // Hung down, the last row is about the cloth's length under the top.
    EXPECT_LT(after[255].pos.y, -1.2f);
    EXPECT_NEAR(after[255].pos.z, 0.0f, 0.05f) << "straight under the pinned row";
    const PxBounds3 bounds = cloth->getWorldBounds(1);
    EXPECT_NEAR(bounds.maximum.y, 0.0f, 1e-5f);
    EXPECT_LE(bounds.minimum.y, after[255].pos.y);
}

TEST_F(Physics3DClothTest, ClothFallingOnSpheresAndCapsules_KeepsEveryParticleOutside)
{
    struct Case
    {
        const char* what;
        bool capsule;
        bool virtualParticles;
    };
    const Case cases[] = {{"sphere", false, false}, {"sphere with virtual particles", false, true}, {"tapered capsule", true, false}};
    for (const Case& c : cases)
    {
        const ClothGrid grid(12, 0.1f, false, false);
        PxCloth* cloth = MakeCloth(grid, PxTransform(PxVec3(0, 0.5f, 0)));
        ASSERT_NE(cloth, nullptr);
        const PxClothCollisionSphere spheres[2] = {{PxVec3(-0.2f, -0.5f, 0), 0.3f}, {PxVec3(0.3f, -0.5f, 0), 0.2f}};
        cloth->setCollisionSpheres(spheres, c.capsule ? 2 : 1);
        if (c.capsule)
            cloth->addCollisionCapsule(0, 1);
        EXPECT_EQ(cloth->getNbCollisionCapsules(), c.capsule ? 1u : 0u);
        if (c.capsule)
        {
            cloth->addCollisionCapsule(1, 0);
            cloth->addCollisionCapsule(0, 7); // past the spheres: refused
            cloth->removeCollisionCapsule(1);
            EXPECT_EQ(cloth->getNbCollisionCapsules(), 1u);
        }
        std::vector<PxU32> indices;
        if (c.virtualParticles)
        {
            for (size_t t = 0; t < grid.triangles.size(); t += 3)
                indices.insert(indices.end(), {grid.triangles[t], grid.triangles[t + 1], grid.triangles[t + 2], 0});
            const PxVec3 weight(1.0f / 3, 1.0f / 3, 1.0f / 3);
            cloth->setVirtualParticles(PxU32(indices.size() / 4), indices.data(), 1, &weight);
            EXPECT_EQ(cloth->getNbVirtualParticles(), grid.triangles.size() / 3);
        }
        cloth->setFrictionCoefficient(0.5f);
        Step(90);
        const std::vector<PxClothParticle> after = Particles(*cloth);
        PxReal lowest = 1;
        for (const PxClothParticle& p : after)
        {
            lowest = std::min(lowest, p.pos.y);
            EXPECT_GE((p.pos - spheres[0].pos).magnitude(), spheres[0].radius - 1e-4f) << c.what;
            if (c.capsule)
            {
                const PxVec3 axis = spheres[1].pos - spheres[0].pos;
                const PxReal t = std::min(1.0f, std::max(0.0f, (p.pos - spheres[0].pos).dot(axis) / axis.magnitudeSquared()));
                const PxReal radius = spheres[0].radius + (spheres[1].radius - spheres[0].radius) * t;
                EXPECT_GE((p.pos - (spheres[0].pos + axis * t)).magnitude(), radius - 1e-4f) << c.what;
            }
        }
        EXPECT_LT(lowest, -0.4f) << c.what << ": the edges fell past the top";
        cloth->release();
    }
}

TEST_F(Physics3DClothTest, MotionAndSeparationConstraints_BoundEachParticle_AndNullRemovesThem)
{
    const ClothGrid grid(4, 0.1f, false, false);
    PxCloth* cloth = MakeCloth(grid);
    ASSERT_NE(cloth, nullptr);
    std::vector<PxClothParticleMotionConstraint> motion(16);
    std::vector<PxClothParticleSeparationConstraint> separation(16);
    for (PxU32 i = 0; i < 16; ++i)
    {
        motion[i].pos = grid.particles[i].pos;
        motion[i].radius = i == 0 ? 0.0f : 0.05f;
        separation[i].pos = grid.particles[i].pos + PxVec3(0, 0.1f, 0);
        separation[i].radius = 0.08f;
    }
    cloth->setMotionConstraints(motion.data());
    cloth->setSeparationConstraints(separation.data());
    EXPECT_EQ(cloth->getNbMotionConstraints(), 16u);
    Step(30);
    const std::vector<PxClothParticle> held = Particles(*cloth);
    EXPECT_EQ(held[0].pos, grid.particles[0].pos) << "radius 0 holds the particle in place";
    for (PxU32 i = 0; i < 16; ++i)
    {
        EXPECT_LE((held[i].pos - motion[i].pos).magnitude(), motion[i].radius + 1e-5f) << i;
        EXPECT_GE((held[i].pos - separation[i].pos).magnitude(), separation[i].radius - 1e-5f) << i;
    }
    std::vector<PxClothParticleMotionConstraint> read(16);
    EXPECT_TRUE(cloth->getMotionConstraints(read.data()));
    EXPECT_EQ(read[3].pos, motion[3].pos);
    cloth->setMotionConstraints(nullptr);
    cloth->setSeparationConstraints(nullptr);
    EXPECT_EQ(cloth->getNbMotionConstraints(), 0u);
    EXPECT_FALSE(cloth->getMotionConstraints(read.data()));
    Step(30);
    EXPECT_LT(Particles(*cloth)[0].pos.y, -0.1f) << "free again, it falls";
}

TEST_F(Physics3DClothTest, TargetPose_InertiaScaleZeroCarriesTheParticles_OneLeavesThemInTheWorld)
{
    for (PxReal inertia : {0.0f, 1.0f})
    {
        const ClothGrid grid(4, 0.1f, false, false);
        PxCloth* cloth = MakeCloth(grid);
        ASSERT_NE(cloth, nullptr);
        cloth->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
        cloth->setInertiaScale(inertia);
        cloth->setTargetPose(PxTransform(PxVec3(1, 0, 0)));
        Step(1);
        EXPECT_EQ(cloth->getGlobalPose().p, PxVec3(1, 0, 0));
        const std::vector<PxClothParticle> after = Particles(*cloth);
        for (PxU32 i = 0; i < 16; ++i)
        {
            const PxVec3 world = cloth->getGlobalPose().transform(after[i].pos);
            const PxVec3 expected = grid.particles[i].pos + PxVec3(1 - inertia, 0, 0);
            EXPECT_NEAR(world.x, expected.x, 1e-4f) << inertia << " " << i;
            EXPECT_NEAR(world.y, expected.y, 1e-4f) << inertia << " " << i;
        }
        // A new global pose is no motion: nothing moves in the frame.
        cloth->setGlobalPose(PxTransform(PxVec3(5, 0, 0)));
        cloth->setTargetPose(PxTransform(PxVec3(6, 0, 0)));
        cloth->clearInterpolation();
        EXPECT_EQ(cloth->getGlobalPose().p, PxVec3(6, 0, 0));
        cloth->release();
    }
}

TEST_F(Physics3DClothTest, Particles_WrittenThroughAWritableLock_OrSetAtRest_AreWhatTheNextReadGives)
{
    const ClothGrid grid(4, 0.1f, false, false);
    PxCloth* cloth = MakeCloth(grid);
    ASSERT_NE(cloth, nullptr);
    PxClothParticleData* data = cloth->lockParticleData(PxDataAccessFlags(PxDataAccessFlag::eWRITABLE));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(cloth->lockParticleData(), nullptr) << "one lock at a time";
    data->particles[5].pos = PxVec3(3, 4, 5);
    data->particles[5].invWeight = 0;
    data->unlock();
    EXPECT_EQ(Particles(*cloth)[5].pos, PxVec3(3, 4, 5));
    EXPECT_EQ(Particles(*cloth)[5].invWeight, 0.0f);
    Step(10);
    EXPECT_EQ(Particles(*cloth)[5].pos, PxVec3(3, 4, 5)) << "made fixed";

    std::vector<PxClothParticle> moved = grid.particles;
    for (PxClothParticle& p : moved)
        p.pos = p.pos + PxVec3(0, 2, 0);
    cloth->setParticles(moved.data(), moved.data());
    const std::vector<PxClothParticle> now = Particles(*cloth);
    EXPECT_EQ(now[7].pos, moved[7].pos);
    cloth->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    Step(5);
    EXPECT_NEAR(Particles(*cloth)[7].pos.y, 2.0f, 1e-5f) << "set at rest, without gravity it stays";
    // Released with its scene (the fixture's check counts every block back).
}

TEST_F(Physics3DClothTest, TwoSceneRuns_GiveEqualBytes)
{
    auto run = [this]() {
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = PxVec3(0, -9.81f, 0);
        desc.filterShader = PxDefaultSimulationFilterShader;
        PxScene* own = physics->createScene(desc);
        const ClothGrid grid(10, 0.1f, false, true);
        PxCloth* cloth = MakeCloth(grid, PxTransform(PxVec3(0, 1, 0)), own);
        const PxClothCollisionSphere sphere{PxVec3(0, -0.3f, 0.4f), 0.25f};
        cloth->setCollisionSpheres(&sphere, 1);
        cloth->setDampingCoefficient(PxVec3(0.1f, 0.1f, 0.1f));
        cloth->setStretchConfig(PxClothFabricPhaseType::eBENDING, PxClothStretchConfig{0.5f, 1, 1, 1});
        Step(60, own);
        std::vector<PxClothParticle> out = Particles(*cloth);
        own->release();
        return out;
    };
    const std::vector<PxClothParticle> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(PxClothParticle)));
}
}
