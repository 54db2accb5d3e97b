#include "Runtime/Camera/Culling/PerObjectLightCulling.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Hand-made active lights (their records stay on the test's stack: the
    // list is never released) and renderers as visible nodes, culled on 0, 1
    // or 7 worker threads.
    class PerObjectLightCullingTest : public CameraTest, public ::testing::WithParamInterface<int>
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            systeminfo::SetProcessorCountOverride(GetParam() + 1);
            CreateJobSystem();
        }
        void TearDown() override
        {
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
            CameraTest::TearDown();
        }

        SharedLightData& Data(LightType type, const Vector3f& position, float range)
        {
            m_Data.push_back(std::make_unique<SharedLightData>());
            SharedLightData& data = *m_Data.back();
            data.m_Type = type;
            data.m_Range = range;
            data.m_Shadows.m_Type = kShadowNone;
            data.m_LocalToWorld.SetTranslate(position);
            data.m_WorldToLocal.SetTranslate(-position);
            data.Precalc();
            return data;
        }
        // Appends to the group the counts say is next: add the groups in order.
        ActiveLight& Add(const SharedLightData& data, float luminance, int renderMode = kLightRenderModeAuto, bool offScreen = false)
        {
            ActiveLight& light = *m_Lights.lights.push_back_construct();
            light.light = &data;
            light.type = data.m_Type;
            light.position = data.GetPosition();
            light.range = data.m_Range;
            light.luminance = luminance;
            light.renderMode = renderMode;
            light.cullingMask = 0xFFFFFFFFu;
            light.offScreen = offScreen;
            light.onScreen = !offScreen;
            const float infinity = std::numeric_limits<float>::infinity();
            light.bounds = data.m_Type == kLightDirectional ? AABB(Vector3f::zero, Vector3f(infinity, infinity, infinity))
                                                            : AABB(light.position, Vector3f(light.range, light.range, light.range));
            uint32_t* counts[4][2] = { { &m_Lights.numOnScreenSpotLights, &m_Lights.numOffScreenSpotLights },
                                       { &m_Lights.numDirLights, &m_Lights.numDirLights },
                                       { &m_Lights.numOnScreenPointLights, &m_Lights.numOffScreenPointLights },
                                       { nullptr, nullptr } };
            ++*counts[data.m_Type][offScreen ? 1 : 0];
            return light;
        }
        CountingRenderer& Renderer(const Vector3f& position, int layer = 0)
        {
            m_Renderers.push_back(std::make_unique<CountingRenderer>());
            CountingRenderer& renderer = *m_Renderers.back();
            renderer.m_Local = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
            renderer.m_Layer = layer;
            renderer.MoveTo(position);
            VisibleNode& node = *m_Nodes.push_back_construct();
            static_cast<TransformInfo&>(node) = renderer.GetTransformInfo();
            node.renderer = &renderer;
            node.hasOffScreenLights = true;
            return renderer;
        }
        void Cull(int renderingPath = 1)
        {
            JobFence fence;
            CullAllPerObjectLights(fence, renderingPath, m_Nodes.data(), (int)m_Nodes.size(), m_Lights, m_Culled, m_Offsets);
            SyncFence(fence);
        }
        std::vector<uint32_t> LightsOf(size_t node) const
        {
            std::vector<uint32_t> lights;
            for (uint32_t i = m_Offsets[node]; i < m_Offsets[node + 1]; ++i)
                lights.push_back(m_Culled[i].activeLightIndex);
            return lights;
        }

        std::vector<std::unique_ptr<SharedLightData>> m_Data;
        std::vector<std::unique_ptr<CountingRenderer>> m_Renderers;
        ActiveLights m_Lights;
        dynamic_array<VisibleNode> m_Nodes{ kMemTempAlloc };
        dynamic_array<CulledLight> m_Culled{ kMemTempJobAlloc };
        dynamic_array<uint32_t> m_Offsets{ kMemTempJobAlloc };
    };
}

INSTANTIATE_TEST_SUITE_P(Workers, PerObjectLightCullingTest, ::testing::Values(0, 1, 7));

TEST_P(PerObjectLightCullingTest, UnlitLayer_GetsAnEmptyRange_TheLastOffsetIsTheTotal)
{
    SharedLightData& sun = Data(kLightDirectional, Vector3f::zero, 10.0F);
    Add(sun, 1.0F).cullingMask = ~(1u << 5);
    Renderer(Vector3f(0, 0, 5));
    Renderer(Vector3f(0, 0, 5), 5);
    Renderer(Vector3f(0, 0, 5));
    Cull();
    ASSERT_EQ(4u, m_Offsets.size());
    EXPECT_EQ(std::vector<uint32_t>{ 0 }, LightsOf(0));
    EXPECT_EQ(m_Offsets[1], m_Offsets[2]) << "layer 5 is unlit";
    EXPECT_EQ(std::vector<uint32_t>{ 0 }, LightsOf(2));
    EXPECT_EQ(m_Culled.size(), m_Offsets[3]);
    EXPECT_EQ(2u, m_Culled.size());
}

TEST_P(PerObjectLightCullingTest, LightmappedRenderer_DropsLightsBakedIntoItsLightmap)
{
    SharedLightData& baked = Data(kLightPoint, Vector3f(0, 0, 5), 10.0F);
    Add(baked, 1.0F).lightmapState = 1;
    CountingRenderer& lightmapped = Renderer(Vector3f(0, 0, 5));
    lightmapped.m_LightmapIndices.staticIndex = 0;
    Renderer(Vector3f(0, 0, 5));
    Cull();
    EXPECT_TRUE(LightsOf(0).empty());
    EXPECT_EQ(std::vector<uint32_t>{ 0 }, LightsOf(1)) << "neither lightmapped nor lit by probes";
}

TEST_P(PerObjectLightCullingTest, SpotLight_TouchesWhatIsInItsConeOnly)
{
    SharedLightData& spot = Data(kLightSpot, Vector3f::zero, 10.0F);
    spot.m_SpotAngle = 30.0F;
    spot.Precalc();
    Add(spot, 1.0F);
    Renderer(Vector3f(0, 0, 5));   // ahead
    Renderer(Vector3f(0, 0, -5));  // behind, inside the range
    Renderer(Vector3f(5, 0, 1));   // beside, outside the cone
    Renderer(Vector3f(0, 0, 12));  // ahead, beyond the range
    Cull();
    EXPECT_EQ(std::vector<uint32_t>{ 0 }, LightsOf(0));
    EXPECT_TRUE(LightsOf(1).empty());
    EXPECT_TRUE(LightsOf(2).empty());
    EXPECT_TRUE(LightsOf(3).empty());
}

TEST_P(PerObjectLightCullingTest, RenderMode_OutranksBrightness_AndKeysFallWithDistance)
{
    SharedLightData& sun = Data(kLightDirectional, Vector3f::zero, 10.0F);
    SharedLightData& bright = Data(kLightPoint, Vector3f(0, 0, 4), 10.0F);
    SharedLightData& dim = Data(kLightPoint, Vector3f(0, 0, 6), 10.0F);
    SharedLightData& offScreen = Data(kLightPoint, Vector3f(0, 0, 7), 10.0F);
    Add(sun, 50.0F, kLightRenderModeNotImportant);  // 0
    Add(bright, 40.0F);                             // 1
    Add(dim, 0.01F, kLightRenderModeImportant);     // 2
    Add(offScreen, 1.0F, kLightRenderModeAuto, true);  // 3
    Renderer(Vector3f(0, 0, 5));
    Renderer(Vector3f(0, 0, -5));
    Cull();
    EXPECT_EQ((std::vector<uint32_t>{ 2, 1, 3, 0 }), LightsOf(0));
    EXPECT_NEAR(40.0F / (1.0F + 25.0F * 1.0F / 100.0F), m_Culled[m_Offsets[0] + 1].key, 1e-4F);
    EXPECT_NEAR(50.0F - 1000.0F, m_Culled[m_Offsets[0] + 3].key, 1e-3F);
    EXPECT_TRUE(m_Nodes[0].hasOffScreenLights);
    EXPECT_EQ((std::vector<uint32_t>{ 1, 0 }), LightsOf(1)) << "the farther point lights are out of range";
    EXPECT_FALSE(m_Nodes[1].hasOffScreenLights);
}

TEST_P(PerObjectLightCullingTest, DeferredPath_OpaqueRendererWithADeferredSubShaderGetsNoList)
{
    // A device that can render deferred: the sub-shader offers the path.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().hasDeferredRenderLoop = true;
    Shader* deferred = Track(CreateObjectFromCode<Shader>());
    deferred->SetScript("Shader \"Test/Deferred\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" }"
                        " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(deferred, 0));
    SharedLightData& sun = Data(kLightDirectional, Vector3f::zero, 10.0F);
    Add(sun, 1.0F);
    CountingRenderer& opaque = Renderer(Vector3f(0, 0, 5));
    opaque.m_Materials.push_back(PPtr<Zuvev::Material>(material));
    CountingRenderer& forwardOnly = Renderer(Vector3f(0, 0, 5));
    forwardOnly.m_Materials.push_back(PPtr<Zuvev::Material>(MakeMaterial()));
    for (int path : { 3, 1 })
    {
        Cull(path);
        EXPECT_EQ(path == 3, LightsOf(0).empty()) << "path " << path;
        EXPECT_EQ(std::vector<uint32_t>{ 0 }, LightsOf(1)) << "path " << path;
    }
    m_Nodes[0].hasOffScreenLights = true;
    Cull(3);
    EXPECT_FALSE(m_Nodes[0].hasOffScreenLights);
    GetGraphicsCaps() = saved;
}

TEST(PerObjectLightCulling, BlocksHoldAboutFiveHundredPairs)
{
    EXPECT_EQ(166, CalculatePerObjectLightsMinBlockSize(3, 10000)) << "d = 60";
    EXPECT_EQ(1, CalculatePerObjectLightsMinBlockSize(1000, 10));
    EXPECT_EQ(10, CalculatePerObjectLightsMinBlockSize(1, 10));
}
