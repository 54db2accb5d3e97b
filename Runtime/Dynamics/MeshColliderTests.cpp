#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class MeshColliderTest : public DynamicsSceneTest
{
protected:
    void SetUp() override
    {
        DynamicsSceneTest::SetUp();
        InitializePhysicsModule();
    }
    void TearDown() override
    {
        DynamicsSceneTest::TearDown();
        CleanupPhysicsModule();
    }

    Mesh& MakeMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<uint32_t>& triangles,
                   GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        made.push_back(mesh->GetInstanceID());
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetSubMeshCount(1);
        EXPECT_TRUE(mesh->SetIndices(triangles.data(), int(triangles.size()), 0, topology));
        return *mesh;
    }
    // A 20 × 20 floor at y 0 facing up: a degenerate triangle, then the two
    // real ones (source triangles 1 and 2).
    Mesh& Floor()
    {
        return MakeMesh("Floor", {Vector3f(-10, 0, -10), Vector3f(-10, 0, 10), Vector3f(10, 0, 10), Vector3f(10, 0, -10)},
                        {0, 0, 1, 0, 1, 2, 0, 2, 3});
    }
    Mesh& Cube()
    {
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(Vector3f(i & 1 ? 0.5F : -0.5F, i & 2 ? 0.5F : -0.5F, i & 4 ? 0.5F : -0.5F));
        return MakeMesh("Cube", corners, {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
    }
    // A mesh collider of the mesh on a new game object (with a body when asked).
    MeshCollider& MakeCollider(Mesh& mesh, bool convex, const Vector3f& position, bool body = false, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        Zuvev::GameObject& gameObject = body ? CreateGameObject("Object", "Transform", "Rigidbody", "MeshCollider", nullptr)
                                             : CreateGameObject("Object", "Transform", "MeshCollider", nullptr);
        made.push_back(gameObject.GetInstanceID());
        Transform& transform = gameObject.GetComponentTransform();
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        MeshCollider& collider = *gameObject.QueryComponent<MeshCollider>();
        collider.SetConvex(convex);
        collider.SetSharedMesh(&mesh);
        if (body)
            gameObject.QueryComponent<Rigidbody>()->FetchPoseFromTransform();
        return collider;
    }
    Rigidbody& MakeBoxBody(const Vector3f& position)
    {
        Zuvev::GameObject& gameObject = CreateGameObject("Box", "Transform", "Rigidbody", "BoxCollider", nullptr);
        made.push_back(gameObject.GetInstanceID());
        gameObject.GetComponentTransform().SetPosition(position);
        Rigidbody& body = *gameObject.QueryComponent<Rigidbody>();
        body.FetchPoseFromTransform();
        return body;
    }
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            manager->FixedUpdate();
    }
};

TEST_F(MeshColliderTest, TriangleMeshFloor_HoldsABoxAtRest_WithTheMeshsOwnCookedMesh)
{
    Mesh& floor = Floor();
    MeshCollider& collider = MakeCollider(floor, false, Vector3f(0, 0, 0));
    ASSERT_NE(nullptr, collider.GetShape());
    physx::PxTriangleMeshGeometry geometry;
    ASSERT_TRUE(collider.GetShape()->getTriangleMeshGeometry(geometry));
    EXPECT_EQ(PhysicsModuleMeshToPx(floor.GetCollisionMesh().GetTriangleMesh()), geometry.triangleMesh)
        << "an unscaled collider shares the mesh's cooked mesh";
    EXPECT_EQ(floor.GetInstanceID(), GetIPhysics()->GetColliderSharedMeshInstanceID(collider));

    Rigidbody& box = MakeBoxBody(Vector3f(1, 2, 1));
    Step(150);
    EXPECT_NEAR(0.5F, box.GetPosition().y, 0.02F);
    EXPECT_LT(Magnitude(box.GetVelocity()), 0.05F);
}

TEST_F(MeshColliderTest, ConvexCubeMesh_FallsAndRestsAsABoxColliderDoes)
{
    // A box floor: the triangle mesh's own contacts are not what is compared.
    Zuvev::GameObject& ground = Make("BoxCollider", Vector3f(0, -0.5F, 0));
    ground.QueryComponent<BoxCollider>()->SetSize(Vector3f(20, 1, 20));
    Mesh& cube = Cube();
    MeshCollider& convex = MakeCollider(cube, true, Vector3f(-4, 0.8F, 0), true);
    ASSERT_NE(nullptr, convex.GetShape());
    Rigidbody& meshBody = *convex.GetGameObject().QueryComponent<Rigidbody>();
    Rigidbody& boxBody = MakeBoxBody(Vector3f(4, 0.8F, 0));
    EXPECT_NEAR(boxBody.GetMass(), meshBody.GetMass(), 1e-3F);
    for (int frame = 0; frame < 90; ++frame)
    {
        Step(1);
        const Vector3f offset = meshBody.GetPosition() - boxBody.GetPosition() - Vector3f(-8, 0, 0);
        ASSERT_LT(Magnitude(offset), 1e-3F) << "frame " << frame;
    }
    EXPECT_NEAR(0.5F, meshBody.GetPosition().y, 2e-3F);
    EXPECT_LT(Magnitude(meshBody.GetVelocity()), 0.01F);
    EXPECT_LT(Magnitude(boxBody.GetVelocity()), 0.01F);
}

TEST_F(MeshColliderTest, RayOnTheFloor_AnswersTheSourceTriangleAndItsBarycentricCoordinate)
{
    MeshCollider& collider = MakeCollider(Floor(), false, Vector3f(0, 0, 0));
    struct Case
    {
        Vector3f at;
        int face;
    };
    // Triangle 1 is (-10,-10) (-10,10) (10,10) in x, z; triangle 2 (-10,-10) (10,10) (10,-10).
    for (const Case& c : {Case{Vector3f(-5, 0, 5), 1}, Case{Vector3f(5, 0, -5), 2}})
    {
        RaycastHit hit;
        ASSERT_TRUE(manager->Raycast(Ray(c.at + Vector3f(0, 5, 0), Vector3f(0, -1, 0)), 10, hit, -1, 0));
        EXPECT_EQ(&collider, hit.collider);
        EXPECT_EQ(c.face, hit.faceID);
        EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
        // The point is the barycentric mix of the triangle's corners.
        const Vector3f corners[2][3] = {{Vector3f(-10, 0, -10), Vector3f(-10, 0, 10), Vector3f(10, 0, 10)},
                                        {Vector3f(-10, 0, -10), Vector3f(10, 0, 10), Vector3f(10, 0, -10)}};
        const Vector3f* t = corners[c.face - 1];
        const Vector2f b = hit.barycentricCoordinate;
        const Vector3f mixed = t[0] * (1 - b.x - b.y) + t[1] * b.x + t[2] * b.y;
        EXPECT_LT(Magnitude(mixed - c.at), 1e-3F) << "face " << c.face;
    }
}

TEST_F(MeshColliderTest, ScaledCollider_CooksItsOwnMeshWithTheScale_FacingUpUnderAMirror)
{
    Mesh& floor = MakeMesh("Small", {Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1)}, {0, 1, 2, 0, 2, 3});
    for (const Vector3f& scale : {Vector3f(3, 1, 3), Vector3f(-3, 1, 3)})
    {
        MeshCollider& collider = MakeCollider(floor, false, Vector3f(0, 0, 0), false, scale);
        ASSERT_NE(nullptr, collider.GetShape());
        RaycastHit hit;
        ASSERT_TRUE(manager->Raycast(Ray(Vector3f(2.5F, 5, 2.5F), Vector3f(0, -1, 0)), 10, hit, -1, 0)) << "outside the unscaled mesh";
        EXPECT_EQ(&collider, hit.collider);
        EXPECT_GT(hit.normal.y, 0.99F) << "scale x " << scale.x;
        DestroyObjectHighLevel(&collider.GetGameObject());
    }
    EXPECT_EQ(nullptr, floor.GetCollisionMesh().GetTriangleMesh()) << "scaled colliders leave the mesh's own meshes alone";
}

TEST_F(MeshColliderTest, AMeshThatCannotBeCooked_LeavesNoShape_AndIsLoggedAtTheNextFixedStep)
{
    Mesh& quads = MakeMesh("Quads", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 1)}, {0, 1, 2, 3},
                           kPrimitiveQuads);
    LogCapture log;
    MeshCollider& collider = MakeCollider(quads, true, Vector3f(0, 0, 0));
    EXPECT_EQ(nullptr, collider.GetShape());
    const std::string message = "Couldn't cook the convex collision mesh. Scene hierarchy path \"Object\", Mesh asset path \"\" Mesh name \"Quads\"";
    EXPECT_FALSE(log.Contains(message));
    manager->FixedUpdate();
    EXPECT_EQ(1u, log.Count(message)) << log.Text();
    manager->FixedUpdate();
    EXPECT_EQ(1u, log.Count(message)) << "the list is emptied";

    // An empty mesh is no failure; a mesh given later makes the shape.
    Mesh* empty = CreateObjectFromCode<Mesh>();
    made.push_back(empty->GetInstanceID());
    collider.SetSharedMesh(empty);
    collider.SetSharedMesh(&Cube());
    EXPECT_NE(nullptr, collider.GetShape());
    log.Clear();
    manager->FixedUpdate();
    EXPECT_FALSE(log.Contains("Couldn't cook")) << log.Text();
}
} // namespace
