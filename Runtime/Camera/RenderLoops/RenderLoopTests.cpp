#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
    std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

    // Logs its draws as "draw <name>".
    class LoggingRenderer : public CountingRenderer
    {
    public:
        explicit LoggingRenderer(const char* name) : m_Name(name) {}
        void Render(int, const ChannelAssigns&) override { Log().push_back("draw " + m_Name); }

    private:
        std::string m_Name;
    };

    // A camera at the origin looking along +z on a 64 x 64 screen, its render
    // loop, and cull results the tests fill with renderers.
    class RenderLoopTest : public CameraTest
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            SceneTest::EnsureSceneInitialized();
            SetRenderManagerPtr(&m_RenderManager);
            m_Screen.SetSize(64, 64);
            SetScreenManager(&m_Screen);
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_GameObjectID = gameObject.GetInstanceID();
            m_Camera = gameObject.QueryComponent<Camera>();
            m_Loop = CreateRenderLoop(*m_Camera);
            Log().clear();
            m_InstalledHooks = GetRenderLoopCameraHooks();
            SetRenderLoopCameraHooks(RenderLoopCameraHooks());
            SetManagerPtrInContext(ManagerContext::kQualitySettings, Track(CreateObjectFromCode<QualitySettings>()));
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, Track(CreateObjectFromCode<LightmapSettings>()));
        }
        void TearDown() override
        {
            SetRenderLoopCameraHooks(m_InstalledHooks);
            DeleteRenderLoop(m_Loop);
            for (LoggingRenderer* renderer : m_Renderers)
                delete renderer;
            if (Object* object = Object::IDToPointer(m_GameObjectID))
                DestroyObjectHighLevel(object);
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
            CameraTest::TearDown();
        }

        // A shader of one sub-shader with a pass per entry of passTags.
        Shader* MakePassesShader(const std::string& name, const std::vector<std::string>& passTags, const std::string& subShaderTags = "")
        {
            std::string text = "Shader \"" + name + "\" { SubShader { Tags { " + subShaderTags + " } ";
            for (const std::string& tags : passTags)
                text += "Pass { " + (tags.empty() ? std::string() : "Tags { " + tags + " } ") + "Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } ";
            text += "} }";
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(text);
            return shader;
        }
        Zuvev::Material* MaterialOf(Shader* shader, int customQueue = -1)
        {
            Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            material->SetCustomRenderQueue(customQueue);
            return material;
        }
        // A renderer at position with one slot per material (null: empty), visible.
        LoggingRenderer& AddRenderer(const char* name, const Vector3f& position, std::vector<Zuvev::Material*> materials)
        {
            LoggingRenderer* renderer = new LoggingRenderer(name);
            m_Renderers.push_back(renderer);
            renderer->m_Local = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
            renderer->MoveTo(position);
            for (Zuvev::Material* material : materials)
                renderer->m_Materials.push_back(PPtr<Zuvev::Material>(material));
            return *renderer;
        }
        // The cull results of every added renderer, with one light offset per node and the culled-light count.
        void Cull()
        {
            m_Results.nodes.clear();
            for (LoggingRenderer* renderer : m_Renderers)
            {
                VisibleNode node;
                static_cast<TransformInfo&>(node) = renderer->GetTransformInfo();
                node.renderer = renderer;
                m_Results.nodes.push_back(node);
            }
            m_Results.perNodeLightOffsets.clear();
            m_Results.perNodeLightOffsets.resize_initialized(m_Results.nodes.size() + 1, 0);
        }
        RenderObjectDataContainer& Objects(int list) { return m_Loop->m_Objects[list]; }
        void BuildLists()
        {
            Cull();
            m_Loop->PrepareFrame(false, m_Results.shaderReplaceData.replacementShader != nullptr);
            BuildRenderObjectLists(*m_Loop, m_Results);
        }
        Shader* PlainShader() { return MakePassesShader("Test/Plain", { "" }); }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        int m_GameObjectID = 0;
        Camera* m_Camera = nullptr;
        RenderLoop* m_Loop = nullptr;
        RenderLoopCameraHooks m_InstalledHooks;
        CullResults m_Results;
        std::vector<LoggingRenderer*> m_Renderers;
    };
}

TEST_F(RenderLoopTest, ObjectLists_OneRecordPerSlotSplitAtQueue2500)
{
    Shader* shader = PlainShader();
    Zuvev::Material* at2500 = MaterialOf(shader, 2500);
    Zuvev::Material* at2501 = MaterialOf(shader, 2501);
    // The default material has no shader of its own in tests (no built-in resources).
    Zuvev::Material::GetDefault()->SetShader(shader);
    AddRenderer("two slots", Vector3f(0, 0, 5), { at2500, nullptr });
    AddRenderer("transparent", Vector3f(0, 0, 6), { at2501 });
    AddRenderer("shadows only", Vector3f(0, 0, 7), { at2500 }).SetShadowCastingMode(kShadowCastingShadowsOnly);
    BuildLists();

    ASSERT_EQ(2u, Objects(0).size());
    ASSERT_EQ(1u, Objects(1).size());
    EXPECT_EQ(at2500, Objects(0)[0].material);
    EXPECT_EQ(2500, Objects(0)[0].queueIndex);
    // The empty slot draws with the default material, at its shader's queue.
    EXPECT_EQ(Zuvev::Material::GetDefault(), Objects(0)[1].material);
    EXPECT_EQ(1u, Objects(0)[1].sourceMaterialIndex);
    EXPECT_EQ(at2501, Objects(1)[0].material);
    EXPECT_EQ(kSubShaderIndexUnset, Objects(0)[0].subShaderIndex);
    EXPECT_EQ(&m_Results.nodes[1], Objects(1)[0].visibleNode);
    EXPECT_FLOAT_EQ(6.0F, Objects(1)[0].distanceAlongView);
}

TEST_F(RenderLoopTest, ObjectLists_AReplacementShaderDropsSlotsWithoutAMatchingSubShader)
{
    const int renderType = shadertag::GetShaderTagID("RenderType");
    Shader* replacement = MakePassesShader("Test/Replacement", { "" }, "\"RenderType\"=\"Opaque\"");
    Zuvev::Material* opaque = MaterialOf(MakePassesShader("Test/Opaque", { "" }, "\"RenderType\"=\"Opaque\""));
    Zuvev::Material* other = MaterialOf(MakePassesShader("Test/Other", { "" }, "\"RenderType\"=\"Other\""));
    AddRenderer("mixed", Vector3f(0, 0, 5), { other, opaque });
    m_Results.shaderReplaceData.replacementShader = replacement;
    m_Results.shaderReplaceData.replacementTagID = renderType;
    BuildLists();

    ASSERT_EQ(1u, Objects(0).size());
    EXPECT_EQ(opaque, Objects(0)[0].material);
    EXPECT_EQ(replacement, Objects(0)[0].shader);
    EXPECT_EQ(1u, Objects(0)[0].sourceMaterialIndex);
    EXPECT_EQ(0u, Objects(0)[0].subShaderIndex);
    EXPECT_TRUE(m_Loop->m_HasReplacementShader);
}

TEST_F(RenderLoopTest, ObjectLists_SortModeChoosesViewDepthOrSquaredDistance)
{
    AddRenderer("near", Vector3f(3, 0, 4), { MaterialOf(PlainShader()) });
    struct Case
    {
        int sortMode;
        bool orthographic;
        float distance;
    };
    const Case cases[] = {
        { 2, false, -4.0F },   // view depth on a perspective camera (view space looks down -z)
        { 1, true, -25.0F },   // negative squared distance on an orthographic one
        { 0, true, -4.0F },
        { 0, false, -25.0F },
    };
    for (const Case& c : cases)
    {
        m_Camera->SetTransparencySortMode(c.sortMode);
        m_Camera->SetOrthographic(c.orthographic);
        BuildLists();
        ASSERT_EQ(1u, Objects(0).size());
        EXPECT_FLOAT_EQ(c.distance, Objects(0)[0].distance) << "mode " << c.sortMode << " orthographic " << c.orthographic;
        EXPECT_FLOAT_EQ(4.0F, Objects(0)[0].distanceAlongView);
    }
}

TEST_F(RenderLoopTest, TempBuffers_TypeOneAnswersTheActiveTargetAndFramesClearTheSlots)
{
    RenderTexture* fake = reinterpret_cast<RenderTexture*>(&m_Results);  // never dereferenced
    AddRenderLoopTempBuffer(*m_Loop, 1, fake);
    AddRenderLoopTempBuffer(*m_Loop, 4, fake);
    AddRenderLoopTempBuffer(*m_Loop, 15, fake);  // no such slot
    EXPECT_EQ(RenderTexture::GetActive(0), GetRenderLoopTempBuffer(*m_Loop, 1));
    EXPECT_EQ(fake, GetRenderLoopTempBuffer(*m_Loop, 4));
    EXPECT_EQ(nullptr, GetRenderLoopTempBuffer(*m_Loop, 15));
    m_Loop->PrepareFrame(false, false);
    EXPECT_EQ(nullptr, GetRenderLoopTempBuffer(*m_Loop, 4));
}

TEST(ForwardRenderLoop, IsPassSuitable)
{
    enum { kNotLightmapped = 0, kLightmapped = 1 };
    struct Case
    {
        int type;
        bool lightmapped, rgbm, vertexLit, addLights, suitable;
    };
    const Case cases[] = {
        { 0, false, false, true, false, true },  { 1, false, false, true, false, true },  { 1, true, false, true, false, false },
        { 2, true, false, true, false, true },   { 2, true, true, true, false, false },   { 2, false, false, true, false, false },
        { 3, true, true, true, false, true },    { 3, true, false, true, false, false },  { 4, false, false, true, false, false },
        { 0, true, false, false, false, true },  { 4, true, false, false, false, true },  { 5, false, false, false, false, false },
        { 5, false, false, false, true, true },  { 1, false, false, false, false, false }, { 8, false, false, false, false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.suitable, IsPassSuitable(0, 0, c.type, c.lightmapped, c.rgbm, c.vertexLit, c.addLights))
            << "type " << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " vertex-lit " << c.vertexLit;
    // A required option the render options lack.
    EXPECT_FALSE(IsPassSuitable(0, 1, 0, false, false, false, false));
    EXPECT_TRUE(IsPassSuitable(1, 1, 0, false, false, false, false));
}

TEST_F(RenderLoopTest, ForwardPasses_RecordsPerSuitablePassAndObjectIndicesKept)
{
    Zuvev::Material* baseAndAdd =
        MaterialOf(MakePassesShader("Test/Lit", { "\"LightMode\"=\"ForwardBase\"", "\"LightMode\"=\"ForwardAdd\"" }));
    Zuvev::Material* shadowOnly = MaterialOf(MakePassesShader("Test/Caster", { "\"LightMode\"=\"ShadowCaster\"" }));
    Zuvev::Material* twoPasses = MaterialOf(MakePassesShader("Test/TwoPasses", { "", "" }));
    AddRenderer("lit", Vector3f(0, 0, 5), { baseAndAdd });
    AddRenderer("caster", Vector3f(0, 0, 6), { shadowOnly });
    AddRenderer("two", Vector3f(0, 0, 7), { twoPasses });
    BuildLists();
    m_Loop->m_CullResults = &m_Results;

    ForwardShaderRenderLoop loop(*m_Loop, Objects(0));
    loop.BuildPasses(false, false, 4, ActiveLights());
    const dynamic_array<RenderPassData>& passes = loop.GetPasses();
    ASSERT_EQ(3u, passes.size());
    // Base without additional lights: one record, first, not multi-pass.
    EXPECT_EQ(0, passes[0].objectIndex);
    EXPECT_EQ(kForwardPassForwardBase, passes[0].GetPassType());
    EXPECT_EQ(RenderPassData::kFirstPassBit, passes[0].data & (RenderPassData::kFirstPassBit | RenderPassData::kMultiPassBit));
    // The caster-only object has neither a forward nor a vertex-lit sub-shader.
    EXPECT_EQ(2, passes[1].objectIndex);
    EXPECT_EQ(2, passes[2].objectIndex);
    EXPECT_EQ(RenderPassData::kFirstPassBit | RenderPassData::kMultiPassBit, passes[1].data & 0xFF000000u);
    EXPECT_EQ(RenderPassData::kMultiPassBit | 1u, passes[2].data & 0xFF0000FFu);
    // Every object, drawn or not, has its lights block.
    EXPECT_EQ(0, loop.GetLightsBlock(1).addLightCount);
}

TEST_F(RenderLoopTest, ForwardPasses_VertexLitFallbackTakesThePassOfTheLightmapState)
{
    Zuvev::Material* vertexLit =
        MaterialOf(MakePassesShader("Test/VertexLit", { "\"LightMode\"=\"Vertex\"", "\"LightMode\"=\"VertexLM\"" }));
    AddRenderer("unlit", Vector3f(0, 0, 5), { vertexLit });
    AddRenderer("lightmapped", Vector3f(0, 0, 6), { vertexLit }).m_LightmapIndices.staticIndex = 0;
    BuildLists();

    ForwardShaderRenderLoop loop(*m_Loop, Objects(0));
    loop.BuildPasses(false, false, 4, ActiveLights());
    const dynamic_array<RenderPassData>& passes = loop.GetPasses();
    ASSERT_EQ(2u, passes.size());
    EXPECT_EQ(kForwardPassVertex, passes[0].GetPassType());
    EXPECT_EQ(0, passes[0].GetPassIndex());
    EXPECT_EQ(kForwardPassVertexLM, passes[1].GetPassType());
    EXPECT_EQ(1, passes[1].GetPassIndex());
    // The chosen sub-shader is written back into the records.
    EXPECT_EQ(0u, Objects(0)[0].subShaderIndex);
}

TEST_F(RenderLoopTest, ForwardPasses_TheLastNodeFindsItsLightsThroughTheExtraOffset)
{
    AddRenderer("a", Vector3f(0, 0, 5), {});
    AddRenderer("b", Vector3f(0, 0, 6), {});
    Cull();
    m_Results.culledLights.resize_initialized(3, CulledLight());
    const uint32_t offsets[] = { 0, 1, 3 };
    for (size_t i = 0; i < 3; ++i)
        m_Results.perNodeLightOffsets[i] = offsets[i];
    const CulledLight* lights = nullptr;
    int count = -1;
    GetNodeLightRange(m_Results, 1, lights, count);
    EXPECT_EQ(2, count);
    EXPECT_EQ(m_Results.culledLights.data() + 1, lights);
    // A table without the closing entry, or one pointing past the lights, gives none.
    m_Results.perNodeLightOffsets.resize_uninitialized(2);
    GetNodeLightRange(m_Results, 1, lights, count);
    EXPECT_EQ(0, count);
    m_Results.perNodeLightOffsets.resize_initialized(3, 9);
    GetNodeLightRange(m_Results, 1, lights, count);
    EXPECT_EQ(0, count);
}

namespace
{
    RenderObjectData SortObject(uint32_t layering, int queue, float distance, uint16_t priority)
    {
        RenderObjectData object = {};
        object.globalLayeringData = layering;
        object.queueIndex = (int16_t)queue;
        object.distance = distance;
        object.distanceSortPriority = priority;
        return object;
    }
    RenderPassData Pass(int object) { return RenderPassData{ nullptr, object, RenderPassData::kFirstPassBit }; }
}

TEST(ForwardRenderLoop, Sorters_LayeringBeforeQueueAndPrioritiesByList)
{
    // Layering key first, whatever the queues.
    const RenderObjectData layered[] = { SortObject(0x80018000u, 1000, 0, 0), SortObject(0x80008000u, 2000, 0, 0) };
    EXPECT_TRUE((RenderObjectSorter<true>{ layered, true }(Pass(1), Pass(0))));
    EXPECT_TRUE((RenderObjectSorter<false>{ layered, true }(Pass(1), Pass(0))));

    // Equal distance: transparent priorities smaller first, opaque greater first.
    const RenderObjectData priorities[] = { SortObject(0x80008000u, 2000, -4, 1), SortObject(0x80008000u, 2000, -4, 2) };
    EXPECT_TRUE((RenderObjectSorter<false>{ priorities, true }(Pass(0), Pass(1))));
    EXPECT_TRUE((RenderObjectSorter<true>{ priorities, true }(Pass(1), Pass(0))));

    // Transparent: farther (smaller distance) first.
    const RenderObjectData depths[] = { SortObject(0x80008000u, 3000, -1, 0), SortObject(0x80008000u, 3000, -100, 0) };
    EXPECT_TRUE((RenderObjectSorter<false>{ depths, true }(Pass(1), Pass(0))));
}

TEST(ForwardRenderLoop, Sorters_WithoutDistanceSortTheBucketNeverOrders)
{
    // Far object of the smaller lightmap key: with the bucket, nearer first;
    // without it (sort mode 2) the lightmap key decides.
    RenderObjectData objects[] = { SortObject(0x80008000u, 2000, -1.0F, 0), SortObject(0x80008000u, 2000, -10000.0F, 0) };
    objects[0].lightmapIndices.staticIndex = 5;
    objects[1].lightmapIndices.staticIndex = 1;
    // Negative distances: the greater bit pattern is the farther.
    EXPECT_TRUE((RenderObjectSorter<true>{ objects, true }(Pass(0), Pass(1))));
    EXPECT_TRUE((RenderObjectSorter<true>{ objects, false }(Pass(1), Pass(0))));
}

namespace
{
    void RecordRenderables(int first, int last, const CullResults&, ShaderPassContext&)
    {
        Log().push_back("renderables " + std::to_string(first) + "-" + std::to_string(last));
    }
    void RecordClear(Camera&) { Log().push_back("clear"); }
    void RecordSkybox(Camera&) { Log().push_back("skybox"); }
}

TEST_F(RenderLoopTest, DoRenderLoop_DrawsByQueueWithCameraRenderablesBetweenAndSetsAPassOncePerMaterial)
{
    RenderLoopCameraHooks hooks;
    hooks.drawCameraRenderables = &RecordRenderables;
    hooks.clearNoSkybox = &RecordClear;
    hooks.renderSkybox = &RecordSkybox;
    SetRenderLoopCameraHooks(hooks);
    Shader* shader = PlainShader();
    Zuvev::Material* geometry = MaterialOf(shader, 2000);
    Zuvev::Material* alphaTest = MaterialOf(shader, 2450);
    Zuvev::Material* transparent = MaterialOf(shader, 3000);
    AddRenderer("t", Vector3f(0, 0, 3), { transparent });
    AddRenderer("g1", Vector3f(0, 0, 5), { geometry });
    AddRenderer("a", Vector3f(0, 0, 4), { alphaTest });
    AddRenderer("g2", Vector3f(0, 0, 6), { geometry });
    Cull();

    const size_t passSetups = device.GetCalls(RecordingGfxDevice::kSetShadersThreadable).size();
    DoRenderLoop(*m_Loop, 1, m_Results, nullptr, false);
    const std::vector<std::string> expected = { "clear", "renderables 0-2000", "draw g1", "draw g2", "renderables 2001-2450", "draw a",
                                                "renderables 2451-2500", "skybox", "renderables 2501-3000", "draw t",
                                                "renderables 3001-4999" };
    EXPECT_EQ(expected, Log());
    // g1 and g2 share one pass set-up: three materials, three set-ups.
    EXPECT_EQ(3u, device.GetCalls(RecordingGfxDevice::kSetShadersThreadable).size() - passSetups);
    EXPECT_EQ(nullptr, m_Loop->m_CullResults);

    // Skipping camera renderables, and the deferred paths' forward fallback
    // that neither clears nor batches.
    // The legacy deferred loop finds no pre-pass sub-shader and leaves every object to it.
    Log().clear();
    InitRenderBufferManager();
    DoRenderLoop(*m_Loop, 2, m_Results, nullptr, true);
    const std::vector<std::string> deferred = { "draw g1", "draw g2", "draw a", "skybox", "draw t" };
    EXPECT_EQ(deferred, Log());
    GetRenderBufferManager().Cleanup();
    CleanupRenderBufferManager();
}

TEST_F(RenderLoopTest, DoRenderLoop_ASteadyFrameKeepsTheListStorage)
{
    Zuvev::Material* material = MaterialOf(PlainShader());
    for (int i = 0; i < 5; ++i)
        AddRenderer("r", Vector3f(0, 0, 5.0F + (float)i), { material, material });
    Cull();
    DoRenderLoop(*m_Loop, 1, m_Results, nullptr, false);
    const RenderObjectData* storage = Objects(0).data();
    const size_t capacity = Objects(0).capacity();
    ASSERT_EQ(10u, Objects(0).size());
    DoRenderLoop(*m_Loop, 1, m_Results, nullptr, false);
    EXPECT_EQ(storage, Objects(0).data());
    EXPECT_EQ(capacity, Objects(0).capacity());
    EXPECT_EQ(10u, Objects(0).size());
}

TEST(ForwardRenderLoop, PutAdditionalShadowLight_LocalLightsBeyondTheShadowDistanceGetNoMap)
{
    // Identity world to camera: view depth is -z.
    SharedLightData farPoint, nearPoint, sun;
    farPoint.m_Type = nearPoint.m_Type = kLightPoint;
    farPoint.m_Range = nearPoint.m_Range = 5.0F;
    farPoint.m_LocalToWorld.SetTranslate(Vector3f(0, 0, -60));   // nearest depth 55
    nearPoint.m_LocalToWorld.SetTranslate(Vector3f(0, 0, -50));  // nearest depth 45
    sun.m_Type = kLightDirectional;
    sun.m_LocalToWorld.SetTranslate(Vector3f(0, 0, -1000));
    ActiveLight farLight, nearLight, sunLight;
    farLight.light = &farPoint;
    nearLight.light = &nearPoint;
    sunLight.light = &sun;

    ForwardShadowMaps maps;
    const AABB first(Vector3f(0, 0, -10), Vector3f(1, 1, 1)), second(Vector3f(4, 0, -10), Vector3f(1, 1, 1));
    PutAdditionalShadowLight(first, farLight, Matrix4x4f::identity, 50.0F, maps);
    PutAdditionalShadowLight(first, nearLight, Matrix4x4f::identity, 50.0F, maps);
    PutAdditionalShadowLight(first, sunLight, Matrix4x4f::identity, 50.0F, maps);
    PutAdditionalShadowLight(second, nearLight, Matrix4x4f::identity, 50.0F, maps);
    ASSERT_EQ(2u, maps.size());
    EXPECT_EQ(&nearLight, maps[0].light);
    EXPECT_EQ(&sunLight, maps[1].light);
    // The second receiver grew the near light's map.
    EXPECT_FLOAT_EQ(-1.0F, maps[0].receiverBounds.GetMin().x);
    EXPECT_FLOAT_EQ(5.0F, maps[0].receiverBounds.GetMax().x);
    EXPECT_EQ(nullptr, maps[0].texture);
    EXPECT_EQ(nullptr, maps[0].jobHeader);
}
