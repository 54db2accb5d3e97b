#include "Runtime/Dynamics/PhysicsManager.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace physx;

namespace
{
PxFilterFlags CollideAll(PxFilterObjectAttributes, PxFilterData, PxFilterObjectAttributes, PxFilterData, PxPairFlags& flags,
                         const void*, PxU32)
{
    flags = PxPairFlags(PxU16(0x401));
    return PxFilterFlags(PxFilterFlag::eDEFAULT);
}

class PhysicsKitTest : public ::testing::Test
{
protected:
    void SetUp() override { CleanupPhysicsKit(); }
    void TearDown() override
    {
        CleanupPhysicsKit();
        if (JobQueueCreated())
            DestroyJobQueue();
    }
};

// 100 boxes, spheres and capsules dropped on a floor.
std::vector<PxRigidDynamic*> DropShapes()
{
    PxPhysics& physics = *GetDynamicsSDK();
    PxScene& scene = *GetDynamicsScene();
    PxMaterial* material = physics.createMaterial(0.6f, 0.6f, 0);
    PxRigidStatic* floor = physics.createRigidStatic(PxTransform(PxVec3(0, -0.5f, 0)));
    floor->createShape(PxBoxGeometry(30, 0.5f, 30), *material);
    scene.addActor(*floor);
    std::vector<PxRigidDynamic*> bodies;
    for (int i = 0; i < 100; ++i)
    {
        PxRigidDynamic* body = physics.createRigidDynamic(
            PxTransform(PxVec3(PxReal(i % 10) * 1.6f - 8, 1 + PxReal(i % 3) * 0.7f, PxReal(i / 10) * 1.6f - 8),
                        PxQuat(0.3f * PxReal(i), PxVec3(0, 0, 1))));
        switch (i % 3)
        {
            case 0: body->createShape(PxBoxGeometry(0.4f, 0.3f, 0.5f), *material); break;
            case 1: body->createShape(PxSphereGeometry(0.45f), *material); break;
            default: body->createShape(PxCapsuleGeometry(0.25f, 0.3f), *material); break;
        }
        PxRigidBodyExt::setMassAndUpdateInertia(*body, 1 + PxReal(i % 4));
        scene.addActor(*body);
        bodies.push_back(body);
    }
    return bodies;
}

std::vector<unsigned char> StepAndRecordPoses(bool withJobSystem, std::vector<PxRigidDynamic*>* out = nullptr)
{
    if (withJobSystem)
        CreateJobQueue("Test Queue", "Test Worker");
    EXPECT_TRUE(InitializePhysicsKit(CollideAll));
    std::vector<PxRigidDynamic*> bodies = DropShapes();
    for (int i = 0; i < 300; ++i)
        StepDynamicsScene(0.02f);
    std::vector<unsigned char> bytes;
    for (PxRigidDynamic* body : bodies)
    {
        const PxTransform pose = body->getGlobalPose();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&pose);
        bytes.insert(bytes.end(), p, p + sizeof(pose));
    }
    if (out)
        *out = bodies;
    return bytes;
}

TEST_F(PhysicsKitTest, ShapesDroppedOnAFloor_RestAboveIt_WithTheSamePosesWithOrWithoutWorkers)
{
    std::vector<PxRigidDynamic*> bodies;
    const std::vector<unsigned char> inline0 = StepAndRecordPoses(false, &bodies);
    // Each on the floor, none through it (the smallest half height is 0.25,
    // the largest 0.55); balls may still roll.
    for (PxRigidDynamic* body : bodies)
    {
        EXPECT_GT(body->getGlobalPose().p.y, 0.2f);
        EXPECT_LT(body->getGlobalPose().p.y, 0.6f);
        EXPECT_LT(std::fabs(body->getLinearVelocity().y), 0.05f);
    }
    CleanupPhysicsKit();
    const std::vector<unsigned char> again = StepAndRecordPoses(false);
    CleanupPhysicsKit();
    const std::vector<unsigned char> workers = StepAndRecordPoses(true);
    EXPECT_TRUE(inline0 == again) << "two runs stepped to other poses";
    EXPECT_TRUE(inline0 == workers) << "the job system's workers changed the poses";
}

TEST_F(PhysicsKitTest, FailingFoundation_LogsAndLeavesEveryHandleNull)
{
    LogCapture log;
    EXPECT_FALSE(InitializePhysicsKit(CollideAll, PX_PHYSICS_VERSION + 1));
    EXPECT_TRUE(log.Contains("Couldn't load physics"));
    EXPECT_EQ(gFoundation, nullptr);
    EXPECT_EQ(GetDynamicsSDK(), nullptr);
    EXPECT_EQ(GetDynamicsScene(), nullptr);
    StepDynamicsScene(0.02f); // runs on, doing nothing
    CleanupPhysicsKit();
    EXPECT_TRUE(InitializePhysicsKit(CollideAll)) << "a later set-up still works";
}

TEST_F(PhysicsKitTest, KitMessages_ReachTheLogByCode)
{
    struct Case
    {
        PxErrorCode::Enum code;
        bool logged;
        LogType type;
    } cases[] = {{PxErrorCode::eDEBUG_WARNING, false, LogType_Log},
                 {PxErrorCode::ePERF_WARNING, false, LogType_Log},
                 {PxErrorCode::eDEBUG_INFO, true, LogType_Log},
                 {PxErrorCode::eINVALID_PARAMETER, true, LogType_Error},
                 {PxErrorCode::eINTERNAL_ERROR, true, LogType_Error}};
    ErrorStream stream;
    for (const Case& c : cases)
    {
        LogCapture log;
        stream.reportError(c.code, "kit says", "kit.cpp", 12);
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), c.logged ? 1u : 0u) << c.code;
        if (c.logged)
        {
            EXPECT_EQ(entries[0].type, c.type) << c.code;
            EXPECT_NE(entries[0].text.find("kit says"), std::string::npos);
        }
    }
}

TEST_F(PhysicsKitTest, NovodexAllocator_GivesAlignedBlocks)
{
    NovodexAllocator allocator;
    for (size_t size : {1u, 16u, 100u, 4096u})
    {
        void* p = allocator.allocate(size, "test", __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        std::memset(p, 0xAB, size);
        allocator.deallocate(p);
    }
    allocator.deallocate(nullptr);
}

// --- The manager -----------------------------------------------------------------

// Older data: version 1, the bounce threshold under its misspelt name and the
// queries' trigger switch under its earlier one.
struct ManagerVersion1
{
    float bounceTreshold = 7.0F;
    bool raycastsHitTriggers = false;
    static const char* GetTypeString() { return "PhysicsManager"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(bounceTreshold, "m_BounceTreshold");
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
    }
};

struct StoredSolverValues
{
    int solverIterationCount = 0;
    float defaultContactOffset = 0.0F;
    std::vector<unsigned int> matrix;
    static const char* GetTypeString() { return "PhysicsManager"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(solverIterationCount, "m_SolverIterationCount");
        transfer.Transfer(defaultContactOffset, "m_DefaultContactOffset");
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};

class PhysicsManagerTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetDynamicsSDK(), nullptr);
        MakeManager<TimeManager>(ManagerContext::kTimeManager);
    }
    PhysicsManager* Make() { return MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager); }
};

TEST_F(PhysicsManagerTest, FreshManager_HasTheDefaults_AndResetRestoresOnlyFourOfThem)
{
    PhysicsManager* m = Make();
    EXPECT_EQ(Vector3f(0, -9.81F, 0), m->GetGravity());
    EXPECT_FLOAT_EQ(2.0F, m->GetBounceThreshold());
    EXPECT_FLOAT_EQ(0.005F, m->GetSleepThreshold());
    EXPECT_FLOAT_EQ(0.01F, m->GetDefaultContactOffset());
    EXPECT_EQ(6, m->GetSolverIterationCount());
    EXPECT_TRUE(m->GetQueriesHitTriggers());
    EXPECT_FALSE(m->m_EnableAdaptiveForce);
    EXPECT_EQ(std::vector<unsigned int>(32, 0xFFFFFFFFu), m->GetLayerCollisionMatrix());
    physx::PxMaterial* material = nullptr;
    ASSERT_EQ(1u, GetDynamicsSDK()->getMaterials(&material, 1));
    EXPECT_FLOAT_EQ(0.6F, material->getDynamicFriction()) << "no default material named";
    EXPECT_FLOAT_EQ(0.6F, material->getStaticFriction());
    EXPECT_FLOAT_EQ(0.0F, material->getRestitution());

    m->m_Gravity = Vector3f(1, 2, 3);
    m->m_BounceThreshold = 5;
    m->m_LayerCollisionMatrix[4] = 0;
    m->m_SolverIterationCount = 20;
    m->m_SleepThreshold = 0.5F;
    m->m_DefaultContactOffset = 0.2F;
    m->m_QueriesHitTriggers = false;
    m->m_EnableAdaptiveForce = true;
    m->Reset();
    EXPECT_EQ(Vector3f(0, -9.81F, 0), m->GetGravity());
    EXPECT_FLOAT_EQ(2.0F, m->GetBounceThreshold());
    EXPECT_EQ(0xFFFFFFFFu, m->GetLayerCollisionMatrix()[4]);
    EXPECT_EQ(6, m->GetSolverIterationCount());
    EXPECT_FLOAT_EQ(0.5F, m->GetSleepThreshold()) << "the others keep their values";
    EXPECT_FLOAT_EQ(0.2F, m->GetDefaultContactOffset());
    EXPECT_FALSE(m->GetQueriesHitTriggers());
    EXPECT_TRUE(m->m_EnableAdaptiveForce);
}

TEST_F(PhysicsManagerTest, EveryField_RoundTripsThroughBothReaders)
{
    PhysicsManager* written = Make();
    written->m_Gravity = Vector3f(1, -2, 3);
    written->m_BounceThreshold = 4;
    written->m_SleepThreshold = 0.25F;
    written->m_DefaultContactOffset = 0.05F;
    written->m_SolverIterationCount = 9;
    written->m_QueriesHitTriggers = false;
    written->m_EnableAdaptiveForce = true;
    written->m_LayerCollisionMatrix[5] = 0x3u;
    PhysicsManager* streamed = MakeManager<PhysicsManager>();
    PhysicsManager* safe = MakeManager<PhysicsManager>();
    ReadBackThroughBothReaders(*written, *streamed, *safe);
    for (const PhysicsManager* read : {streamed, safe})
    {
        EXPECT_EQ(Vector3f(1, -2, 3), read->GetGravity());
        EXPECT_FLOAT_EQ(4, read->GetBounceThreshold());
        EXPECT_FLOAT_EQ(0.25F, read->GetSleepThreshold());
        EXPECT_FLOAT_EQ(0.05F, read->GetDefaultContactOffset());
        EXPECT_EQ(9, read->GetSolverIterationCount());
        EXPECT_FALSE(read->GetQueriesHitTriggers());
        EXPECT_TRUE(read->m_EnableAdaptiveForce);
        EXPECT_EQ(written->GetLayerCollisionMatrix(), read->GetLayerCollisionMatrix());
    }
}

TEST_F(PhysicsManagerTest, StoredValues_AreClampedAndChecked_AndTheMatrixHas32Rows)
{
    struct Case
    {
        int stored, loaded;
        size_t rows;
        unsigned int lastRow;
    } cases[] = {{0, 1, 31, 0xFFFFFFFFu}, {250, 100, 40, 0x5u}, {12, 12, 32, 0x5u}};
    for (const Case& c : cases)
    {
        StoredSolverValues stored;
        stored.solverIterationCount = c.stored;
        stored.defaultContactOffset = 0.0F;
        stored.matrix.assign(c.rows, 0x5u);
        PhysicsManager* read = Make();
        LogCapture log;
        ReadStoredLayout(stored, *read);
        EXPECT_EQ(c.loaded, read->GetSolverIterationCount()) << c.stored;
        EXPECT_FLOAT_EQ(0.01F, read->GetDefaultContactOffset()) << "an offset of 0 changes nothing";
        EXPECT_TRUE(log.Contains("The default contact offset must be greater than zero"));
        ASSERT_EQ(32u, read->GetLayerCollisionMatrix().size());
        EXPECT_EQ(c.lastRow, read->GetLayerCollisionMatrix()[31]) << "missing rows collide with every layer";
        EXPECT_TRUE(read->GetIgnoreCollision(0, 1));
        EXPECT_FALSE(read->GetIgnoreCollision(0, 2));
        EXPECT_FLOAT_EQ(0.005F, read->GetSleepThreshold()) << "absent from the data";
        DestroySingleObject(read);
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, nullptr);
    }
}

TEST_F(PhysicsManagerTest, Version1Data_LoadsTheOlderNames)
{
    ManagerVersion1 stored;
    PhysicsManager* read = Make();
    ReadStoredLayout(stored, *read);
    EXPECT_FLOAT_EQ(7.0F, read->GetBounceThreshold()) << "m_BounceTreshold";
    EXPECT_FALSE(read->GetQueriesHitTriggers()) << "m_RaycastsHitTriggers";
    EXPECT_FLOAT_EQ(7.0F, GetDynamicsScene()->getBounceThresholdVelocity()) << "loading gives the scene the threshold";
}

TEST_F(PhysicsManagerTest, LayersOutOfRange_LogTheRangeAndAnswerFalse)
{
    PhysicsManager* m = Make();
    m->m_LayerCollisionMatrix[3] = 0;
    LogCapture log;
    EXPECT_FALSE(m->GetIgnoreCollision(3, 32));
    EXPECT_TRUE(log.Contains("layer numbers must be between 0 and 31"));
    EXPECT_FALSE(m->GetIgnoreCollision(-1, 0));
    EXPECT_TRUE(m->GetIgnoreCollision(3, 31));
}

TEST_F(PhysicsManagerTest, FixedStep_StepsTheSceneThroughTheLoopSlot)
{
    PhysicsManager* m = Make();
    m->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.PhysicsFixedUpdate);
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.PhysicsRefreshWhenPaused);
    physx::PxPhysics& physics = *GetDynamicsSDK();
    physx::PxRigidDynamic* ball = physics.createRigidDynamic(physx::PxTransform(physx::PxVec3(0, 10, 0)));
    physx::PxMaterial* material = nullptr;
    physics.getMaterials(&material, 1);
    ball->createShape(physx::PxSphereGeometry(0.5F), *material);
    GetDynamicsScene()->addActor(*ball);
    for (int i = 0; i < 10; ++i)
        gPlayerLoopCallbacks.PhysicsFixedUpdate();
    const float dt = GetTimeManager().GetFixedDeltaTime();
    EXPECT_NEAR(10 * dt, m->GetSimulatedTime(), 1e-6);
    EXPECT_NEAR(-9.81F * 10 * dt, ball->getLinearVelocity().y, 1e-3F);
    ball->release();
}

TEST_F(PhysicsManagerTest, LayerMatrix_SuppressesPairsInTheScene)
{
    PhysicsManager* m = Make();
    m->m_LayerCollisionMatrix[8] &= ~(1u << 9);
    m->m_LayerCollisionMatrix[9] &= ~(1u << 8);
    physx::PxPhysics& physics = *GetDynamicsSDK();
    physx::PxMaterial* material = nullptr;
    physics.getMaterials(&material, 1);
    physx::PxRigidStatic* floor = physics.createRigidStatic(physx::PxTransform(physx::PxVec3(0, -0.5F, 0)));
    floor->createShape(physx::PxBoxGeometry(10, 0.5F, 10), *material)->setSimulationFilterData(physx::PxFilterData(9, 0, 0, 0));
    GetDynamicsScene()->addActor(*floor);
    physx::PxRigidDynamic* through = physics.createRigidDynamic(physx::PxTransform(physx::PxVec3(0, 1, 0)));
    through->createShape(physx::PxSphereGeometry(0.5F), *material)->setSimulationFilterData(physx::PxFilterData(8, 0, 0, 0));
    physx::PxRigidDynamic* off = physics.createRigidDynamic(physx::PxTransform(physx::PxVec3(3, 1, 0)));
    off->createShape(physx::PxSphereGeometry(0.5F), *material)->setSimulationFilterData(physx::PxFilterData(0, 0, 0x10, 0));
    physx::PxRigidDynamic* rests = physics.createRigidDynamic(physx::PxTransform(physx::PxVec3(6, 1, 0)));
    rests->createShape(physx::PxSphereGeometry(0.5F), *material);
    for (physx::PxRigidDynamic* body : {through, off, rests})
        GetDynamicsScene()->addActor(*body);
    for (int i = 0; i < 60; ++i)
        m->FixedUpdate();
    EXPECT_LT(through->getGlobalPose().p.y, -1.0F) << "layers 8 and 9 do not collide";
    EXPECT_LT(off->getGlobalPose().p.y, -1.0F) << "collisions off";
    EXPECT_NEAR(0.5F, rests->getGlobalPose().p.y, 0.03F);
    floor->release();
    for (physx::PxRigidDynamic* body : {through, off, rests})
        body->release();
}

TEST_F(PhysicsManagerTest, WorldDestruction_KeepsASceneWithActors_AndRemakesAnEmptyOne)
{
    Make();
    physx::PxScene* before = GetDynamicsScene();
    physx::PxRigidStatic* actor = GetDynamicsSDK()->createRigidStatic(physx::PxTransform());
    before->addActor(*actor);
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_EQ(before, GetDynamicsScene()) << "actors left: the scene stays";
    actor->release();
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    ASSERT_NE(nullptr, GetDynamicsScene());
    EXPECT_EQ(0u, GetDynamicsScene()->getNbActors(physx::PxActorTypeSelectionFlags(physx::PxActorTypeSelectionFlag::eRIGID_STATIC)));
}
TEST_F(PhysicsManagerTest, SceneMadeAnew_SetsTheHoleAndWheelMaterialsBack)
{
    Make();
    ASSERT_NE(nullptr, PhysicsManager::s_HoleMaterial);
    ASSERT_NE(nullptr, PhysicsManager::s_WheelMaterial);
    physx::PxMaterial* hole = PhysicsManager::s_HoleMaterial;
    hole->setDynamicFriction(0.2F);
    hole->setRestitution(0.5F);
    PhysicsManager::s_WheelMaterial->setStaticFriction(0.7F);
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_EQ(hole, PhysicsManager::s_HoleMaterial) << "made once";
    EXPECT_EQ(1.0F, hole->getStaticFriction());
    EXPECT_EQ(1.0F, hole->getDynamicFriction());
    EXPECT_EQ(0.01F, hole->getRestitution());
    EXPECT_EQ(0.0F, PhysicsManager::s_WheelMaterial->getStaticFriction());
    EXPECT_EQ(0.0F, PhysicsManager::s_WheelMaterial->getDynamicFriction());
    EXPECT_EQ(1.0F, PhysicsManager::s_WheelMaterial->getRestitution());
    EXPECT_TRUE(PhysicsManager::s_WheelMaterial->getFlags().isSet(physx::PxMaterialFlag::eDISABLE_FRICTION));
}
} // namespace
