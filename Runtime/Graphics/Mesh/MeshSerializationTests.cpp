#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshSerialization.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    // Counts the meshes made from baked bytes and from meshes.
    class BakedMeshPhysics : public InertPhysics
    {
    public:
        PhysicsModuleMesh* CreateNxMeshFromZuvevMesh(Mesh*, bool convex, const Matrix4x4f&, TransformType) override
        {
            (convex ? cookedConvex : cookedTriangles)++;
            return Token(convex);
        }
        PhysicsModuleMesh* CreateNxMeshFromNxStream(bool convex, const uint8_t* data, uint32_t size) override
        {
            streams.push_back(std::string(reinterpret_cast<const char*>(data), size) + (convex ? " convex" : " triangles"));
            return Token(convex);
        }

        int cookedConvex = 0, cookedTriangles = 0;
        std::vector<std::string> streams;

    private:
        PhysicsModuleMesh* Token(bool convex) { return reinterpret_cast<PhysicsModuleMesh*>(convex ? &m_Convex : &m_Triangle); }
        int m_Convex = 0, m_Triangle = 0;
    };

    template<class T>
    std::vector<T> Vector(const dynamic_array<T>& array) { return std::vector<T>(array.begin(), array.end()); }

    // The raw and the compressed fields of a stored mesh, read by name.
    struct StoredForms
    {
        std::vector<uint8_t> indexBuffer;
        std::vector<BoneInfluence> skin;
        CompressedMesh compressed;
        static const char* GetTypeString() { return "Base"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(indexBuffer, "m_IndexBuffer");
            transfer.Transfer(skin, "m_Skin");
            transfer.Transfer(compressed, "m_CompressedMesh");
        }
    };

    bool IsEmpty(const PackedFloatVector& v) { return v.m_NumItems == 0 && v.m_Data.empty() && v.m_BitSize == 0; }
    bool IsEmpty(const PackedIntVector& v) { return v.m_NumItems == 0 && v.m_Data.empty() && v.m_BitSize == 0; }

    class MeshSerialization : public MeshFixture
    {
    protected:
        // Four vertices (positions, normals, texture coordinates, colours), a
        // skin, a non-symmetric bind pose, two sub-meshes and one blend shape.
        Mesh& MakeSourceMesh()
        {
            Mesh& mesh = MakeMesh();
            mesh.SetName("Hull");
            const Vector3f positions[] = { {0, 0, 0}, {2, -1, 0.5F}, {-3, 4, 1}, {1, 1, -2} };
            mesh.SetVertices(positions, 4);
            const Vector3f normals[] = { {0, 0, 1}, {0.6F, 0, -0.8F}, {0, 1, 0}, {0, -1, 0} };
            mesh.SetNormals(normals, 4);
            const Vector2f uv[] = { {0, 0}, {1, 0}, {0, 1}, {1, 1} };
            mesh.SetUv(0, uv, 4);
            const ColorRGBA32 colors[] = { {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40} };
            mesh.SetColors(colors, 4);
            const uint32_t first[] = { 0, 1, 2 }, second[] = { 2, 1, 3 };
            mesh.SetSubMeshCount(2);
            EXPECT_TRUE(mesh.SetIndices(first, 3, 0, kPrimitiveTriangles));
            EXPECT_TRUE(mesh.SetIndices(second, 3, 1, kPrimitiveTriangles));
            mesh.UnshareMeshData();
            BoneInfluence influence = { { 0.75F, 0.25F, 0, 0 }, { 1, 0, 0, 0 } };
            mesh.GetSkin().resize_initialized(4, influence);
            Matrix4x4f pose = Matrix4x4f::identity;
            pose.m_Data[4] = 3.0F;    // row 0, column 1
            pose.m_Data[14] = -2.0F;  // row 2, column 3
            mesh.GetBindPose().push_back(pose);
            mesh.GetBindPose().push_back(Matrix4x4f::identity);
            mesh.GetBoneNameHashes().push_back(0xDEADBEEF);
            mesh.SetRootBoneNameHash(77);
            BlendShapeData& shapes = mesh.GetBlendShapeData();
            BlendShapeVertex delta = { Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f::zero, 2 };
            shapes.vertices.push_back(delta);
            BlendShape frame;
            frame.vertexCount = 1;
            frame.hasNormals = true;
            shapes.shapes.push_back(frame);
            shapes.fullWeights.push_back(100.0F);
            BlendShapeChannel channel;
            channel.name = "Dent";
            channel.nameHash = 12;
            channel.frameCount = 1;
            shapes.channels.push_back(channel);
            mesh.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
            mesh.SetMeshUsageFlags(Mesh::kMeshUsageConvexCollision);
            return mesh;
        }

        static std::vector<uint8_t> Write(Mesh& mesh, uint32_t flags = 0)
        {
            ObjectFields<Mesh> fields{ mesh };
            return WriteToBytes(fields, flags);
        }

        // The mesh written alone as object 1 of a data-writer file (with or
        // without type trees), opened from memory.
        static void WriteFileOf(Mesh& mesh, bool typeTrees, SerializedFilePtr& file)
        {
            SerializedFileWriter writer;
            writer.SetTypeTrees(typeTrees);
            writer.AddObject(mesh, 1);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
            ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        }

        template<bool kSwap = false>
        Mesh& Read(const std::vector<uint8_t>& bytes, uint32_t flags = 0)
        {
            Mesh& mesh = MakeMesh();
            ObjectFields<Mesh> fields{ mesh };
            EXPECT_EQ(bytes.size(), ReadFromBytes<kSwap>(bytes, fields, flags));
            return mesh;
        }

        static void ExpectSameGeometry(const Mesh& expected, const Mesh& actual)
        {
            EXPECT_EQ(expected.GetVertexCount(), actual.GetVertexCount());
            EXPECT_EQ(Vector(expected.GetIndexBuffer()), Vector(actual.GetIndexBuffer()));
            EXPECT_EQ(ChannelValues<Vector3f>(expected, kShaderChannelVertex), ChannelValues<Vector3f>(actual, kShaderChannelVertex));
            EXPECT_EQ(ChannelValues<Vector3f>(expected, kShaderChannelNormal), ChannelValues<Vector3f>(actual, kShaderChannelNormal));
            EXPECT_EQ(ChannelValues<Vector2f>(expected, kShaderChannelTexCoord0), ChannelValues<Vector2f>(actual, kShaderChannelTexCoord0));
            EXPECT_EQ(ChannelValues<uint32_t>(expected, kShaderChannelColor), ChannelValues<uint32_t>(actual, kShaderChannelColor));
        }
    };
}

TEST_F(MeshSerialization, TypeTreeListsTheSeventeenHiddenFieldsOfVersion8InOrder)
{
    Mesh& mesh = MakeSourceMesh();
    ObjectFields<Mesh> fields{ mesh };
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    const char* const expected[] = {
        "m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes", "m_RootBoneNameHash", "m_MeshCompression", "m_IsReadable",
        "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer", "m_Skin", "m_VertexData", "m_CompressedMesh", "m_LocalAABB", "m_MeshUsageFlags",
        "m_BakedConvexCollisionMesh", "m_BakedTriangleCollisionMesh",
    };
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        names.push_back(child.Name().c_str());
        if (names.size() > 1)
            EXPECT_EQ(kHideInEditorMask, child.GetNode()->m_MetaFlag & kHideInEditorMask) << names.back();
        if (names.back() == "m_IndexBuffer" || names.back() == "m_KeepIndices")
            EXPECT_NE(0, child.GetNode()->m_MetaFlag & kAlignBytesFlag) << names.back() << " is followed by padding";
        if (names.back() == "m_CompressedMesh")
            EXPECT_EQ("PackedBitVector", std::string(child.Children().Type().c_str()));
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(expected), std::end(expected)), names);
    EXPECT_EQ(8, tree.Root().GetNode()->m_Version);
    // An array's element is the "data" node after the "size" under "Array".
    auto element = [&tree](const char* field) {
        TypeTreeIterator child = tree.Root().Children();
        while (!child.IsNull() && child.Name() != field)
            child = child.Next();
        return child.IsNull() ? child : child.Children().Children().Next();
    };
    const TypeTreeIterator subMesh = element("m_SubMeshes");
    ASSERT_FALSE(subMesh.IsNull());
    EXPECT_EQ(2, subMesh.GetNode()->m_Version);
    const TypeTreeIterator pose = element("m_BindPose");
    ASSERT_FALSE(pose.IsNull());
    EXPECT_EQ("Matrix4x4f", std::string(pose.Type().c_str()));
    std::vector<std::string> poseNames;
    for (TypeTreeIterator child = pose.Children(); !child.IsNull(); child = child.Next())
        poseNames.push_back(child.Name().c_str());
    ASSERT_EQ(16u, poseNames.size());
    EXPECT_EQ("e01", poseNames[1]) << "row by row";
    EXPECT_EQ("e10", poseNames[4]);
}

TEST_F(MeshSerialization, UncompressedMeshReadsBackItsGeometryAndFields_AndCompressedOnesDecompress)
{
    Mesh& source = MakeSourceMesh();
    const std::vector<uint8_t> raw = Write(source);
    Mesh& copy = Read(raw);
    ExpectSameGeometry(source, copy);
    EXPECT_EQ("Hull", std::string(copy.GetName()));
    ASSERT_EQ(2, copy.GetSubMeshCount());
    EXPECT_EQ(6u, copy.GetSubMesh(1).firstByte);
    EXPECT_EQ(3u, copy.GetSubMesh(1).indexCount);
    ASSERT_EQ(2u, copy.GetBindPose().size());
    EXPECT_EQ(0, std::memcmp(&source.GetBindPose()[0], &copy.GetBindPose()[0], sizeof(Matrix4x4f))) << "a non-symmetric pose reads back equal";
    EXPECT_EQ(std::vector<uint32_t>({ 0xDEADBEEF }), Vector(copy.GetBoneNameHashes()));
    EXPECT_EQ(77u, copy.GetRootBoneNameHash());
    ASSERT_EQ(4u, copy.GetSkin().size());
    EXPECT_EQ(0.25F, copy.GetSkin()[3].weight[1]);
    ASSERT_EQ(1u, copy.GetBlendShapeData().channels.size());
    EXPECT_EQ("Dent", copy.GetBlendShapeData().channels[0].name);
    EXPECT_EQ(2u, copy.GetBlendShapeData().vertices[0].index);
    EXPECT_TRUE(copy.GetBlendShapeData().shapes[0].hasNormals);
    EXPECT_EQ(Vector3f(4, 5, 6), copy.GetBounds().GetExtent());
    EXPECT_EQ(Mesh::kMeshUsageConvexCollision, copy.GetMeshUsageFlags());

    // The tolerant reader, by the stored type tree.
    TypeTree tree;
    ObjectFields<Mesh> sourceFields{ source };
    GenerateTypeTreeOf(sourceFields, tree);
    Mesh& tolerant = MakeMesh();
    ObjectFields<Mesh> tolerantFields{ tolerant };
    EXPECT_EQ(raw.size(), SafeReadFromBytes(raw, tree, tolerantFields));
    ExpectSameGeometry(source, tolerant);
    EXPECT_EQ(2, tolerant.GetSubMeshCount());

    StoredForms forms;
    SafeReadFromBytes(raw, tree, forms);
    EXPECT_EQ(12u, forms.indexBuffer.size());
    EXPECT_EQ(4u, forms.skin.size());
    const CompressedMesh& none = forms.compressed;
    for (const PackedFloatVector* v : { &none.m_Vertices, &none.m_UV, &none.m_Normals, &none.m_Tangents, &none.m_FloatColors })
        EXPECT_TRUE(IsEmpty(*v));
    for (const PackedIntVector* v : { &none.m_Weights, &none.m_NormalSigns, &none.m_TangentSigns, &none.m_BoneIndices, &none.m_Triangles })
        EXPECT_TRUE(IsEmpty(*v));

    // Level 2: empty raw fields and a packed record, smaller and lossy.
    source.SetMeshCompression(2);
    const std::vector<uint8_t> packed = Write(source);
    StoredForms packedForms;
    SafeReadFromBytes(packed, tree, packedForms);
    EXPECT_TRUE(packedForms.indexBuffer.empty());
    EXPECT_TRUE(packedForms.skin.empty());
    EXPECT_EQ(12u, packedForms.compressed.m_Vertices.m_NumItems);
    EXPECT_EQ(6u, packedForms.compressed.m_Triangles.m_NumItems);
    EXPECT_LT(packed.size(), raw.size());
    Mesh& decompressed = Read(packed);
    ASSERT_EQ(4u, decompressed.GetVertexCount());
    EXPECT_EQ(Vector(source.GetIndexBuffer()), Vector(decompressed.GetIndexBuffer()));
    const std::vector<Vector3f> positions = ChannelValues<Vector3f>(decompressed, kShaderChannelVertex);
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ChannelValues<Vector3f>(source, kShaderChannelVertex)[v][c], positions[v][c], 7.0F / 65535) << v;
    EXPECT_EQ(4u, decompressed.GetSkin().size());

    // A clone carries the raw form whatever the level.
    const std::vector<uint8_t> cloned = Write(source, kIsCloningObject);
    ExpectSameGeometry(source, Read(cloned, kIsCloningObject));
}

TEST_F(MeshSerialization, IndicesArePaddedToFourBytes_AndAByteSwappedFileReadsNative)
{
    Mesh& source = MakeSourceMesh();
    const uint32_t one[] = { 3, 1, 2 };
    source.SetSubMeshCount(1);
    ASSERT_TRUE(source.SetIndices(one, 3, 0, kPrimitiveTriangles));
    const std::vector<uint8_t> bytes = Write(source);
    // The 6 index bytes, then 2 of padding before the skin's count (4).
    const uint8_t indices[] = { 3, 0, 1, 0, 2, 0, 0, 0, 4, 0, 0, 0 };
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(indices), std::end(indices)), bytes.end());
    ExpectSameGeometry(source, Read(bytes));

    // A file from a machine of the other byte order holds its indices and
    // vertex floats swapped as well as its counts and fields.
    Mesh& foreign = MakeSourceMesh();
    foreign.SetSubMeshCount(1);
    ASSERT_TRUE(foreign.SetIndices(one, 3, 0, kPrimitiveTriangles));
    foreign.ByteSwapIndices();
    foreign.GetVertexDataForWriting().SwapEndianess();
    ObjectFields<Mesh> fields{ foreign };
    const std::vector<uint8_t> swapped = WriteInByteOrder<true>(fields);
    ExpectSameGeometry(source, Read<true>(swapped));
}

TEST_F(MeshSerialization, BakedBytesBecomePhysicsMeshes_AndOnlyMissingKindsAreCookedAfterLoading)
{
    BakedMeshPhysics physics;
    SetIPhysics(&physics);
    Mesh& source = MakeSourceMesh();
    source.SetMeshUsageFlags(Mesh::kMeshUsageConvexCollision | Mesh::kMeshUsageTriangleCollision);
    std::vector<uint8_t> bytes = Write(source);

    Mesh& cooked = Read(bytes);
    EXPECT_TRUE(physics.streams.empty()) << "the writer bakes nothing";
    cooked.AwakeFromLoadThreaded();
    EXPECT_EQ(1, physics.cookedConvex);
    EXPECT_EQ(1, physics.cookedTriangles);

    // The stream ends with the two baked arrays: give each four bytes.
    bytes.resize(bytes.size() - 8);
    for (const char* baked : { "CVX1", "TRI1" })
    {
        const uint8_t count[] = { 4, 0, 0, 0 };
        bytes.insert(bytes.end(), count, count + 4);
        bytes.insert(bytes.end(), baked, baked + 4);
    }
    Mesh& baked = Read(bytes);
    EXPECT_EQ(std::vector<std::string>({ "CVX1 convex", "TRI1 triangles" }), physics.streams);
    baked.AwakeFromLoadThreaded();
    EXPECT_EQ(1, physics.cookedConvex);
    EXPECT_EQ(1, physics.cookedTriangles);
    for (int id : { cooked.GetInstanceID(), baked.GetInstanceID() })
        DestroySingleObject(Object::IDToPointer(id));
    SetIPhysics(nullptr);
}

TEST_F(MeshSerialization, ReadDataWhoseIndicesPassTheVerticesClearsTheMesh)
{
    Mesh& source = MakeSourceMesh();
    source.UnshareMeshData();
    reinterpret_cast<uint16_t*>(source.GetIndexBufferForWriting().data())[5] = 9;
    const std::vector<uint8_t> bytes = Write(source);
    LogCapture log;
    Mesh& read = Read(bytes);
    EXPECT_EQ(1u, log.Count("Corrupt mesh data"));
    EXPECT_EQ(0u, read.GetVertexCount());
    EXPECT_TRUE(read.GetIndexBuffer().empty());
}

TEST_F(MeshSerialization, AStoredTopologyPastTheLast_ReadsAsTriangles_WithAWarningNamingTheMesh)
{
    Mesh& source = MakeSourceMesh();
    source.UnshareMeshData();
    for (int topology : { 6, -1, 1000, (int)kPrimitivePoints })
    {
        source.GetSubMeshForWriting(1).topology = topology;
        const std::vector<uint8_t> bytes = Write(source);
        LogCapture log;
        Mesh& read = Read(bytes);
        const bool inRange = topology >= 0 && topology <= kPrimitivePoints;
        ASSERT_EQ(2, read.GetSubMeshCount()) << topology;
        EXPECT_EQ(inRange ? topology : (int)kPrimitiveTriangles, read.GetSubMesh(1).topology) << topology;
        EXPECT_EQ(kPrimitiveTriangles, read.GetSubMesh(0).topology) << topology;
        EXPECT_EQ(!inRange, log.Contains("topology of m_SubMeshes of 'Hull' is out of range")) << topology << "\n" << log.Text();
    }
}

TEST_F(MeshSerialization, SwizzledColoursKeepTheirSwizzleBitAcrossAWrite)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.needsVertexColorSwizzle;
    caps.needsVertexColorSwizzle = true;
    Mesh& source = MakeSourceMesh();
    ASSERT_NE(0, source.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    const std::vector<uint8_t> bytes = Write(source);
    EXPECT_NE(0, source.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    Mesh& copy = Read(bytes);
    caps.needsVertexColorSwizzle = saved;
    EXPECT_EQ(ChannelValues<uint32_t>(source, kShaderChannelColor), ChannelValues<uint32_t>(copy, kShaderChannelColor));
    EXPECT_EQ(0, copy.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled) << "a new mesh holds its colours in stored order";
}

namespace
{
    // A sub-mesh as version 1 stored it: a strip flag in place of the topology.
    struct StripFlagSubMesh
    {
        uint32_t firstByte = 0, indexCount = 4, firstVertex = 0, vertexCount = 4, isTriStrip = 1;
        AABB localAABB = AABB(Vector3f::zero, Vector3f::one);
        static const char* GetTypeString() { return "SubMesh"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(firstByte, "firstByte");
            transfer.Transfer(indexCount, "indexCount");
            transfer.Transfer(firstVertex, "firstVertex");
            transfer.Transfer(vertexCount, "vertexCount");
            transfer.Transfer(localAABB, "localAABB");
            transfer.Transfer(isTriStrip, "isTriStrip");
        }
    };

    // A version-5 mesh: one array per vertex channel in place of the vertex data.
    struct Version5Mesh
    {
        std::string name = "Old";
        std::vector<StripFlagSubMesh> subMeshes = std::vector<StripFlagSubMesh>(1);
        std::vector<uint8_t> indexBuffer = { 0, 0, 1, 0, 2, 0, 3, 0 };
        std::vector<Vector3f> vertices = { {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1} };
        std::vector<Vector2f> uv = { {0.5F, 0.25F}, {1, 1} };
        std::vector<Vector2f> none2;
        std::vector<Vector4f> none4;
        std::vector<Vector3f> none3;
        static const char* GetTypeString() { return "Base"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(5);
            transfer.Transfer(name, "m_Name");
            transfer.Transfer(subMeshes, "m_SubMeshes");
            transfer.Transfer(indexBuffer, "m_IndexBuffer");
            transfer.Align();
            transfer.Transfer(vertices, "m_Vertices");
            transfer.Transfer(uv, "m_UV");
            transfer.Transfer(none2, "m_UV1");
            transfer.Transfer(none4, "m_Tangents");
            transfer.Transfer(none3, "m_Normals");
        }
    };
}

TEST_F(MeshSerialization, Version5ArraysAndVersion1StripFlagsReadIntoTheCurrentLayout)
{
    Version5Mesh old;
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(old);

    Mesh& mesh = MakeMesh();
    ObjectFields<Mesh> fields{ mesh };
    LogCapture log;
    EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, fields));
    EXPECT_FALSE(log.Contains("Corrupt"));
    EXPECT_EQ("Old", std::string(mesh.GetName()));
    ASSERT_EQ(4u, mesh.GetVertexCount());
    EXPECT_EQ((1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), mesh.GetAvailableChannels());
    EXPECT_EQ(old.vertices, ChannelValues<Vector3f>(mesh, kShaderChannelVertex));
    EXPECT_EQ(std::vector<Vector2f>({ {0.5F, 0.25F}, {1, 1}, {0, 0}, {0, 0} }), ChannelValues<Vector2f>(mesh, kShaderChannelTexCoord0));
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(1, mesh.GetSubMesh(0).topology) << "a strip";
    EXPECT_EQ(4u, mesh.GetSubMesh(0).indexCount);
}

TEST_F(MeshSerialization, AMeshFileOfTheDataWriterLoadsRawAndCompressed_WithAndWithoutTypeTrees)
{
    Mesh& source = MakeSourceMesh();
    for (int compression : { 0, 3 })
        for (bool typeTrees : { true, false })
        {
            source.SetMeshCompression((uint8_t)compression);
            SerializedFilePtr file;
            ASSERT_NO_FATAL_FAILURE(WriteFileOf(source, typeTrees, file));
            Mesh& mesh = MakeMesh();
            bool changed = false;
            LogCapture log;
            file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, mesh);
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
            ASSERT_EQ(4u, mesh.GetVertexCount()) << compression << typeTrees;
            EXPECT_EQ(Vector(source.GetIndexBuffer()), Vector(mesh.GetIndexBuffer())) << compression << typeTrees;
            EXPECT_EQ(2, mesh.GetSubMeshCount());
            EXPECT_EQ(compression, mesh.GetMeshCompression());
            if (compression == 0)
                ExpectSameGeometry(source, mesh);
        }
}

TEST_F(MeshSerialization, AStoredLayoutWithFloatsOffFourByteBoundaries_IsRefused_AndTheMeshLoadsEmpty)
{
    // One stream of positions, normals, colours, texture coordinates 0 and a
    // 2-byte colour pair as texture coordinates 1: a stride of 38, so the
    // second vertex's position would be read two bytes off its alignment.
    Mesh& source = MakeSourceMesh();
    source.GetSkin().clear();
    VertexChannelsLayout misaligned = VertexLayouts::kVertexChannelsDefault;
    misaligned.channels[kShaderChannelTexCoord1] = { kChannelFormatColor, 2 };
    source.ResizeVertices(source.GetVertexCount(), source.GetAvailableChannels() | (1u << kShaderChannelTexCoord1),
                          1u << kShaderChannelTexCoord1, misaligned, VertexLayouts::kVertexStreamsDefault);
    ASSERT_EQ(38, source.GetVertexData().GetStream(0).stride);
    for (bool typeTrees : { true, false })
    {
        SerializedFilePtr file;
        ASSERT_NO_FATAL_FAILURE(WriteFileOf(source, typeTrees, file));
        Mesh& mesh = MakeMesh();
        bool changed = false;
        LogCapture log;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, mesh);
        EXPECT_TRUE(log.Contains("Corrupt vertex data")) << typeTrees;
        EXPECT_EQ(0u, mesh.GetVertexCount()) << typeTrees;
        mesh.RecalculateBounds();  // what the misaligned layout broke
    }
}

namespace
{
    // Stored vertex data of two float positions with extra bytes behind the layout's.
    struct StoredVertexData
    {
        uint32_t channels = 1, vertexCount = 2;
        std::vector<ChannelInfo> records = std::vector<ChannelInfo>(kShaderChannelCount);
        std::vector<float> values = { 1, 2, 3, 4, 5, 6, 99 };
        static const char* GetTypeString() { return "VertexData"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            records[0].dimension = 3;
            transfer.Transfer(channels, "m_CurrentChannels");
            transfer.Transfer(vertexCount, "m_VertexCount");
            transfer.Transfer(records, "m_Channels");
            transfer.Align();
            unsigned bytes = (unsigned)(values.size() * sizeof(float));
            transfer.TransferTypeless(&bytes, "m_DataSize", 0);
            transfer.TransferTypelessData(bytes, values.data());
        }
    };
}

TEST(MeshVertexDataSerialization, BytesPastTheLayoutAreSkipped_AndABlockLongerThanTheStreamIsRefused)
{
    StoredVertexData stored;
    std::vector<uint8_t> bytes = WriteToBytes(stored);
    VertexData data;
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, data));
    ASSERT_EQ(2u, data.GetVertexCount());
    const float* positions = reinterpret_cast<const float*>(data.GetDataPtr());
    EXPECT_EQ(std::vector<float>({ 1, 2, 3, 4, 5, 6 }), std::vector<float>(positions, positions + 6));

    stored.values.pop_back();
    bytes = WriteToBytes(stored);
    bytes.resize(bytes.size() - 8);
    VertexData shortData;
    LogCapture log;
    ReadFromBytes<false>(bytes, shortData);
    EXPECT_EQ(0u, shortData.GetVertexCount()) << "a block the stream cannot hold is refused";
    EXPECT_EQ(nullptr, shortData.GetDataPtr());
}
