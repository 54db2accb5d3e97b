#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::vector<uint8_t> IndexBytes(const Mesh& mesh)
    {
        return std::vector<uint8_t>(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end());
    }

    template<class T>
    std::vector<T> Unpacked(const PackedIntVector& packed)
    {
        std::vector<T> values(packed.m_NumItems);
        packed.UnpackInts(values.data());
        return values;
    }

    // Items of bitSize bits with zero bytes behind them, so that only the count is wrong.
    template<class Vector>
    void SetItems(Vector& vector, uint32_t items)
    {
        vector.m_NumItems = items;
        vector.m_Data.resize_initialized(PackedByteCount(items, vector.m_BitSize), 0);
    }

    BoneInfluence Influence(float w0, float w1, float w2, float w3, int b0, int b1, int b2, int b3)
    {
        BoneInfluence influence = { { w0, w1, w2, w3 }, { b0, b1, b2, b3 } };
        return influence;
    }

    class CompressedMeshTest : public MeshFixture
    {
    protected:
        // Four vertices with every kind of channel, a skin and two triangles.
        Mesh& MakeFullMesh()
        {
            Mesh& mesh = MakeMesh();
            const Vector3f positions[] = { {0, 0, 0}, {2, -1, 0.5F}, {-3, 4, 1}, {1, 1, -2} };
            mesh.SetVertices(positions, 4);
            const Vector3f normals[] = { {0, 0, 1}, {0.6F, 0, -0.8F}, {0, 1, 0}, {-0.48F, 0.6F, 0.64F} };
            mesh.SetNormals(normals, 4);
            const Vector4f tangents[] = { {1, 0, 0, 1}, {0, 0.6F, 0.8F, -1}, {0, 0, -1, 1}, {0.8F, -0.6F, 0, -1} };
            mesh.SetTangents(tangents, 4);
            const float uv0[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
            mesh.SetUv(0, uv0, 2, 4);
            const float uv2[] = { 0.5F, 2, -1, 0.25F, 1, 0, 3, 2.5F, 0.75F, -2, 0, 1 };
            mesh.SetUv(2, uv2, 3, 4);
            const ColorRGBA32 colors[] = { {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40} };
            mesh.SetColors(colors, 4);
            const uint32_t indices[] = { 0, 1, 2, 2, 1, 3 };
            EXPECT_TRUE(mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles));
            mesh.UnshareMeshData();
            mesh.GetSkin().clear();
            mesh.GetSkin().push_back(Influence(0.5F, 0.5F, 0, 0, 1, 2, 0, 0));
            mesh.GetSkin().push_back(Influence(0.25F, 0.25F, 0.25F, 0.25F, 0, 1, 2, 3));
            mesh.GetSkin().push_back(Influence(1, 0, 0, 0, 3, 0, 0, 0));
            mesh.GetSkin().push_back(Influence(0.7F, 0, 0.3F, 0, 2, 0, 1, 0));
            return mesh;
        }
    };
}

TEST_F(CompressedMeshTest, Level2RoundTrip_KeepsIndicesAndChannelsWithinTheirSteps)
{
    Mesh& source = MakeFullMesh();
    CompressedMesh compressed;
    compressed.Compress(source, CompressedMesh::GetQuality(2));
    EXPECT_EQ(0x605u, compressed.m_UVInfo) << "set 0 of 2 floats, set 2 of 3";
    EXPECT_EQ(12u, compressed.m_Vertices.m_NumItems);
    EXPECT_EQ(16, compressed.m_Vertices.m_BitSize);
    ASSERT_TRUE(compressed.Validate());

    Mesh& mesh = MakeMesh();
    ASSERT_TRUE(compressed.Decompress(mesh));
    ASSERT_EQ(4u, mesh.GetVertexCount());
    EXPECT_EQ(IndexBytes(source), IndexBytes(mesh));

    const std::vector<Vector3f> positions = ChannelValues<Vector3f>(source, kShaderChannelVertex);
    const std::vector<Vector3f> decodedPositions = ChannelValues<Vector3f>(mesh, kShaderChannelVertex);
    const float positionStep = compressed.m_Vertices.m_Range / 65535.0F;
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(positions[v][c], decodedPositions[v][c], positionStep) << "vertex " << v;

    const std::vector<Vector3f> normals = ChannelValues<Vector3f>(source, kShaderChannelNormal);
    const std::vector<Vector3f> decodedNormals = ChannelValues<Vector3f>(mesh, kShaderChannelNormal);
    const std::vector<Vector4f> tangents = ChannelValues<Vector4f>(source, kShaderChannelTangent);
    const std::vector<Vector4f> decodedTangents = ChannelValues<Vector4f>(mesh, kShaderChannelTangent);
    for (int v = 0; v < 4; ++v)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(normals[v][c], decodedNormals[v][c], 0.05F) << "normal " << v;
            EXPECT_NEAR(tangents[v][c], decodedTangents[v][c], 0.05F) << "tangent " << v;
        }
        EXPECT_EQ(tangents[v].w, decodedTangents[v].w);
    }

    ASSERT_EQ(kChannelFormatFloat, mesh.GetVertexData().GetChannel(kShaderChannelTexCoord2).format);
    ASSERT_EQ(3, mesh.GetVertexData().GetChannel(kShaderChannelTexCoord2).dimension);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord1));
    std::vector<float> uv2(12), decodedUv2(12);
    source.ExtractUvArray(2, uv2.data(), 3);
    mesh.ExtractUvArray(2, decodedUv2.data(), 3);
    const float uvStep = compressed.m_UV.m_Range / (float)((1u << compressed.m_UV.m_BitSize) - 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(uv2[i], decodedUv2[i], uvStep) << "item " << i;
    const float uv0[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    std::vector<float> decodedUv0(8);
    mesh.ExtractUvArray(0, decodedUv0.data(), 2);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(uv0[i], decodedUv0[i], uvStep) << "set 0 item " << i;

    ASSERT_EQ(kChannelFormatColor, mesh.GetVertexData().GetChannel(kShaderChannelColor).format);
    const std::vector<ColorRGBA32> colors = ChannelValues<ColorRGBA32>(source, kShaderChannelColor);
    const std::vector<ColorRGBA32> decodedColors = ChannelValues<ColorRGBA32>(mesh, kShaderChannelColor);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR(colors[v].r, decodedColors[v].r, 3) << "colour " << v;
        EXPECT_NEAR(colors[v].a, decodedColors[v].a, 3) << "colour " << v;
    }

    ASSERT_EQ(4u, mesh.GetSkin().size());
    EXPECT_EQ(3, mesh.GetSkin()[2].boneIndex[0]);
    EXPECT_EQ(1.0F, mesh.GetSkin()[2].weight[0]);
}

TEST_F(CompressedMeshTest, BoneWeightsBecomeCodesSummingTo31_WithTheFourthImpliedBehindThreeCodes)
{
    Mesh& source = MakeFullMesh();
    CompressedMesh compressed;
    compressed.Compress(source, CompressedMesh::GetQuality(1));
    // (0.5, 0.5): 15 and 16. Four quarters: three codes of 7 and four
    // indices. A single weight: 31. (0.7, 0, 0.3): 21, 0 and 10.
    EXPECT_EQ(std::vector<uint32_t>({ 15, 16, 7, 7, 7, 31, 21, 0, 10 }), Unpacked<uint32_t>(compressed.m_Weights));
    EXPECT_EQ(std::vector<uint32_t>({ 1, 2, 0, 1, 2, 3, 3, 2, 0, 1 }), Unpacked<uint32_t>(compressed.m_BoneIndices));

    Mesh& mesh = MakeMesh();
    ASSERT_TRUE(compressed.Decompress(mesh));
    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    ASSERT_EQ(4u, skin.size());
    const BoneInfluence expected[] = {
        Influence(15 / 31.0F, 16 / 31.0F, 0, 0, 1, 2, 0, 0),
        Influence(7 / 31.0F, 7 / 31.0F, 7 / 31.0F, 10 / 31.0F, 0, 1, 2, 3),
        Influence(1, 0, 0, 0, 3, 0, 0, 0),
        Influence(21 / 31.0F, 0, 10 / 31.0F, 0, 2, 0, 1, 0),
    };
    for (int v = 0; v < 4; ++v)
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_FLOAT_EQ(expected[v].weight[j], skin[v].weight[j]) << "vertex " << v << " slot " << j;
            EXPECT_EQ(expected[v].boneIndex[j], skin[v].boneIndex[j]) << "vertex " << v << " slot " << j;
        }
}

TEST_F(CompressedMeshTest, NormalsOutsideTheUnitCircleAreNormalisedFlat_AndASignOfZeroTurnsZDown)
{
    CompressedMesh compressed;
    const float positions[] = { 0, 0, 0, 1, 1, 1 };
    compressed.m_Vertices.PackFloats(positions, 3, 12, 2, 16, false);
    const float normals[] = { 0.8F, 0.9F, 0.6F, 0.0F };
    compressed.m_Normals.PackFloats(normals, 2, 8, 2, 8, false);
    const uint32_t signs[] = { 1, 0 };
    compressed.m_NormalSigns.PackInts(signs, 2);

    Mesh& mesh = MakeMesh();
    ASSERT_TRUE(compressed.Decompress(mesh));
    const std::vector<Vector3f> decoded = ChannelValues<Vector3f>(mesh, kShaderChannelNormal);
    ASSERT_EQ(2u, decoded.size());
    EXPECT_EQ(0.0F, decoded[0].z);
    EXPECT_NEAR(1.0F, decoded[0].x * decoded[0].x + decoded[0].y * decoded[0].y, 1e-5);
    EXPECT_NEAR(0.8F / 0.9F, decoded[0].x / decoded[0].y, 0.01F);
    EXPECT_NEAR(-0.8F, decoded[1].z, 0.01F);
}

TEST_F(CompressedMeshTest, ColoursOutsideZeroToOneDecompressAsFloats_OthersAsColourBytes)
{
    const float positions[] = { 0, 0, 0 };
    const struct { float rgba[4]; uint8_t format; } cases[] = {
        { { -0.5F, 0.0F, 0.5F, 1.0F }, kChannelFormatFloat },
        { { 0.0F, 0.25F, 0.5F, 1.0F }, kChannelFormatColor },
    };
    for (const auto& c : cases)
    {
        CompressedMesh compressed;
        compressed.m_Vertices.PackFloats(positions, 3, 12, 1, 16, false);
        compressed.m_FloatColors.PackFloats(c.rgba, 4, 16, 1, 6, false);
        Mesh& mesh = MakeMesh();
        ASSERT_TRUE(compressed.Decompress(mesh));
        ASSERT_EQ(c.format, mesh.GetVertexData().GetChannel(kShaderChannelColor).format);
        ColorRGBAf color;
        mesh.ExtractColorArray(&color);
        EXPECT_NEAR(c.rgba[0], color.r, 0.02F);
        EXPECT_NEAR(c.rgba[1], color.g, 0.02F);
        EXPECT_NEAR(c.rgba[2], color.b, 0.02F);
        EXPECT_NEAR(c.rgba[3], color.a, 0.02F);
    }
}

TEST_F(CompressedMeshTest, CorruptRecordsAreRefusedAndLeaveTheMeshAsItWas)
{
    CompressedMesh valid;
    valid.Compress(MakeFullMesh(), CompressedMesh::GetQuality(2));
    ASSERT_TRUE(valid.Validate());
    const uint32_t n = 4;

    typedef std::function<void(CompressedMesh&)> Corruption;
    const struct { const char* name; Corruption corrupt; } cases[] = {
        { "positions not a multiple of 3", [](CompressedMesh& c) { SetItems(c.m_Vertices, 13); } },
        { "more than 65535 vertices", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 0; SetItems(c.m_Vertices, 3 * 65536); } },
        { "normals short", [=](CompressedMesh& c) { SetItems(c.m_Normals, 2 * n - 2); } },
        { "normal signs short", [=](CompressedMesh& c) { SetItems(c.m_NormalSigns, n - 1); } },
        { "tangent signs short", [=](CompressedMesh& c) { SetItems(c.m_TangentSigns, 2 * n - 1); } },
        { "colours long", [=](CompressedMesh& c) { SetItems(c.m_FloatColors, 4 * n + 4); } },
        { "a texture set the items lack", [](CompressedMesh& c) { c.m_UVInfo |= 0x5u << 4; } },
        { "texture items of the older layout", [=](CompressedMesh& c) { c.m_UVInfo = 0; SetItems(c.m_UV, 3 * n); } },
        { "a triangle past the vertices", [=](CompressedMesh& c) { const uint16_t t[] = { 0, 1, (uint16_t)n }; c.m_Triangles.PackInts(t, 3); } },
        { "a bit size above 32", [](CompressedMesh& c) { c.m_Normals.m_BitSize = 33; SetItems(c.m_Normals, c.m_Normals.m_NumItems); } },
        { "bytes short of the items", [](CompressedMesh& c) { c.m_UV.m_Data.resize_uninitialized(c.m_UV.m_Data.size() - 1); } },
        { "int bytes short", [](CompressedMesh& c) { c.m_Triangles.m_Data.resize_uninitialized(c.m_Triangles.m_Data.size() - 1); } },
        { "weights for a fifth vertex",
          [](CompressedMesh& c) {
              const uint32_t codes[] = { 31, 31, 31, 31, 31 }, bones[] = { 0, 1, 2, 3, 4 };
              c.m_Weights.PackInts(codes, 5);
              c.m_BoneIndices.PackInts(bones, 5);
          } },
        // Counts no data bounds: refused before anything is unpacked (each would ask for gigabytes).
        { "weight codes of bit size 0 past three a vertex",
          [](CompressedMesh& c) { c.m_Weights.m_BitSize = 0; SetItems(c.m_Weights, 0xFFFFFFFFu); } },
        { "bone indices of bit size 0 past four a vertex",
          [](CompressedMesh& c) { c.m_BoneIndices.m_BitSize = 0; SetItems(c.m_BoneIndices, 0xFFFFFFFFu); } },
        { "indices of bit size 0 past three for each of the most vertices",
          [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 0; SetItems(c.m_Triangles, 0xFFFFFFFFu); } },
        { "bone indices short of the codes", [](CompressedMesh& c) { SetItems(c.m_BoneIndices, c.m_BoneIndices.m_NumItems - 1); } },
        { "no index for an implied fourth weight",
          [](CompressedMesh& c) {
              const uint32_t codes[] = { 7, 7, 7 }, bones[] = { 0, 1, 2 };
              c.m_Weights.PackInts(codes, 3);
              c.m_BoneIndices.PackInts(bones, 3);
          } },
    };

    Mesh& mesh = MakeMesh();
    const Vector3f positions[] = { {1, 2, 3}, {4, 5, 6}, {7, 8, 9} };
    mesh.SetVertices(positions, 3);
    const uint32_t indices[] = { 0, 1, 2 };
    ASSERT_TRUE(mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles));
    const std::vector<uint8_t> indexBytes = IndexBytes(mesh);
    for (const auto& c : cases)
    {
        CompressedMesh corrupt = valid;
        c.corrupt(corrupt);
        EXPECT_FALSE(corrupt.Validate()) << c.name;
        LogCapture log;
        EXPECT_FALSE(corrupt.Decompress(mesh)) << c.name;
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_EQ(0u, log.Entries()[0].text.find("Corrupt compressed mesh")) << c.name;
        EXPECT_EQ(mesh.GetInstanceID(), log.Entries()[0].instanceID) << c.name;
        EXPECT_EQ(3u, mesh.GetVertexCount()) << c.name;
        EXPECT_EQ(std::vector<Vector3f>(positions, positions + 3), ChannelValues<Vector3f>(mesh, kShaderChannelVertex)) << c.name;
        EXPECT_EQ(indexBytes, IndexBytes(mesh)) << c.name;
        EXPECT_TRUE(mesh.GetSkin().empty()) << c.name;
    }
}
