#include "Runtime/Graphics/DrawUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Allocator/LiveAllocationsTestSupport.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const unsigned kPos = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal;

    // The recording device with settable active program stages, recording the
    // draws without geometry.
    class DrawRecordingDevice : public RecordingGfxDevice
    {
    public:
        struct NullDraw
        {
            GfxPrimitiveType topology;
            int vertexCount;
            int instanceCount;
            ComputeBufferID buffer;
            unsigned offset;
        };

        bool IsShaderActive(ShaderType type) const override
        {
            RecordingGfxDevice::IsShaderActive(type);
            return (activeStages & (1u << type)) != 0;
        }
        void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override
        {
            nullDraws.push_back(NullDraw{topology, vertexCount, instanceCount, 0, 0});
        }
        void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, unsigned offset) override
        {
            nullDraws.push_back(NullDraw{topology, -1, -1, buffer, offset});
        }
        void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DrawBuffersRange* ranges, int rangeCount,
                         VertexDeclaration* declaration, const ChannelAssigns& channels) override
        {
            RecordingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, channels);
            if (recordMatrices)
            {
                worldAtDraw.push_back(GetWorldMatrix());
                viewAtDraw.push_back(GetViewMatrix());
            }
        }

        unsigned activeStages = 0;
        std::vector<NullDraw> nullDraws;
        bool recordMatrices = true;
        std::vector<Matrix4x4f> worldAtDraw, viewAtDraw;
    };

    // A sub-mesh record: its own range and, for strips and quads, its list copy.
    SubMesh MakeSubMesh(GfxPrimitiveType topology, uint32_t firstByte, uint32_t indexCount, uint32_t vertexCount, uint32_t listFirstByte = 0,
                        uint32_t listIndexCount = 0)
    {
        SubMesh subMesh;
        subMesh.topology = topology;
        subMesh.firstByte = firstByte;
        subMesh.indexCount = indexCount;
        subMesh.vertexCount = vertexCount;
        subMesh.triangulatedFirstByte = listFirstByte;
        subMesh.triangulatedIndexCount = listIndexCount;
        return subMesh;
    }

    class DrawUtilTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            previous = GetUncheckedGfxDevice();
            SetGfxDevice(&device);
            device.SetCopyDrawnBytes(false);  // the made buffers hold no bytes
            savedCaps = GetGraphicsCaps();
        }
        void TearDown() override
        {
            GetGraphicsCaps() = savedCaps;
            queue.Cleanup();
            for (int id : made)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            SetGfxDevice(previous);
            SceneTest::SceneFixture::TearDown();
        }

        // A mesh of 8 vertices with device buffers as an upload leaves them
        // (position and normal in one 24-byte stream) and three sub-meshes: a
        // list, a strip and quads, the last two with list copies past the
        // stored indices.
        Mesh& MakeDeviceMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            made.push_back(mesh->GetInstanceID());
            mesh->ResizeVertices(8, kPos | kNormal);
            dynamic_array<SubMesh>& subMeshes = mesh->GetSubMeshesForWriting();
            subMeshes.clear();
            subMeshes.push_back(MakeSubMesh(kPrimitiveTriangles, 0, 6, 4));
            subMeshes.push_back(MakeSubMesh(kPrimitiveTriangleStrip, 12, 5, 5, 38, 9));
            subMeshes.push_back(MakeSubMesh(kPrimitiveQuads, 22, 8, 8, 56, 12));
            VertexChannelsInfo channels;
            channels.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
            channels.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
            SharedMeshRenderingData* holder = mesh->AcquireSharedMeshRenderingData();
            holder->m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
            holder->CreateIndexBuffer();
            holder->m_VertexStreams[0] = SharedMeshRenderingData::VertexStream{device.CreateVertexBuffer(), 24};
            holder->Release(kMemVertexData);
            return *mesh;
        }

        // A 12-vertex mesh with a list (0, 1, 2), a strip (3, 4, 5, 6) and
        // quads (8, 9, 10, 11), uploaded on first use.
        Mesh& MakeMesh()
        {
            Mesh* mesh = CreateObjectFromCode<Mesh>();
            made.push_back(mesh->GetInstanceID());
            mesh->ResizeVertices(12, kPos | kNormal);
            mesh->SetSubMeshCount(3);
            const std::vector<uint32_t> list = {0, 1, 2}, strip = {3, 4, 5, 6}, quads = {8, 9, 10, 11};
            EXPECT_TRUE(mesh->SetIndices(list.data(), 3, 0, kPrimitiveTriangles));
            EXPECT_TRUE(mesh->SetIndices(strip.data(), 4, 1, kPrimitiveTriangleStrip));
            EXPECT_TRUE(mesh->SetIndices(quads.data(), 4, 2, kPrimitiveQuads));
            return *mesh;
        }

        // Appends a node whose renderer left a snapshot of mesh (and of the
        // additional-streams mesh) in the queue's extra data.
        int AddMeshNode(const Mesh& mesh, const Mesh* additional = nullptr)
        {
            const uint32_t offset = queue.ReserveAdditionalData(sizeof(MeshRenderingData));
            MeshRenderingData* data = new (queue.GetAdditionalData() + offset) MeshRenderingData();
            data->Init(mesh, additional, 0, nullptr);
            RenderNodeQueue::Node& node = AddNode();
            node.rendererDataOffset = (int32_t)offset;
            return queue.size() - 1;
        }
        RenderNodeQueue::Node& AddNode()
        {
            RenderNodeQueue::Node& node = *queue.push_back();
            node.worldMatrix.SetTranslate(Vector3f(1.0F, 2.0F, 3.0F));
            node.transformType = kUniformScaleTransform;
            node.materialCount = 0;
            node.materialsOffset = 0;
            node.subsetIndicesOffset = 0;
            node.rendererDataOffset = -1;
            node.drawCallback = &DrawUtil::DrawMeshRawFromNodeQueue;
            node.drawMultipleCallback = nullptr;
            node.cleanupCallback = &DrawUtil::CleanupDrawMeshRawFromNodeQueue;
            node.customProperties = nullptr;
            return node;
        }

        DrawRecordingDevice device;
        GfxDevice* previous = nullptr;
        GraphicsCaps savedCaps;
        RenderNodeQueue queue;
        std::vector<int> made;
        ChannelAssigns channels;
    };
}

TEST_F(DrawUtilTest, MeshAndNodeDraws_ClampTheSubMesh_AndTakeTheListCopyByTessellation)
{
    const struct
    {
        unsigned activeStages;
        int subMesh;
        GfxPrimitiveType topology;
        std::vector<uint16_t> indices;
    } cases[] = {
        {0, 0, kPrimitiveTriangles, {0, 1, 2}},
        {0, 7, kPrimitiveTriangles, {8, 9, 10, 8, 10, 11}},   // past the last: quads, drawn from their list copy
        {0, -1, kPrimitiveTriangles, {8, 9, 10, 8, 10, 11}},  // negative compares as unsigned
        {1u << kShaderHull, 2, kPrimitiveQuads, {8, 9, 10, 11}},
        {0, 1, kPrimitiveTriangleStrip, {3, 4, 5, 6}},
        {1u << kShaderDomain, 1, kPrimitiveTriangles, {3, 4, 5, 5, 4, 6}},
    };
    device.SetCopyDrawnBytes(true);
    Mesh& mesh = MakeMesh();
    channels.Bind(kShaderChannelVertex, 0);
    MeshBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, channels.sourceMask));  // uploads
    const int nodeIndex = AddMeshNode(mesh);
    for (const auto& c : cases)
    {
        device.activeStages = c.activeStages;
        device.ClearRecord();
        DrawUtil::DrawMeshRaw(channels, mesh, c.subMesh, 0, nullptr);
        DrawUtil::DrawMeshRawFromNodeQueue(queue, nodeIndex, channels, c.subMesh);
        ASSERT_EQ(2u, device.GetDraws().size()) << c.subMesh;
        for (const RecordingGfxDevice::Draw& draw : device.GetDraws())
        {
            EXPECT_EQ(c.topology, draw.range.topology) << c.subMesh;
            EXPECT_EQ(c.indices, draw.indices) << c.subMesh;
            EXPECT_EQ(buffers.indexBuffer, draw.indexBuffer);
            EXPECT_NE(nullptr, draw.vertexDecl);
            EXPECT_TRUE(draw.channels == channels);
        }
    }
}

TEST_F(DrawUtilTest, DrawMesh_MinusOneDrawsEverySubMeshWithTheMatrix_AndRestoresViewAndWorld)
{
    Mesh& mesh = MakeMesh();
    Matrix4x4f view, world, model;
    view.SetTranslate(Vector3f(0.0F, 0.0F, -10.0F));
    world.SetTranslate(Vector3f(5.0F, 0.0F, 0.0F));
    model.SetScale(Vector3f(2.0F, 2.0F, 2.0F));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetCopyDrawnBytes(true);

    DrawUtil::DrawMesh(channels, mesh, model, -1);

    ASSERT_EQ(3u, device.GetDraws().size());
    const uint16_t firstIndices[] = {0, 3, 8};
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_FALSE(device.GetDraws()[i].indices.empty());
        EXPECT_EQ(firstIndices[i], device.GetDraws()[i].indices[0]) << "sub-mesh " << i;
        EXPECT_EQ(0, std::memcmp(model.GetPtr(), device.worldAtDraw[i].GetPtr(), sizeof(float) * 16)) << i;
        EXPECT_EQ(0, std::memcmp(view.GetPtr(), device.viewAtDraw[i].GetPtr(), sizeof(float) * 16)) << "no current camera: the device's view";
    }
    EXPECT_EQ(0, std::memcmp(view.GetPtr(), device.GetViewMatrix().GetPtr(), sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(world.GetPtr(), device.GetWorldMatrix().GetPtr(), sizeof(float) * 16));

    device.ClearRecord();
    DrawUtil::DrawMesh(channels, mesh, model, 1);
    ASSERT_EQ(1u, device.GetDraws().size());
    EXPECT_EQ(kPrimitiveTriangleStrip, device.GetDraws()[0].range.topology);
}

TEST_F(DrawUtilTest, DrawMesh_UnderACurrentCamera_DrawsWithItsView_AndRestoresTheDevicesView)
{
    RenderManager manager;
    SetRenderManagerPtr(&manager);
    Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
    Camera& camera = *gameObject.QueryComponent<Camera>();
    Matrix4x4f cameraView;
    cameraView.SetTranslate(Vector3f(0.0F, -4.0F, -20.0F));
    camera.SetWorldToCameraMatrix(cameraView);
    manager.SetCurrentCamera(&camera, Rectf(0, 0, 64, 64), Rectf(0, 0, 64, 64), false);
    Matrix4x4f deviceView;
    deviceView.SetTranslate(Vector3f(1.0F, 0.0F, 0.0F));
    device.SetViewMatrix(deviceView);
    Mesh& mesh = MakeMesh();

    DrawUtil::DrawMesh(channels, mesh, Matrix4x4f(), 0);

    ASSERT_EQ(1u, device.viewAtDraw.size());
    EXPECT_EQ(0, std::memcmp(camera.GetWorldToCameraMatrix().GetPtr(), device.viewAtDraw[0].GetPtr(), sizeof(float) * 16));
    EXPECT_EQ(0, std::memcmp(deviceView.GetPtr(), device.GetViewMatrix().GetPtr(), sizeof(float) * 16));
    manager.SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
    DestroyObjectHighLevel(&gameObject);
    SetRenderManagerPtr(nullptr);
}

TEST_F(DrawUtilTest, MeshWithoutSubMeshesBuffersOrVertices_IsNotDrawn)
{
    Mesh& noSubMeshes = MakeMesh();
    noSubMeshes.SetSubMeshCount(0);
    Mesh& emptySubMesh = MakeMesh();
    emptySubMesh.SetSubMeshCount(4);  // the fourth has no indices
    Mesh* noVertices = CreateObjectFromCode<Mesh>();
    made.push_back(noVertices->GetInstanceID());

    for (Mesh* mesh : {&noSubMeshes, noVertices})
        for (int subMesh : {0, -1, 3})
        {
            DrawUtil::DrawMeshRaw(channels, *mesh, subMesh, 0, nullptr);
            DrawUtil::DrawMesh(channels, *mesh, Matrix4x4f(), subMesh);
        }
    DrawUtil::DrawMeshRaw(channels, emptySubMesh, 3, 0, nullptr);
    AddMeshNode(noSubMeshes);
    DrawUtil::DrawMeshRawFromNodeQueue(queue, 0, channels, 0);
    DrawUtil::DrawMeshRawFromNodeQueue(queue, 0, channels, -1);

    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}

TEST_F(DrawUtilTest, NodeDraw_LoadsTheNodesMatrixAndCustomProperties)
{
    Mesh& mesh = MakeDeviceMesh();
    const int nodeIndex = AddMeshNode(mesh);
    ShaderPropertySheet* sheet = ZUVEV_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    queue[nodeIndex].customProperties = sheet;  // the queue's clean-up releases it
    queue[nodeIndex].worldMatrix.SetScale(Vector3f(2.0F, 2.0F, 2.0F));

    DrawUtil::DrawMeshRawFromNodeQueue(queue, nodeIndex, channels, 0);

    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
    EXPECT_EQ(2.0F, device.GetWorldMatrix().Get(0, 0));
    const std::vector<RecordingGfxDevice::Call> sheets = device.GetCalls(RecordingGfxDevice::kSetShaderPropertiesCopied);
    ASSERT_EQ(1u, sheets.size());
    EXPECT_EQ((double)(uintptr_t)sheet, sheets[0].args[0]);
}

TEST_F(DrawUtilTest, NodeDraw_WithoutSnapshotSubMeshesOrBuffers_DrawsNothing)
{
    Mesh& noSubMeshes = MakeDeviceMesh();
    noSubMeshes.GetSubMeshesForWriting().clear();
    Mesh& notUploaded = MakeDeviceMesh();
    SharedMeshRenderingData* holder = notUploaded.AcquireSharedMeshRenderingData();
    holder->m_VertexFormat = nullptr;
    holder->Release(kMemVertexData);

    AddNode();
    const int nodes[] = {0, AddMeshNode(noSubMeshes), AddMeshNode(notUploaded)};
    for (int node : nodes)
        for (int subMesh : {0, -1})
            DrawUtil::DrawMeshRawFromNodeQueue(queue, node, channels, subMesh);
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}

TEST_F(DrawUtilTest, NodeQueueCleanup_ReleasesTheFourReferencesOfTheSnapshot)
{
    Mesh& mesh = MakeDeviceMesh();
    Mesh& additional = MakeDeviceMesh();
    auto counts = [&]() {
        SharedMeshData* data = mesh.AcquireSharedMeshData();
        SharedMeshData* additionalData = additional.AcquireSharedMeshData();
        SharedMeshRenderingData* rendering = mesh.AcquireSharedMeshRenderingData();
        SharedMeshRenderingData* additionalRendering = additional.AcquireSharedMeshRenderingData();
        std::vector<int> result = {data->GetRefCount() - 1, additionalData->GetRefCount() - 1, rendering->GetRefCount() - 1,
                                   additionalRendering->GetRefCount() - 1};
        data->Release(kMemVertexData);
        additionalData->Release(kMemVertexData);
        rendering->Release(kMemVertexData);
        additionalRendering->Release(kMemVertexData);
        return result;
    };
    const std::vector<int> before = counts();
    AddMeshNode(mesh, &additional);
    AddNode();  // a node without a snapshot is skipped
    EXPECT_EQ((std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 1, before[3] + 1}), counts());

    queue.Cleanup();

    EXPECT_EQ(before, counts());
}

TEST_F(DrawUtilTest, DrawProcedural_RefusesInstancesWithoutInstancing_AndCountsTheDraw)
{
    GetGraphicsCaps().hasInstancing = false;
    LogCapture log;
    DrawUtil::DrawProcedural(kPrimitiveTriangles, 6, 2);
    EXPECT_TRUE(device.nullDraws.empty());
    EXPECT_TRUE(log.Contains("Can't do instanced Graphics.DrawProcedural")) << log.Text();

    const GfxDeviceStats::DrawStats before = device.GetFrameStats().m_Draw;
    DrawUtil::DrawProcedural(kPrimitiveTriangleStrip, 6, 1);
    GetGraphicsCaps().hasInstancing = true;
    DrawUtil::DrawProcedural(kPrimitiveTriangles, 5, 3);

    ASSERT_EQ(2u, device.nullDraws.size());
    EXPECT_EQ(kPrimitiveTriangleStrip, device.nullDraws[0].topology);
    EXPECT_EQ(6, device.nullDraws[0].vertexCount);
    EXPECT_EQ(1, device.nullDraws[0].instanceCount);
    EXPECT_EQ(3, device.nullDraws[1].instanceCount);
    const GfxDeviceStats::DrawStats& after = device.GetFrameStats().m_Draw;
    EXPECT_EQ(before.calls + 2, after.calls);
    EXPECT_EQ(before.ranges + 2, after.ranges);
    EXPECT_EQ(before.primitives + 6 + 15, after.primitives);
    EXPECT_EQ(before.primitivesAgain + 6 + 15, after.primitivesAgain);
    EXPECT_EQ(before.vertices + 6 + 15, after.vertices);
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(DrawUtilTest, DrawProceduralIndirect_NeedsInstancingComputeAndABuffer)
{
    const struct
    {
        bool instancing;
        bool compute;
        ComputeBufferID buffer;
        const char* error;  // null: drawn
    } cases[] = {
        {false, true, 5, "Can't do indirect Graphics.DrawProcedural"},
        {true, false, 5, "Can't do indirect Graphics.DrawProcedural"},
        {true, true, 0, "Graphics.DrawProcedural with invalid buffer"},
        {true, true, 5, nullptr},
    };
    for (const auto& c : cases)
    {
        GetGraphicsCaps().hasInstancing = c.instancing;
        GetGraphicsCaps().hasComputeShaders = c.compute;
        device.nullDraws.clear();
        const GfxDeviceStats::DrawStats before = device.GetFrameStats().m_Draw;
        LogCapture log;
        DrawUtil::DrawProceduralIndirect(kPrimitiveTriangles, c.buffer, 16);
        const GfxDeviceStats::DrawStats& after = device.GetFrameStats().m_Draw;
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.error)) << log.Text();
            EXPECT_TRUE(device.nullDraws.empty());
            EXPECT_EQ(before.calls, after.calls);
            continue;
        }
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        ASSERT_EQ(1u, device.nullDraws.size());
        EXPECT_EQ(5, device.nullDraws[0].buffer);
        EXPECT_EQ(16u, device.nullDraws[0].offset);
        for (int counter : {after.calls - before.calls, after.ranges - before.ranges, after.primitives - before.primitives,
                            after.primitivesAgain - before.primitivesAgain, after.vertices - before.vertices})
            EXPECT_EQ(1, counter);
    }
}

TEST_F(DrawUtilTest, AThousandNodeDraws_AllocateNothing)
{
    device.SetCountingOnly(true);
    device.recordMatrices = false;
    Mesh& mesh = MakeMesh();
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);  // from a default stream
    MeshBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, channels.sourceMask));
    queue.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        AddMeshNode(mesh);
    DrawUtil::DrawMeshRawFromNodeQueue(queue, 0, channels, 0);  // makes the declaration and default stream once

    const size_t before = LiveAllocations();
    for (int i = 0; i < 1000; ++i)
        queue[i].drawCallback(queue, i, channels, i % 3);
    EXPECT_EQ(before, LiveAllocations());
    EXPECT_EQ(1001, device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}
