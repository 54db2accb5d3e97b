#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
const unsigned kPos = 1u << kShaderChannelVertex, kNormal = 1u << kShaderChannelNormal, kColor = 1u << kShaderChannelColor,
               kUV0 = 1u << kShaderChannelTexCoord0, kUV1 = 1u << kShaderChannelTexCoord1, kTangent = 1u << kShaderChannelTangent;

// Records what reaches the device as a short script: "props" (copied
// properties), "drawN" (a DrawBuffers of N ranges outside a dynamic batch),
// "batchN" (a dynamic batch of N meshes), "render" and "multipleN" (the
// test renderers' own calls).
class BatchDevice : public RecordingGfxDevice
{
public:
    struct Batch
    {
        unsigned channelMask;
        unsigned stride;
        size_t maxVertices, maxIndices;
        std::vector<GfxTransformVerticesFlags> flags;
    };

    bool IsShaderActive(ShaderType type) const override
    {
        RecordingGfxDevice::IsShaderActive(type);
        return tessellating && type == kShaderHull;
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        log.push_back("props");
        RecordingGfxDevice::SetShaderPropertiesCopied(properties);
    }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DrawBuffersRange* ranges,
                     int rangeCount, VertexDeclaration* decl, const ChannelAssigns& channels) override
    {
        if (!m_Ending)
            log.push_back("draw" + std::to_string(rangeCount));
        RecordingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, decl, channels);
    }
    void BeginDynamicBatching(const ChannelAssigns& channels, unsigned channelMask, unsigned stride, VertexDeclaration* decl,
                              size_t maxVertices, size_t maxIndices, GfxPrimitiveType topology) override
    {
        batches.push_back(Batch{channelMask, stride, maxVertices, maxIndices, {}});
        RecordingGfxDevice::BeginDynamicBatching(channels, channelMask, stride, decl, maxVertices, maxIndices, topology);
    }
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex, unsigned vertexCount,
                          const unsigned short* indices, unsigned indexCount, GfxTransformVerticesFlags flags) override
    {
        batches.back().flags.push_back(flags);
        RecordingGfxDevice::DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, flags);
    }
    void EndDynamicBatching(TransformType transformType) override
    {
        log.push_back("batch" + std::to_string(batches.back().flags.size()));
        m_Ending = true;
        RecordingGfxDevice::EndDynamicBatching(transformType);
        m_Ending = false;
    }
    void AddStaticBatchStats(unsigned primitives, unsigned vertices, unsigned meshes) override
    {
        staticStats.push_back({primitives, vertices, meshes});
        RecordingGfxDevice::AddStaticBatchStats(primitives, vertices, meshes);
    }

    std::string Script() const
    {
        std::string text;
        for (const std::string& entry : log)
            text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    bool tessellating = false;
    std::vector<std::string> log;
    std::vector<Batch> batches;
    std::vector<std::vector<unsigned>> staticStats;

private:
    bool m_Ending = false;
};

// A renderer that draws its mesh and hands groups to RenderMultipleMeshes,
// as mesh renderers do.
class TestRenderer : public BaseRenderer
{
public:
    TestRenderer(BatchDevice& device, Mesh* mesh, RendererType type = kRendererMesh)
        : BaseRenderer(type), m_Device(device), m_Mesh(mesh) {}

    void Render(int subsetIndex, const ChannelAssigns& channels) override
    {
        m_Device.log.push_back("render");
        if (m_Mesh != nullptr)
            DrawUtil::DrawMeshRaw(channels, *m_Mesh, subsetIndex, 0, nullptr);
    }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override
    {
        m_Device.log.push_back("multiple" + std::to_string(data.count));
        RenderMultipleMeshes(data, channels, true);
    }
    bool AllowsBatching() const override { return allowsBatching; }
    int GetStaticBatchIndex() const override { return staticBatchIndex; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Zuvev::Material> GetMaterial(int) const override { return PPtr<Zuvev::Material>(); }
    void UpdateTransformInfo() override {}

    static Mesh* GetMesh(BaseRenderer& renderer, Mesh*&) { return static_cast<TestRenderer&>(renderer).m_Mesh; }

    bool allowsBatching = true;
    int staticBatchIndex = 0;

private:
    BatchDevice& m_Device;
    Mesh* m_Mesh;
};

ChannelAssigns Channels(unsigned mask)
{
    ChannelAssigns channels;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((mask & (1u << c)) != 0)
            channels.Bind((ShaderChannel)c, c);
    return channels;
}

TransformInfo Placed(float x, int transformType = kNoScaleTransform)
{
    TransformInfo info;
    info.worldMatrix.SetTranslate(Vector3f(x, 0.0F, 0.0F));
    info.transformType = transformType;
    return info;
}

class BatchRendererTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        device.SetCopyDrawnBytes(false);
        savedCaps = GetGraphicsCaps();
        previousLookup = SetGetMeshFromRenderer(&TestRenderer::GetMesh);
    }
    void TearDown() override
    {
        SetGetMeshFromRenderer(previousLookup);
        queue.Cleanup();
        renderers.clear();
        for (int id : made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        GetGraphicsCaps() = savedCaps;
        SetGfxDevice(previous);
        SceneTest::SceneFixture::TearDown();
    }

    // A mesh of vertexCount vertices with these channels and one sub-mesh per
    // index list, all of one topology.
    Mesh& MakeMesh(uint32_t vertexCount, unsigned channels, const std::vector<std::vector<uint32_t>>& subMeshes,
                   GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        made.push_back(mesh->GetInstanceID());
        mesh->ResizeVertices(vertexCount, channels);
        StrideIterator<Vector3f> positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions[v] = Vector3f((float)v, 1.0F, 0.0F);
        mesh->SetSubMeshCount((unsigned)subMeshes.size(), false);
        for (size_t s = 0; s < subMeshes.size(); ++s)
            EXPECT_TRUE(mesh->SetIndices(subMeshes[s].data(), (uint32_t)subMeshes[s].size(), (int)s, topology));
        return *mesh;
    }
    // One triangle over vertexCount vertices (its sub-mesh spans them all).
    Mesh& MakeTriangleMesh(uint32_t vertexCount, unsigned channels)
    {
        return MakeMesh(vertexCount, channels, {{0, vertexCount / 2, vertexCount - 1}});
    }
    TestRenderer& MakeRenderer(Mesh* mesh, RendererType type = kRendererMesh)
    {
        renderers.emplace_back(new TestRenderer(device, mesh, type));
        return *renderers.back();
    }
    // The same renderer added count times.
    void AddTimes(BatchRenderer& batch, TestRenderer& renderer, int count, const ChannelAssigns& channels, int transformType = 0)
    {
        for (int i = 0; i < count; ++i)
            batch.Add(&renderer, Placed((float)i, transformType), 0, channels);
    }
    // A render node as a mesh renderer leaves it: the mesh's snapshot, the
    // node draw callbacks, the static batch index in the mesh instance ID.
    uint32_t AddMeshNode(Mesh& mesh, int staticBatchIndex = 0)
    {
        MeshBuffers buffers;
        mesh.GetMeshBuffers(buffers, kPos);  // uploads
        const uint32_t offset = queue.ReserveAdditionalData(sizeof(MeshRenderingData));
        new (queue.GetAdditionalData() + offset) MeshRenderingData();
        reinterpret_cast<MeshRenderingData*>(queue.GetAdditionalData() + offset)->Init(mesh, nullptr, 0, nullptr);
        RenderNodeQueue::Node& node = *queue.push_back();
        node.worldMatrix.SetTranslate(Vector3f((float)queue.size(), 0.0F, 0.0F));
        node.transformType = kNoScaleTransform;
        node.materialCount = 0;
        node.materialsOffset = 0;
        node.subsetIndicesOffset = 0;
        node.customProperties = nullptr;
        node.renderer = nullptr;
        node.rendererType = kRendererMesh;
        node.flags = RenderNodeQueue::kNodeAllowsBatching;
        node.meshInstanceID = staticBatchIndex;
        node.rendererDataOffset = (int32_t)offset;
        node.drawCallback = &DrawUtil::DrawMeshRawFromNodeQueue;
        node.drawMultipleCallback = &RenderMultipleMeshes;
        node.cleanupCallback = &DrawUtil::CleanupDrawMeshRawFromNodeQueue;
        return (uint32_t)queue.size() - 1;
    }

    BatchDevice device;
    GfxDevice* previous = nullptr;
    GraphicsCaps savedCaps;
    GetMeshFromRendererFunc* previousLookup = nullptr;
    RenderNodeQueue queue;
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    std::vector<int> made;
};
}

TEST_F(BatchRendererTest, DynamicBatching_TakesMeshesWithinTheVertexAndAttributeLimits)
{
    const struct
    {
        uint32_t vertices;
        unsigned requested;
        const char* script;
    } cases[] = {
        {300, kPos | kNormal | kUV0, "multiple2 batch2"},  // 900 attributes
        {301, kPos | kNormal | kUV0, "multiple2 draw1 draw1"},
        {300, kPos | kNormal | kUV0 | kUV1, "multiple2 draw1 draw1"},  // 1200 attributes
        {225, kPos | kNormal | kUV0 | kUV1, "multiple2 batch2"},
    };
    for (const auto& c : cases)
    {
        device.log.clear();
        Mesh& mesh = MakeTriangleMesh(c.vertices, kPos | kNormal | kUV0 | kUV1);
        EXPECT_EQ(std::string(c.script).find("batch") != std::string::npos, CanUseDynamicBatching(mesh, c.requested, c.vertices));
        BatchRenderer batch;
        AddTimes(batch, MakeRenderer(&mesh), 2, Channels(c.requested));
        batch.Flush();
        EXPECT_EQ(c.script, device.Script()) << c.vertices << " vertices, channels " << c.requested;
    }
}

TEST_F(BatchRendererTest, Groups_BreakAtRendererTypeAndChannels_AndAGroupOfOneIsRenderedDirectly)
{
    Mesh& mesh = MakeTriangleMesh(4, kPos);
    TestRenderer& meshes = MakeRenderer(&mesh);
    TestRenderer& sprite = MakeRenderer(&mesh, kRendererSprite);
    TestRenderer& unbatchable = MakeRenderer(&mesh);
    unbatchable.allowsBatching = false;
    const ChannelAssigns positions = Channels(kPos);
    BatchRenderer batch;

    batch.Add(&meshes, Placed(0), 0, positions);
    batch.Add(&sprite, Placed(1), 0, positions);   // another type: the mesh is drawn alone
    batch.Add(&meshes, Placed(2), 0, positions);   // and so is the sprite
    batch.Add(&meshes, Placed(3), 0, Channels(kPos | kNormal));  // other channels
    batch.Add(&unbatchable, Placed(4), 0, Channels(kPos | kNormal));  // flushes, drawn at once
    EXPECT_EQ(0u, batch.GetPendingInstanceCount());
    batch.Add(&meshes, Placed(5), 0, Channels(kNormal));  // no position channel: drawn at once
    batch.Flush();
    EXPECT_EQ("render draw1 render draw1 render draw1 render draw1 render draw1 render draw1", device.Script());

    // The same renderer type and channels share a group.
    device.log.clear();
    batch.Add(&meshes, Placed(0), 0, positions);
    batch.Add(&meshes, Placed(1), 0, Channels(kPos));  // equal assignments, another object
    batch.Flush();
    batch.Flush();
    EXPECT_EQ("multiple2 batch2", device.Script());
}

TEST_F(BatchRendererTest, WhatCannotJoinADynamicBatch_IsDrawnAlone)
{
    Mesh& triangles = MakeTriangleMesh(4, kPos);
    Mesh& lineStrip = MakeMesh(4, kPos, {{0, 1, 2, 3}}, kPrimitiveLineStrip);
    const ChannelAssigns positions = Channels(kPos);
    {
        SCOPED_TRACE("odd negative scale ends the batch and is drawn alone");
        device.log.clear();
        BatchRenderer batch;
        TestRenderer& renderer = MakeRenderer(&triangles);
        AddTimes(batch, renderer, 2, positions);
        batch.Add(&renderer, Placed(5, kOddNegativeScaleTransform), 0, positions);
        AddTimes(batch, renderer, 3, positions);
        batch.Flush();
        EXPECT_EQ("multiple6 batch2 draw1 batch3", device.Script());
    }
    {
        SCOPED_TRACE("line strips");
        device.log.clear();
        BatchRenderer batch;
        AddTimes(batch, MakeRenderer(&lineStrip), 3, positions);
        batch.Flush();
        EXPECT_EQ("multiple3 draw1 draw1 draw1", device.Script());
    }
    {
        SCOPED_TRACE("a renderer without a mesh is skipped");
        device.log.clear();
        BatchRenderer batch;
        batch.Add(&MakeRenderer(&triangles), Placed(0), 0, positions);
        batch.Add(&MakeRenderer(nullptr), Placed(1), 0, positions);
        batch.Add(&MakeRenderer(&triangles), Placed(2), 0, positions);
        batch.Flush();
        EXPECT_EQ("multiple3 draw1 draw1", device.Script());
    }
}

TEST_F(BatchRendererTest, DynamicBatches_StartAnotherAtTheVertexOrIndexMaximum)
{
    // 218 meshes of 300 vertices fill 65,400 of 65,535 vertices.
    Mesh& wide = MakeTriangleMesh(300, kPos);
    // 106 meshes of 300 indices fill 31,800 of 32,000 indices.
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 300; ++i)
        many.push_back(i % 100);
    Mesh& deep = MakeMesh(100, kPos, {many});
    const struct
    {
        Mesh* mesh;
        int count;
        const char* script;
    } cases[] = {
        {&wide, 220, "multiple220 batch218 batch2"},
        {&deep, 108, "multiple108 batch106 batch2"},
    };
    for (const auto& c : cases)
    {
        device.log.clear();
        device.batches.clear();
        BatchRenderer batch;
        AddTimes(batch, MakeRenderer(c.mesh), c.count, Channels(kPos));
        batch.Flush();
        EXPECT_EQ(c.script, device.Script());
        ASSERT_EQ(2u, device.batches.size());
        EXPECT_EQ(c.mesh == &wide ? 218u * 300 : 106u * 100, device.batches[0].maxVertices);
        EXPECT_EQ(c.mesh == &wide ? 218u * 3 : 106u * 300, device.batches[0].maxIndices);
    }
}

TEST_F(BatchRendererTest, DynamicBatchLayout_FillsTheMissingRequestedChannelsTheDeviceWouldDefault)
{
    GetGraphicsCaps().defaultStreamChannelMask = kNormal | kColor | kTangent;
    // Positions only; the shader wants a normal, colour, texture coordinates
    // 0 and a tangent. Texture coordinates are no default channel of this
    // device: the batch leaves them out.
    Mesh& bare = MakeTriangleMesh(4, kPos);
    BatchRenderer batch;
    TestRenderer& renderer = MakeRenderer(&bare);
    batch.Add(&renderer, Placed(0), 0, Channels(kPos | kNormal | kColor | kUV0 | kTangent));
    batch.Add(&renderer, Placed(1, kNonUniformScaleTransform), 0, Channels(kPos | kNormal | kColor | kUV0 | kTangent));
    batch.Flush();
    ASSERT_EQ(1u, device.batches.size());
    const BatchDevice::Batch& filled = device.batches[0];
    EXPECT_EQ(kPos | kNormal | kColor | kTangent, filled.channelMask);
    EXPECT_EQ(12u + 12 + 4 + 16, filled.stride);
    const unsigned fill = kGfxTransformVerticesAddNormal | kGfxTransformVerticesAddColor | kGfxTransformVerticesAddTangent;
    ASSERT_EQ(2u, filled.flags.size());
    EXPECT_EQ(fill, (unsigned)filled.flags[0]);
    EXPECT_EQ(fill | kGfxTransformVerticesNormalize, (unsigned)filled.flags[1]) << "non-uniform scale renormalises";

    // Colour and texture coordinates 1 asked: coordinates 0 between them
    // join the layout, as the mesh has them.
    device.batches.clear();
    Mesh& coloured = MakeTriangleMesh(4, kPos | kColor | kUV0 | kUV1);
    TestRenderer& other = MakeRenderer(&coloured);
    AddTimes(batch, other, 2, Channels(kPos | kColor | kUV1));
    batch.Flush();
    ASSERT_EQ(1u, device.batches.size());
    EXPECT_EQ(kPos | kColor | kUV0 | kUV1, device.batches[0].channelMask);
    EXPECT_EQ(12u + 4 + 8 + 8, device.batches[0].stride);
    EXPECT_EQ(0u, (unsigned)device.batches[0].flags[0]);
}

TEST_F(BatchRendererTest, StaticBatches_DrawTheirRangesInOneCall_UpToTheStaticIndexMaximum)
{
    // Three sub-meshes of 20,001 indices: two fit under 49,152, the third
    // starts a group of its own.
    std::vector<uint32_t> big;
    for (uint32_t i = 0; i < 20001; ++i)
        big.push_back(i % 3);
    Mesh& combined = MakeMesh(3, kPos, {big, big, big});
    ASSERT_EQ(0xC000, GfxDevice::GetMaxStaticBatchIndices());
    BatchRenderer batch;
    for (int subset = 0; subset < 3; ++subset)
    {
        TestRenderer& renderer = MakeRenderer(&combined);
        renderer.staticBatchIndex = combined.GetInstanceID();
        batch.Add(&renderer, Placed((float)subset), subset, Channels(kPos));
    }
    batch.Flush();
    EXPECT_EQ("multiple3 draw2 draw1", device.Script());
    ASSERT_EQ(2u, device.staticStats.size());
    EXPECT_EQ((std::vector<unsigned>{2 * 6667, 2 * 3, 2}), device.staticStats[0]);
    const std::vector<RecordingGfxDevice::Draw>& draws = device.GetDraws();
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(40002u, draws[1].range.firstIndexByte) << "the second range of the first call is sub-mesh 1";
    EXPECT_EQ(80004u, draws[2].range.firstIndexByte);
}

TEST_F(BatchRendererTest, StaticBatchStatistics_CountPrimitivesByTopology)
{
    const struct
    {
        GfxPrimitiveType topology;
        bool tessellating;
        unsigned primitives;  // of two sub-meshes of 12 indices
    } cases[] = {
        {kPrimitiveTriangles, false, 2 * 4},
        {kPrimitiveTriangleStrip, false, 2 * 10},
        {kPrimitiveQuads, true, 2 * 3},    // quads stay quads only while tessellating
        {kPrimitiveLines, false, 2 * 6},
        {kPrimitiveLineStrip, false, 2 * 11},
        {kPrimitivePoints, false, 2 * 12},
    };
    const std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const auto& c : cases)
    {
        device.staticStats.clear();
        device.tessellating = c.tessellating;
        Mesh& combined = MakeMesh(12, kPos, {indices, indices}, c.topology);
        BatchRenderer batch;
        for (int subset = 0; subset < 2; ++subset)
        {
            TestRenderer& renderer = MakeRenderer(&combined);
            renderer.staticBatchIndex = combined.GetInstanceID();
            batch.Add(&renderer, Placed(0), subset, Channels(kPos));
        }
        batch.Flush();
        ASSERT_EQ(1u, device.staticStats.size()) << c.topology;
        EXPECT_EQ((std::vector<unsigned>{c.primitives, 24, 2}), device.staticStats[0]) << c.topology;
    }
}

TEST_F(BatchRendererTest, DynamicBatchingSwitches_TheBuildSettingAndTheRenderersOwn)
{
    EnsureManagerClassesRegistered();
    DestroyManagersInContext();
    BuildSettings* settings = static_cast<BuildSettings*>(
        Object::Produce(BuildSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
    Mesh& mesh = MakeTriangleMesh(4, kPos);
    const struct
    {
        bool inBuild, inRenderer;
        const char* script;
    } cases[] = {
        {true, true, "multiple2 batch2"},
        {false, true, "multiple2 draw1 draw1"},
        {true, false, "multiple2 draw1 draw1"},
    };
    for (const auto& c : cases)
    {
        device.log.clear();
        settings->enableDynamicBatching = c.inBuild;
        BatchRenderer batch;
        batch.SetDynamicBatchingAllowed(c.inRenderer);
        AddTimes(batch, MakeRenderer(&mesh), 2, Channels(kPos));
        batch.Flush();
        EXPECT_EQ(c.script, device.Script()) << c.inBuild << c.inRenderer;
    }
    DestroyManagersInContext();
}

TEST_F(BatchRendererTest, PendingInstanceValues_ReachTheDeviceBeforeTheNextDraw)
{
    Mesh& mesh = MakeTriangleMesh(4, kPos);
    TestRenderer& renderer = MakeRenderer(&mesh);
    BatchRenderer batch;
    batch.SetBuiltinVector(kShaderVecLightmapST, Vector4f(2, 2, 0, 0));
    batch.RenderSingle(&renderer, Placed(0), 0, Channels(kPos));
    EXPECT_EQ("props render draw1", device.Script());
    EXPECT_FALSE(batch.HasPendingProperties());

    // Collected draws keep the values they were collected with: the write
    // flushes the group, the next Add hands the values over.
    device.log.clear();
    AddTimes(batch, renderer, 2, Channels(kPos));
    batch.FlushPendingGroup();
    batch.SetBuiltinVector(kShaderVecLightmapST, Vector4f(1, 1, 0, 0));
    batch.Add(&renderer, Placed(3), 0, Channels(kPos));
    batch.Flush();
    EXPECT_EQ("multiple2 batch2 props render draw1", device.Script());
}

TEST_F(BatchRendererTest, RenderNodes_BatchFromTheirMeshSnapshots)
{
    Mesh& small = MakeTriangleMesh(4, kPos);
    Mesh& combined = MakeMesh(3, kPos, {{0, 1, 2}, {2, 1, 0}});
    const uint32_t dynamic0 = AddMeshNode(small), dynamic1 = AddMeshNode(small);
    const uint32_t static0 = AddMeshNode(combined, combined.GetInstanceID());
    const uint32_t static1 = AddMeshNode(combined, combined.GetInstanceID());
    const uint32_t alone = AddMeshNode(small);
    BatchRenderer batch;
    const ChannelAssigns positions = Channels(kPos);
    batch.Add(dynamic0, 0, positions);
    EXPECT_EQ(0u, batch.GetPendingInstanceCount()) << "without a queue nothing is collected";
    EXPECT_EQ("", device.Script());

    batch.SetRenderNodeQueue(&queue);
    batch.Add(dynamic0, 0, positions);
    batch.Add(dynamic1, 0, positions);
    batch.Add(static0, 0, positions);
    batch.Add(static1, 1, positions);
    batch.Flush();
    EXPECT_EQ("batch2 draw2", device.Script());
    EXPECT_TRUE(device.staticStats.empty()) << "node static batches add no statistics";

    // A node left alone goes through its draw callback.
    device.log.clear();
    batch.Add(alone, 0, positions);
    batch.Flush();
    batch.RenderSingle(alone, 0, positions);
    EXPECT_EQ("draw1 draw1", device.Script());
    const std::vector<RecordingGfxDevice::Call> world = device.GetCalls(RecordingGfxDevice::kSetWorldMatrix);
    ASSERT_FALSE(world.empty());
    EXPECT_EQ(5.0, world.back().args[12]) << "the node's own matrix";

    // Draws by renderer and by node never share a group; a node index past
    // the queue is ignored.
    device.log.clear();
    batch.Add(&MakeRenderer(&small), Placed(0), 0, positions);
    batch.Add(dynamic0, 0, positions);
    batch.Add(99, 0, positions);
    batch.RenderSingle(99, 0, positions);
    batch.Flush();
    EXPECT_EQ("render draw1 draw1", device.Script());
}
