#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const uint32_t kNormalBit = 1u << kShaderChannelNormal;

    std::vector<Vector3f> Line(size_t count, float step = 1.0F)
    {
        std::vector<Vector3f> positions;
        for (size_t i = 0; i < count; ++i)
            positions.push_back(Vector3f(i * step, 2.0F * i * step, -(float)i));
        return positions;
    }

    template<class T>
    std::vector<T> Channel(const Mesh& mesh, ShaderChannel channel)
    {
        std::vector<T> values;
        StrideIterator<T> it = mesh.GetVertexData().MakeStrideIterator<T>(channel);
        for (uint32_t v = 0; it.GetPointer() != nullptr && v < mesh.GetVertexCount(); ++v, ++it)
            values.push_back(*it);
        return values;
    }

    // An entry's message without the file and line the sink appends.
    std::string Message(const LogCapture::Entry& entry) { return entry.text.substr(0, entry.text.find('\n')); }

    std::vector<uint32_t> Indices(const Mesh& mesh, int submesh)
    {
        std::vector<uint32_t> indices;
        mesh.GetIndices(indices, submesh);
        return indices;
    }

    // Mesh renderers of the test scene record the mesh's three messages. The
    // handlers go in once the engine runs and before any test of this program
    // builds the scene's message tables (once per process), whichever test
    // runs first.
    class MeshMessageHandlers : public ::testing::EmptyTestEventListener
    {
        void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override
        {
            Zuvev::GameObject::InitializeMessageIdentifiers();
            using Zuvev::GameObject;
            GameObject::RegisterMessageHandler(SceneTest::kParticleSystemRenderer, kDidModifyMesh, &SceneTest::RecordMessage, MessageIdentifier::kNoParameter);
            GameObject::RegisterMessageHandler(SceneTest::kParticleSystemRenderer, kDidModifyBounds, &SceneTest::RecordMessage, MessageIdentifier::kNoParameter);
            GameObject::RegisterMessageHandler(SceneTest::kParticleSystemRenderer, kDidDeleteMesh, &SceneTest::RecordMessage, Mesh::GetClassIDStatic());
        }
    };
    const bool s_MeshMessageHandlers = (::testing::UnitTest::GetInstance()->listeners().Append(new MeshMessageHandlers), true);

    class MeshEditing : public SceneTest::SceneFixture
    {
    protected:
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SceneTest::SceneFixture::TearDown();
        }

        Mesh& MakeMesh(size_t vertexCount = 0)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            m_Made.push_back(mesh->GetInstanceID());
            if (vertexCount != 0)
            {
                const std::vector<Vector3f> positions = Line(vertexCount);
                mesh->SetVertices(positions.data(), positions.size());
            }
            return *mesh;
        }

        void SetTriangles(Mesh& mesh, std::vector<uint32_t> indices, int submesh = 0)
        {
            ASSERT_TRUE(mesh.SetIndices(indices.data(), (uint32_t)indices.size(), submesh, kPrimitiveTriangles));
        }

    private:
        std::vector<int> m_Made;
    };
}

TEST_F(MeshEditing, SetVertices_TakesAtMost65535_AndATooLargeArrayIsRefusedWithTheMeshAsContext)
{
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions = Line(65536, 0.001F);
    mesh.SetVertices(positions.data(), 65535);
    ASSERT_EQ(65535u, mesh.GetVertexCount());

    LogCapture log;
    positions[0] = Vector3f(100, 100, 100);
    mesh.SetVertices(positions.data(), positions.size());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", Message(log.Entries()[0]));
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID);
    EXPECT_EQ(65535u, mesh.GetVertexCount());
    EXPECT_EQ(Vector3f::zero, Channel<Vector3f>(mesh, kShaderChannelVertex)[0]) << "the old positions stay";
}

TEST_F(MeshEditing, SetVertices_ShrinkingIsRefusedWhileAnIndexUsesADroppedVertex_ElseTheOtherChannelsKeepTheirFirstValues)
{
    Mesh& mesh = MakeMesh(10);
    const std::vector<Vector3f> normals = Line(10, 0.5F);
    mesh.SetNormals(normals.data(), normals.size());
    std::vector<float> uv(20);
    for (size_t i = 0; i < uv.size(); ++i)
        uv[i] = (float)i;
    mesh.SetUv(0, uv.data(), 2, 10);
    SetTriangles(mesh, {0, 1, 2});
    mesh.SetSubMeshCount(2);
    SetTriangles(mesh, {0, 7, 3}, 1);

    const std::vector<Vector3f> four = Line(4, 3.0F);
    {
        LogCapture log;
        mesh.SetVertices(four.data(), four.size());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
                  Message(log.Entries()[0]));
        EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID);
        EXPECT_EQ(10u, mesh.GetVertexCount());
    }

    SetTriangles(mesh, {0, 2, 3}, 1);
    mesh.SetVertices(four.data(), four.size());
    ASSERT_EQ(4u, mesh.GetVertexCount());
    EXPECT_EQ(four, Channel<Vector3f>(mesh, kShaderChannelVertex));
    EXPECT_EQ(std::vector<Vector3f>(normals.begin(), normals.begin() + 4), Channel<Vector3f>(mesh, kShaderChannelNormal));
    EXPECT_EQ((std::vector<Vector2f>{{0, 1}, {2, 3}, {4, 5}, {6, 7}}), Channel<Vector2f>(mesh, kShaderChannelTexCoord0));
}

TEST_F(MeshEditing, SetVertices_GrowingGivesNewVerticesWhiteColoursAndZeroNormals_AndOnlyANewCountRecomputesTheBounds)
{
    Mesh& mesh = MakeMesh(3);
    const std::vector<ColorRGBA32> colours = {{10, 20, 30, 40}, {50, 60, 70, 80}, {1, 2, 3, 4}};
    mesh.SetColors(colours.data(), colours.size());
    const std::vector<Vector3f> normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetNormals(normals.data(), normals.size());

    std::vector<Vector3f> five = {{-1, 0, 0}, {1, 0, 0}, {0, 4, 0}, {0, 0, 2}, {0, 0, -2}};
    mesh.SetVertices(five.data(), five.size());
    std::vector<ColorRGBA32> extracted(5);
    mesh.ExtractColorArray(extracted.data());
    EXPECT_EQ((std::vector<ColorRGBA32>{colours[0], colours[1], colours[2], {255, 255, 255, 255}, {255, 255, 255, 255}}), extracted);
    EXPECT_EQ((std::vector<Vector3f>{normals[0], normals[1], normals[2], Vector3f::zero, Vector3f::zero}), Channel<Vector3f>(mesh, kShaderChannelNormal));
    EXPECT_EQ(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 2)), mesh.GetBounds());

    for (Vector3f& p : five)
        p = p * 10.0F;
    mesh.SetVertices(five.data(), five.size());
    EXPECT_EQ(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 2)), mesh.GetBounds()) << "the same count keeps the bounds";
    mesh.SetVertices(five.data(), 4);
    EXPECT_EQ(AABB(Vector3f(0, 20, 10), Vector3f(10, 20, 10)), mesh.GetBounds());
}

TEST_F(MeshEditing, ChannelSetters_RefuseAnotherCountThanTheVertexCountWithTheirNames_AndNullRemovesTheChannel)
{
    Mesh& mesh = MakeMesh(3);
    const std::vector<Vector3f> normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetNormals(normals.data(), normals.size());
    const float floats[16] = {};
    const Vector4f tangents[2] = {};
    const ColorRGBA32 colours[4] = {};
    struct Case
    {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"normals", [&] { mesh.SetNormals(normals.data(), 2); }},
        {"tangents", [&] { mesh.SetTangents(tangents, 2); }},
        {"colors", [&] { mesh.SetColors(colours, 4); }},
        {"uv", [&] { mesh.SetUv(0, floats, 2, 2); }},
        {"uv2", [&] { mesh.SetUv(1, floats, 3, 4); }},
        {"uv3", [&] { mesh.SetUv(2, floats, 1, 2); }},
        {"uv4", [&] { mesh.SetUv(3, floats, 4, 1); }},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        c.set();
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_EQ(std::string("Mesh.") + c.name + " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                  Message(log.Entries()[0]));
        EXPECT_EQ(0, log.Entries()[0].instanceID) << "no context object";
    }
    EXPECT_EQ(kNormalBit | 1u, mesh.GetAvailableChannels()) << "nothing was added";
    EXPECT_EQ(normals, Channel<Vector3f>(mesh, kShaderChannelNormal));

    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.IsAvailable(kShaderChannelNormal));
    EXPECT_EQ(12, mesh.GetVertexData().GetChannelStride(kShaderChannelVertex));
}

TEST_F(MeshEditing, SetUv_DeclaresTheSetAsFloatsOfTheGivenDimension_AndIgnoresSetsAndDimensionsOutOfRange)
{
    Mesh& mesh = MakeMesh(2);
    const float uvw[6] = {0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F};
    mesh.SetUv(2, uvw, 3, 2);
    const ChannelInfo& channel = mesh.GetVertexData().GetChannel(kShaderChannelTexCoord2);
    EXPECT_EQ(kChannelFormatFloat, channel.format);
    EXPECT_EQ(3, channel.dimension);
    float out[8];
    mesh.ExtractUvArray(2, out, 4);
    EXPECT_EQ((std::vector<float>{0.1F, 0.2F, 0.3F, 0, 0.4F, 0.5F, 0.6F, 0}), std::vector<float>(out, out + 8)) << "missing components are 0";

    LogCapture log;
    const uint32_t channels = mesh.GetAvailableChannels();
    for (auto [set, dimension] : {std::pair{4, 2}, std::pair{-1, 2}, std::pair{0, 0}, std::pair{0, 5}})
        mesh.SetUv(set, uvw, dimension, 2);
    EXPECT_EQ(channels, mesh.GetAvailableChannels());
    EXPECT_EQ("", log.Text());

    mesh.SetUv(2, (const float*)nullptr, 3, 0);
    EXPECT_FALSE(mesh.IsAvailable(kShaderChannelTexCoord2));
}

TEST_F(MeshEditing, SetColors_KeepsTheSwizzleBitInLineWithTheDevice_AndColoursReadBackUnchanged)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.needsVertexColorSwizzle;
    Mesh& mesh = MakeMesh(2);
    const ColorRGBA32 colours[2] = {{255, 51, 0, 128}, {1, 2, 3, 4}};
    for (bool swizzle : {true, false})
    {
        caps.needsVertexColorSwizzle = swizzle;
        mesh.SetColors(colours, 2);
        EXPECT_EQ(swizzle, (mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled) != 0);
        ColorRGBA32 bytes[2];
        mesh.ExtractColorArray(bytes);
        EXPECT_EQ(colours[0], bytes[0]);
        EXPECT_EQ(colours[1], bytes[1]);
    }
    caps.needsVertexColorSwizzle = true;
    mesh.SetColors(colours, 2);
    mesh.SetColors(nullptr, 0);
    caps.needsVertexColorSwizzle = saved;
    EXPECT_FALSE(mesh.IsAvailable(kShaderChannelColor));
    EXPECT_EQ(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled) << "no colours, none swizzled";

    mesh.SetColors(colours, 2);
    ColorRGBAf floats[2];
    mesh.ExtractColorArray(floats);
    EXPECT_FLOAT_EQ(1.0F, floats[0].r);
    EXPECT_FLOAT_EQ(0.2F, floats[0].g);
    EXPECT_FLOAT_EQ(0.0F, floats[0].b);
    EXPECT_FLOAT_EQ(128.0F / 255.0F, floats[0].a);
}

TEST_F(MeshEditing, SetIndices_GrowingOrShrinkingASubMeshMovesTheLaterSlices_WithTheirContentIntact)
{
    Mesh& mesh = MakeMesh(8);
    mesh.SetSubMeshCount(2);
    SetTriangles(mesh, {0, 1, 2});
    SetTriangles(mesh, {5, 6, 7}, 1);
    ASSERT_EQ(6u, mesh.GetSubMesh(1).firstByte);

    SetTriangles(mesh, {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(12u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 7}), Indices(mesh, 1));
    EXPECT_EQ(18u, mesh.GetIndexBuffer().size());

    SetTriangles(mesh, {4, 6, 7, 7, 6, 5}, 1);
    EXPECT_EQ(0u, mesh.GetSubMesh(0).firstByte);
    EXPECT_EQ(12u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), Indices(mesh, 0));
    EXPECT_EQ((std::vector<uint32_t>{4, 6, 7, 7, 6, 5}), Indices(mesh, 1));
    EXPECT_EQ(4u, mesh.GetSubMesh(1).firstVertex);
    EXPECT_EQ(4u, mesh.GetSubMesh(1).vertexCount);

    SetTriangles(mesh, {});
    EXPECT_EQ(0u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<uint32_t>{4, 6, 7, 7, 6, 5}), Indices(mesh, 1));
    EXPECT_EQ(12u, mesh.GetIndexBuffer().size());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).vertexCount);
    EXPECT_EQ(AABB(Vector3f::zero, Vector3f::zero), mesh.GetSubMesh(0).localAABB);
    // Vertices 4 to 7 of Line: x 4..7, y 8..14, z -4..-7.
    EXPECT_EQ(AABB(Vector3f(5.5F, 11, -5.5F), Vector3f(1.5F, 3, 1.5F)), mesh.GetSubMesh(1).localAABB);
}

TEST_F(MeshEditing, SetIndicesComplex_RefusesBadArgumentsWithTheirMessages_AndChangesNothing)
{
    Mesh& mesh = MakeMesh(4);
    SetTriangles(mesh, {0, 1, 2});
    const uint32_t seven[7] = {0, 1, 2, 3, 2, 1, 0};
    const uint32_t atVertexCount[3] = {0, 1, 4};
    struct Case
    {
        const void* indices;
        uint32_t count;
        int submesh;
        GfxPrimitiveType topology;
        const char* message;
    } cases[] = {
        {nullptr, 3, 0, kPrimitiveTriangles, "failed setting triangles. triangles is NULL"},
        {seven, 3, 1, kPrimitiveTriangles, "Failed setting triangles. Submesh index is out of bounds."},
        {seven, 3, -1, kPrimitiveTriangles, "Failed setting triangles. Submesh index is out of bounds."},
        {seven, 7, 0, kPrimitiveTriangles, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {atVertexCount, 3, 0, kPrimitiveTriangleStrip,
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(mesh.SetIndicesComplex(c.indices, c.count, c.submesh, c.topology, 0)) << c.message;
        ASSERT_EQ(1u, log.Entries().size()) << c.message;
        EXPECT_EQ(c.message, Message(log.Entries()[0]));
        EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID);
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), Indices(mesh, 0));
        EXPECT_EQ(kPrimitiveTriangles, mesh.GetSubMesh(0).topology);
    }

    EXPECT_TRUE(mesh.SetIndicesComplex(seven, 7, 0, kPrimitiveTriangleStrip, 0));
    EXPECT_EQ(kPrimitiveTriangleStrip, mesh.GetSubMesh(0).topology);
    EXPECT_EQ(std::vector<uint32_t>(seven, seven + 7), Indices(mesh, 0));
    const uint16_t shorts[3] = {3, 2, 1};
    EXPECT_TRUE(mesh.SetIndicesComplex(shorts, 3, 0, kPrimitiveTriangles, Mesh::k16BitIndices));
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), Indices(mesh, 0));

    // The unchecked surgery stores the low 16 bits of 32-bit indices.
    const uint32_t wide[3] = {0x10002, 0x20001, 3};
    mesh.SetIndexData(0, 3, wide, kPrimitiveTriangles, 0);
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 3}), Indices(mesh, 0));

    LogCapture log;
    EXPECT_TRUE(Indices(mesh, 1).empty());
    EXPECT_EQ("Failed getting indices. Submesh index is out of bounds.", Message(log.Entries().at(0)));
}

TEST_F(MeshEditing, SetSubMeshCount_CutsOrAppendsEmptySubMeshesAtTheEndOfTheIndices)
{
    Mesh& mesh = MakeMesh(4);
    SetTriangles(mesh, {0, 1, 2});
    mesh.SetSubMeshCount(3);
    ASSERT_EQ(3, mesh.GetSubMeshCount());
    for (int s : {1, 2})
    {
        EXPECT_EQ(6u, mesh.GetSubMesh(s).firstByte);
        EXPECT_EQ(0u, mesh.GetSubMesh(s).indexCount);
    }
    SetTriangles(mesh, {1, 2, 3}, 2);
    SetTriangles(mesh, {3, 2, 1}, 1);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Indices(mesh, 2));

    mesh.SetSubMeshCount(2);
    EXPECT_EQ(12u, mesh.GetIndexBuffer().size());
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), Indices(mesh, 1));

    mesh.SetSubMeshCount(0);
    EXPECT_EQ(0, mesh.GetSubMeshCount());
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    EXPECT_EQ(nullptr, mesh.GetSubMeshBuffer16(0));
}

TEST_F(MeshEditing, Clear_LeavesOneEmptySubMeshAndNoVertices_KeepingTheChannelsOnlyWhenAsked)
{
    Mesh& mesh = MakeMesh(3);
    const std::vector<Vector3f> normals = Line(3);
    for (bool keepLayout : {true, false})
    {
        mesh.SetVertices(normals.data(), 3);
        mesh.SetNormals(normals.data(), 3);
        mesh.SetSubMeshCount(2);
        SetTriangles(mesh, {0, 1, 2}, 1);
        mesh.GetSkin().resize_initialized(3, BoneInfluence());
        const AABB bounds = mesh.GetBounds();
        mesh.SetMeshStateFlags(0);

        mesh.Clear(keepLayout);
        EXPECT_EQ(0u, mesh.GetVertexCount());
        EXPECT_EQ(nullptr, mesh.GetVertexData().GetDataPtr());
        EXPECT_EQ(keepLayout ? (kNormalBit | 1u) : 0u, mesh.GetAvailableChannels()) << keepLayout;
        ASSERT_EQ(1, mesh.GetSubMeshCount());
        EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
        EXPECT_TRUE(mesh.GetIndexBuffer().empty());
        EXPECT_TRUE(mesh.GetSkin().empty());
        EXPECT_EQ(bounds, mesh.GetBounds()) << "the bounds stay";
        EXPECT_EQ(Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty, mesh.GetMeshStateFlags());
    }

    mesh.SetVertices(normals.data(), 3);
    mesh.Clear(true);
    mesh.Clear(false);
    EXPECT_EQ(0u, mesh.GetAvailableChannels()) << "a mesh without vertices loses its channels too";
}

TEST_F(MeshEditing, CopyTransformed_TransformsPositionsNormalsAndTangents_CopiesTheRest_AndKeepsTheSourceBounds)
{
    Mesh& source = MakeMesh();
    const std::vector<Vector3f> positions = {{1, 2, 3}, {-1, 0, 0.5F}};
    source.SetVertices(positions.data(), 2);
    const std::vector<Vector3f> normals = {{0, 0, 1}, {0, 0, 0}};
    source.SetNormals(normals.data(), 2);
    const Vector4f tangents[2] = {{1, 0, 0, -1}, {0, 3, 0, 1}};
    source.SetTangents(tangents, 2);
    const Vector2f uv[2] = {{0.25F, 0.5F}, {1, 0}};
    source.SetUv(0, uv, 2);
    SetTriangles(source, {0, 1, 1});
    const AABB sourceBounds = source.GetBounds();

    Mesh& copy = MakeMesh(5);
    copy.SetColors(std::vector<ColorRGBA32>(5).data(), 5);
    Matrix4x4f transform;
    transform.SetScale(Vector3f(2, 2, 2));
    transform.SetPosition(Vector3f(0, 10, 0));
    copy.CopyTransformed(source, transform);

    ASSERT_EQ(2u, copy.GetVertexCount());
    EXPECT_EQ(source.GetAvailableChannels(), copy.GetAvailableChannels()) << "exactly the source's channels";
    EXPECT_EQ((std::vector<Vector3f>{{2, 14, 6}, {-2, 10, 1}}), Channel<Vector3f>(copy, kShaderChannelVertex));
    EXPECT_EQ(normals, Channel<Vector3f>(copy, kShaderChannelNormal)) << "unit normals stay unit, a zero normal zero";
    EXPECT_EQ((std::vector<Vector4f>{{1, 0, 0, -1}, {0, 1, 0, 1}}), Channel<Vector4f>(copy, kShaderChannelTangent));
    EXPECT_EQ((std::vector<Vector2f>{uv[0], uv[1]}), Channel<Vector2f>(copy, kShaderChannelTexCoord0));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), Indices(copy, 0));
    EXPECT_EQ(sourceBounds, copy.GetBounds()) << "unscaled";

    // A mesh transformed onto itself keeps its indices and scales in place.
    copy.CopyTransformed(copy, transform);
    EXPECT_EQ((std::vector<Vector3f>{{4, 38, 12}, {-4, 30, 2}}), Channel<Vector3f>(copy, kShaderChannelVertex));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), Indices(copy, 0));
}

TEST_F(MeshEditing, EveryWrite_WithTheSharedDataHeldElsewhere_LeavesTheHeldBlockUnchanged)
{
    const std::vector<Vector3f> positions = Line(4, 2.0F);
    const uint32_t triangle[3] = {3, 2, 1};
    struct Case
    {
        const char* name;
        std::function<void(Mesh&)> write;
    } cases[] = {
        {"SetVertices", [&](Mesh& m) { m.SetVertices(positions.data(), 4); }},
        {"SetNormals", [&](Mesh& m) { m.SetNormals(positions.data(), 4); }},
        {"SetUv", [&](Mesh& m) { m.SetUv(1, reinterpret_cast<const float*>(positions.data()), 3, 4); }},
        {"SetIndices", [&](Mesh& m) { m.SetIndices(triangle, 3, 0, kPrimitiveTriangles); }},
        {"SetSubMeshCount", [&](Mesh& m) { m.SetSubMeshCount(0); }},
        {"Clear", [&](Mesh& m) { m.Clear(false); }},
        {"CopyTransformed", [&](Mesh& m) { m.CopyTransformed(m, Matrix4x4f::identity); }},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(4);
        SetTriangles(mesh, {0, 1, 2});
        SharedMeshData* held = mesh.AcquireSharedMeshData();
        const std::vector<uint8_t> vertices(held->m_VertexData.GetDataPtr(), held->m_VertexData.GetDataPtr() + held->m_VertexData.GetDataSize());
        const std::vector<uint8_t> indices(held->m_IndexBuffer.begin(), held->m_IndexBuffer.end());

        c.write(mesh);
        EXPECT_EQ(vertices, std::vector<uint8_t>(held->m_VertexData.GetDataPtr(), held->m_VertexData.GetDataPtr() + held->m_VertexData.GetDataSize()))
            << c.name;
        EXPECT_EQ(indices, std::vector<uint8_t>(held->m_IndexBuffer.begin(), held->m_IndexBuffer.end())) << c.name;
        EXPECT_EQ(1u, held->m_SubMeshes.size()) << c.name;
        EXPECT_EQ(0x1u, held->m_VertexData.GetChannelMask()) << c.name;
        held->Release(kMemVertexData);
    }
}

TEST_F(MeshEditing, Writes_TellTheUsersWhatChanged_AndRefusalsTellThemNothing)
{
    Zuvev::GameObject& owner = NewGameObject("Owner");
    Zuvev::Component& user = Add(owner, SceneTest::kParticleSystemRenderer);
    UserListNode node(&user);
    Mesh& mesh = MakeMesh(4);
    mesh.GetObjectUsers().AddUser(node);
    const std::vector<Vector3f> positions = Line(4);
    const uint32_t triangle[3] = {0, 1, 2};
    const std::string modified = "Owner.ParticleSystemRenderer:OnDidModifyMesh";
    const std::string bounds = "Owner.ParticleSystemRenderer:OnDidModifyMeshBounds";
    struct Case
    {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> events;
    } cases[] = {
        {"the same number of positions", [&] { mesh.SetVertices(positions.data(), 4); }, {modified}},
        {"another number of positions", [&] { mesh.SetVertices(positions.data(), 3); }, {modified, bounds}},
        {"normals", [&] { mesh.SetNormals(positions.data(), 3); }, {modified}},
        {"normals of another count", [&] { mesh.SetNormals(positions.data(), 4); }, {}},
        {"indices", [&] { mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles); }, {bounds, modified}},
        {"refused indices", [&] { mesh.SetIndices(triangle, 2, 0, kPrimitiveTriangles); }, {}},
        {"more sub-meshes", [&] { mesh.SetSubMeshCount(2); }, {bounds}},
        {"fewer sub-meshes", [&] { mesh.SetSubMeshCount(1); }, {}},
        {"clearing", [&] { mesh.Clear(true); }, {modified}},
    };
    for (const Case& c : cases)
    {
        SceneTest::Events().clear();
        LogCapture log;
        c.write();
        EXPECT_EQ(c.events, SceneTest::Events()) << c.name;
    }
}
