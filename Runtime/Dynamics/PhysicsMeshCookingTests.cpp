#include "Runtime/Dynamics/PhysicsMeshCooking.h"

#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
class PhysicsMeshCookingTest : public DynamicsSceneTest
{
protected:
    // The unit square at y 0 as vertices 0..3, and vertex 4 at vertex 1's
    // place with another normal. Sub-mesh 0 the triangle (0, 1, 2); sub-mesh
    // 1 the strip (4, 3, 2, 2), whose second triangle is degenerate.
    Mesh& Square(GfxPrimitiveType secondTopology = kPrimitiveTriangleStrip)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        made.push_back(mesh->GetInstanceID());
        mesh->SetName("Square");
        const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 0)};
        const Vector3f normals[] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
        mesh->SetVertices(positions, 5);
        mesh->SetNormals(normals, 5);
        mesh->SetSubMeshCount(2);
        const uint32_t first[] = {0, 1, 2};
        EXPECT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
        const uint32_t strip[] = {4, 3, 2, 2};
        EXPECT_TRUE(mesh->SetIndices(strip, 4, 1, secondTopology));
        return *mesh;
    }
    static std::vector<uint16_t> Vec(const dynamic_array<uint16_t>& a) { return std::vector<uint16_t>(a.begin(), a.end()); }
};

TEST_F(PhysicsMeshCookingTest, Extract_JoinsTrianglesAndStrips_AndWeldsSharedPositions)
{
    Mesh& mesh = Square();
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc), remap(kMemTempAlloc);
    ASSERT_TRUE(ExtractDataFromMesh(mesh, vertices, indices, remap));
    ASSERT_EQ(vertices.size(), 4u) << "vertex 4 shares vertex 1's position";
    ASSERT_EQ(remap.size(), 5u);
    EXPECT_EQ(remap[4], remap[1]);
    const std::vector<uint16_t> expected{remap[0], remap[1], remap[2], remap[4], remap[3], remap[2]};
    EXPECT_EQ(Vec(indices), expected) << "the strip's degenerate triangle is dropped";
    std::vector<Vector3f> source(5);
    mesh.ExtractVertexArray(source.data());
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(vertices[remap[v]], source[v]) << "vertex " << v;
}

TEST_F(PhysicsMeshCookingTest, Extract_Failures_LogTheMeshAndItsLocation)
{
    struct Case
    {
        const char* what;
        GfxPrimitiveType topology;
        bool unreadable;
        const char* message; // null: nothing logged
    };
    const char* location = " Mesh asset path \"\" Mesh name \"Square\"";
    const Case cases[] = {
        {"quads", kPrimitiveQuads, false,
         "Failed to extract collision data: Submesh 1 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or "
         "\"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings."},
        {"lines", kPrimitiveLines, false,
         "Failed to extract collision data: Submesh 1 uses unsupported primitive type \"Lines\". Please use either \"TriangleStrip\" or "
         "\"Triangles\"."},
        {"not readable", kPrimitiveTriangleStrip, true, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible."},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = Square(c.topology);
        if (c.unreadable)
        {
            mesh.SetIsReadable(false);
            mesh.GetVertexDataForWriting().Deallocate();
        }
        LogCapture log;
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint16_t> indices(kMemTempAlloc), remap(kMemTempAlloc);
        EXPECT_FALSE(ExtractDataFromMesh(mesh, vertices, indices, remap)) << c.what;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.what;
        const std::string expected = std::string(c.message) + location + "\n";
        EXPECT_EQ(entries[0].text.substr(0, expected.size()), expected) << c.what;
        EXPECT_EQ(entries[0].mode & kError, kError) << c.what;
        EXPECT_EQ(entries[0].instanceID, mesh.GetInstanceID()) << c.what;
        EXPECT_EQ(CreatePxMeshFromZuvevMesh(mesh, false, Matrix4x4f::identity, kNoScaleTransform), nullptr) << c.what;
    }

    Mesh* empty = CreateObjectFromCode<Mesh>();
    made.push_back(empty->GetInstanceID());
    LogCapture log;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.push_back(7);
    BakePxMeshStreamFromZuvevMesh(*empty, true, false, bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(log.Entries().size(), 0u) << "a mesh of no vertices fails silently";
}

TEST_F(PhysicsMeshCookingTest, MemoryStream_GrowsOnAFullWrite_AndReadsOnlyWhatItHolds)
{
    MemoryStream owning(nullptr, 8);
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(owning.write(eight, 7), 7u);
    EXPECT_EQ(owning.GetCapacity(), 8u) << "7 bytes of 8 fit";
    EXPECT_EQ(owning.write(eight, 1), 1u);
    EXPECT_EQ(owning.GetCapacity(), 8u + 4096u) << "exactly the remaining capacity grows the stream";
    std::vector<uint8_t> big(5000, 9);
    owning.write(big.data(), 5000);
    EXPECT_EQ(owning.GetCapacity(), 8u + 4096u + 10000u);
    std::vector<uint8_t> out(20000);
    EXPECT_EQ(owning.read(out.data(), 20000), 5008u) << "an owning stream ends at its length";
    EXPECT_EQ(std::memcmp(out.data(), eight, 7), 0);
    EXPECT_EQ(out[7], 1);
    EXPECT_EQ(owning.read(out.data(), 1), 0u);

    uint8_t borrowed[6] = {1, 2, 3, 4, 5, 6};
    MemoryStream reader(borrowed, 6);
    EXPECT_EQ(reader.read(out.data(), 4), 4u);
    EXPECT_EQ(reader.read(out.data(), 4), 2u) << "a borrowed stream ends at its size";
    EXPECT_EQ(out[1], 6);
}

TEST_F(PhysicsMeshCookingTest, Cooking_TransformsOnlyWithATransformType_AndFlipsUnderOddNegativeScale)
{
    Mesh& mesh = Square();
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-2, 1, 1));
    struct Case
    {
        TransformType type;
        float xScale;
        bool flipped;
    };
    const Case cases[] = {{kNoScaleTransform, 1, false}, {TransformType(kOddNegativeScaleTransform), -2, true}};
    for (const Case& c : cases)
    {
        auto* created = static_cast<physx::PxTriangleMesh*>(CreatePxMeshFromZuvevMesh(mesh, false, mirror, c.type));
        ASSERT_NE(created, nullptr);
        ASSERT_EQ(created->getNbVertices(), 4u);
        ASSERT_EQ(created->getNbTriangles(), 2u);
        EXPECT_FLOAT_EQ(created->getVertices()[1].x, c.xScale) << "welded vertex 1 is the source's (1, 0, 0)";
        const physx::PxU32* t = created->getTriangles();
        const std::vector<physx::PxU32> first(t, t + 3);
        const std::vector<physx::PxU32> expected = c.flipped ? std::vector<physx::PxU32>{0, 2, 1} : std::vector<physx::PxU32>{0, 1, 2};
        EXPECT_EQ(first, expected);
        created->release();
    }
    auto* hull = CreatePxMeshFromZuvevMesh(mesh, true, Matrix4x4f::identity, kNoScaleTransform);
    EXPECT_EQ(hull, nullptr) << "a flat square spans no volume";
}

TEST_F(PhysicsMeshCookingTest, Bake_BigEndianIsTheLittleEndianSwapped_AndACorruptStreamIsRefused)
{
    Mesh& mesh = Square();
    physx::PxCooking* cooking = GetDynamicsCooking();
    ASSERT_NE(cooking, nullptr);
    ASSERT_EQ(cooking->getParams().targetPlatform, physx::PxPlatform::eARM);
    dynamic_array<uint8_t> little(kMemTempAlloc), big(kMemTempAlloc);
    BakePxMeshStreamFromZuvevMesh(mesh, false, false, little);
    BakePxMeshStreamFromZuvevMesh(mesh, false, true, big);
    EXPECT_EQ(cooking->getParams().targetPlatform, physx::PxPlatform::eARM) << "the parameters are restored";
    ASSERT_FALSE(little.empty());
    ASSERT_EQ(little.size(), big.size());
    ASSERT_EQ(little.size() % 4, 0u);
    for (size_t i = 0; i < little.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ(little[i + k], big[i + 3 - k]) << "byte " << i + k;

    physx::PxPhysics* physics = GetDynamicsSDK();
    {
        MemoryStream good(little.data(), uint32_t(little.size()));
        physx::PxTriangleMesh* created = physics->createTriangleMesh(good);
        ASSERT_NE(created, nullptr);
        created->release();
    }
    const std::vector<uint8_t> before(little.begin(), little.end());
    MemoryStream truncated(little.data(), uint32_t(little.size() - 3));
    MemoryStream swapped(big.data(), uint32_t(big.size()));
    EXPECT_EQ(physics->createTriangleMesh(truncated), nullptr);
    EXPECT_EQ(physics->createTriangleMesh(swapped), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(little.begin(), little.end()), before) << "the data is left untouched";
}

// A bake switches the cooker to a big-endian target; a cook on another
// thread meanwhile must still make meshes its own platform can read.
TEST_F(PhysicsMeshCookingTest, CookOnAnotherThread_NeverSeesABakesParameters)
{
    Mesh& mesh = Square();
    std::atomic<int> failures{0};
    std::thread loader([&] {
        for (int i = 0; i < 50; ++i)
        {
            physx::PxRefCounted* created = CreatePxMeshFromZuvevMesh(mesh, false, Matrix4x4f::identity, kNoScaleTransform);
            if (created == nullptr)
                ++failures;
            else
                created->release();
        }
    });
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (int i = 0; i < 50; ++i)
        BakePxMeshStreamFromZuvevMesh(mesh, false, true, bytes);
    loader.join();
    EXPECT_EQ(failures.load(), 0);
}
} // namespace
