#include "Runtime/Dynamics/CollisionMeshData.h"

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Counts the mesh calls and hands out one token per kind; remembers where
// and with what the cooking happened. Creation may run on a loading thread,
// which the test joins before reading.
class CountingPhysics : public InertPhysics
{
public:
    PhysicsModuleMesh* CreateNxMeshFromZuvevMesh(Mesh* mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType) override
    {
        cooked.push_back(convex);
        cookThread = std::this_thread::get_id();
        cookedMesh = mesh;
        identityMatrix = identityMatrix && CompareApproximately(matrix, Matrix4x4f::identity, 0.0F);
        transformTypes |= transformType;
        if (failCooking)
            return nullptr;
        return reinterpret_cast<PhysicsModuleMesh*>(convex ? &m_ConvexToken : &m_TriangleToken);
    }
    void ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) override { releasedTriangles.push_back(mesh); }
    void ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) override { releasedConvexes.push_back(mesh); }

    PhysicsModuleMesh* Triangle() { return reinterpret_cast<PhysicsModuleMesh*>(&m_TriangleToken); }
    PhysicsModuleMesh* Convex() { return reinterpret_cast<PhysicsModuleMesh*>(&m_ConvexToken); }

    std::vector<bool> cooked;  // the convex argument of each cooking, in order
    std::thread::id cookThread;
    Mesh* cookedMesh = nullptr;
    bool identityMatrix = true;
    int transformTypes = 0;
    bool failCooking = false;
    std::vector<PhysicsModuleMesh*> releasedTriangles, releasedConvexes;

private:
    int m_TriangleToken = 0;
    int m_ConvexToken = 0;
};

class CollisionMeshTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        SetIPhysics(&physics);
    }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SetIPhysics(nullptr);
        SceneTest::SceneFixture::TearDown();
    }
    Mesh& MakeMesh(int usageFlags)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        mesh->SetMeshUsageFlags(usageFlags);
        m_Made.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    // The loader's step: on a thread of its own, as the loading thread runs it.
    static void AwakeOnLoadingThread(Mesh& mesh)
    {
        std::thread loader([&mesh] { mesh.AwakeFromLoadThreaded(); });
        loader.join();
    }
    void Destroy(Mesh& mesh)
    {
        DestroySingleObject(&mesh);
    }

    CountingPhysics physics;

private:
    std::vector<int> m_Made;
};
}

TEST_F(CollisionMeshTest, UsageFlags_CookTheWantedMeshesOnTheLoadingThread_AndCleanupReleasesThem)
{
    const struct
    {
        int flags;
        std::vector<bool> cooked;  // convex argument of each cooking
    } cases[] = {
        {0, {}},
        {2, {true}},
        {4, {false}},
        {6, {false, true}},  // the triangle mesh first
    };
    for (const auto& c : cases)
    {
        physics = CountingPhysics();
        Mesh& mesh = MakeMesh(c.flags);
        AwakeOnLoadingThread(mesh);
        EXPECT_EQ(c.cooked, physics.cooked) << "flags " << c.flags;
        const bool triangle = (c.flags & 4) != 0, convex = (c.flags & 2) != 0;
        EXPECT_EQ(triangle ? physics.Triangle() : nullptr, mesh.GetCollisionMesh().GetTriangleMesh());
        EXPECT_EQ(convex ? physics.Convex() : nullptr, mesh.GetCollisionMesh().GetConvexMesh());
        if (!c.cooked.empty())
        {
            EXPECT_NE(std::this_thread::get_id(), physics.cookThread) << "cooked on the loading thread";
            EXPECT_EQ(&mesh, physics.cookedMesh);
            EXPECT_TRUE(physics.identityMatrix);
            EXPECT_EQ(0, physics.transformTypes);
        }

        Destroy(mesh);
        EXPECT_EQ(triangle ? std::vector<PhysicsModuleMesh*>{physics.Triangle()} : std::vector<PhysicsModuleMesh*>{}, physics.releasedTriangles)
            << "flags " << c.flags;
        EXPECT_EQ(convex ? std::vector<PhysicsModuleMesh*>{physics.Convex()} : std::vector<PhysicsModuleMesh*>{}, physics.releasedConvexes)
            << "flags " << c.flags;
    }
}

TEST_F(CollisionMeshTest, MadeMeshes_AreNotCookedAgain_AndPositionOrIndexChangesMarkThemStale)
{
    Mesh& mesh = MakeMesh(6);
    AwakeOnLoadingThread(mesh);
    AwakeOnLoadingThread(mesh);
    EXPECT_EQ(2u, physics.cooked.size()) << "one cooking of each kind";

    CollisionMeshData& collision = mesh.GetCollisionMesh();
    mesh.SetChannelsDirty(1u << kShaderChannelNormal, false);
    EXPECT_FALSE(collision.HasVertexDataChanged()) << "normals do not change the collision shape";
    mesh.SetChannelsDirty(1u << kShaderChannelVertex, false);
    EXPECT_TRUE(collision.HasVertexDataChanged()) << "positions do";

    Mesh& indexed = MakeMesh(4);
    AwakeOnLoadingThread(indexed);
    indexed.SetChannelsDirty(0, true);
    EXPECT_TRUE(indexed.GetCollisionMesh().HasVertexDataChanged()) << "indices do";

    collision.Cleanup();
    EXPECT_EQ(std::vector<PhysicsModuleMesh*>{physics.Triangle()}, physics.releasedTriangles);
    EXPECT_EQ(std::vector<PhysicsModuleMesh*>{physics.Convex()}, physics.releasedConvexes);
    EXPECT_EQ(nullptr, collision.GetTriangleMesh());
    EXPECT_EQ(nullptr, collision.GetConvexMesh());
    Destroy(mesh);
    EXPECT_EQ(1u, physics.releasedConvexes.size()) << "released once";
}

TEST_F(CollisionMeshTest, WithoutMeshes_NothingIsStaleOrReleased)
{
    // Cooking that fails, and no physics module at all.
    physics.failCooking = true;
    Mesh& failed = MakeMesh(6);
    AwakeOnLoadingThread(failed);
    EXPECT_EQ(2u, physics.cooked.size());
    failed.SetChannelsDirty(1u << kShaderChannelVertex, true);
    EXPECT_FALSE(failed.GetCollisionMesh().HasVertexDataChanged());

    SetIPhysics(nullptr);
    Mesh& absent = MakeMesh(6);
    AwakeOnLoadingThread(absent);
    EXPECT_EQ(2u, physics.cooked.size()) << "no module, no cooking";
    EXPECT_EQ(nullptr, absent.GetCollisionMesh().GetTriangleMesh());

    Destroy(failed);
    Destroy(absent);
    EXPECT_TRUE(physics.releasedTriangles.empty());
    EXPECT_TRUE(physics.releasedConvexes.empty());
}
