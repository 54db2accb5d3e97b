#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    class ParticleSystemRendererTest : public MeshFixture
    {
    protected:
        ParticleSystemRenderer& MakeRenderer(const char* name = "Sparks")
        {
            Zuvev::GameObject& go = NewGameObject(name);
            return Add<ParticleSystemRenderer>(go, ParticleSystemRenderer::GetClassIDStatic());
        }
        // A mesh of n sub-meshes, each one triangle (or a four-index strip).
        Mesh& MakeTriangles(int subMeshes, GfxPrimitiveType topology = kPrimitiveTriangles)
        {
            Mesh& mesh = MakeMesh();
            const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(1, 2, 0)};
            mesh.SetVertices(vertices, 4);
            mesh.SetSubMeshCount((unsigned)subMeshes);
            const uint32_t triangle[] = {0, 1, 2};
            const uint32_t strip[] = {0, 1, 2, 3};
            for (int s = 0; s < subMeshes; ++s)
            {
                if (topology == kPrimitiveTriangleStrip)
                    mesh.SetIndices(strip, 4, s, topology);
                else
                    mesh.SetIndices(triangle, 3, s, topology);
            }
            return mesh;
        }
    };

    struct RecordingRemapper : GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return oldInstanceID;
        }
        std::vector<int> seen;
    };
}

TEST_F(ParticleSystemRendererTest, CheckConsistency_RepairsSizesAndNormalDirection)
{
    struct Case
    {
        float minSize, maxSize, normal;
        float expectMin, expectMax, expectNormal;
    };
    const Case cases[] = {
        {-1.0F, -2.0F, 1.7F, 0.0F, 0.0F, 1.0F},
        {0.3F, 0.1F, -0.2F, 0.3F, 0.3F, 0.0F},
        {0.1F, 0.4F, 0.5F, 0.1F, 0.4F, 0.5F},
        {std::nanf(""), 0.2F, 0.0F, 0.0F, 0.2F, 0.0F},
    };
    ParticleSystemRenderer& renderer = MakeRenderer();
    for (const Case& c : cases)
    {
        ParticleSystemRendererData& data = renderer.GetDataForWriting();
        data.minParticleSize = c.minSize;
        data.maxParticleSize = c.maxSize;
        data.normalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(c.expectMin, renderer.GetData().minParticleSize) << c.minSize;
        EXPECT_EQ(c.expectMax, renderer.GetData().maxParticleSize) << c.maxSize;
        EXPECT_EQ(c.expectNormal, renderer.GetData().normalDirection) << c.normal;
    }
}

TEST_F(ParticleSystemRendererTest, StoredForm_TwoUInt16BackToBack_PivotFlag_FourRemappedMeshes)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    renderer.SetRenderMode(3);
    renderer.SetSortMode(2);
    renderer.GetDataForWriting().lengthScale = 5.0F;
    renderer.GetDataForWriting().pivot = Vector3f(1.0F, 2.0F, 3.0F);
    for (int i = 0; i < kParticleSystemMaxMeshes; ++i)
        renderer.SetMesh(i, PPtr<Mesh>(MakeTriangles(1).GetInstanceID()));

    ObjectFields<ParticleSystemRenderer> fields{renderer};
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    std::vector<std::string> names;
    TypeTreeIterator renderMode, pivot;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        names.push_back(child.Name().m_Str);
        if (names.back() == "m_RenderMode")
            renderMode = child;
        if (names.back() == "m_Pivot")
            pivot = child;
    }
    const std::vector<std::string> tail = {"m_RenderMode", "m_SortMode", "m_MinParticleSize", "m_MaxParticleSize", "m_CameraVelocityScale",
                                           "m_VelocityScale", "m_LengthScale", "m_SortingFudge", "m_NormalDirection", "m_RenderAlignment",
                                           "m_Pivot", "m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(tail, std::vector<std::string>(names.end() - (long)tail.size(), names.end()));
    ExpectTypeTreeField({"m_RenderMode", "UInt16", 0, false}, renderMode, 0);
    ExpectTypeTreeField({"m_Pivot", "Vector3f", 0x200000, false}, pivot, 1);

    // Written and read back: both mode words and the rest survive. (The copy
    // reads the source's game object reference: it is destroyed here.)
    ParticleSystemRenderer& read =
        *static_cast<ParticleSystemRenderer*>(Object::Produce(ParticleSystemRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ObjectFields<ParticleSystemRenderer> readFields{read};
    ParticleTest::StreamedRoundTrip(fields, readFields);
    EXPECT_EQ(3, read.GetRenderMode());
    EXPECT_EQ(2, read.GetSortMode());
    EXPECT_EQ(5.0F, read.GetData().lengthScale);
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), read.GetData().pivot);
    for (int i = 0; i < kParticleSystemMaxMeshes; ++i)
        EXPECT_EQ(renderer.GetMesh(i), read.GetMesh(i));
    DestroySingleObject(&read);

    RecordingRemapper remapper;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&remapper);
    renderer.VirtualRedirectTransfer(remap);
    for (int i = 0; i < kParticleSystemMaxMeshes; ++i)
        EXPECT_NE(remapper.seen.end(), std::find(remapper.seen.begin(), remapper.seen.end(), renderer.GetMesh(i).GetInstanceID())) << i;
}

TEST_F(ParticleSystemRendererTest, CachedMeshes_CompactOneSubMeshMeshes_ConvertStrips_ForgetDeletedOnes)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    Mesh& single = MakeTriangles(1);
    Mesh& twoParts = MakeTriangles(2);
    Mesh& strip = MakeTriangles(1, kPrimitiveTriangleStrip);
    renderer.SetMesh(1, PPtr<Mesh>(single.GetInstanceID()));
    renderer.SetMesh(2, PPtr<Mesh>(twoParts.GetInstanceID()));
    renderer.SetMesh(3, PPtr<Mesh>(strip.GetInstanceID()));
    renderer.UpdateCachedMesh();
    const ParticleSystemRendererData& data = renderer.GetData();
    EXPECT_EQ(&single, data.cachedMesh[0]);
    EXPECT_EQ(&strip, data.cachedMesh[1]) << "the two-sub-mesh mesh is skipped";
    EXPECT_EQ(nullptr, data.cachedMesh[2]);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), std::vector<uint16_t>(renderer.GetCachedIndices(0).begin(), renderer.GetCachedIndices(0).end()));
    EXPECT_EQ(6u, renderer.GetCachedIndices(1).size()) << "the strip's two triangles as a list";
    // The farthest the mesh reaches from its origin: |centre| + |extent|.
    EXPECT_NEAR(Magnitude(single.GetBounds().GetCenter()) + Magnitude(single.GetBounds().GetExtent()), data.cachedMeshRadius, 1e-6F);

    DestroySingleObject(&single);
    EXPECT_EQ(nullptr, data.cachedMesh[0]);
    EXPECT_EQ(&strip, data.cachedMesh[1]);
}

TEST_F(ParticleSystemRendererTest, WithoutAParticleSystem_NeverEntersTheScene_WithOne_ItDoes)
{
    ParticleSystemRenderer& lonely = MakeRenderer("Lonely");
    lonely.Update(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_FALSE(lonely.IsInScene());

    Zuvev::GameObject& go = NewGameObject("Fire");
    Add<ParticleSystem>(go, ParticleSystem::GetClassIDStatic());
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(go.QueryComponentExactTypeImplementation(199));
    ASSERT_NE(nullptr, renderer);
    renderer->Update(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_TRUE(renderer->IsInScene());
}

namespace
{
    // Three particles told apart by their seeds.
    void ThreeParticles(ParticleSystemParticles& ps, const float depths[3], const float ages[3])
    {
        ParticleTest::ResizeParticles(ps, 3);
        for (size_t i = 0; i < 3; ++i)
        {
            ps.position[i] = Vector3f(0.0F, 0.0F, depths[i]);
            ps.lifetime[i] = ages[i];
        }
    }
    std::vector<uint32_t> Seeds(const ParticleSystemParticles& ps) { return std::vector<uint32_t>(ps.randomSeed.begin(), ps.randomSeed.end()); }
}

TEST(ParticleSort, ByDistanceAndAge_OneParticleStays_PastTheStackBuffer_SameInputSameOrder)
{
    // Camera at the origin looking down −z: view = particle = world.
    const Matrix4x4f identity = Matrix4x4f::identity;
    {
        ParticleSystemParticles ps;
        const float depths[] = {3.0F, -10.0F, -2.0F}, ages[] = {0, 0, 0};
        ThreeParticles(ps, depths, ages);
        ParticleSystemRenderer::Sort(identity, identity, ps, kParticleSystemSortModeDistance);
        EXPECT_EQ((std::vector<float>{-10.0F, -2.0F, 3.0F}), (std::vector<float>{ps.position[0].z, ps.position[1].z, ps.position[2].z}));
        EXPECT_EQ((std::vector<uint32_t>{2, 3, 1}), Seeds(ps)) << "every channel moves with its particle";
    }
    struct AgeCase
    {
        int mode;
        std::vector<float> order;
    };
    for (const AgeCase& c : {AgeCase{kParticleSystemSortModeOldestInFront, {10, 50, 90}}, AgeCase{kParticleSystemSortModeYoungestInFront, {90, 50, 10}},
                             AgeCase{kParticleSystemSortModeNone, {10, 90, 50}}, AgeCase{7, {10, 90, 50}}})
    {
        ParticleSystemParticles ps;
        const float depths[] = {0, 0, 0}, ages[] = {10.0F, 90.0F, 50.0F};
        ThreeParticles(ps, depths, ages);
        ParticleSystemRenderer::Sort(identity, identity, ps, c.mode);
        EXPECT_EQ(c.order, std::vector<float>(ps.lifetime.begin(), ps.lifetime.end())) << c.mode;
    }
    {
        ParticleSystemParticles ps;
        ParticleTest::ResizeParticles(ps, 1);
        ps.position[0] = Vector3f(1, 2, 3);
        ParticleSystemRenderer::Sort(identity, identity, ps, kParticleSystemSortModeDistance);
        EXPECT_EQ(Vector3f(1, 2, 3), ps.position[0]);
    }
    // 300 particles take the temporary allocator; twice the same input gives the same order.
    std::vector<uint32_t> first;
    for (int run = 0; run < 2; ++run)
    {
        ParticleSystemParticles ps;
        ParticleTest::ResizeParticles(ps, 300);
        for (size_t i = 0; i < 300; ++i)
            ps.position[i] = Vector3f(0.0F, 0.0F, -(float)((i * 7919) % 101));
        ParticleSystemRenderer::Sort(identity, identity, ps, kParticleSystemSortModeDistance);
        for (size_t i = 1; i < 300; ++i)
            ASSERT_GE(ps.position[i].z, ps.position[i - 1].z) << i;
        if (run == 0)
            first = Seeds(ps);
        else
            EXPECT_EQ(first, Seeds(ps));
    }
}
