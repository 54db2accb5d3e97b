#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"

using namespace SceneTest;

namespace
{
class RendererSlotTest : public SceneFixture
{
};

// Script calls reach the slot operations with any index: one outside the
// slots is refused with an error, never read or written out of bounds.
TEST_F(RendererSlotTest, SlotsOutsideTheListAreRefusedWithAnError)
{
    Renderer& renderer = Add<Renderer>(NewGameObject("R"), SpriteRenderer::GetClassIDStatic());
    renderer.SetMaterialCount(2);
    const int otherID = 12345;
    for (int slot : { -1, 2 })
    {
        LogCapture log;
        EXPECT_EQ(nullptr, static_cast<Zuvev::Material*>(renderer.GetMaterial(slot))) << slot;
        renderer.SetMaterial(PPtr<Zuvev::Material>(otherID), slot);
        EXPECT_EQ(2u, log.Count("is outside the renderer's 2 slots")) << slot;
        EXPECT_EQ(2, renderer.GetMaterialCount()) << slot;
    }
    LogCapture log;
    EXPECT_EQ(nullptr, renderer.GetAndAssignInstantiatedMaterial(-1, false));
    EXPECT_TRUE(log.Contains("material slot -1 is negative"));
}
} // namespace

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
class RendererSceneMembershipTest : public SceneFixture
{
protected:
    void TearDown() override
    {
        Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
        while (scene.IsPreventAddRemoveRenderer())
            scene.SetPreventAddRemoveRenderer(false);
        SceneFixture::TearDown();
        Renderer::UpdateAllRenderersInternal(true);
    }

    Renderer& NewRenderer(const char* name)
    {
        Zuvev::GameObject& go = NewGameObject(name);
        Renderer& renderer = Add<Renderer>(go, SpriteRenderer::GetClassIDStatic());
        renderer.SetLocalAABB(AABB(Vector3f::zero, Vector3f(1.0F, 1.0F, 1.0F)));
        return renderer;
    }

    static void RecordEvent(void*, void*, int eventCode) { Events().push_back("event " + std::to_string(eventCode)); }
};

TEST_F(RendererSceneMembershipTest, AnEnabledRendererEntersAtTheNextPendingUpdate_WithItsBoundsAndLayer)
{
    Renderer& renderer = NewRenderer("R");
    renderer.GetGameObject().SetLayer(5);
    renderer.GetComponentTransform().SetPosition(Vector3f(10.0F, 0.0F, 0.0F));
    renderer.SetEnabled(false);
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene()) << "enabling only queues";
    Renderer::UpdateAllRenderersInternal(true);
    ASSERT_TRUE(renderer.IsInScene());
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    EXPECT_EQ(5, scene.GetRendererNode(renderer.GetSceneHandle()).layer);
    EXPECT_EQ(Vector3f(10.0F, 0.0F, 0.0F), scene.GetRendererAABB(renderer.GetSceneHandle()).GetCenter());

    // A move queues the node once until the scene recalculates; the bounds follow.
    renderer.GetComponentTransform().SetPosition(Vector3f(20.0F, 0.0F, 0.0F));
    renderer.GetComponentTransform().SetPosition(Vector3f(30.0F, 0.0F, 0.0F));
    EXPECT_EQ(1, scene.GetRendererNode(renderer.GetSceneHandle()).dirtyBounds);
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(Vector3f(30.0F, 0.0F, 0.0F), scene.GetRendererAABB(renderer.GetSceneHandle()).GetCenter());

    renderer.GetGameObject().SetLayer(7);
    EXPECT_EQ(7, scene.GetRendererNode(renderer.GetSceneHandle()).layer);
}

TEST_F(RendererSceneMembershipTest, DisablingAVisibleRendererRemovesItAtOnce_MessageBeforeEvent)
{
    Renderer& renderer = NewRenderer("R");
    Add<Zuvev::Component>(renderer.GetGameObject(), kMonoBehaviour);
    renderer.AddEvent(&RecordEvent, nullptr);
    Renderer::UpdateAllRenderersInternal(true);
    ASSERT_TRUE(renderer.IsInScene());
    Events().clear();
    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    ASSERT_EQ(2u, Events().size());
    EXPECT_EQ("event 0", Events()[0]);
    EXPECT_NE(std::string::npos, Events()[1].find("OnBecameVisible"));
    Events().clear();

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    ASSERT_EQ(3u, Events().size());
    EXPECT_NE(std::string::npos, Events()[0].find("OnBecameInvisible"));
    EXPECT_EQ("event 1", Events()[1]);
    EXPECT_EQ("event 1", Events()[2]) << "the removal raises it once more";
    renderer.RemoveEvent(&RecordEvent, nullptr);
}

// During culling the scene refuses additions: the renderer waits in the
// next-frame list, which a custom cull's pass (false) leaves alone.
TEST_F(RendererSceneMembershipTest, ARefusedAdditionIsRetriedByTheNextFramesPass)
{
    Renderer& renderer = NewRenderer("R");
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    scene.SetPreventAddRemoveRenderer(true);
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_TRUE(renderer.IsInPendingList());
    scene.SetPreventAddRemoveRenderer(false);
    Renderer::UpdateAllRenderersInternal(false);
    EXPECT_FALSE(renderer.IsInScene()) << "a custom cull does not take the next-frame list";
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_TRUE(renderer.IsInScene());
}

// An awakening that finds the renderer needs no update (no active game
// object) takes it off the pending list: no pass handles it.
TEST_F(RendererSceneMembershipTest, NoUpdateNeeded_TakesTheRendererOffThePendingList)
{
    Renderer& renderer = NewRenderer("R");
    ASSERT_TRUE(renderer.IsInPendingList());
    renderer.UpdateManagerState(false);
    EXPECT_FALSE(renderer.IsInPendingList());
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_FALSE(renderer.IsInScene());
    renderer.UpdateManagerState(true);
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererSceneMembershipTest, SubsetIndicesFollowTheSlotCount)
{
    Renderer& renderer = NewRenderer("R");
    EXPECT_EQ(3, renderer.GetSubsetIndex(3)) << "an empty list maps each slot to itself";
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(5, 0);
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1 }), std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSubsetIndex(1, 0);
    renderer.SetMaterialCount(4);
    EXPECT_EQ((std::vector<uint32_t>{ 1, 0, 2, 3 }), std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
}

TEST_F(RendererSceneMembershipTest, LayeringKeyBiasesLayerValueAndOrder)
{
    Renderer& renderer = NewRenderer("R");
    const struct { int16_t value, order; uint32_t key; } cases[] = {
        { 0, 0, 0x80008000u }, { -1, -1, 0x7FFF7FFFu }, { 1, 0, 0x80018000u },
    };
    for (const auto& c : cases)
    {
        renderer.SetSortingLayerValue(c.value);
        renderer.SetSortingOrder(c.order);
        renderer.UpdateGlobalLayeringData();
        EXPECT_EQ(c.key, renderer.m_GlobalLayeringData) << c.value << " " << c.order;
    }
}
} // namespace

#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
// The stored form is a file format: names, types, meta flags and alignment.
TEST_F(RendererSceneMembershipTest, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Renderer& renderer = NewRenderer("R");
    TypeTree tree;
    GenerateTypeTree(renderer, tree, 0);
    const ExpectedTypeTreeField expected[] = {
        { "m_GameObject", "PPtr<GameObject>", 0x10041, false },
        { "m_Enabled", "bool", 1, true },
        { "m_CastShadows", "UInt8", 0, false },
        { "m_ReceiveShadows", "bool", 0, true },
        { "m_LightmapIndex", "UInt16", 0x800001, false },
        { "m_LightmapIndexDynamic", "UInt16", 0x800001, false },
        { "m_LightmapTilingOffset", "Vector4f", 0x800001, false },
        { "m_LightmapTilingOffsetDynamic", "Vector4f", 0x800001, false },
        { "m_Materials", "vector", 0, false },
        { "m_SubsetIndices", "vector", 1, false },
        { "m_StaticBatchRoot", "PPtr<Transform>", 1, false },
        { "m_UseLightProbes", "bool", 0, true },
        { "m_ReflectionProbeUsage", "int", 0, false },
        { "m_ProbeAnchor", "PPtr<Transform>", 0, true },
        { "m_SortingLayerID", "int", 1, false },
        { "m_SortingOrder", "SInt16", 1, true },
    };
    // The renderer part comes first; the derived class's own fields follow it.
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull() && index < std::size(expected); child = child.Next(), ++index)
        ExpectTypeTreeField(expected[index], child, index);
    EXPECT_EQ(std::size(expected), index);
}

// A stored shadow-casting mode past the last one reads as the default, "on".
TEST_F(RendererSceneMembershipTest, AStoredShadowCastingModeOutOfRange_ReadsAsOn_WithAWarningNamingTheRenderer)
{
    Renderer& stored = NewRenderer("Stored");
    Renderer& read = NewRenderer("Read");
    for (int mode : { 4, 200, (int)kShadowCastingShadowsOnly })
    {
        stored.SetShadowCastingMode((ShadowCastingMode)mode);
        const std::vector<uint8_t> bytes = WriteToBytes(stored);
        Zuvev::GameObject* own = read.GetGameObjectPtr();
        LogCapture log;
        ReadFromBytes<false>(bytes, read);
        // The stored game object came with the data (and names the warning); the renderer stays on its own.
        read.SetGameObjectInternal(own);
        const bool inRange = mode <= kShadowCastingShadowsOnly;
        EXPECT_EQ(inRange ? mode : (int)kShadowCastingOn, (int)read.GetShadowCastingMode()) << mode;
        EXPECT_EQ(!inRange, log.Contains("m_CastShadows of 'Stored' is out of range")) << mode << "\n" << log.Text();
    }
}

// Any light-probe usage but 1 is stored as false, and the written renderer
// keeps the 0 it stored.
TEST_F(RendererSceneMembershipTest, ALightProbeUsageOfTwoIsWrittenAsFalseAndBecomesZero)
{
    Renderer& fixed = NewRenderer("Fixed");
    Renderer& off = NewRenderer("Off");
    fixed.m_LightProbeUsage = 2;
    off.m_LightProbeUsage = 0;
    const std::vector<uint8_t> written = WriteToBytes(fixed, kIsCloningObject);
    EXPECT_EQ(0, fixed.m_LightProbeUsage);
    EXPECT_EQ(WriteToBytes(off, kIsCloningObject), written);
}
} // namespace

namespace
{
TEST_F(RendererSceneMembershipTest, TheSameSlotCountLeavesTheNodeClean_TheWillRenderByteFollowsTheScripts)
{
    Renderer& renderer = NewRenderer("R");
    renderer.SetMaterialCount(2);
    Renderer::UpdateAllRenderersInternal(true);
    ASSERT_TRUE(renderer.IsInScene());
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    SceneNode& node = scene.GetRendererNode(renderer.GetSceneHandle());
    renderer.SetMaterialCount(2);
    EXPECT_EQ(0, node.dirtyBounds);
    EXPECT_FALSE(renderer.IsBoundsDirty());
    renderer.SetMaterialCount(3);
    EXPECT_EQ(1, node.dirtyBounds);
    scene.RecalculateDirtyBounds();

    renderer.SupportedMessagesDidChange(1 << 4);
    EXPECT_EQ(1, node.needsCullCallback);
    renderer.SupportedMessagesDidChange(0);
    EXPECT_EQ(0, node.needsCullCallback);
}

TEST_F(RendererSceneMembershipTest, ARendererOfALODGroupCarriesItsLevelsAndLeavesTheGroupsCache)
{
    Renderer& renderer = NewRenderer("R");
    Renderer& other = NewRenderer("Other");
    LODGroup group;
    group.m_LODGroupIndex = 4;
    group.m_LevelCount = 3;
    group.m_LevelRenderers[0].push_back(renderer.GetInstanceID());
    group.m_LevelRenderers[2].push_back(renderer.GetInstanceID());
    group.m_CachedRenderers.push_back(&renderer);
    group.m_CachedRenderers.push_back(&other);
    renderer.SetLODGroup(&group);
    other.SetLODGroup(&group);
    Renderer::UpdateAllRenderersInternal(true);
    ASSERT_TRUE(renderer.IsInScene());
    const SceneNode& node = Zuvev::GetRendererScene().GetRendererNode(renderer.GetSceneHandle());
    EXPECT_EQ(4, node.lodGroup);
    EXPECT_EQ(0x5u, node.lodIndexMask);
    EXPECT_EQ(0, node.lodIndexIndex);

    DestroyObjectHighLevel(&renderer);
    ASSERT_EQ(1u, group.m_CachedRenderers.size());
    EXPECT_EQ(&other, group.m_CachedRenderers[0]);
    other.SetLODGroup(nullptr);
}
} // namespace

namespace
{
TEST_F(RendererSceneMembershipTest, AWrittenRendererReadsBackEqual)
{
    Renderer& written = NewRenderer("Written");
    written.SetMaterialCount(2);
    written.SetMaterial(PPtr<Zuvev::Material>(4242), 1);
    written.SetSubsetIndex(0, 1);
    written.SetShadowCastingMode(kShadowCastingShadowsOnly);
    written.SetReceiveShadows(false);
    written.SetLightmapIndexDynamic(3);
    written.m_LightmapST = Vector4f(2.0F, 3.0F, 0.25F, 0.5F);
    written.m_ReflectionProbeUsage = 2;
    written.SetSortingLayerID(77);
    written.SetSortingOrder(-5);
    const std::vector<uint8_t> bytes = WriteToBytes(written, kIsCloningObject);

    Renderer& read = NewRenderer("Read");
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, read, kIsCloningObject));
    EXPECT_EQ(bytes, WriteToBytes(read, kIsCloningObject));
    EXPECT_EQ(2, read.GetMaterialCount());
    EXPECT_EQ(4242, read.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(1, read.GetSubsetIndex(0));
    EXPECT_EQ(kShadowCastingShadowsOnly, read.GetShadowCastingMode());
    EXPECT_EQ(77, read.GetSortingLayerID());
    EXPECT_EQ(-5, read.GetSortingOrder());
}
} // namespace

namespace
{
// A renderer whose own update queues it again once, as a derived renderer
// does when its update finds more to do.
class RequeueingRenderer : public SpriteRenderer
{
public:
    RequeueingRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : SpriteRenderer(label, mode) {}
    void UpdateRenderer() override
    {
        ++m_Updates;
        SpriteRenderer::UpdateRenderer();
        if (m_Requeue)
        {
            m_Requeue = false;
            UpdateManagerState(true);
        }
    }
    int m_Updates = 0;
    bool m_Requeue = true;
};

TEST_F(RendererSceneMembershipTest, ARendererRequeuedFromItsUpdateWaitsForTheNextFramesPass)
{
    Zuvev::GameObject& go = NewGameObject("R");
    RequeueingRenderer* renderer = CreateObjectFromCode<RequeueingRenderer>();
    go.GetComponentContainerInternal().push_back(Zuvev::GameObject::ComponentPair(renderer->GetClassID(), ImmediatePtr<Zuvev::Component>(renderer)));
    renderer->SetGameObjectInternal(&go);
    renderer->UpdateManagerState(true);

    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_EQ(1, renderer->m_Updates) << "not again in the same pass";
    EXPECT_TRUE(renderer->IsInScene());
    EXPECT_TRUE(renderer->IsInPendingList());
    Renderer::UpdateAllRenderersInternal(false);
    EXPECT_EQ(1, renderer->m_Updates) << "a custom cull leaves the next-frame list";
    Renderer::UpdateAllRenderersInternal(true);
    EXPECT_EQ(2, renderer->m_Updates);
    EXPECT_FALSE(Renderer::HasPendingUpdates());
}
} // namespace

#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/MaterialTestSupport.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
class RendererMaterialTest : public RendererSceneMembershipTest
{
protected:
    void SetUp() override
    {
        RendererSceneMembershipTest::SetUp();
        DadedoRoz::InitDadedoRoz();
        m_Device.SetTestPrograms(true);
        SetGfxDevice(&m_Device);
        m_Shader = MakeTestShader("Test/RendererMaterial", "_Glossiness (\"G\", Float) = 0.5");
        m_Shared = Zuvev::Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        RendererSceneMembershipTest::TearDown();
        for (Object* object : m_Instances)
            DestroySingleObject(object);
        DestroySingleObject(m_Shared);
        DestroySingleObject(m_Shader);
        SetGfxDevice(nullptr);
    }

    RecordingGfxDevice m_Device;
    Shader* m_Shader = nullptr;
    Zuvev::Material* m_Shared = nullptr;
    std::vector<Object*> m_Instances;
};

// What a script's "material" reads: the renderer's own copy, made on the
// first read and handed out again after; another renderer sharing the
// material gets a copy of its own, and the shared one stays in neither slot.
TEST_F(RendererMaterialTest, TheInstantiatedMaterialIsMadeOncePerRenderer)
{
    Renderer& first = NewRenderer("First");
    Renderer& second = NewRenderer("Second");
    for (Renderer* renderer : { &first, &second })
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Zuvev::Material>(m_Shared), 0);
    }
    Zuvev::Material* instance = first.GetAndAssignInstantiatedMaterial(0, true);
    ASSERT_NE(nullptr, instance);
    m_Instances.push_back(instance);
    EXPECT_NE(m_Shared, instance);
    EXPECT_EQ(instance, first.GetAndAssignInstantiatedMaterial(0, true)) << "read twice, one instance";
    EXPECT_EQ(instance, static_cast<Zuvev::Material*>(first.GetMaterial(0)));

    Zuvev::Material* other = second.GetAndAssignInstantiatedMaterial(0, true);
    ASSERT_NE(nullptr, other);
    m_Instances.push_back(other);
    EXPECT_NE(instance, other);
    EXPECT_NE(m_Shared, other);
    // An empty slot, and one past the list, which grows to hold it: copies of
    // the default material.
    Renderer& empty = NewRenderer("Empty");
    empty.SetMaterialCount(1);
    LogCapture log;
    for (int slot : { 0, 2 })
    {
        Zuvev::Material* copy = empty.GetAndAssignInstantiatedMaterial(slot, true);
        ASSERT_NE(nullptr, copy) << slot;
        m_Instances.push_back(copy);
        EXPECT_EQ(copy, static_cast<Zuvev::Material*>(empty.GetMaterial(slot))) << slot;
        EXPECT_EQ(copy, empty.GetAndAssignInstantiatedMaterial(slot, true)) << slot;
    }
    EXPECT_EQ(3, empty.GetMaterialCount());
    EXPECT_EQ(nullptr, static_cast<Zuvev::Material*>(empty.GetMaterial(1)));
    EXPECT_EQ("", log.Text());
}

// The render nodes of a frame keep the sheet they were built with; a write
// after that goes to a copy, and once the nodes are gone the renderer writes
// into its sheet in place again.
TEST_F(RendererMaterialTest, TheCustomSheetIsCopiedOnlyWhileARenderNodeHoldsIt)
{
    const DadedoRoz::FastPropertyName glossiness("_Glossiness");
    Renderer& renderer = NewRenderer("R");
    ShaderPropertySheet* sheet = &renderer.GetCustomPropertiesRememberToUpdateHash();
    sheet->SetFloat(glossiness, 0.25F);
    sheet->ComputeHash();
    EXPECT_EQ(sheet, &renderer.GetCustomPropertiesRememberToUpdateHash()) << "held by the renderer alone";

    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer.AddAsRenderNode(queue, 0, -1, -1));
    ASSERT_EQ(sheet, queue[0].customProperties);
    ShaderPropertySheet* copy = &renderer.GetCustomPropertiesRememberToUpdateHash();
    ASSERT_NE(sheet, copy);
    EXPECT_EQ(0.25F, copy->GetFloatAt(copy->FindFloatOffset(glossiness)));
    copy->SetFloat(glossiness, 0.75F);
    EXPECT_EQ(0.25F, sheet->GetFloatAt(sheet->FindFloatOffset(glossiness))) << "the node's sheet is untouched";
    EXPECT_EQ(sheet, queue[0].customProperties);

    queue.Cleanup();
    EXPECT_EQ(copy, &renderer.GetCustomPropertiesRememberToUpdateHash());
}
} // namespace

#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
// A renderer as a file that stored only some of its fields holds it.
struct PartialRendererLayout
{
    PPtr<Zuvev::GameObject> gameObject;
    bool enabled = false;
    std::vector<PPtr<Zuvev::Material> > materials = std::vector<PPtr<Zuvev::Material> >(2);
    int16_t sortingOrder = 9;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(materials, "m_Materials");
        transfer.Transfer(sortingOrder, "m_SortingOrder");
        transfer.Align();
    }
};

class RendererFileTest : public SceneFixture
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
        SceneFixture::TearDown();
    }

    // A sprite renderer as loading makes one: produced, not reset.
    Renderer& Produce()
    {
        Object* object = Object::Produce(SpriteRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(object);
        m_Made.push_back(object);
        return *static_cast<Renderer*>(object);
    }

    // Reads object 1 of the written file into the renderer as loading does.
    static void Load(SerializedFileWriter& writer, Renderer& renderer)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        bool changed = false;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, renderer);
        renderer.CheckConsistency();
        renderer.AwakeFromLoad(kDidLoadFromDisk);
    }

    std::vector<Object*> m_Made;
};

// Files of either byte order (a big-endian one is read with swapping), with
// and without type trees, load the renderer's stored fields as written.
TEST_F(RendererFileTest, AStoredRendererLoadsInEitherByteOrder)
{
    Renderer& written = Produce();
    written.SetMaterialCount(2);
    written.SetSubsetIndex(0, 1);
    written.SetShadowCastingMode(kShadowCastingShadowsOnly);
    written.SetReceiveShadows(false);
    written.m_LightmapIndices.staticIndex = 0x0102;
    written.SetLightmapIndexDynamic(0x0304);
    written.m_LightmapST = Vector4f(2.0F, 3.0F, 0.25F, 0.5F);
    written.m_LightmapSTDynamic = Vector4f(-1.0F, 0.5F, 8.0F, 16.0F);
    written.m_ReflectionProbeUsage = 0x01020304;
    written.m_LightProbeUsage = 0;
    written.SetSortingLayerID(0x0A0B0C0D);
    written.SetSortingOrder(-300);
    const std::vector<uint8_t> expected = WriteToBytes(written, kIsCloningObject);

    for (bool bigEndian : { false, true })
    {
        for (bool typeTrees : { true, false })
        {
            SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (typeTrees ? ", type trees" : ", no type trees"));
            SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
            writer.SetTypeTrees(typeTrees);
            writer.AddObject(written, 1);
            Renderer& read = Produce();
            Load(writer, read);
            EXPECT_EQ(expected, WriteToBytes(read, kIsCloningObject));
            EXPECT_EQ(0x0102, read.m_LightmapIndices.staticIndex);
            EXPECT_EQ(0x01020304, read.m_ReflectionProbeUsage);
            EXPECT_EQ(-300, read.GetSortingOrder());
            EXPECT_EQ(1, read.GetSubsetIndex(0));
        }
    }
}

// Fields a file did not store keep the renderer's defaults; those it did
// store are read by name.
TEST_F(RendererFileTest, FieldsAFileDidNotStoreTakeTheDefaults)
{
    PartialRendererLayout stored;
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, "SpriteRenderer", SpriteRenderer::GetClassIDStatic(), 1);
    Renderer& read = Produce();
    Load(writer, read);

    EXPECT_FALSE(read.GetEnabled());
    EXPECT_EQ(2, read.GetMaterialCount());
    EXPECT_EQ(9, read.GetSortingOrder());
    // The sprite renderer's own defaults: shadows and probes off.
    EXPECT_EQ(kShadowCastingOff, read.GetShadowCastingMode());
    EXPECT_FALSE(read.GetReceiveShadows());
    EXPECT_EQ(0xFFFF, read.m_LightmapIndices.staticIndex);
    EXPECT_EQ(0xFFFF, read.GetLightmapIndexDynamic());
    EXPECT_EQ(Vector4f(1.0F, 1.0F, 0.0F, 0.0F), read.m_LightmapST);
    EXPECT_EQ(Vector4f(1.0F, 1.0F, 0.0F, 0.0F), read.m_LightmapSTDynamic);
    EXPECT_TRUE(read.GetSubsetIndices().empty());
    EXPECT_EQ(0, read.m_ReflectionProbeUsage);
    EXPECT_EQ(0, read.m_LightProbeUsage);
    EXPECT_EQ(0, read.m_ProbeAnchor.GetInstanceID());
    EXPECT_EQ(0, read.GetSortingLayerID());
    EXPECT_EQ(0x80008009u, read.m_GlobalLayeringData) << "the layering key follows the stored order";
}
} // namespace
