#include "Runtime/Graphics/Mesh/MeshUpload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const unsigned kPos = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal, kColor = 1u << kShaderChannelColor,
                   kUV0 = 1u << kShaderChannelTexCoord0;

    // Also counts the shared blocks handed back and records the buffer names.
    class UploadRecordingDevice : public RecordingGfxDevice
    {
    public:
        void ReleaseSharedMeshData(SharedMeshData* data) override
        {
            released.push_back(data);
            RecordingGfxDevice::ReleaseSharedMeshData(data);
        }
        void SetBufferName(GfxBuffer* buffer, const char* name) override { names.push_back(name); }

        std::vector<SharedMeshData*> released;
        std::vector<std::string> names;
    };

    GfxBuffer* Pointer(double address) { return reinterpret_cast<GfxBuffer*>((uintptr_t)address); }
    const std::vector<uint8_t>& Bytes(GfxBuffer* buffer) { return static_cast<RecordingGfxDevice::Buffer*>(buffer)->data; }
    std::vector<uint16_t> Indices(GfxBuffer* buffer)
    {
        std::vector<uint16_t> indices(Bytes(buffer).size() / 2);
        std::memcpy(indices.data(), Bytes(buffer).data(), indices.size() * 2);
        return indices;
    }

    class MeshUploadTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            previous = GetUncheckedGfxDevice();
            SetGfxDevice(&device);
            savedCaps = GetGraphicsCaps();
        }
        void TearDown() override
        {
            for (int id : made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            GetGraphicsCaps() = savedCaps;
            SetGfxDevice(previous);
            SceneTest::SceneFixture::TearDown();
        }
        // A mesh of vertexCount vertices (positions (i, 2i, 3i)) with these
        // channels and, when given, one sub-mesh of these indices.
        Mesh& MakeMesh(uint32_t vertexCount, unsigned channels, const std::vector<uint32_t>& indices = {},
                       GfxPrimitiveType topology = kPrimitiveTriangles)
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            made.push_back(mesh->GetInstanceID());
            mesh->SetName("Wheel");
            mesh->ResizeVertices(vertexCount, channels);
            StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            for (uint32_t v = 0; v < vertexCount; ++v)
                positions[v] = Vector3f((float)v, 2.0F * v, 3.0F * v);
            if (!indices.empty())
                EXPECT_TRUE(mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, topology));
            return *mesh;
        }
        static void MakeSkinned(Mesh& mesh)
        {
            mesh.UnshareMeshData();
            mesh.GetSkin().resize_uninitialized(mesh.GetVertexCount());
            for (uint32_t v = 0; v < mesh.GetVertexCount(); ++v)
                mesh.GetSkin()[v] = BoneInfluence{ { 0.75F, 0.25F, 0.0F, 0.0F }, { (int32_t)v, 1, 2, 3 } };
        }
        std::vector<RecordingGfxDevice::Call> Updates() const { return device.GetCalls(RecordingGfxDevice::kUpdateBuffer); }

        UploadRecordingDevice device;
        GfxDevice* previous = nullptr;
        GraphicsCaps savedCaps;
        std::vector<int> made;
    };
}

TEST(ConvertSubMeshesToTriangles, StripsAndQuads_BecomeListsAfterTheIndices)
{
    struct Case
    {
        GfxPrimitiveType topology;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> triangles;
    };
    const Case cases[] = {
        { kPrimitiveTriangleStrip, { 0, 1, 2, 3, 4 }, { 0, 1, 2, 2, 1, 3, 2, 3, 4 } },
        // Position 0 is degenerate; position 1 is odd and swaps its first two.
        { kPrimitiveTriangleStrip, { 0, 0, 1, 2 }, { 1, 0, 2 } },
        // The ninth index is no whole quad.
        { kPrimitiveQuads, { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 } },
        { kPrimitiveTriangleStrip, { 0, 1 }, {} },
        { kPrimitiveQuads, { 0, 1, 2 }, {} },
    };
    for (const Case& c : cases)
    {
        // A triangle ahead of the sub-mesh, so its first byte is not 0.
        dynamic_array<uint16_t> indices(kMemTempAlloc);
        for (uint16_t i : { 9, 9, 9 })
            indices.push_back(i);
        for (uint16_t i : c.indices)
            indices.push_back(i);
        dynamic_array<SubMesh> subs(kMemTempAlloc);
        subs.resize_initialized(2);
        subs[0].indexCount = 3;
        subs[1].topology = c.topology;
        subs[1].firstByte = 6;
        subs[1].indexCount = (uint32_t)c.indices.size();
        const size_t before = indices.size();

        ConvertSubMeshesToTriangles(subs, indices);

        EXPECT_EQ(std::vector<uint16_t>(indices.begin() + before, indices.end()), c.triangles) << c.indices.size() << " indices";
        EXPECT_EQ(0u, subs[0].triangulatedIndexCount) << "lists are left alone";
        if (!c.triangles.empty())
        {
            EXPECT_EQ(2 * before, subs[1].triangulatedFirstByte);
            EXPECT_EQ(c.triangles.size(), subs[1].triangulatedIndexCount);
        }
    }
}

TEST(ConvertSubMeshesToTriangles, ARangePastTheIndices_GetsAnEmptyCopy_AndReadsNothing)
{
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    for (uint16_t i : { 0, 1, 2, 3 })
        indices.push_back(i);
    dynamic_array<SubMesh> subs(kMemTempAlloc);
    subs.resize_initialized(1);
    subs[0].topology = kPrimitiveQuads;
    subs[0].firstByte = 4;
    subs[0].indexCount = 4;

    ConvertSubMeshesToTriangles(subs, indices);

    EXPECT_EQ(4u, indices.size());
    EXPECT_EQ(0u, subs[0].triangulatedIndexCount);
}

TEST_F(MeshUploadTest, ListAndQuadSubMeshes_UploadTheQuadCopyPastTheIndices_AndItsRangeFollowsTheFlag)
{
    Mesh& mesh = MakeMesh(8, kPos, { 0, 1, 2 });
    mesh.SetSubMeshCount(2);
    const std::vector<uint32_t> quads = { 4, 5, 6, 7 };
    ASSERT_TRUE(mesh.SetIndices(quads.data(), 4, 1, kPrimitiveQuads));

    mesh.UploadMeshData(false);

    GfxBuffer* indexBuffer = mesh.GetSharedMeshRenderingData().m_IndexBuffer;
    ASSERT_NE(nullptr, indexBuffer);
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 4, 5, 6, 7, 4, 5, 6, 4, 6, 7 }), Indices(indexBuffer));
    EXPECT_EQ(14u, mesh.GetIndexBuffer().size()) << "the CPU indices are not extended";

    const DrawBuffersRange asList = mesh.GetSubMeshDrawBuffersRange(1, false);
    EXPECT_EQ(kPrimitiveTriangles, asList.topology);
    EXPECT_EQ(14u, asList.firstIndexByte);
    EXPECT_EQ(6u, asList.indexCount);
    EXPECT_EQ(4u, asList.firstVertex);
    EXPECT_EQ(4u, asList.vertexCount);
    const DrawBuffersRange asQuads = mesh.GetSubMeshDrawBuffersRange(1, true);
    EXPECT_EQ(kPrimitiveQuads, asQuads.topology);
    EXPECT_EQ(6u, asQuads.firstIndexByte);
    EXPECT_EQ(4u, asQuads.indexCount);
    for (bool stripsAsLists : { false, true })
    {
        const DrawBuffersRange list = mesh.GetSubMeshDrawBuffersRange(0, stripsAsLists);
        EXPECT_EQ(kPrimitiveTriangles, list.topology);
        EXPECT_EQ(0u, list.firstIndexByte);
        EXPECT_EQ(3u, list.indexCount);
    }
    for (int missing : { -1, 2 })
    {
        const DrawBuffersRange none = mesh.GetSubMeshDrawBuffersRange(missing, false);
        EXPECT_EQ(0u, none.indexCount);
        EXPECT_EQ(0u, none.vertexCount);
    }
}

TEST_F(MeshUploadTest, AStrip_IsDrawnAsAListOnlyWhenStripsAsLists)
{
    Mesh& mesh = MakeMesh(5, kPos, { 0, 1, 2, 3, 4 }, kPrimitiveTriangleStrip);
    mesh.UploadMeshData(false);

    EXPECT_EQ(kPrimitiveTriangleStrip, mesh.GetSubMeshDrawBuffersRange(0, false).topology);
    const DrawBuffersRange list = mesh.GetSubMeshDrawBuffersRange(0, true);
    EXPECT_EQ(kPrimitiveTriangles, list.topology);
    EXPECT_EQ(10u, list.firstIndexByte);
    EXPECT_EQ(9u, list.indexCount);
}

TEST_F(MeshUploadTest, NonReadableMesh_FreesWhatItDoesNotKeep_AndStillDraws)
{
    struct Case
    {
        const char* name;
        bool keepIndices;
        bool skinned;
        bool verticesKept;
        bool indicesKept;
    };
    const Case cases[] = {
        { "plain", false, false, false, false },
        { "keeps its indices", true, false, false, true },
        { "skinned", false, true, true, true },
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(3, kPos | kNormal, { 0, 1, 2 });
        mesh.SetKeepIndices(c.keepIndices);
        if (c.skinned)
            MakeSkinned(mesh);

        mesh.UploadMeshData(true);

        EXPECT_FALSE(mesh.GetIsReadable()) << c.name;
        EXPECT_EQ(c.verticesKept, mesh.GetVertexData().GetDataPtr() != nullptr) << c.name;
        EXPECT_EQ(c.indicesKept ? 6u : 0u, mesh.GetIndexBuffer().size()) << c.name;
        EXPECT_EQ(3u, mesh.GetVertexCount()) << c.name << ": the layout stays";
        EXPECT_EQ(kPos | kNormal, mesh.GetAvailableChannels()) << c.name;
        MeshBuffers buffers;
        EXPECT_TRUE(mesh.GetMeshBuffers(buffers, kPos | kNormal)) << c.name << ": the device buffers stay";
        EXPECT_NE(nullptr, buffers.indexBuffer) << c.name;
    }
}

TEST_F(MeshUploadTest, UpdateVertexFormat_KeepsFloatColoursUnswizzled_AndWidensHalfNormalsTheDeviceCannotRead)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.needsVertexColorSwizzle = true;
    caps.hasHalfFloatVertexFormat = false;
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[kShaderChannelColor] = { kChannelFormatFloat, 4 };
    layout.channels[kShaderChannelNormal] = { kChannelFormatFloat16, 4 };
    Mesh& mesh = MakeMesh(2, kPos);
    mesh.ResizeVertices(2, kPos | kNormal | kColor, kNormal | kColor, layout);
    StrideIterator<ColorRGBAf> colours = mesh.GetVertexData().MakeStrideIterator<ColorRGBAf>(kShaderChannelColor);
    colours[1] = ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F);
    StrideIterator<uint16_t> normals = mesh.GetVertexData().MakeStrideIterator<uint16_t>(kShaderChannelNormal);
    const uint16_t half[4] = { 0x3C00, 0xB800, 0x0000, 0x3C00 };  // 1, -0.5, 0, 1
    std::memcpy(&normals[1], half, sizeof(half));

    mesh.UploadMeshData(false);

    EXPECT_EQ(0, mesh.GetMeshStateFlags() & Mesh::kMeshColorsSwizzled);
    const ChannelInfo& normal = mesh.GetVertexData().GetChannel(kShaderChannelNormal);
    EXPECT_EQ(kChannelFormatFloat, normal.format);
    EXPECT_EQ(3, normal.dimension);
    const ChannelInfo& colour = mesh.GetVertexData().GetChannel(kShaderChannelColor);
    EXPECT_EQ(kChannelFormatFloat, colour.format);
    const SharedMeshRenderingData::VertexStream& stream = mesh.GetSharedMeshRenderingData().m_VertexStreams[0];
    ASSERT_EQ(12u + 12u + 16u, stream.stride);
    float uploaded[10];
    std::memcpy(uploaded, Bytes(stream.buffer).data() + stream.stride, sizeof(uploaded));
    EXPECT_EQ(1.0F, uploaded[3]);
    EXPECT_EQ(-0.5F, uploaded[4]);
    EXPECT_EQ(0.0F, uploaded[5]);
    EXPECT_EQ(0.25F, uploaded[6]);
    EXPECT_EQ(0.5F, uploaded[7]);
    EXPECT_EQ(0.75F, uploaded[8]);
    EXPECT_EQ(1.0F, uploaded[9]);
}

TEST_F(MeshUploadTest, HalfChannels_StayHalfOnADeviceThatReadsThem)
{
    GetGraphicsCaps().hasHalfFloatVertexFormat = true;
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[kShaderChannelTexCoord0] = { kChannelFormatFloat16, 2 };
    Mesh& mesh = MakeMesh(2, kPos);
    mesh.ResizeVertices(2, kPos | kUV0, kUV0, layout);

    mesh.UploadMeshData(false);

    EXPECT_EQ(kChannelFormatFloat16, mesh.GetVertexData().GetChannel(kShaderChannelTexCoord0).format);
    EXPECT_EQ(16u, mesh.GetSharedMeshRenderingData().m_VertexStreams[0].stride);
}

TEST_F(MeshUploadTest, Upload_HandsTheDeviceTheSharedBlock_CopiesOnlyTriangulatedIndices_AndReusesBuffers)
{
    Mesh& list = MakeMesh(3, kPos | kNormal, { 0, 1, 2 });
    Mesh& strip = MakeMesh(4, kPos, { 0, 1, 2, 3 }, kPrimitiveTriangleStrip);
    for (Mesh* mesh : { &list, &strip })
    {
        device.ClearRecord();
        device.released.clear();
        device.names.clear();
        mesh->UploadMeshData(false);

        const bool isStrip = mesh == &strip;
        const VertexData& vertices = mesh->GetVertexData();
        const std::vector<RecordingGfxDevice::Call> updates = Updates();
        ASSERT_EQ(2u, updates.size());
        const std::vector<double>& vertexUpdate = updates[0].args;  // buffer, mode, label, size, data, flags
        EXPECT_EQ((double)(uintptr_t)vertices.GetDataPtr(), vertexUpdate[4]);
        EXPECT_EQ(vertices.GetStream(0).stride * vertices.GetVertexCount(), vertexUpdate[3]);
        EXPECT_EQ(1, vertexUpdate[5]);
        const std::vector<double>& indexUpdate = updates[1].args;
        if (isStrip)
        {
            EXPECT_EQ(0, indexUpdate[5]) << "a temporary copy is copied by the device";
            EXPECT_EQ(2.0 * (4 + 6), indexUpdate[3]);
        }
        else
        {
            EXPECT_EQ((double)(uintptr_t)mesh->GetIndexBuffer().data(), indexUpdate[4]);
            EXPECT_EQ(1, indexUpdate[5]);
        }
        ASSERT_EQ(1u, device.released.size());
        EXPECT_EQ(mesh->AcquireSharedMeshData(), device.released[0]);
        device.released[0]->Release(kMemVertexData);
        EXPECT_EQ(1, device.released[0]->GetRefCount()) << "the upload's reference went back";
        EXPECT_EQ(std::vector<std::string>(2, "Wheel"), device.names);
        EXPECT_EQ(0, mesh->GetMeshStateFlags() & (Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty));
    }

    // Another upload writes into the same buffers; a nothing-dirty one uploads nothing.
    const SharedMeshRenderingData& holder = list.GetSharedMeshRenderingData();
    GfxBuffer* vertexBuffer = holder.m_VertexStreams[0].buffer;
    GfxBuffer* indexBuffer = holder.m_IndexBuffer;
    device.ClearRecord();
    list.UploadMeshData(false);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kUpdateBuffer));
    const Vector3f moved[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
    list.SetVertices(moved, 3);
    list.UploadMeshData(false);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kCreateVertexBuffer));
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kCreateIndexBuffer));
    EXPECT_EQ(vertexBuffer, holder.m_VertexStreams[0].buffer);
    EXPECT_EQ(indexBuffer, holder.m_IndexBuffer);
    ASSERT_EQ(1u, Updates().size()) << "only the vertices were dirty";
    EXPECT_EQ(vertexBuffer, Pointer(Updates()[0].args[0]));

    // No indices: the index buffer goes; no vertices: the streams go.
    list.Clear(true);
    list.UploadMeshData(false);
    EXPECT_EQ(nullptr, holder.m_IndexBuffer);
    EXPECT_EQ(nullptr, holder.m_VertexStreams[0].buffer);
    EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    MeshBuffers buffers;
    EXPECT_FALSE(list.GetMeshBuffers(buffers, kPos));
}

TEST_F(MeshUploadTest, GetVertexBufferData_DescribesTheCpuVertices)
{
    Mesh& mesh = MakeMesh(5, kPos | kNormal | kUV0);
    VertexBufferData data;
    mesh.GetVertexBufferData(data);

    const VertexData& vertices = mesh.GetVertexData();
    EXPECT_EQ(vertices.GetDataPtr(), data.buffer);
    EXPECT_EQ(vertices.GetDataSize(), data.bufferSize);
    EXPECT_EQ(5u, data.vertexCount);
    EXPECT_EQ(kPos | kNormal | kUV0, data.channels.GetChannelMask());
    EXPECT_EQ(vertices.GetChannel(kShaderChannelTexCoord0).offset, data.channels.channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(vertices.GetStream(0), data.streams[0]);
}

TEST_F(MeshUploadTest, QueryGpuSkinSourceBuffer_IsMadeOnce_AndAgainAfterAnUpload)
{
    Mesh& mesh = MakeMesh(3, kPos, { 0, 1, 2 });
    MakeSkinned(mesh);

    GfxBuffer* first = mesh.QueryGpuSkinSourceBuffer(2);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, mesh.QueryGpuSkinSourceBuffer(2));
    EXPECT_EQ(3u * sizeof(BoneInfluence2), Bytes(first).size());
    BoneInfluence2 third;
    std::memcpy(&third, Bytes(first).data() + 2 * sizeof(BoneInfluence2), sizeof(third));
    EXPECT_EQ(0.75F, third.weight[0]);
    EXPECT_EQ(2, third.boneIndex[0]);
    const std::vector<double> update = Updates().back().args;
    EXPECT_EQ(0, update[1]);
    EXPECT_EQ(0, update[2]);
    EXPECT_EQ(0, update[5]);

    GfxBuffer* one = mesh.QueryGpuSkinSourceBuffer(1);
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(3u * 4u, Bytes(one).size());
    EXPECT_EQ(nullptr, mesh.QueryGpuSkinSourceBuffer(3));

    const int created = device.GetCallCount(RecordingGfxDevice::kCreateVertexBuffer);
    const Vector3f moved[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
    mesh.SetVertices(moved, 3);
    mesh.UploadMeshData(false);
    EXPECT_EQ(nullptr, mesh.GetGpuSkinSourceBuffer(1)) << "the upload deleted it";
    ASSERT_NE(nullptr, mesh.QueryGpuSkinSourceBuffer(2));
    EXPECT_EQ(created + 1, device.GetCallCount(RecordingGfxDevice::kCreateVertexBuffer));

    Mesh& unskinned = MakeMesh(3, kPos, { 0, 1, 2 });
    Mesh& noIndices = MakeMesh(3, kPos);
    MakeSkinned(noIndices);
    EXPECT_EQ(nullptr, unskinned.QueryGpuSkinSourceBuffer(4));
    EXPECT_EQ(nullptr, noIndices.QueryGpuSkinSourceBuffer(4));
}

TEST_F(MeshUploadTest, GetMeshBuffers_UploadsFirst_AndAppendOnlyKeepsTheCallersBuffers)
{
    Mesh& mesh = MakeMesh(3, kPos | kNormal, { 0, 1, 2 });
    MeshBuffers full;
    ASSERT_TRUE(mesh.GetMeshBuffers(full, kPos | kNormal | kColor));
    const SharedMeshRenderingData& holder = mesh.GetSharedMeshRenderingData();
    EXPECT_EQ(holder.m_IndexBuffer, full.indexBuffer);
    EXPECT_EQ(holder.m_VertexStreams[0].buffer, full.vertexStreams[0].buffer);
    EXPECT_NE(nullptr, full.vertexDecl);

    GfxBuffer* callersIndices = device.CreateIndexBuffer();
    GfxBuffer* callersStream = device.CreateVertexBuffer();
    VertexDeclaration* callersDecl = reinterpret_cast<VertexDeclaration*>(uintptr_t(64));
    MeshBuffers appended;
    appended.indexBuffer = callersIndices;
    appended.vertexStreamCount = 1;
    appended.vertexStreams[0] = VertexStreamSource{ callersStream, 20 };
    appended.vertexDecl = callersDecl;
    ASSERT_TRUE(mesh.GetMeshBuffers(appended, kPos | kNormal | kColor, nullptr, true));

    EXPECT_EQ(callersIndices, appended.indexBuffer);
    ASSERT_EQ(2, appended.vertexStreamCount) << "no default stream for the missing colour";
    EXPECT_EQ(callersStream, appended.vertexStreams[0].buffer);
    EXPECT_EQ(20u, appended.vertexStreams[0].stride);
    EXPECT_EQ(holder.m_VertexStreams[0].buffer, appended.vertexStreams[1].buffer);
    EXPECT_EQ(24u, appended.vertexStreams[1].stride);
    EXPECT_EQ(callersDecl, appended.vertexDecl);
    device.DeleteBuffer(callersIndices);
    device.DeleteBuffer(callersStream);
}

TEST_F(MeshUploadTest, GetMeshBuffers_WithAnAdditionalMesh_AppendsItsStreams)
{
    Mesh& mesh = MakeMesh(3, kPos, { 0, 1, 2 });
    Mesh& extra = MakeMesh(3, kPos);
    extra.ResizeVertices(3, kUV0);
    extra.UploadMeshData(false);

    MeshBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, kPos | kUV0, &extra));

    ASSERT_EQ(2, buffers.vertexStreamCount) << "the additional texture coordinates need no default stream";
    EXPECT_EQ(extra.GetSharedMeshRenderingData().m_VertexStreams[0].buffer, buffers.vertexStreams[1].buffer);
    EXPECT_EQ(8u, buffers.vertexStreams[1].stride);
}

TEST_F(MeshUploadTest, UploadWhileARenderNodeHoldsTheOldBuffers_GivesTheMeshNewOnes_AndTheNodeFreesTheOld)
{
    Mesh& mesh = MakeMesh(4, kPos, { 0, 1, 2, 3 }, kPrimitiveQuads);
    mesh.UploadMeshData(false);
    MeshRenderingData node;
    node.Init(mesh, nullptr, 1, nullptr);
    MeshBuffers before;
    ASSERT_TRUE(node.ExtractMeshBuffers(kPos, before, false));

    const Vector3f moved[4] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 1, 1) };
    mesh.SetVertices(moved, 4);
    device.ClearRecord();
    MeshBuffers after;
    ASSERT_TRUE(mesh.GetMeshBuffers(after, kPos));

    EXPECT_NE(before.indexBuffer, after.indexBuffer);
    EXPECT_NE(before.vertexStreams[0].buffer, after.vertexStreams[0].buffer);
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 3, 0, 1, 2, 0, 2, 3 }), Indices(after.indexBuffer))
        << "the indices and their triangulated copy went to the new holder too";
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kDeleteBuffer));
    MeshBuffers stillDrawn;
    ASSERT_TRUE(node.ExtractMeshBuffers(kPos, stillDrawn, false));
    EXPECT_EQ(before.indexBuffer, stillDrawn.indexBuffer);
    EXPECT_EQ(before.vertexStreams[0].buffer, stillDrawn.vertexStreams[0].buffer);
    Vector3f oldFirst;
    std::memcpy(&oldFirst, Bytes(stillDrawn.vertexStreams[0].buffer).data(), sizeof(oldFirst));
    EXPECT_EQ(Vector3f(0, 0, 0), oldFirst) << "the node draws what it was given";

    node.Release();

    const std::vector<RecordingGfxDevice::Call> deletes = device.GetCalls(RecordingGfxDevice::kDeleteBuffer);
    ASSERT_EQ(2u, deletes.size());
    EXPECT_EQ(before.indexBuffer, Pointer(deletes[0].args[0]));
    EXPECT_EQ(before.vertexStreams[0].buffer, Pointer(deletes[1].args[0]));
}

TEST_F(MeshUploadTest, NonReadableMeshWithoutADevice_KeepsItsData_ForTheUploadStillToCome)
{
    Mesh& mesh = MakeMesh(3, kPos, { 0, 1, 2 });
    SetGfxDevice(nullptr);
    mesh.UploadMeshData(true);
    SetGfxDevice(&device);

    EXPECT_NE(nullptr, mesh.GetVertexData().GetDataPtr());
    EXPECT_EQ(6u, mesh.GetIndexBuffer().size());
    MeshBuffers buffers;
    EXPECT_FALSE(mesh.GetMeshBuffers(buffers, kPos)) << "not readable: drawing does not upload it";
    mesh.UploadMeshData(false);
    EXPECT_TRUE(mesh.GetMeshBuffers(buffers, kPos));
    EXPECT_EQ(nullptr, mesh.GetVertexData().GetDataPtr()) << "freed once uploaded";
}
