// The lightmap settings over scenes loaded through the scene manager from
// files the data writer made: additive merges with their index shifts, the
// unloads that cut a scene's share out, the realtime GI sync calls; and the
// settings' own values (decode vectors, old data, the lightmap limit, the
// barycentric weights of the light-probe interpolation).
#include "Runtime/Camera/LightmapSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/PreloadManager/SceneLoadTestFixture.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Word.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
// Records what the lightmap settings ask of realtime GI.
class RecordingGI : public IRazeradov
{
public:
    void FastUpdateEmissive(Renderer*, const ColorRGBAf&) override {}
    void SyncRuntimeData(int sceneHandle) override { calls.push_back(std::to_string(sceneHandle)); }
    void SyncRuntimeData(const char* name) override { calls.push_back(std::string("name:") + name); }
    std::vector<std::string> calls;
};

// What a written scene holds: lightmaps, GI systems (one renderer and one
// atlas each, the renderers listed first), and renderers with their indices.
struct SceneContent
{
    int lightmaps = 0;
    int mode = 1;
    int systems = 0;
    struct Indices
    {
        uint16_t baked;
        uint16_t realtime;
        bool enabled;
    };
    std::vector<Indices> renderers;
    bool lightProbes = false;
};

class LightmapSceneTest : public SceneLoadTestFixture
{
protected:
    void SetUp() override
    {
        EnsureSceneInitialized();
        ManagerContextInitializeClasses();
        SceneLoadTestFixture::SetUp();
        SetIRazeradov(&m_GI);
    }

    void TearDown() override
    {
        SetIRazeradov(nullptr);
        SceneLoadTestFixture::TearDown();
    }

    // "level<index>" with its renderers on the roots "Lit0", "Lit1", ..., and
    // an empty "sharedassets<index>.assets".
    void WriteScene(int index, const SceneContent& content)
    {
        SerializedFileWriter scene;
        int64_t local = 1;
        std::vector<Renderer*> renderers;
        for (const SceneContent::Indices& indices : content.renderers)
        {
            GameObject* go = MakeGameObject(Format("Lit%d", (int)renderers.size()).c_str());
            Renderer* renderer = Make<Renderer>(SpriteRenderer::GetClassIDStatic());
            Attach(*go, *renderer);
            renderer->m_LightmapIndices.staticIndex = indices.baked;
            renderer->m_LightmapIndices.realtimeIndex = indices.realtime;
            if (!indices.enabled)
                renderer->SetEnabled(false);
            scene.AddObject(*go, local++);
            scene.AddObject(go->GetComponentTransform(), local++);
            scene.AddObject(*renderer, local++);
            renderers.push_back(renderer);
        }
        LightmapSettings* settings = Make<LightmapSettings>(LightmapSettings::GetClassIDStatic());
        dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
        lightmaps.resize_initialized((size_t)content.lightmaps);
        settings->SetLightmaps(lightmaps);
        settings->SetLightmapsMode(content.mode);
        RazeradovSceneMapping& mapping = settings->GetRazeradovSceneMapping();
        for (int s = 0; s < content.systems; ++s)
        {
            RazeradovRendererInformation renderer;
            renderer.renderer = PPtr<Object>(renderers[(size_t)s]);
            renderer.systemId = s;
            mapping.GetRenderersForWriting().push_back(renderer);
            RazeradovSystemInformation system;
            system.rendererIndex = (uint32_t)s;
            system.rendererSize = 1;
            system.atlasIndex = s;
            mapping.GetSystemsForWriting().push_back(system);
            RazeradovSystemAtlasInformation atlas;
            atlas.firstSystemId = s;
            mapping.GetSystemAtlasesForWriting().push_back(atlas);
        }
        if (content.lightProbes)
        {
            scene.AddExternal("probes.assets");
            scene.MapInstanceID(999999, 1, 1);
            settings->SetLightProbesInstanceID(999999);
        }
        scene.AddObject(*settings, local++);
        Write(scene, Format("level%d", index));

        SerializedFileWriter shared;
        shared.AddObject(*Make<PreloadData>(PreloadData::GetClassIDStatic()), 1);
        Write(shared, Format("sharedassets%d.assets", index));
    }

    // Loads the scene and waits for it.
    ZuvevScene* Load(int index, RuntimeSceneManager::LoadingMode mode)
    {
        ZuvevScene* scene = nullptr;
        LoadSceneOperation* operation = SceneLoadTestFixture::Load(index, mode, scene);
        RunFrames(*operation, 2000);
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        return scene;
    }

    // The indices of the scene's n-th renderer.
    static LightmapIndices IndicesOf(ZuvevScene* scene, int n)
    {
        for (ListNode<Transform>& node : scene->GetRoots())
        {
            GameObject* go = node.GetData()->GetGameObjectPtr();
            if (Format("Lit%d", n) != go->GetName())
                continue;
            BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(go->GetComponentPtrAtIndex(1));
            EXPECT_NE(nullptr, renderer);
            return renderer != nullptr ? renderer->m_LightmapIndices : LightmapIndices();
        }
        ADD_FAILURE() << "no root " << n;
        return LightmapIndices();
    }

    static std::vector<std::vector<int>> Ranges(const SceneRanges& ranges)
    {
        std::vector<std::vector<int>> out;
        for (const SceneRange& range : ranges)
            out.push_back({ range.sceneHandle, range.firstIndex, range.count });
        return out;
    }

    RecordingGI m_GI;
};

std::vector<uint16_t> Pair(const LightmapIndices& indices)
{
    return { indices.staticIndex, indices.realtimeIndex };
}
}

TEST_F(LightmapSceneTest, AdditiveLoadsShiftTheirRenderers_AndUnloadingTheMiddleSceneShiftsEveryLiveRendererBack)
{
    WriteScene(0, { 5, 1, 1, { { 4, 0, true } } });
    WriteScene(1, { 3, 1, 1, { { 0, 0, true }, { 2, 0xFFFF, true }, { 0xFFFF, 0xFFFF, true } } });
    WriteScene(2, { 2, 1, 1, { { 1, 0, true }, { 0, 0xFFFF, false } } });
    ZuvevScene* first = Load(0, RuntimeSceneManager::kLoadFirstScene);
    ZuvevScene* middle = Load(1, RuntimeSceneManager::kLoadSceneAdditive);
    ZuvevScene* last = Load(2, RuntimeSceneManager::kLoadSceneAdditive);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, middle);
    ASSERT_NE(nullptr, last);
    const int h0 = first->GetHandle(), h1 = middle->GetHandle(), h2 = last->GetHandle();
    LightmapSettings& active = GetLightmapSettings();

    EXPECT_EQ(10u, active.GetLightmaps().size());
    EXPECT_EQ((std::vector<std::vector<int>>{ { h0, 0, 5 }, { h1, 5, 3 }, { h2, 8, 2 } }), Ranges(active.GetLightmapSceneRanges()));
    EXPECT_EQ((std::vector<std::vector<int>>{ { h0, 0, 1 }, { h1, 1, 1 }, { h2, 2, 1 } }), Ranges(active.GetRazeradovSceneMapping().GetSceneRanges()));
    EXPECT_EQ((std::vector<uint16_t>{ 4, 0 }), Pair(IndicesOf(first, 0)));
    EXPECT_EQ((std::vector<uint16_t>{ 5, 1 }), Pair(IndicesOf(middle, 0)));
    EXPECT_EQ((std::vector<uint16_t>{ 7, 0xFFFF }), Pair(IndicesOf(middle, 1)));
    EXPECT_EQ((std::vector<uint16_t>{ 0xFFFF, 0xFFFF }), Pair(IndicesOf(middle, 2)));
    EXPECT_EQ((std::vector<uint16_t>{ 9, 2 }), Pair(IndicesOf(last, 0)));
    EXPECT_EQ((std::vector<uint16_t>{ 8, 0xFFFF }), Pair(IndicesOf(last, 1)));
    EXPECT_EQ((std::vector<std::string>{ std::to_string(h0), std::to_string(h1), std::to_string(h2) }), m_GI.calls);

    ASSERT_TRUE(GetSceneManager().UnloadScene(middle));

    EXPECT_EQ((std::vector<std::vector<int>>{ { h0, 0, 5 }, { h2, 5, 2 } }), Ranges(active.GetLightmapSceneRanges()));
    EXPECT_EQ((std::vector<std::vector<int>>{ { h0, 0, 1 }, { h2, 1, 1 } }), Ranges(active.GetRazeradovSceneMapping().GetSceneRanges()));
    EXPECT_EQ((std::vector<uint16_t>{ 4, 0 }), Pair(IndicesOf(first, 0)));
    EXPECT_EQ((std::vector<uint16_t>{ 6, 1 }), Pair(IndicesOf(last, 0)));
    EXPECT_EQ((std::vector<uint16_t>{ 5, 0xFFFF }), Pair(IndicesOf(last, 1))) << "a disabled renderer is re-indexed too";
    EXPECT_EQ("name:", m_GI.calls.back());

    ASSERT_TRUE(GetSceneManager().UnloadScene(last));
    EXPECT_EQ((std::vector<std::vector<int>>{ { h0, 0, 5 } }), Ranges(active.GetLightmapSceneRanges()));
    EXPECT_EQ((std::vector<uint16_t>{ 4, 0 }), Pair(IndicesOf(first, 0))) << "unloading the last scene moves nothing";
    EXPECT_EQ(5u, m_GI.calls.size());
}

TEST_F(LightmapSceneTest, AnAdditiveSceneWithOnlyLightProbes_ReplacesTheActiveProbesAndNothingElse)
{
    WriteScene(0, { 2, 1, 0, { { 1, 0xFFFF, true } } });
    WriteScene(1, { 0, 2, 0, { { 0, 0xFFFF, true } }, true });
    Load(0, RuntimeSceneManager::kLoadFirstScene);
    LogCapture log;
    ZuvevScene* middle = Load(1, RuntimeSceneManager::kLoadSceneAdditive);
    ASSERT_NE(nullptr, middle);

    LightmapSettings& active = GetLightmapSettings();
    EXPECT_EQ(m_Persistent->GetInstanceIDFromPathAndFileID("probes.assets", 1), active.GetLightProbesInstanceID());
    EXPECT_NE(0, active.GetLightProbesInstanceID());
    EXPECT_EQ(2u, active.GetLightmaps().size());
    EXPECT_EQ(1u, active.GetLightmapSceneRanges().size());
    EXPECT_EQ((std::vector<uint16_t>{ 0, 0xFFFF }), Pair(IndicesOf(middle, 0)));
    EXPECT_FALSE(log.Contains("different lightmaps mode")) << "a scene without lightmaps merges nothing, so its mode is not compared";
    EXPECT_FALSE(active.AreLightProbesBaked());
    EXPECT_FALSE(active.HasLightProbeTetrahedra());
}

TEST_F(LightmapSceneTest, ADifferentLightmapsMode_IsReportedAndTheActiveModeStays)
{
    WriteScene(0, { 1, 1, 0, {} });
    WriteScene(1, { 1, 2, 0, {} });
    Load(0, RuntimeSceneManager::kLoadFirstScene);
    LogCapture log;
    Load(1, RuntimeSceneManager::kLoadSceneAdditive);
    EXPECT_TRUE(log.Contains("The loaded level has a different lightmaps mode than the current one. Current: 1. Loaded: 2. Will use: 1.")) << log.Text();
    EXPECT_EQ(1, GetLightmapSettings().GetLightmapsMode());
    EXPECT_EQ(2u, GetLightmapSettings().GetLightmaps().size());
}

namespace
{
class LightmapSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureSceneInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
    }
    template<class T>
    T* Make(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }
    LightmapSettings* WithLightmaps(int count)
    {
        LightmapSettings* settings = Make<LightmapSettings>(LightmapSettings::GetClassIDStatic());
        dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
        lightmaps.resize_initialized((size_t)count);
        settings->SetLightmaps(lightmaps);
        return settings;
    }
    std::vector<Object*> m_Objects;
};

int s_ColorSpace = kGammaColorSpace;
int TestColorSpace() { return s_ColorSpace; }
}

TEST_F(LightmapSettingsTest, TheLimitIsCheckedBeforeAnyIndexMoves_AndAShiftOntoTheReservedIndicesMeansNoLightmap)
{
    LightmapSettings* active = WithLightmaps(65530);
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, active);
    struct Case
    {
        int loadedLightmaps;
        uint16_t index;
        uint16_t expected;
        size_t lightmapsAfter;
        bool refused;
    };
    const Case cases[] = {
        { 4, 0, 0xFFFF, 65530, true },     // 65534 would pass the limit: nothing appended, the renderer unlit
        { 3, 2, 65532, 65533, false },     // exactly at the limit
        { 3, 4, 0xFFFF, 65533, false },    // an index past its scene's lightmaps would reach 0xFFFE
        { 3, 0xFFFE, 0xFFFE, 65533, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.loadedLightmaps << " lightmaps, index " << c.index);
        active->RemoveLightmaps(7);
        LightmapSettings* loaded = WithLightmaps(c.loadedLightmaps);
        Renderer* renderer = Make<Renderer>(SpriteRenderer::GetClassIDStatic());
        renderer->m_LightmapIndices.staticIndex = c.index;
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(*loaded);
        queue.Add(*renderer);
        LogCapture log;
        MergeLightmapData(7, queue);
        EXPECT_EQ(c.refused, log.Contains("Can't append 4 lightmaps, since that would exceed the 65533 lightmaps limit. "));
        EXPECT_EQ(c.expected, renderer->m_LightmapIndices.staticIndex);
        EXPECT_EQ(c.lightmapsAfter, active->GetLightmaps().size());
    }
}

TEST_F(LightmapSettingsTest, DecodeValues_OfTheUsageAndColourSpace)
{
    SetActiveColorSpaceQuery(&TestColorSpace);
    LightmapSettings* settings = WithLightmaps(0);
    s_ColorSpace = kGammaColorSpace;
    EXPECT_EQ(GetTextureDecodeValues(0, 0), settings->GetLightmapDecodeValues());
    EXPECT_EQ(Vector4f(5.0F, 0.45454547F, 0.0F, 0.0F), LightmapSettings::GetRealtimeLightmapDecodeValues());
    s_ColorSpace = kLinearColorSpace;
    EXPECT_EQ(GetTextureDecodeValues(0, 0), settings->GetLightmapDecodeValues());
    EXPECT_EQ(Vector4f(5.0F, 1.0F, 0.0F, 0.0F), LightmapSettings::GetRealtimeLightmapDecodeValues());
    SetActiveColorSpaceQuery(nullptr);
}

namespace
{
// A version 1 file: lightmaps and a mode, no GI settings.
struct StoredVersion1
{
    dynamic_array<LightmapData> m_Lightmaps{ kMemTempAlloc };
    int m_LightmapsMode = 2;
    static const char* GetTypeString() { return "Base"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Lightmaps, "m_Lightmaps");
        transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    }
};
}

TEST_F(LightmapSettingsTest, AVersion1File_HasBakedLightmapsOnRealtimeOffAndMode1_AndAMissingTextureIsBlack)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    builtintex::GenerateBuiltinTextures();
    StoredVersion1 stored;
    stored.m_Lightmaps.resize_initialized(2);
    TypeTree tree;
    GenerateTypeTreeOf(stored, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(stored);
    LightmapSettings* settings = Make<LightmapSettings>(LightmapSettings::GetClassIDStatic());
    settings->GetGISettingsForWriting().m_EnableRealtimeLightmaps = true;
    ObjectFields<LightmapSettings> fields{ *settings };
    SafeReadFromBytes(bytes, tree, fields);
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);

    EXPECT_EQ(1, settings->GetLightmapsMode());
    EXPECT_TRUE(settings->GetGISettings().m_EnableBakedLightmaps);
    EXPECT_FALSE(settings->GetGISettings().m_EnableRealtimeLightmaps);
    ASSERT_EQ(2u, settings->GetLightmaps().size());
    EXPECT_NE(0, builtintex::GetBlackTextureID());
    EXPECT_EQ(builtintex::GetBlackTextureID(), settings->GetLightmapTextureIDs(1).lightmap);
    EXPECT_EQ(builtintex::GetBlackTextureID(), settings->GetLightmapTextureIDs(1).indirect);
    EXPECT_EQ(0, settings->GetLightmapTextureIDs(2).lightmap) << "past the table: the all-zero pair";
    builtintex::ForgetBuiltinTexturesForTests();
    SetGfxDevice(nullptr);
}

TEST_F(LightmapSettingsTest, TheStoredForm_Version6Fields_AndAWrittenManagerReadsBackEqual)
{
    LightmapSettings* written = WithLightmaps(2);
    written->SetLightmapsMode(2);
    written->GetGISettingsForWriting().m_AlbedoBoost = 3.0F;
    written->GetGISettingsForWriting().m_EnvironmentLightingMode = 1;
    written->GetGISettingsForWriting().m_EnableRealtimeLightmaps = false;
    ObjectFields<LightmapSettings> fields{ *written };
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    EXPECT_EQ(6, tree.Root().GetNode()->m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        bool aligned;
    };
    const Field expected[] = {
        { "m_RazeradovSceneMapping", "RazeradovSceneMapping", false },
        { "m_LightProbes", "PPtr<LightProbes>", false },
        { "m_Lightmaps", "vector", false },
        { "m_LightmapsMode", "int", true },
        { "m_GISettings", "GISettings", false },  // its last bool is aligned
        { "m_RuntimeCPUUsage", "int", false },
    };
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(expected));
        EXPECT_EQ(std::string(expected[index].name), std::string(child.Name().m_Str));
        EXPECT_EQ(std::string(expected[index].type), std::string(child.Type().m_Str));
        const uint32_t meta = (uint32_t)child.GetNode()->m_MetaFlag;
        EXPECT_EQ(0u, meta & ~(uint32_t)(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag)) << expected[index].name;
        EXPECT_EQ(expected[index].aligned, (meta & kAlignBytesFlag) != 0) << expected[index].name;
        if (std::string(child.Name().m_Str) == "m_GISettings")
        {
            EXPECT_EQ(2, child.GetNode()->m_Version);
            EXPECT_NE(0, child.Children().Last().GetNode()->m_MetaFlag & kAlignBytesFlag);
        }
    }
    EXPECT_EQ(std::size(expected), index);

    LightmapSettings* read = Make<LightmapSettings>(LightmapSettings::GetClassIDStatic());
    ObjectFields<LightmapSettings> readFields{ *read };
    const std::vector<uint8_t> bytes = WriteToBytes(fields);
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, readFields));
    EXPECT_EQ(2u, read->GetLightmaps().size());
    EXPECT_EQ(2, read->GetLightmapsMode());
    EXPECT_EQ(3.0F, read->GetGISettings().m_AlbedoBoost);
    EXPECT_EQ(1u, read->GetGISettings().m_EnvironmentLightingMode);
    EXPECT_FALSE(read->GetGISettings().m_EnableRealtimeLightmaps);
    EXPECT_EQ(25, read->GetRuntimeCPUUsage());
}

namespace
{
// Version 1 of the GI settings stored whether environment lighting was dynamic.
struct StoredGIVersion1
{
    bool m_DynamicEnv = false;
    static const char* GetTypeString() { return "GISettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_DynamicEnv, "m_DynamicEnv");
    }
};
}

TEST(GISettings, Version1_TakesTheEnvironmentLightingModeFromItsDynamicFlag)
{
    for (bool dynamic : { true, false })
    {
        StoredGIVersion1 stored;
        stored.m_DynamicEnv = dynamic;
        TypeTree tree;
        GenerateTypeTreeOf(stored, tree);
        GISettings settings;
        settings.m_EnvironmentLightingMode = 7;
        SafeReadFromBytes(WriteToBytes(stored), tree, settings);
        EXPECT_EQ(dynamic ? 0u : 1u, settings.m_EnvironmentLightingMode);
        EXPECT_EQ(1.0F, settings.m_BounceScale) << "absent fields keep their defaults";
    }
}

TEST(LightProbeUtils, BarycentricWeights_AtTheVerticesAndCentroid_InEachProjection)
{
    const Vector3f xy[3] = { Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(0, 3, 0) };
    const Vector3f yz[3] = { Vector3f(1, 0, 0), Vector3f(1, 3, 0), Vector3f(1, 0, 3) };
    const Vector3f xz[3] = { Vector3f(0, 2, 0), Vector3f(0, 2, 3), Vector3f(3, 2, 0) };
    for (const Vector3f* triangle : { xy, yz, xz })
    {
        for (int v = 0; v < 3; ++v)
        {
            const Vector3f weights = LightProbeUtils::BarycentricCoordinates3DTriangle(triangle, triangle[v]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(i == v ? 1.0F : 0.0F, weights[i], 1e-6F) << "vertex " << v;
        }
        const Vector3f centroid = (triangle[0] + triangle[1] + triangle[2]) * (1.0F / 3.0F);
        const Vector3f weights = LightProbeUtils::BarycentricCoordinates3DTriangle(triangle, centroid);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(1.0F / 3.0F, weights[i], 1e-6F);
    }
    // A point off the yz plane projects along x: its x is dropped.
    const Vector3f weights = LightProbeUtils::BarycentricCoordinates3DTriangle(yz, Vector3f(7, 3, 0));
    EXPECT_NEAR(1.0F, weights.y, 1e-6F);
}
