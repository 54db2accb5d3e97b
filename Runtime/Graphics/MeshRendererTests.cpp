#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Misc/DestroyObject.h"

using namespace SceneTest;

namespace
{
class MeshRendererTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SceneFixture::TearDown();
        Renderer::UpdateAllRenderersInternal(true);
        for (int id : m_Meshes)
            if (Object* mesh = Object::IDToPointer(id))
                DestroySingleObject(mesh);
        SetGfxDevice(nullptr);
    }

    // A mesh with one triangle per sub-mesh and the given sub-mesh boxes; the
    // whole mesh's box is the unit box at the origin.
    Mesh& MakeMesh(const std::vector<AABB>& subMeshBoxes = {})
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        m_Meshes.push_back(mesh->GetInstanceID());
        mesh->ResizeVertices(3, 1u << kShaderChannelVertex);
        mesh->UnshareMeshData();
        dynamic_array<SubMesh>& subs = mesh->GetSubMeshesForWriting();
        subs.clear();
        for (const AABB& box : subMeshBoxes)
        {
            SubMesh sub;
            sub.localAABB = box;
            subs.push_back(sub);
        }
        mesh->SetBounds(AABB(Vector3f::zero, Vector3f(1.0F, 1.0F, 1.0F)));
        return *mesh;
    }

    MeshRenderer& NewMeshRenderer(const char* name)
    {
        return Add<MeshRenderer>(NewGameObject(name), MeshRenderer::GetClassIDStatic());
    }

    // The local bounds after the renderer's refresh.
    static AABB LocalBounds(MeshRenderer& renderer)
    {
        AABB bounds;
        static_cast<BaseRenderer&>(renderer).GetLocalAABB(bounds);
        return bounds;
    }

    // The references others hold besides the mesh itself.
    static int RefCount(const Mesh& mesh)
    {
        SharedMeshData* data = mesh.AcquireSharedMeshData();
        const int count = data->GetRefCount() - 2;
        data->Release(kMemVertexData);
        return count;
    }
    static int RenderingRefCount(const Mesh& mesh)
    {
        SharedMeshRenderingData* data = mesh.AcquireSharedMeshRenderingData();
        const int count = data->GetRefCount() - 2;
        data->Release(kMemVertexData);
        return count;
    }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Meshes;
};

// The filter pushes its mesh into a renderer added after it (the add-component
// message), and into one that was there first when it is given a mesh.
TEST_F(MeshRendererTest, ARendererAddedNextToAFilterGetsItsMeshAtOnce)
{
    Mesh& mesh = MakeMesh();
    Zuvev::GameObject& go = NewGameObject("Go");
    MeshFilter& filter = Add<MeshFilter>(go, MeshFilter::GetClassIDStatic());
    filter.SetSharedMesh(&mesh);
    MeshRenderer& renderer = Add<MeshRenderer>(go, MeshRenderer::GetClassIDStatic());
    EXPECT_EQ(&mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(mesh.GetInstanceID(), renderer.GetSharedMesh().GetInstanceID());

    Mesh& other = MakeMesh();
    filter.SetSharedMesh(&other);
    EXPECT_EQ(&other, renderer.GetMeshUsedForRendering());
}

// Bounds from the sub-meshes the slots draw; subset indices come from files,
// so those naming sub-meshes the mesh lacks are skipped, and with none left
// the mesh's own box is used.
TEST_F(MeshRendererTest, LocalBoundsUniteTheSubMeshesTheSlotsDraw)
{
    const AABB boxes[] = {
        AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 1.0F, 1.0F)),
        AABB(Vector3f(50.0F, 0.0F, 0.0F), Vector3f(9.0F, 9.0F, 9.0F)),
        AABB(Vector3f(4.0F, 2.0F, 0.0F), Vector3f(2.0F, 1.0F, 0.5F)),
        AABB(Vector3f(-3.0F, 0.0F, 7.0F), Vector3f(0.5F, 0.25F, 2.0F)),
    };
    const AABB whole(Vector3f::zero, Vector3f(1.0F, 1.0F, 1.0F));
    struct Case
    {
        const char* what;
        std::vector<int> subsets;
        AABB expected;
    };
    // Union of sub-meshes 0 and 2: x from -1 to 6, y from -1 to 3, z from -1 to 1.
    const AABB zeroAndTwo(Vector3f(2.5F, 1.0F, 0.0F), Vector3f(3.5F, 2.0F, 1.0F));
    const Case cases[] = {
        { "no subset indices: the mesh's box", {}, whole },
        { "three slots [2, 0, 2]: sub-meshes 2 and 0 only", { 2, 0, 2 }, zeroAndTwo },
        { "one slot [3]: exactly sub-mesh 3", { 3 }, boxes[3] },
        { "an index past the sub-meshes is skipped", { 2, 9, 0 }, zeroAndTwo },
        { "no index in range: the mesh's box", { 4 }, whole },
        { "a negative stored index is out of range too", { -1, 7 }, whole },
    };
    Mesh& mesh = MakeMesh(std::vector<AABB>(std::begin(boxes), std::end(boxes)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MeshRenderer& renderer = NewMeshRenderer(c.what);
        renderer.SetSharedMesh(&mesh);
        renderer.SetMaterialCount(std::max<int>(1, (int)c.subsets.size()));
        for (size_t slot = 0; slot < c.subsets.size(); ++slot)
            renderer.SetSubsetIndex((int)slot, c.subsets[slot]);
        const AABB bounds = LocalBounds(renderer);
        EXPECT_EQ(c.expected.GetCenter(), bounds.GetCenter());
        EXPECT_EQ(c.expected.GetExtent(), bounds.GetExtent());
    }

    MeshRenderer& none = NewMeshRenderer("None");
    const AABB bounds = LocalBounds(none);
    EXPECT_EQ(Vector3f::zero, bounds.GetCenter()) << "without a mesh: the zero box";
    EXPECT_EQ(Vector3f::zero, bounds.GetExtent());
}

// Static-batch data belongs to the mesh it was made for: a change of mesh
// drops it, the first resolution (after loading) keeps it.
TEST_F(MeshRendererTest, AChangeOfMeshClearsTheSubsetIndices_TheFirstResolutionKeepsThem)
{
    Mesh& first = MakeMesh({ AABB(), AABB(), AABB() });
    Mesh& second = MakeMesh({ AABB(), AABB(), AABB() });
    MeshRenderer& renderer = NewMeshRenderer("R");
    renderer.SetSubsetIndex(0, 2);
    renderer.SetSharedMesh(&first);
    ASSERT_EQ(1u, renderer.GetSubsetIndices().size());
    EXPECT_EQ(2, renderer.GetSubsetIndex(0));
    EXPECT_EQ(first.GetInstanceID(), renderer.GetStaticBatchIndex());

    renderer.SetSharedMesh(&first);
    EXPECT_EQ(1u, renderer.GetSubsetIndices().size()) << "the same mesh is no change";
    renderer.SetSharedMesh(&second);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(0, renderer.GetStaticBatchIndex()) << "no subset indices: not statically batched";
    EXPECT_EQ(0, renderer.GetMeshStaticBatchIndex());
}

// The renderer is a user of its cached mesh: edits reach it as dirty bounds
// (its scene node queued once), deletion as a dropped pointer, and leaving
// the mesh takes it off the mesh's list.
TEST_F(MeshRendererTest, MeshEditsMarkTheRendererDirty_DeletionDropsThePointerOnly)
{
    Mesh& mesh = MakeMesh();
    MeshRenderer& renderer = NewMeshRenderer("R");
    renderer.SetSharedMesh(&mesh);
    Renderer::UpdateAllRenderersInternal(true);
    ASSERT_TRUE(renderer.IsInScene());
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    scene.RecalculateDirtyBounds();
    LocalBounds(renderer);
    ASSERT_FALSE(renderer.IsTransformInfoDirty());
    const SceneNode& node = scene.GetRendererNode(renderer.GetSceneHandle());
    ASSERT_EQ(0, node.dirtyBounds);

    const Vector3f vertices[3] = { Vector3f(0.0F, 0.0F, 0.0F), Vector3f(4.0F, 0.0F, 0.0F), Vector3f(0.0F, 2.0F, 0.0F) };
    mesh.SetVertices(vertices, 3);
    mesh.SetVertices(vertices, 3);
    EXPECT_TRUE(renderer.IsTransformDirty());
    EXPECT_TRUE(renderer.IsBoundsDirty());
    EXPECT_EQ(1, node.dirtyBounds);
    scene.RecalculateDirtyBounds();
    mesh.RecalculateBounds();
    EXPECT_TRUE(renderer.IsBoundsDirty()) << "a bounds change reaches it too";
    EXPECT_EQ(Vector3f(2.0F, 1.0F, 0.0F), LocalBounds(renderer).GetCenter());

    ASSERT_EQ(1, (int)mesh.GetObjectUsers().size());
    const int meshID = mesh.GetInstanceID();
    DestroySingleObject(&mesh);
    EXPECT_EQ(nullptr, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(meshID, renderer.GetSharedMesh().GetInstanceID());
    EXPECT_FALSE(renderer.GetMeshUserNode().IsInList());

    Mesh& other = MakeMesh();
    renderer.SetSharedMesh(&other);
    ASSERT_EQ(1, (int)other.GetObjectUsers().size());
    renderer.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(0, (int)other.GetObjectUsers().size());
}

// A render node: the common part, renderer type 1, the small mesh ID, the
// static batch index and the 48-byte snapshot whose four references the
// queue's clean-up gives back.
TEST_F(MeshRendererTest, TheRenderNodeCarriesTheMeshSnapshot_ReleasedByTheCleanup)
{
    Mesh& mesh = MakeMesh({ AABB(), AABB() });
    mesh.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Mesh& streams = MakeMesh();
    MeshRenderer& renderer = NewMeshRenderer("R");
    renderer.SetMaterialCount(0);
    RenderNodeQueue queue;
    EXPECT_EQ(-1, renderer.AddAsRenderNode(queue, 0, -1, -1)) << "without a mesh";
    EXPECT_EQ(0, queue.size());

    renderer.SetSharedMesh(&mesh);
    renderer.SetAdditionalVertexStreams(&streams);
    const Vector3f edited[3] = { Vector3f(1.0F, 0.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), Vector3f(0.0F, 0.0F, 1.0F) };
    mesh.SetVertices(edited, 3);
    ASSERT_NE(0, mesh.GetMeshStateFlags() & Mesh::kMeshVerticesDirty);
    ASSERT_EQ(0, renderer.AddAsRenderNode(queue, 3, 4, -1));
    EXPECT_EQ(0, mesh.GetMeshStateFlags() & (Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty)) << "uploaded before the snapshot";
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 1);
    ASSERT_EQ(1, renderer.AddAsRenderNode(queue, 0, -1, -1));

    ASSERT_NE(0u, mesh.GetMeshID());
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const RenderNodeQueue::Node& node = queue[i];
        EXPECT_EQ(1, node.rendererType);
        EXPECT_EQ((int32_t)mesh.GetMeshID(), node.meshValue);
        EXPECT_EQ(i == 0 ? 0 : mesh.GetInstanceID(), node.meshInstanceID) << "the static batch index";
        EXPECT_EQ(&renderer, node.renderer);
        ASSERT_GE(node.rendererDataOffset, 0);
        ASSERT_LE((size_t)node.rendererDataOffset + sizeof(MeshRenderingData), queue.GetAdditionalDataSize());
        const MeshRenderingData& data = *reinterpret_cast<const MeshRenderingData*>(queue.GetAdditionalData() + node.rendererDataOffset);
        EXPECT_EQ(renderer.GetInstanceID(), data.m_RendererInstanceID);
        EXPECT_EQ(nullptr, data.m_Stream0Replacement);
        EXPECT_NE(nullptr, data.m_AdditionalSharedMeshData);
        EXPECT_NE(nullptr, data.m_AdditionalSharedRenderingData);
        EXPECT_EQ(&DrawUtil::DrawMeshRawFromNodeQueue, node.drawCallback);
        EXPECT_EQ(static_cast<RenderNodeQueue::DrawMultipleCallback*>(&RenderMultipleMeshes), node.drawMultipleCallback);
        EXPECT_EQ(&DrawUtil::CleanupDrawMeshRawFromNodeQueue, node.cleanupCallback);
    }
    EXPECT_EQ(3, queue[0].firstValue) << "the common part is flattened with the values passed on";
    EXPECT_EQ(4, queue[0].secondValue);
    EXPECT_EQ(2, RefCount(mesh));
    EXPECT_EQ(2, RenderingRefCount(mesh));
    EXPECT_EQ(2, RefCount(streams));
    EXPECT_EQ(2, RenderingRefCount(streams));

    // The snapshot outlives a change of the mesh: the nodes keep the block
    // they were built with, and the mesh edits a copy.
    const SharedMeshData* snapshot = reinterpret_cast<const MeshRenderingData*>(queue.GetAdditionalData() + queue[0].rendererDataOffset)->m_SharedMeshData;
    const Vector3f vertices[3] = {};
    mesh.SetVertices(vertices, 3);
    EXPECT_EQ(0, RefCount(mesh));
    EXPECT_EQ(2, snapshot->GetRefCount());
    queue.Cleanup();
    EXPECT_EQ(0, RefCount(mesh));
    EXPECT_EQ(0, RenderingRefCount(mesh));
    EXPECT_EQ(0, RefCount(streams));
    EXPECT_EQ(0, RenderingRefCount(streams));
}

// The immediate draw: one sub-mesh of the cached mesh (uploaded on the way),
// nothing without one.
TEST_F(MeshRendererTest, RenderDrawsTheSubMeshOfTheCachedMesh)
{
    Mesh& mesh = MakeMesh();
    mesh.SetSubMeshCount(2);
    const std::vector<uint32_t> first = { 0, 1, 2 }, second = { 2, 1, 0 };
    ASSERT_TRUE(mesh.SetIndices(first.data(), 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh.SetIndices(second.data(), 3, 1, kPrimitiveTriangles));
    MeshRenderer& renderer = NewMeshRenderer("R");
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    m_Device.SetCopyDrawnBytes(true);
    renderer.Render(0, channels);
    EXPECT_TRUE(m_Device.GetDraws().empty()) << "without a mesh";

    renderer.SetSharedMesh(&mesh);
    renderer.Render(1, channels);
    ASSERT_EQ(1u, m_Device.GetDraws().size());
    EXPECT_EQ((std::vector<uint16_t>{ 2, 1, 0 }), m_Device.GetDraws()[0].indices);
}
} // namespace

#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// A filter as files of the older layout stored it.
struct OldMeshFilterLayout
{
    PPtr<Zuvev::GameObject> gameObject;
    PPtr<Mesh> lodMesh;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(lodMesh, "m_LodMesh");
    }
};

class MeshRendererFileTest : public MeshRendererTest
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
        MeshRendererTest::TearDown();
    }

    // An object as loading makes one: produced, not reset.
    template<class T>
    T& Produce()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(object);
        m_Made.push_back(object);
        return *static_cast<T*>(object);
    }

    // The last field of the class's type tree.
    template<class T>
    static void ExpectLastField(T& object, const char* name, uint32_t meta)
    {
        TypeTree tree;
        GenerateTypeTree(object, tree, 0);
        TypeTreeIterator last;
        for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
            last = child;
        ASSERT_FALSE(last.IsNull());
        EXPECT_EQ(std::string(name), std::string(last.Name().m_Str));
        EXPECT_EQ(std::string("PPtr<Mesh>"), std::string(last.Type().m_Str));
        EXPECT_EQ(meta, (uint32_t)last.GetNode()->m_MetaFlag);
    }

    std::vector<Object*> m_Made;
};

TEST_F(MeshRendererFileTest, BothClassesRoundTripThroughWrittenFiles)
{
    Mesh& mesh = MakeMesh();
    Mesh& streams = MakeMesh();
    MeshFilter& filter = Produce<MeshFilter>();
    MeshRenderer& renderer = Produce<MeshRenderer>();
    ExpectLastField(filter, "m_Mesh", 0x800);
    ExpectLastField(renderer, "m_AdditionalVertexStreams", 1);
    filter.SetSharedMesh(&mesh);
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(1, 0);
    renderer.SetAdditionalVertexStreams(&streams);
    renderer.SetSharedMesh(&mesh);

    ScopedLocalIDTable table({ { 3, mesh.GetInstanceID() }, { 4, streams.GetInstanceID() } });
    for (bool bigEndian : { false, true })
    {
        for (bool typeTrees : { true, false })
        {
            SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (typeTrees ? ", type trees" : ", no type trees"));
            SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
            writer.SetTypeTrees(typeTrees);
            writer.AddObject(filter, 1);
            writer.AddObject(renderer, 2);
            writer.MapInstanceID(mesh.GetInstanceID(), 0, 3);
            writer.MapInstanceID(streams.GetInstanceID(), 0, 4);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
            SerializedFilePtr file;
            ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

            MeshFilter& readFilter = Produce<MeshFilter>();
            MeshRenderer& readRenderer = Produce<MeshRenderer>();
            bool changed = false;
            file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, readFilter);
            file->ReadObject(2, kCreateObjectDefault, false, nullptr, &changed, readRenderer);
            EXPECT_EQ(mesh.GetInstanceID(), readFilter.GetSharedMesh().GetInstanceID());
            EXPECT_EQ(&streams, readRenderer.GetAdditionalVertexStreams());
            EXPECT_EQ(2, readRenderer.GetMaterialCount());
            EXPECT_EQ(0, readRenderer.GetSubsetIndex(1));
            EXPECT_EQ(0, readRenderer.GetSharedMesh().GetInstanceID()) << "the shared mesh is not stored";
        }
    }
}

// Files of the older layout named the filter's mesh "m_LodMesh".
TEST_F(MeshRendererFileTest, TheOlderFieldNameLoadsAsTheMesh)
{
    Mesh& mesh = MakeMesh();
    OldMeshFilterLayout stored;
    stored.lodMesh = &mesh;
    ScopedLocalIDTable table(std::map<int64_t, int>{ { 2, mesh.GetInstanceID() } });
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, "MeshFilter", MeshFilter::GetClassIDStatic(), 1);
    writer.MapInstanceID(mesh.GetInstanceID(), 0, 2);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    MeshFilter& read = Produce<MeshFilter>();
    bool changed = false;
    file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, read);
    EXPECT_EQ(mesh.GetInstanceID(), read.GetSharedMesh().GetInstanceID());
}
} // namespace
