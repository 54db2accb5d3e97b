#include "Runtime/Dynamics/PhysicsManager.h"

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
} // namespace
