#include "Runtime/Dynamics/PhysicsModule.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
class PhysicsModuleTest : public DynamicsSceneTest
{
protected:
    void SetUp() override
    {
        DynamicsSceneTest::SetUp();
        InitializePhysicsModule();
        physics = GetIPhysics();
        ASSERT_NE(nullptr, physics);
    }
    void TearDown() override
    {
        DynamicsSceneTest::TearDown();
        CleanupPhysicsModule();
    }
    Mesh& Tetrahedron()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        made.push_back(mesh->GetInstanceID());
        const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        mesh->SetVertices(positions, 4);
        const uint32_t triangles[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
        mesh->SetSubMeshCount(1);
        EXPECT_TRUE(mesh->SetIndices(triangles, 12, 0, kPrimitiveTriangles));
        return *mesh;
    }

    IPhysics* physics = nullptr;
};

TEST(PhysicsModuleRegistration, TheInterfaceExistsFromInitialisationToCleanup_ThroughTheModuleManagersCallbacks)
{
    ASSERT_EQ(nullptr, GetIPhysics());
    ModuleManager& modules = ModuleManager::Get();
    const size_t setups = modules.GetSetupCallbacks().GetNumRegistered(), cleanups = modules.GetCleanupCallbacks().GetNumRegistered();
    RegisterModule_Physics();
    ASSERT_EQ(setups + 1, modules.GetSetupCallbacks().GetNumRegistered());
    ASSERT_EQ(cleanups + 1, modules.GetCleanupCallbacks().GetNumRegistered());
    modules.GetSetupCallbacks()[setups]();
    IPhysics* made = GetIPhysics();
    ASSERT_NE(nullptr, made);
    InitializePhysicsModule();
    EXPECT_EQ(made, GetIPhysics()) << "a second initialisation keeps the object";
    modules.GetCleanupCallbacks()[cleanups]();
    EXPECT_EQ(nullptr, GetIPhysics());
    CleanupPhysicsModule();
    EXPECT_EQ(nullptr, GetIPhysics());
    modules.GetSetupCallbacks().Unregister(modules.GetSetupCallbacks()[setups]);
    modules.GetCleanupCallbacks().Unregister(modules.GetCleanupCallbacks()[cleanups]);
    modules.GetInternalCallRegistrationCallbacks().Unregister(
        modules.GetInternalCallRegistrationCallbacks()[modules.GetInternalCallRegistrationCallbacks().GetNumRegistered() - 1]);
}

TEST_F(PhysicsModuleTest, RigidBodyState_AppliesPositionAndVelocities_RefusesARotationOffUnitLength_AndReadsBack)
{
    Zuvev::GameObject& gameObject = Make("Rigidbody", Vector3f(0, 5, 0));
    Rigidbody& body = *gameObject.QueryComponent<Rigidbody>();
    body.FetchPoseFromTransform();
    body.SetUseGravity(false);
    IPhysics::RigidBodyState state;
    state.position = Vector3f(1, 2, 3);
    state.rotation = Quaternionf(0.0F, 0.0F, 0.0F, 1.02F);
    state.velocity = Vector3f(4, 0, 0);
    state.angularVelocity = Vector3f(0, 0.5F, 0);
    physics->SetRigidBodyState(body, state);
    IPhysics::RigidBodyState read;
    physics->GetRigidBodyState(body, read);
    EXPECT_EQ(state.position, read.position);
    EXPECT_TRUE(CompareApproximately(Quaternionf::identity(), read.rotation, 1e-6F)) << "the rotation is refused";
    EXPECT_EQ(state.velocity, read.velocity);
    EXPECT_EQ(state.angularVelocity, read.angularVelocity);
    EXPECT_EQ(state.velocity, physics->GetRigidBodyVelocity(body));

    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5F);
    state.rotation = turned;
    physics->SetRigidBodyState(body, state);
    physics->GetRigidBodyState(body, read);
    EXPECT_TRUE(CompareApproximately(turned, read.rotation, 1e-6F));
}

TEST_F(PhysicsModuleTest, ColliderQuestions_MaterialIDsCapsuleHeightAndGravity)
{
    BoxCollider& box = *Make("BoxCollider").QueryComponent<BoxCollider>();
    EXPECT_EQ(0, physics->GetColliderMaterialInstanceID(box));
    PhysicMaterial* material = CreateObjectFromCode<PhysicMaterial>();
    made.push_back(material->GetInstanceID());
    box.SetMaterial(material);
    EXPECT_EQ(material->GetInstanceID(), physics->GetColliderMaterialInstanceID(box));

    CapsuleCollider& capsule = *Make("CapsuleCollider").QueryComponent<CapsuleCollider>();
    physics->CapsuleColliderSetHeight(capsule, 5.0F);
    EXPECT_EQ(5.0F, capsule.GetHeight());

    manager->m_Gravity = Vector3f(0, -3, 1);
    EXPECT_EQ(Vector3f(0, -3, 1), physics->GetGravity());
}

TEST_F(PhysicsModuleTest, Streams_BakedBytesBecomeMeshes_UnreadableBytesGiveNullAndStayUntouched)
{
    physics->DeleteMemoryStream(nullptr);
    Mesh& mesh = Tetrahedron();
    for (bool convex : {false, true})
    {
        SCOPED_TRACE(convex ? "convex" : "triangles");
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        physics->BakeNxMeshStreamFromZuvevMesh(&mesh, convex, false, bytes);
        ASSERT_FALSE(bytes.empty());
        PhysicsModuleMesh* made = physics->CreateNxMeshFromNxStream(convex, bytes.data(), uint32_t(bytes.size()));
        ASSERT_NE(nullptr, made);
        if (convex)
        {
            EXPECT_EQ(4u, static_cast<physx::PxConvexMesh*>(PhysicsModuleMeshToPx(made))->getNbVertices());
            physics->ReleaseNxConvexMesh(made);
        }
        else
        {
            EXPECT_EQ(4u, static_cast<physx::PxTriangleMesh*>(PhysicsModuleMeshToPx(made))->getNbTriangles());
            physics->ReleaseNxTriangleMesh(made);
        }

        // Cut short, or of the other kind: refused, the caller's bytes as they were.
        std::vector<uint8_t> before(bytes.begin(), bytes.end());
        EXPECT_EQ(nullptr, physics->CreateNxMeshFromNxStream(convex, bytes.data(), uint32_t(bytes.size() / 2)));
        EXPECT_EQ(nullptr, physics->CreateNxMeshFromNxStream(!convex, bytes.data(), uint32_t(bytes.size())));
        EXPECT_EQ(before, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(nullptr, physics->CreateNxMeshFromZuvevMesh(nullptr, false, Matrix4x4f::identity, kNoScaleTransform));
}

TEST_F(PhysicsModuleTest, HeightFields_AreMadeFromAValidDescription_AndReleased)
{
    std::vector<physx::PxHeightFieldSample> samples(4);
    samples[3].height = 7;
    physx::PxHeightFieldDesc desc;
    desc.nbRows = 2;
    desc.nbColumns = 2;
    desc.samples.data = samples.data();
    desc.samples.stride = sizeof(physx::PxHeightFieldSample);
    PhysicsModuleMesh* field = physics->CreateNxHeightField(desc);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(7.0F, static_cast<physx::PxHeightField*>(PhysicsModuleMeshToPx(field))->getHeight(1, 1));
    physics->ReleaseHeightField(field);
    desc.nbRows = 0;
    EXPECT_EQ(nullptr, physics->CreateNxHeightField(desc));
}

// A mesh file whose mesh asks for both collision meshes, loaded through a
// persistent manager on another thread.
class PhysicsModuleLoadTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        EnsureObjectLifecycleInitialized(&RegisterPhysicsMessageRecorders);
        PhysicsManager::InitializeClass();
        InitializeAsyncReadManager();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }
    void TearDown() override
    {
        UnloadObjectsLoadedBy(*m_Manager);
        m_Manager.reset();
        CleanupAsyncReadManager();
        CleanupPhysicsModule();
        FileSystemTestFixture::TearDown();
    }
    std::string WriteMeshFile()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        mesh->SetVertices(positions, 4);
        const uint32_t triangles[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
        mesh->SetSubMeshCount(1);
        EXPECT_TRUE(mesh->SetIndices(triangles, 12, 0, kPrimitiveTriangles));
        mesh->SetMeshUsageFlags(Mesh::kMeshUsageConvexCollision | Mesh::kMeshUsageTriangleCollision);
        SerializedFileWriter writer;
        writer.AddObject(*mesh, 1);
        const std::string path = PathIn("collision-mesh");
        EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        DestroySingleObject(mesh);
        return path;
    }
    Mesh* Load(const std::string& path)
    {
        std::thread loading([&] {
            LoadProgress progress;
            m_Manager->LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress);
        });
        loading.join();
        m_Manager->IntegrateAllThreadedObjects();
        return dynamic_cast<Mesh*>(Object::IDToPointer(m_Manager->GetInstanceIDFromPathAndFileID(path, 1)));
    }

    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

TEST_F(PhysicsModuleLoadTest, AMeshWithCollisionUsage_GetsBothMeshesOnTheLoadingThread_OnlyWithTheModule)
{
    const std::string path = WriteMeshFile();
    Mesh* without = Load(path);
    ASSERT_NE(nullptr, without);
    EXPECT_EQ(nullptr, without->GetCollisionMesh().GetTriangleMesh());
    EXPECT_EQ(nullptr, without->GetCollisionMesh().GetConvexMesh());
    UnloadObjectsLoadedBy(*m_Manager);
    m_Manager.reset(new PathNamePersistentManager(0, 2));

    InitializePhysicsModule();
    Mesh* with = Load(path);
    ASSERT_NE(nullptr, with);
    physx::PxRefCounted* triangles = PhysicsModuleMeshToPx(with->GetCollisionMesh().GetTriangleMesh());
    physx::PxRefCounted* convex = PhysicsModuleMeshToPx(with->GetCollisionMesh().GetConvexMesh());
    ASSERT_NE(nullptr, triangles);
    ASSERT_NE(nullptr, convex);
    EXPECT_EQ(4u, static_cast<physx::PxTriangleMesh*>(triangles)->getNbTriangles());
    EXPECT_EQ(4u, static_cast<physx::PxConvexMesh*>(convex)->getNbVertices());
}
} // namespace
