#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const size_t kDraws = 10000;

// Five vertices, two triangles sharing vertex 0: T0 in z = 0 of area 0.5,
// T1 in x = 0 of area 1. Vertex 0 is referenced twice, the others once.
const Vector3f kPositions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0, -1, 0}};
const Vector3f kNormals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
const uint32_t kTriangles[] = {0, 1, 2, 0, 3, 4};

class ShapeModuleMeshTest : public MeshFixture
{
protected:
    Mesh& MakeTwoTriangles(bool withNormals = true)
    {
        Mesh& mesh = MakeMesh();
        mesh.SetVertices(kPositions, 5);
        if (withNormals)
            mesh.SetNormals(kNormals, 5);
        EXPECT_TRUE(mesh.SetIndices(kTriangles, 6, 0, kPrimitiveTriangles));
        return mesh;
    }

    // The same triangles, T0 in sub-mesh 0 and T1 in sub-mesh 1.
    Mesh& MakeTwoSubMeshes()
    {
        Mesh& mesh = MakeTwoTriangles();
        mesh.SetSubMeshCount(2);
        EXPECT_TRUE(mesh.SetIndices(kTriangles, 3, 0, kPrimitiveTriangles));
        EXPECT_TRUE(mesh.SetIndices(kTriangles + 3, 3, 1, kPrimitiveTriangles));
        return mesh;
    }

    // count particles at the origin heading +z with unit speed, started by the
    // shape with its mesh data held.
    static ParticleSystemParticles Started(ShapeModule& shape, size_t count = kDraws)
    {
        ParticleSystemParticles particles;
        ParticleTest::ResizeParticles(particles, count);
        for (size_t i = 0; i < count; ++i)
        {
            particles.velocity[i] = Vector3f(0.0F, 0.0F, 1.0F);
            particles.color[i] = ColorRGBA32(200, 100, 50, 255);
        }
        shape.AcquireMeshData(Matrix4x4f::identity);
        shape.Start(ParticleSystemReadOnlyState(), ParticleSystemState(), particles, Matrix4x4f::identity, 0, 0.0F, false);
        shape.ReleaseMeshData();
        return particles;
    }

    static void UseMesh(ShapeModule& shape, Mesh& mesh, int placement)
    {
        shape.type = kShapeMesh;
        shape.placementMode = placement;
        shape.m_Mesh = &mesh;
        shape.UpdateCachedMesh();
    }
};

// Barycentric weights of p in triangle (a, b, c), and its distance from the plane.
void Barycentric(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c, float w[3], float& planeDistance)
{
    const Vector3f n = Cross(b - a, c - a);
    const float area2 = Magnitude(n);
    planeDistance = std::fabs(Dot(p - a, n / area2));
    w[0] = Dot(Cross(c - b, p - b), n) / (area2 * area2);
    w[1] = Dot(Cross(a - c, p - c), n) / (area2 * area2);
    w[2] = 1.0F - w[0] - w[1];
}

float SegmentDistance(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const float t = std::max(0.0F, std::min(1.0F, Dot(p - a, b - a) / SqrMagnitude(b - a)));
    return Magnitude(p - (a + (b - a) * t));
}
}

TEST_F(ShapeModuleMeshTest, TableIsSortedByArea_WithTheSummedArea)
{
    ShapeModule shape;
    UseMesh(shape, MakeTwoTriangles(), 2);
    const dynamic_array<MeshTriangleData>& table = shape.GetTriangleTable();
    ASSERT_EQ(2u, table.size());
    EXPECT_FLOAT_EQ(1.0F, table[0].area);
    EXPECT_FLOAT_EQ(0.5F, table[1].area);
    EXPECT_FLOAT_EQ(1.5F, shape.GetTotalArea());
    EXPECT_EQ(0, table[0].indices[0]);
    EXPECT_EQ(3, table[0].indices[1]);
}

TEST_F(ShapeModuleMeshTest, TenThousandDraws_TriangleInside_EdgeOnAnEdge_VertexAsOftenAsReferenced)
{
    Mesh& mesh = MakeTwoTriangles();
    const int triangles[2][3] = {{0, 1, 2}, {0, 3, 4}};

    ShapeModule area;
    UseMesh(area, mesh, 2);
    const ParticleSystemParticles inside = Started(area);
    size_t inSecond = 0;
    for (size_t i = 0; i < kDraws; ++i)
    {
        bool found = false;
        for (int t = 0; t < 2 && !found; ++t)
        {
            float w[3], distance;
            Barycentric(inside.position[i], kPositions[triangles[t][0]], kPositions[triangles[t][1]], kPositions[triangles[t][2]], w, distance);
            if (distance < 1e-5F && w[0] >= -1e-5F && w[1] >= -1e-5F && w[2] >= -1e-5F)
            {
                found = true;
                inSecond += t == 1 && std::fabs(inside.position[i].x) < 1e-6F && inside.position[i] != Vector3f(0, 0, 0);
            }
        }
        ASSERT_TRUE(found) << "particle " << i << " left its triangle";
    }
    // Area weighted: two thirds on the larger triangle.
    EXPECT_NEAR(2.0 / 3.0, (double)inSecond / kDraws, 0.02);

    ShapeModule edges;
    UseMesh(edges, mesh, 1);
    const ParticleSystemParticles onEdges = Started(edges);
    std::vector<size_t> perEdge(6, 0);
    for (size_t i = 0; i < kDraws; ++i)
    {
        bool found = false;
        for (int t = 0; t < 2; ++t)
            for (int e = 0; e < 3; ++e)
            {
                const Vector3f& a = kPositions[triangles[t][e]];
                const Vector3f& b = kPositions[triangles[t][(e + 1) % 3]];
                if (SegmentDistance(onEdges.position[i], a, b) < 1e-5F)
                {
                    found = true;
                    ++perEdge[(size_t)(3 * t + e)];
                }
            }
        ASSERT_TRUE(found) << "particle " << i << " is on no edge";
    }
    for (size_t e = 0; e < perEdge.size(); ++e)
        EXPECT_GT(perEdge[e], kDraws / 30) << "edge " << e << " is never chosen";

    ShapeModule vertices;
    UseMesh(vertices, mesh, 0);
    const ParticleSystemParticles onVertices = Started(vertices);
    std::vector<size_t> perVertex(5, 0);
    for (size_t i = 0; i < kDraws; ++i)
        for (int v = 0; v < 5; ++v)
            perVertex[(size_t)v] += onVertices.position[i] == kPositions[v];
    const double expected[] = {2.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0};
    size_t total = 0;
    for (int v = 0; v < 5; ++v)
    {
        EXPECT_NEAR(expected[v], (double)perVertex[(size_t)v] / kDraws, 0.02) << "vertex " << v;
        total += perVertex[(size_t)v];
    }
    EXPECT_EQ(kDraws, total);
}

TEST_F(ShapeModuleMeshTest, Normals_GiveTheDirectionAndTheOffset_WithoutNormalsTheDirectionIsZeroUnlessRandom)
{
    struct Case
    {
        const char* name;
        bool normals;
        bool randomDirection;
        float offset;
    };
    const Case cases[] = {
        {"normals", true, false, 0.5F},
        {"no normals", false, false, 0.5F},
        {"no normals, random direction", false, true, 0.0F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeModule shape;
        UseMesh(shape, MakeTwoTriangles(c.normals), 0);
        shape.m_MeshNormalOffset = c.offset;
        shape.randomDirection = c.randomDirection;
        const ParticleSystemParticles ps = Started(shape, 200);
        for (size_t i = 0; i < 200; ++i)
        {
            const Vector3f& v = ps.velocity[i];
            if (c.randomDirection)
            {
                EXPECT_NEAR(1.0F, Magnitude(v), 1e-5F);
                continue;
            }
            if (!c.normals)
            {
                EXPECT_EQ(Vector3f(0, 0, 0), v);
                continue;
            }
            // The vertex pushed out along its normal; heading along it.
            bool matched = false;
            for (int k = 0; k < 5; ++k)
                matched |= ps.position[i] == kPositions[k] + kNormals[k] * 0.5F && v == kNormals[k];
            EXPECT_TRUE(matched) << "particle " << i;
        }
    }
}

TEST_F(ShapeModuleMeshTest, NoUsableSource_LeavesTheInitialPositionAndDirection)
{
    Mesh& quads = MakeMesh();
    quads.SetVertices(kPositions, 4);
    const uint32_t quad[] = {0, 1, 2, 3};
    EXPECT_TRUE(quads.SetIndices(quad, 4, 0, kPrimitiveQuads));

    ShapeModule withQuads;
    UseMesh(withQuads, quads, 2);
    EXPECT_EQ(nullptr, withQuads.GetCachedMesh());

    Zuvev::GameObject& go = NewGameObject("Renderer");
    MeshRenderer& empty = Add<MeshRenderer>(go, MeshRenderer::GetClassIDStatic());
    ShapeModule withoutMesh;
    withoutMesh.type = kShapeMeshRenderer;
    withoutMesh.m_MeshRenderer = &empty;

    ShapeModule withoutRenderer;
    withoutRenderer.type = kShapeSkinnedMeshRenderer;

    for (ShapeModule* shape : {&withQuads, &withoutMesh, &withoutRenderer})
    {
        const ParticleSystemParticles ps = Started(*shape, 50);
        for (size_t i = 0; i < 50; ++i)
        {
            EXPECT_EQ(Vector3f(0, 0, 0), ps.position[i]);
            EXPECT_EQ(Vector3f(0, 0, 1), ps.velocity[i]);
            EXPECT_EQ(ColorRGBA32(200, 100, 50, 255), ps.color[i]);
        }
    }
}

TEST_F(ShapeModuleMeshTest, MaterialIndexPastTheLastSubMesh_ClampsToTheLast)
{
    Mesh& mesh = MakeTwoSubMeshes();
    ShapeModule shape;
    shape.m_UseMeshMaterialIndex = true;
    shape.m_MeshMaterialIndex = 7;
    UseMesh(shape, mesh, 2);
    EXPECT_EQ(1, shape.m_MeshMaterialIndex);
    const ParticleSystemParticles ps = Started(shape, 200);
    for (size_t i = 0; i < 200; ++i)
        EXPECT_EQ(0.0F, ps.position[i].x) << "only the second sub-mesh, in x = 0";
}

TEST_F(ShapeModuleMeshTest, Colours_VertexColoursTint_APlainMeshWithoutThemTintsWithWhite)
{
    Mesh& mesh = MakeTwoTriangles();
    ShapeModule plain;
    UseMesh(plain, mesh, 0);
    ParticleSystemParticles ps = Started(plain, 100);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(ColorRGBA32(200, 100, 50, 255), ps.color[i]);

    std::vector<ColorRGBA32> colors(5, ColorRGBA32(127, 255, 0, 255));
    mesh.SetColors(colors.data(), 5);
    plain.DidModifyMeshData();
    ps = Started(plain, 100);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(ColorRGBA32(100, 100, 0, 255), ps.color[i]) << "(c × (m + 1)) >> 8";

    plain.m_UseMeshColors = false;
    ps = Started(plain, 100);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(ColorRGBA32(200, 100, 50, 255), ps.color[i]);
}

TEST_F(ShapeModuleMeshTest, RendererShape_WithoutVertexColours_TintsEachSubMeshByItsMaterialColour)
{
    Mesh& mesh = MakeTwoSubMeshes();
    Zuvev::Material* red = CreateObjectFromCode<Zuvev::Material>();
    Zuvev::Material* blue = CreateObjectFromCode<Zuvev::Material>();
    red->SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
    blue->SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(0.0F, 0.0F, 1.0F, 0.5F));
    MeshRenderer& renderer = Add<MeshRenderer>(NewGameObject("Renderer"), MeshRenderer::GetClassIDStatic());
    renderer.SetSharedMesh(&mesh);
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(red, 0);
    renderer.SetMaterial(blue, 1);
    ShapeModule shape;
    shape.type = kShapeMeshRenderer;
    shape.placementMode = 2;
    shape.m_MeshRenderer = &renderer;
    const ParticleSystemParticles ps = Started(shape, 400);
    size_t reds = 0, blues = 0;
    for (size_t i = 0; i < 400; ++i)
    {
        // Start colour (200, 100, 50, 255): (c × (m + 1)) >> 8.
        const bool onFirst = ps.position[i].z == 0.0F && ps.position[i].x > 0.0F;
        const bool onSecond = ps.position[i].x == 0.0F && ps.position[i].z > 0.0F;
        if (onFirst)
            reds += ps.color[i] == ColorRGBA32(200, 0, 0, 255);
        if (onSecond)
            blues += ps.color[i] == ColorRGBA32(0, 0, 50, 128);
        EXPECT_TRUE(onFirst || onSecond || ps.position[i] == Vector3f(0, 0, 0));
    }
    EXPECT_GT(reds, 50u);
    EXPECT_GT(blues, 150u);
    DestroySingleObject(red);
    DestroySingleObject(blue);
}

TEST_F(ShapeModuleMeshTest, SkinnedRendererWithoutBones_EmitsFromTheMeshAsItIs)
{
    Mesh& mesh = MakeTwoTriangles();
    Zuvev::GameObject& go = NewGameObject("Skin");
    SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(go, SkinnedMeshRenderer::GetClassIDStatic());
    renderer.SetMesh(&mesh);
    ShapeModule shape;
    shape.type = kShapeSkinnedMeshRenderer;
    shape.placementMode = 0;
    shape.m_SkinnedMeshRenderer = &renderer;
    shape.AcquireMeshData(Matrix4x4f::identity);
    EXPECT_EQ(&mesh, shape.GetCachedMesh());
    EXPECT_EQ(nullptr, shape.GetSkinInfo());
    shape.ReleaseMeshData();
    const ParticleSystemParticles ps = Started(shape, 100);
    for (size_t i = 0; i < 100; ++i)
    {
        bool matched = false;
        for (int k = 0; k < 5; ++k)
            matched |= ps.position[i] == kPositions[k];
        EXPECT_TRUE(matched);
    }
}

TEST_F(ShapeModuleMeshTest, SkinnedRendererWithBones_EmitsFromThePosedVertices)
{
    // Every vertex half on a bone at (10, 0, 0), half on one at (0, 20, 0),
    // both bind poses identity: the pose moves the mesh by (5, 10, 0).
    Mesh& mesh = MakeTwoTriangles();
    mesh.UnshareMeshData();
    mesh.GetSkin().resize_uninitialized(5);
    for (int v = 0; v < 5; ++v)
        mesh.GetSkin()[(size_t)v] = BoneInfluence{{0.5F, 0.5F, 0.0F, 0.0F}, {0, 1, 0, 0}};
    mesh.GetBindPose().resize_uninitialized(2);
    mesh.GetBindPose()[0].SetIdentity();
    mesh.GetBindPose()[1].SetIdentity();
    mesh.ClearSkinCache();
    Transform& first = NewTransform("Bone0");
    first.SetPosition(Vector3f(10.0F, 0.0F, 0.0F));
    Transform& second = NewTransform("Bone1");
    second.SetPosition(Vector3f(0.0F, 20.0F, 0.0F));
    for (int quality : {2, 4})
    {
        SCOPED_TRACE(quality);
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(NewGameObject("Skin"), SkinnedMeshRenderer::GetClassIDStatic());
        renderer.SetMesh(&mesh);
        renderer.SetQuality(quality);
        renderer.SetBones({PPtr<Transform>(&first), PPtr<Transform>(&second)});
        ShapeModule shape;
        shape.type = kShapeSkinnedMeshRenderer;
        shape.placementMode = 0;
        shape.m_SkinnedMeshRenderer = &renderer;
        const ParticleSystemParticles ps = Started(shape, 100);
        for (size_t i = 0; i < 100; ++i)
        {
            bool matched = false;
            for (int k = 0; k < 5; ++k)
                matched |= Magnitude(ps.position[i] - (kPositions[k] + Vector3f(5.0F, 10.0F, 0.0F))) < 1e-5F;
            EXPECT_TRUE(matched) << "particle " << i;
        }
    }
}

TEST_F(ShapeModuleMeshTest, DeletedMesh_StopsEmission_UntilTheSourceResolvesAgain)
{
    Mesh& first = MakeTwoTriangles();
    ShapeModule shape;
    UseMesh(shape, first, 0);
    shape.DidDeleteMesh(&first);
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    shape.m_Mesh = PPtr<Mesh>();
    ParticleSystemParticles ps = Started(shape, 20);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(Vector3f(0, 0, 0), ps.position[i]);

    // The next acquire resolves the source again.
    shape.m_Mesh = &MakeTwoTriangles();
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    ps = Started(shape, 20);
    EXPECT_NE(nullptr, shape.GetCachedMesh());
    size_t moved = 0;
    for (size_t i = 0; i < 20; ++i)
        moved += ps.position[i] != Vector3f(0, 0, 0);
    EXPECT_GT(moved, 10u);
}

TEST_F(ShapeModuleMeshTest, MeshBounds_AreTheShapeBoxOfTheProceduralBounds)
{
    ShapeModule shape;
    UseMesh(shape, MakeTwoTriangles(), 0);
    MinMaxAABB bounds;
    shape.CalculateProceduralBounds(bounds, Vector3f(1, 1, 1), Vector2f(0.0F, 0.0F));
    EXPECT_EQ(Vector3f(0, -1, 0), bounds.m_Min);
    EXPECT_EQ(Vector3f(1, 1, 2), bounds.m_Max);
}
