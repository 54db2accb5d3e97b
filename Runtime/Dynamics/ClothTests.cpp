#include "Runtime/Dynamics/Cloth.h"

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
const float kFree = std::numeric_limits<float>::max();

// What the renderer hands over: position and normal of each vertex.
struct SkinnedVertex
{
    Vector3f position;
    Vector3f normal;
};

class ClothTest : public DynamicsSceneTest
{
protected:
    void TearDown() override
    {
        DynamicsSceneTest::TearDown();
        ReleaseClothingScene();
    }

    // side × side vertices 0.1 apart in the x-z plane, row 0 at z 0 (its
    // top edge), facing up; two triangles a cell.
    Mesh& Grid(int side)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        made.push_back(mesh->GetInstanceID());
        mesh->SetName("Grid");
        std::vector<Vector3f> positions, normals;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
            {
                positions.push_back(Vector3f(column * 0.1F - (side - 1) * 0.05F, 0.0F, row * 0.1F));
                normals.push_back(Vector3f(0.0F, 1.0F, 0.0F));
            }
        mesh->SetVertices(positions.data(), (int)positions.size());
        mesh->SetNormals(normals.data(), (int)normals.size());
        std::vector<uint32_t> indices;
        for (int row = 0; row + 1 < side; ++row)
            for (int column = 0; column + 1 < side; ++column)
            {
                const uint32_t a = row * side + column, b = a + 1, c = a + side, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        EXPECT_TRUE(mesh->SetIndices(indices.data(), (int)indices.size(), 0, kPrimitiveTriangles));
        mesh->RecalculateBounds();
        skinned.assign(positions.size(), SkinnedVertex());
        for (size_t i = 0; i < positions.size(); ++i)
            skinned[i] = SkinnedVertex{positions[i], normals[i]};
        return *mesh;
    }

    // A game object with a skinned mesh renderer of the mesh and a cloth,
    // whose coefficients come from maxDistance (vertex index to distance)
    // before it is created.
    Zuvev::Cloth& MakeCloth(Mesh& mesh, const std::function<float(int)>& maxDistance, const Vector3f& at = Vector3f(0.0F, 0.0F, 0.0F))
    {
        Zuvev::GameObject& gameObject = Make("SkinnedMeshRenderer", at);
        gameObject.GetComponentTransform().SetPosition(at);
        SkinnedMeshRenderer* renderer = gameObject.QueryComponent<SkinnedMeshRenderer>();
        EXPECT_NE(renderer, nullptr);
        renderer->SetMesh(&mesh);
        Zuvev::Cloth& cloth = *static_cast<Zuvev::Cloth*>(AddComponent(gameObject, "Cloth", nullptr));
        cloth.GetCoefficients().clear();
        for (int i = 0; i < (int)mesh.GetVertexCount(); ++i)
            cloth.GetCoefficients().push_back(ClothConstrainCoefficients{maxDistance(i), kFree});
        cloth.Create();
        cloth.ClearTransformMotion();
        return cloth;
    }

    // One frame as the player runs it: the skinned pose handed over, the
    // cloth scene stepped, the cloth read back into the buffers.
    void Frame(Zuvev::Cloth& cloth, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            output = skinned;
            cloth.SetUpSkinnedBuffers(&output[0].position, &output[0].normal, nullptr, sizeof(SkinnedVertex), false);
            StepClothingScene(1.0F / 60.0F);
            cloth.ReadBackSkinnedBuffers();
        }
    }

    std::vector<SkinnedVertex> skinned, output;
};

TEST_F(ClothTest, WithoutASkinnedMeshRenderer_LogsAndStaysInert)
{
    // Added as data could add it, past the component requirements.
    Zuvev::GameObject& gameObject = Make(nullptr);
    Object* made = Object::Produce(Zuvev::Cloth::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(made, nullptr);
    Zuvev::Cloth& cloth = *static_cast<Zuvev::Cloth*>(made);
    cloth.Reset();
    LogCapture log;
    gameObject.AddComponentInternal(&cloth);
    EXPECT_EQ(log.Count("Cannot initialize Cloth: Missing SkinnedMeshRenderer component"), 1u);
    EXPECT_EQ(cloth.GetActor(), nullptr);
    SkinnedVertex vertex{};
    cloth.SetUpSkinnedBuffers(&vertex.position, &vertex.normal, nullptr, sizeof(vertex), true);
    EXPECT_EQ(cloth.GetActor(), nullptr);
    EXPECT_EQ(vertex.position, Vector3f(0.0F, 0.0F, 0.0F));
}

TEST_F(ClothTest, EveryParticleFixed_LogsAndCreatesNothing)
{
    Mesh& mesh = Grid(4);
    LogCapture log;
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int) { return 0.0F; });
    EXPECT_EQ(log.Count("All cloth particles are fixed so the Cloth component is not initialized"), 1u);
    EXPECT_EQ(cloth.GetActor(), nullptr);
    EXPECT_EQ(gClothingScene ? gClothingScene->getNbActors(physx::PxActorTypeSelectionFlags(physx::PxActorTypeSelectionFlag::eCLOTH)) : 0u, 0u);
}

TEST_F(ClothTest, Setters_LogOutOfRangeValues_AndApplyTheClampedOnes)
{
    Mesh& mesh = Grid(4);
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int) { return kFree; });
    ASSERT_NE(cloth.GetActor(), nullptr);
    struct Case
    {
        const char* what;
        std::function<void()> set;
        const char* message;
        std::function<float()> stored, applied;
    };
    physx::PxCloth& actor = *cloth.GetActor();
    const Case cases[] = {
        {"solver frequency 0", [&] { cloth.SetSolverFrequency(0); }, "value must be greater than or equal to 1",
         [&] { return (float)cloth.GetSolverFrequency(); }, [&] { return actor.getSolverFrequency(); }},
        {"stretching 1.5", [&] { cloth.SetStretchingStiffness(1.5F); }, "value must be smaller than or equal to 1",
         [&] { return cloth.GetStretchingStiffness(); },
         [&] { return actor.getStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL).stiffness; }},
        {"bending -1", [&] { cloth.SetBendingStiffness(-1.0F); }, "value must be greater than or equal to 0",
         [&] { return cloth.GetBendingStiffness(); }, [&] { return actor.getStretchConfig(physx::PxClothFabricPhaseType::eBENDING).stiffness; }},
        {"collision mass -1", [&] { cloth.SetCollisionMassScale(-1.0F); }, "value must be greater than or equal to 0",
         [&] { return cloth.GetCollisionMassScale(); }, [&] { return actor.getCollisionMassScale(); }},
    };
    const float expected[] = {1.0F, 1.0F, 0.0F, 0.0F};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        LogCapture log;
        cases[i].set();
        ASSERT_EQ(log.Entries().size(), 1u) << cases[i].what;
        EXPECT_EQ(log.Entries()[0].text.find(cases[i].message), 0u) << cases[i].what;
        EXPECT_EQ(log.Entries()[0].instanceID, 0) << cases[i].what << ": no context object";
        EXPECT_EQ(cases[i].stored(), expected[i]) << cases[i].what;
        EXPECT_EQ(cases[i].applied(), expected[i]) << cases[i].what;
    }
    LogCapture quiet;
    cloth.SetStretchingStiffness(0.5F);
    EXPECT_EQ(actor.getStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL).stiffness, 0.5F);
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST_F(ClothTest, SphereColliderPairs_OneColliderTwiceIsOneSphere_TwoMakeACapsule_ACapsuleColliderTwoSpheres)
{
    Mesh& mesh = Grid(4);
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int) { return kFree; });
    ASSERT_NE(cloth.GetActor(), nullptr);
    SphereCollider& a = *Make("SphereCollider", Vector3f(0.0F, -1.0F, 0.0F)).QueryComponent<SphereCollider>();
    SphereCollider& b = *Make("SphereCollider", Vector3f(1.0F, -1.0F, 0.0F)).QueryComponent<SphereCollider>();
    cloth.SetSphereColliders({ClothSphereColliderPair{PPtr<SphereCollider>(&a), PPtr<SphereCollider>(&a)}});
    EXPECT_EQ(cloth.GetUniqueSpheres().size(), 1u);
    EXPECT_EQ(cloth.GetActor()->getNbCollisionSpheres(), 1u);
    EXPECT_EQ(cloth.GetActor()->getNbCollisionCapsules(), 0u);
    EXPECT_EQ(cloth.GetCollisionSpheres()[0], Vector4f(0.0F, -1.0F, 0.0F, 0.5F));

    cloth.SetSphereColliders({ClothSphereColliderPair{PPtr<SphereCollider>(&a), PPtr<SphereCollider>(&b)},
                              ClothSphereColliderPair{PPtr<SphereCollider>(&b), PPtr<SphereCollider>()}});
    EXPECT_EQ(cloth.GetUniqueSpheres().size(), 2u);
    EXPECT_EQ(cloth.GetActor()->getNbCollisionCapsules(), 1u);

    CapsuleCollider& capsule = *Make("CapsuleCollider", Vector3f(0.0F, 2.0F, 0.0F)).QueryComponent<CapsuleCollider>();
    cloth.SetCapsuleColliders({PPtr<CapsuleCollider>(&capsule)});
    ASSERT_EQ(cloth.GetActor()->getNbCollisionSpheres(), 4u);
    EXPECT_EQ(cloth.GetActor()->getNbCollisionCapsules(), 2u);
    // Height 2, radius 0.5 along Y: the cylinder's ends at y 2 ± 0.5.
    EXPECT_NEAR(cloth.GetCollisionSpheres()[2].y + cloth.GetCollisionSpheres()[3].y, 4.0F, 1e-5F);
    EXPECT_NEAR(std::fabs(cloth.GetCollisionSpheres()[2].y - cloth.GetCollisionSpheres()[3].y), 1.0F, 1e-5F);
    EXPECT_NEAR(cloth.GetCollisionSpheres()[3].w, 0.5F, 1e-5F);
    // Set up again, the same four spheres and two capsules.
    cloth.SetupColliders();
    EXPECT_EQ(cloth.GetActor()->getNbCollisionSpheres(), 4u);
    EXPECT_EQ(cloth.GetActor()->getNbCollisionCapsules(), 2u);
}

TEST_F(ClothTest, BlendWeightOne_WithoutAFiniteDistance_RemovesTheMotionConstraints_AndOutputsTheParticles)
{
    Mesh& mesh = Grid(4);
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int i) { return i == 0 ? 0.0F : 0.05F; });
    ASSERT_NE(cloth.GetActor(), nullptr);
    Frame(cloth);
    EXPECT_EQ(cloth.GetActor()->getNbMotionConstraints(), 16u);
    for (ClothConstrainCoefficients& c : cloth.GetCoefficients())
        c.maxDistance = kFree;
    Frame(cloth, 3);
    EXPECT_EQ(cloth.GetActor()->getNbMotionConstraints(), 0u);
    physx::PxClothParticleData* data = cloth.GetActor()->lockParticleData();
    for (unsigned v = 0; v < mesh.GetVertexCount(); ++v)
        EXPECT_EQ(output[v].position, Vector3f(data->particles[v].pos.x, data->particles[v].pos.y, data->particles[v].pos.z)) << v;
    data->unlock();

    // Below 1 the motion constraints stay and the output mixes the skinned pose in.
    cloth.SetBlendWeight(0.0F);
    Frame(cloth);
    EXPECT_EQ(cloth.GetActor()->getNbMotionConstraints(), 16u);
    for (unsigned v = 0; v < mesh.GetVertexCount(); ++v)
        EXPECT_EQ(output[v].position, skinned[v].position) << v;
}

TEST_F(ClothTest, PinnedAlongItsTop_HangsBelowIt_AndDrapesASphereWithNoParticleInside)
{
    Mesh& mesh = Grid(16);
    Zuvev::Cloth& hanging = MakeCloth(mesh, [](int i) { return i < 16 ? 0.0F : kFree; });
    ASSERT_NE(hanging.GetActor(), nullptr);
    Frame(hanging, 120);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(output[i].position, skinned[i].position) << "pinned " << i;
    for (size_t i = 16; i < output.size(); ++i)
        EXPECT_LT(output[i].position.y, -0.01F) << i;
    EXPECT_LT(output[255].position.y, -0.5F) << "the last row hangs far below the top";
    // Tethers hold each row within its way along the cloth from the top.
    for (size_t i = 16; i < output.size(); ++i)
        EXPECT_LT(Magnitude(output[i].position - output[i % 16].position), (i / 16) * 0.1F * 1.02F) << i;
    const AABB bounds = hanging.GetWorldBounds();
    EXPECT_NEAR(bounds.GetCenter().y + bounds.GetExtent().y, 0.0F, 1e-4F);
    // The normals written back are unit length (or zero).
    EXPECT_NEAR(Magnitude(output[100].normal), 1.0F, 1e-4F);
    hanging.Cleanup();

    // Free, 1 m above a sphere of radius 0.5 at the cloth's middle.
    SphereCollider& sphere = *Make("SphereCollider", Vector3f(0.0F, -0.6F, 0.75F)).QueryComponent<SphereCollider>();
    Zuvev::Cloth& draped = MakeCloth(mesh, [](int) { return kFree; }, Vector3f(0.0F, 0.5F, 0.0F));
    ASSERT_NE(draped.GetActor(), nullptr);
    draped.SetSphereColliders({ClothSphereColliderPair{PPtr<SphereCollider>(&sphere), PPtr<SphereCollider>(&sphere)}});
    Frame(draped, 120);
    float lowest = 1.0F;
    for (const SkinnedVertex& v : output)
    {
        // The cloth's space is its root's: 0.5 above the world.
        const Vector3f world = v.position + Vector3f(0.0F, 0.5F, 0.0F);
        EXPECT_GE(Magnitude(world - Vector3f(0.0F, -0.6F, 0.75F)), 0.5F - 1e-3F);
        lowest = std::min(lowest, world.y);
    }
    EXPECT_LT(lowest, -0.6F) << "the edges fall past the sphere's middle";
}

TEST_F(ClothTest, AClothSceneSteppedTwice_GivesEqualBytes)
{
    Mesh& mesh = Grid(12);
    SphereCollider& sphere = *Make("SphereCollider", Vector3f(0.1F, -0.5F, 0.6F)).QueryComponent<SphereCollider>();
    std::vector<SkinnedVertex> runs[2];
    for (std::vector<SkinnedVertex>& run : runs)
    {
        Zuvev::Cloth& cloth = MakeCloth(mesh, [](int i) { return i < 12 ? 0.0F : kFree; });
        ASSERT_NE(cloth.GetActor(), nullptr);
        cloth.SetSphereColliders({ClothSphereColliderPair{PPtr<SphereCollider>(&sphere), PPtr<SphereCollider>(&sphere)}});
        cloth.SetUseVirtualParticles(true);
        cloth.SetDamping(0.1F);
        Frame(cloth, 60);
        run = output;
        cloth.Cleanup();
        ReleaseClothingScene();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_EQ(0, std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(SkinnedVertex)));
    EXPECT_NE(runs[0][100].position, skinned[100].position) << "the cloth moved";
}

TEST_F(ClothTest, ClothSlot_SkinsStepsAndUploads_TheVertexBufferHoldsTheSimulatedPositions_AndTheBoundsTheCloths)
{
    const bool ownsJobSystem = !JobQueueCreated();
    if (ownsJobSystem)
        CreateJobSystem();
    RecordingGfxDevice device;
    GfxDevice* previous = GetUncheckedGfxDevice();
    SetGfxDevice(&device);
    // The renderer hands its buffers over through the module.
    InitializePhysicsModule();

    Mesh& mesh = Grid(8);
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int i) { return i < 8 ? 0.0F : kFree; }, Vector3f(0.0F, 1.0F, 2.0F));
    ASSERT_NE(cloth.GetActor(), nullptr);
    SkinnedMeshRenderer& renderer = *cloth.GetGameObject().QueryComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(renderer.GetCloth(), static_cast<Zuvev::ClothBase*>(&cloth));
    renderer.AddToActiveList();
    GetTimeManager().SetCaptureFramerate(60);
    for (int frame = 0; frame < 30; ++frame)
    {
        GetTimeManager().Update();
        manager->UpdateCloths();
        manager->FinishUpdatingCloths();
    }
    ASSERT_NE(renderer.GetSkinnedVertexBuffer(), nullptr);
    const std::vector<uint8_t>& bytes = static_cast<RecordingGfxDevice::Buffer*>(renderer.GetSkinnedVertexBuffer())->data;
    const size_t stride = mesh.GetVertexData().GetStream(0).stride;
    ASSERT_EQ(bytes.size(), stride * mesh.GetVertexCount());
    physx::PxClothParticleData* data = cloth.GetActor()->lockParticleData();
    for (unsigned v = 0; v < mesh.GetVertexCount(); ++v)
    {
        Vector3f written;
        std::memcpy(&written, bytes.data() + v * stride, sizeof(written));
        // The grid's vertices are all apart: one particle each, in order.
        EXPECT_EQ(written, Vector3f(data->particles[v].pos.x, data->particles[v].pos.y, data->particles[v].pos.z)) << v;
    }
    data->unlock();
    Vector3f last;
    std::memcpy(&last, bytes.data() + 63 * stride, sizeof(last));
    EXPECT_LT(last.y, -0.1F) << "the free rows fell";
    AABB expected;
    TransformAABB(cloth.GetWorldBounds(), renderer.GetActualRootBone().GetWorldToLocalMatrix(), expected);
    EXPECT_EQ(renderer.GetLocalAABB().GetCenter(), expected.GetCenter());
    EXPECT_EQ(renderer.GetLocalAABB().GetExtent(), expected.GetExtent());
    EXPECT_NEAR(cloth.GetWorldBounds().GetCenter().x, 0.0F, 0.01F) << "world bounds: about the root's x";
    EXPECT_GT(cloth.GetWorldBounds().GetCenter().y + cloth.GetWorldBounds().GetExtent().y, 0.99F) << "the pinned row at the root's height";

    // The renderer's buffers go with it while the device is there.
    renderer.RemoveFromActiveList();
    renderer.EndCurrentSkinningInstance();
    DestroyObjectHighLevel(&cloth.GetGameObject());
    GetTimeManager().SetCaptureFramerate(0);
    CleanupPhysicsModule();
    SetGfxDevice(previous);
    if (ownsJobSystem)
        DestroyJobSystem();
}

TEST_F(ClothTest, ReleasingTheClothScene_LeavesItsClothsWithoutActors)
{
    Mesh& mesh = Grid(4);
    Zuvev::Cloth& cloth = MakeCloth(mesh, [](int) { return kFree; });
    ASSERT_NE(cloth.GetActor(), nullptr);
    SkinnedMeshRenderer& renderer = *cloth.GetGameObject().QueryComponent<SkinnedMeshRenderer>();
    ReleaseClothingScene();
    EXPECT_EQ(gClothingScene, nullptr);
    EXPECT_EQ(cloth.GetActor(), nullptr);
    EXPECT_EQ(renderer.GetCloth(), nullptr);
    // The next hand-over makes it anew, in a new cloth scene.
    Frame(cloth);
    EXPECT_NE(cloth.GetActor(), nullptr);
    EXPECT_NE(gClothingScene, nullptr);
}
}
