#include "Runtime/Camera/RenderLoops/DeferredLighting.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/RenderLoops/DeferredTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

TEST(LightingLayers, TheFirstFourExcludedLayersGetStencilBitsThreeToZero)
{
    // Layers 1, 4, 5, 9 and 20 are excluded by some light.
    const LightingLayers layers((1u << 1) | (1u << 4) | (1u << 5) | (1u << 9) | (1u << 20));
    EXPECT_EQ(5, layers.count);
    EXPECT_EQ(3, layers.slots[1]);
    EXPECT_EQ(2, layers.slots[4]);
    EXPECT_EQ(1, layers.slots[5]);
    EXPECT_EQ(0, layers.slots[9]);
    EXPECT_EQ(-1, layers.slots[20]) << "a fifth layer gets no bit";
    EXPECT_EQ(-1, layers.slots[0]);

    struct Case
    {
        uint32_t cullingMask;
        uint32_t mask;
    };
    const Case cases[] = {
        { 0xFFFFFFFFu, 0 },                      // lights every layer: only the high bits are read
        { ~(1u << 4), 1u << 2 },                 // does not light layer 4
        { ~((1u << 1) | (1u << 9)), 0x8 | 0x1 },
        { ~(1u << 20), 0 },                      // the fifth layer cannot be excluded
        { ~(1u << 7), 0 },                       // a layer no light excludes has no bit
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask, LightMask(c.cullingMask, layers)) << std::hex << c.cullingMask;
}

TEST(DeferredLighting, LightBakeStates)
{
    struct Case
    {
        LightType type;
        bool lightmapped;
        int mode;
        int state;
    };
    const Case cases[] = {
        { kLightArea, false, 0, 2 }, { kLightPoint, false, 1, 0 }, { kLightPoint, true, 1, 1 },
        { kLightSpot, true, 0, 2 },  { kLightDirectional, true, 2, 2 },
    };
    for (const Case& c : cases)
    {
        SharedLightData light;
        light.m_Type = c.type;
        light.m_ActuallyLightmapped = c.lightmapped;
        light.m_Lightmapping = c.mode;
        EXPECT_EQ(c.state, GetLightmapState(light)) << "type " << c.type << " mode " << c.mode;
    }
}

TEST(DeferredLighting, ActiveLightsContextTakesVisibleLightsThenTheMainLight)
{
    SharedLightData directional, point, spot;
    directional.m_Type = kLightDirectional;
    point.m_Type = kLightPoint;
    spot.m_Type = kLightSpot;
    ActiveLights lights;
    lights.hasMainLight = true;
    for (const SharedLightData* data : { &directional, &point, &spot })
    {
        ActiveLight light;
        light.light = data;
        light.onScreen = data != &spot;
        lights.lights.push_back(light);
    }
    ActiveLightingContext context;
    SetupActiveLightsContext(context, lights, nullptr, nullptr, MinMaxAABB());
    ASSERT_EQ(1, context.count);
    EXPECT_EQ(&point, context.lights[0].light->light);
    EXPECT_EQ(&directional, context.mainLight.light->light);
    EXPECT_EQ(nullptr, context.mainLight.shadowJob) << "shadows are off";
    CleanupActiveLightsContext(context);
    EXPECT_EQ(nullptr, context.lights);
}

namespace
{
    RenderObjectData Record(Zuvev::Material* material, float distance)
    {
        RenderObjectData record = {};
        record.material = material;
        record.globalLayeringData = 0x80008000u;
        record.distance = distance;
        return record;
    }
}

TEST(DeferredObjectSorter, KeysInOrderAndEqualRecordsCompareFalseBothWays)
{
    // Material instance IDs only: the records are never dereferenced.
    RenderObjectData a = Record(nullptr, -4.0F), b = Record(nullptr, -4.0F);
    const RenderDeferredObjectSorter deferred{ true };
    EXPECT_FALSE(deferred(a, b));
    EXPECT_FALSE(deferred(b, a));

    // Same material: farther (larger distance) first; the queue and layering
    // key decide before the distance.
    b.distance = -1.0F;
    EXPECT_TRUE(deferred(b, a));
    a.queueIndex = -1;
    EXPECT_TRUE(deferred(a, b));
    b.globalLayeringData = 0x7FFF8000u;
    EXPECT_TRUE(deferred(b, a));
    // Statically batched records: the larger batch index first.
    RenderObjectData c = Record(nullptr, -4.0F), d = Record(nullptr, -4.0F);
    c.staticBatchIndex = 2;
    d.staticBatchIndex = 5;
    EXPECT_TRUE(deferred(d, c));

    // The pre-pass order breaks distance ties by priority, greater first.
    RenderObjectData e = Record(nullptr, -4.0F), f = Record(nullptr, -4.0F);
    e.distanceSortPriority = 1;
    f.distanceSortPriority = 3;
    const RenderDeferredObjectSorter prePass{ true, true };
    EXPECT_TRUE(prePass(f, e));
    EXPECT_FALSE(prePass(e, f));
    EXPECT_FALSE(deferred(f, e));
}

class DeferredLightTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        m_Pass.material = MaterialOf(MakePassesShader("Test/Light", { "", "" }));
        m_Pass.layers = &m_Layers;
        m_Pass.target = m_Target;
        m_Pass.noStencil = CreateNoStencilState(m_Device);
        m_Loop->PrepareFrame(false, false);
        // As inside the loops: passes record their stencil reference only.
        GetSharedPassContext().m_AllowStencilState = false;
        m_Device.ClearRecord();
    }
    void Draw(const SharedLightData& data, ActiveLight light, ShadowCachingData* cached = nullptr)
    {
        light.light = &data;
        LightingContext context;
        context.light = &light;
        context.cachedShadows = cached;
        RenderLightDeferred(*m_Loop, context, m_Pass, m_Target);
    }
    int QuadDraws() const { return m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers); }

    LightingLayers m_Layers{ 0 };
    DeferredLightPass m_Pass;
};

TEST_F(DeferredLightTest, PointLightCrossingOnlyTheNearPlaneDrawsItsBackFacesWithDepthGreater)
{
    SharedLightData point;
    point.m_Type = kLightPoint;
    point.m_Range = 2.0F;
    ActiveLight light;
    light.cullingMask = 0xFFFFFFFFu;
    light.reachesNearPlane = true;
    Draw(point, light);
    ASSERT_FALSE(m_Device.RasterSets().empty());
    EXPECT_EQ(kCullFront, m_Device.RasterSets().back().cullMode);
    EXPECT_EQ(5, m_Device.DepthSets().back().depthFunc);
    // No marking: one pass, reference 0x80, reading bit 7 only.
    const std::vector<StateRecordingDevice::StencilSet> stencils = m_Device.StencilSets();
    ASSERT_EQ(1u, stencils.size());
    EXPECT_EQ(0x80, stencils[0].reference);
    EXPECT_EQ(0x80, stencils[0].state.readMask);
    EXPECT_EQ(3, stencils[0].state.stencilFuncFront);
    EXPECT_EQ(0, QuadDraws()) << "the sphere mesh is missing without built-in resources";

    // Crossing both planes it becomes a quad over its screen rectangle, with back faces culled.
    m_Device.ClearRecord();
    light.reachesFarPlane = true;
    light.screenRect = Rectf(0.25F, 0.25F, 0.5F, 0.5F);
    Draw(point, light);
    EXPECT_EQ(kCullBack, m_Device.RasterSets().back().cullMode);
    EXPECT_EQ(4, m_Device.DepthSets().back().depthFunc);
    EXPECT_EQ(1, QuadDraws());
}

// The light meshes come from the built-in resources: two small meshes under
// their names, told apart by their index counts.
TEST_F(DeferredLightTest, PointLightTallerThanAQuarterOfTheScreenUsesTheIcosphere)
{
    ScopedScreenClearShader resources(false);
    // Marks the resources up for the rest of the run; the manager put back at
    // the end refuses lookups without a message, as before.
    InitializeAllResources();
    std::vector<int> made;
    const auto makeMesh = [&made](const char* name, int triangles) {
        const int id = GetBuiltinResourceManager().GetResourceInstanceID(Mesh::GetClassIDStatic(), name);
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::GetClassIDStatic(), id, kMemBaseObject, kCreateObjectDefault));
        made.push_back(id);
        mesh->Reset();
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->ResizeVertices(4, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
        const std::vector<uint32_t> indices = { 0, 1, 2, 0, 2, 3 };
        EXPECT_TRUE(mesh->SetIndices(indices.data(), (unsigned)triangles * 3, 0, kPrimitiveTriangles));
    };
    makeMesh("icosphere.fbx", 2);
    makeMesh("icosahedron.fbx", 1);
    InitLightMeshes();  // as the lighting pass does before its lights

    SharedLightData point;
    point.m_Type = kLightPoint;
    point.m_Range = 2.0F;
    ActiveLight light;
    light.cullingMask = 0xFFFFFFFFu;
    light.reachesNearPlane = true;  // no marking pass: the light pass alone draws the mesh
    const struct
    {
        float height;
        unsigned indexCount;
    } cases[] = { { 0.6F, 6 }, { 0.26F, 6 }, { 0.25F, 3 }, { 0.05F, 3 } };
    for (const auto& c : cases)
    {
        m_Device.ClearRecord();
        light.screenRect = Rectf(0.1F, 0.1F, 0.3F, c.height);
        Draw(point, light);
        ASSERT_EQ(1u, m_Device.GetDraws().size()) << "height " << c.height;
        EXPECT_EQ(c.indexCount, m_Device.GetDraws()[0].range.indexCount) << "height " << c.height;
    }
    CleanupDeferredLighting(nullptr);
    for (int id : made)
        if (Object* mesh = Object::IDToPointer(id))
            DestroySingleObject(mesh);
}

TEST_F(DeferredLightTest, MarkedVolumesAndBakeStatesChooseTheStencilPasses)
{
    m_Layers = LightingLayers(1u << 3);
    SharedLightData spot;
    spot.m_Type = kLightSpot;
    spot.m_Range = 5.0F;
    spot.m_CotanHalfSpotAngle = 1.0F;
    ActiveLight light;
    light.cullingMask = ~(1u << 3);  // excludes the one slotted layer: stencil bit 3
    Draw(spot, light);
    std::vector<StateRecordingDevice::StencilSet> stencils = m_Device.StencilSets();
    ASSERT_EQ(2u, stencils.size());
    // Marking flips bit 4 where the volume lies behind the scene, against the excluded layer's bit.
    EXPECT_EQ(0xC0 | 0x8, stencils[0].reference);
    EXPECT_EQ(0x10, stencils[0].state.writeMask);
    EXPECT_EQ(6, stencils[0].state.stencilFuncFront);
    EXPECT_EQ(5, stencils[0].state.stencilZFailOpFront);
    // The light pass reads the marks and clears them.
    EXPECT_EQ(0x80 | 0x10, stencils[1].reference);
    EXPECT_EQ(0x80 | 0x10 | 0x8, stencils[1].state.readMask);
    EXPECT_EQ(0x10, stencils[1].state.writeMask);
    EXPECT_EQ(1, stencils[1].state.stencilPassOpFront);

    // A light of bake state 2 is drawn twice, for the lightmapped pixels and then the others, unmarked.
    m_Device.ClearRecord();
    spot.m_Type = kLightArea;
    light.lightmapState = GetLightmapState(spot);  // as the light culling records it
    Draw(spot, light);
    stencils = m_Device.StencilSets();
    ASSERT_EQ(2u, stencils.size());
    EXPECT_EQ(0xC0, stencils[0].reference);
    EXPECT_EQ(0x80, stencils[1].reference);
    EXPECT_EQ(0x80 | 0x8, stencils[1].state.readMask);
    EXPECT_EQ(0xFF, stencils[1].state.writeMask);
}

TEST_F(DeferredLightTest, HardShadowQualityTurnsSoftShadowsHard)
{
    RenderTexture* shadowMap = Track(CreateObjectFromCode<RenderTexture>());
    shadowMap->SetWidth(32);
    shadowMap->SetHeight(32);
    ShadowCachingData cached;
    cached.shadowMap = shadowMap;
    SharedLightData spot;
    spot.m_Type = kLightSpot;
    spot.m_Range = 5.0F;
    spot.m_Shadows.m_Type = kShadowSoft;
    spot.m_Shadows.m_Strength = 0.75F;
    ActiveLight light;
    light.cullingMask = 0xFFFFFFFFu;
    light.reachesNearPlane = light.reachesFarPlane = true;

    const ShaderKeywordSet& keywords = GetSharedPassContext().m_Keywords;
    const int soft = keywords::Create("SHADOWS_SOFT");
    const int depth = keywords::Create("SHADOWS_DEPTH");
    struct Case
    {
        int quality;
        bool soft;
    };
    for (const Case& c : { Case{ 1, false }, Case{ 2, true } })
    {
        m_Pass.shadowQuality = c.quality;
        // Keywords are read after the light: the draw leaves them as the light pass used them.
        Draw(spot, light, &cached);
        EXPECT_EQ(c.soft, keywords.IsEnabled(soft)) << "quality " << c.quality;
        EXPECT_TRUE(keywords.IsEnabled(depth));
        EXPECT_FLOAT_EQ(0.25F, m_Device.GetBuiltinParamValues().GetVectorParam(BuiltinVectorIndex("_LightShadowData")).x);
    }
    SetNoShadowsKeywords(GetSharedPassContext());
}

TEST_F(DeferredLightTest, DepthIsResolvedOnlyOnOpenGLES3AndDesktopCore)
{
    const struct
    {
        GfxDeviceRenderer renderer;
        bool resolves;
    } cases[] = { { kGfxRendererOpenGLES3x, true }, { kGfxRendererOpenGLCore, true }, { kGfxRendererOpenGLES20, false }, { kGfxRendererMetal, false } };
    for (const auto& c : cases)
    {
        m_Device.SetRenderer(c.renderer);
        m_Loop->PrepareFrame(false, false);
        RenderTexture* depth = m_Target;
        TextureID id = 7;
        bool copied = false;
        ResolveDepthIntoTextureIfNeeded(m_Device, *m_Loop, kDepthFormat24, depth, id, copied);
        EXPECT_EQ(c.resolves, copied) << "renderer " << c.renderer;
        if (c.resolves)
        {
            EXPECT_EQ("Deferred Depth", TempName(5));
            EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, 5), depth);
            EXPECT_EQ(depth->GetTextureID(), id);
            GetRenderBufferManager().ReleaseTempBuffer(depth);
        }
        else
        {
            EXPECT_EQ(m_Target, depth);
            EXPECT_EQ(7, id);
        }
    }
}

TEST_F(DeferredLightTest, ForwardObjectsIntoDepthKeepReceiversWithAForwardSubShader)
{
    Zuvev::Material* forward = MaterialOf(MakePassesShader("Test/Forward", { "\"LightMode\"=\"ForwardBase\"" }));
    Zuvev::Material* unlit = MaterialOf(MakePassesShader("Test/Unlit", { "\"LightMode\"=\"Vertex\"" }));
    AddRenderer("receiver", Vector3f(0, 0, 5), forward);
    AddRenderer("not receiving", Vector3f(0, 0, 6), forward).SetReceiveShadows(false);
    AddRenderer("vertex lit", Vector3f(0, 0, 7), unlit);
    RenderObjectDataContainer& objects = BuildObjects();
    const RenderSurfaceHandle color = m_Target->GetColorSurfaceHandle(), depth = m_Target->GetDepthSurfaceHandle();
    EXPECT_EQ(1, RenderForwardObjectsIntoDepth(*m_Loop, m_Target, &objects, color, depth, false));
    EXPECT_EQ(3, RenderForwardObjectsIntoDepth(*m_Loop, m_Target, &objects, color, depth, true)) << "a wanted depth texture takes all";
    EXPECT_EQ(0, RenderForwardObjectsIntoDepth(*m_Loop, m_Target, nullptr, color, depth, true));
}

TEST_F(DeferredLightTest, DepthNormalsWithoutTheCombineShaderIsNull)
{
    m_Loop->PrepareFrame(false, false);
    EXPECT_EQ(nullptr, CombineDepthNormalsTexture(*m_Loop, m_Loop->m_Objects[0]));
    EXPECT_EQ("", TempName(4));
}
