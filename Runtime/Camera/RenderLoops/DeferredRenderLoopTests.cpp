#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/RenderLoops/DeferredTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class DeferredShadingTest : public DeferredLoopTest
    {
    protected:
        void SetUp() override
        {
            DeferredLoopTest::SetUp();
            m_Deferred = MaterialOf(MakePassesShader("Test/Deferred", { "\"LightMode\"=\"Deferred\"" }));
            m_Forward = MaterialOf(MakePassesShader("Test/Forward", { "\"LightMode\"=\"ForwardBase\"" }));
            // No reflections unless a test asks for them.
            m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode = 0;
            GetSharedPassContext().m_GlobalProperties.Clear(true);
        }
        void Run()
        {
            RenderObjectDataContainer& objects = BuildObjects();
            m_Device.ClearRecord();
            DeferredDrawLog().clear();
            DoDeferredRenderLoop(*m_Loop, objects, m_ForwardObjects, m_DepthTexture, m_DepthNormals, ActiveLights(), m_DepthWasCopied);
        }
        // The references of the G-buffer stencil (write mask 0xEF), sorted.
        std::vector<int> GBufferStencilReferences() const
        {
            std::vector<int> references;
            for (const StateRecordingDevice::StencilSet& set : m_Device.StencilSets())
                if (set.state.writeMask == 0xEF)
                    references.push_back(set.reference);
            std::sort(references.begin(), references.end());
            return references;
        }
        // A command buffer on each event that clears colour to (0.75, event / 16, 0, 1).
        void ClearOnEvents(std::initializer_list<int> events)
        {
            RenderEventsContext& context = CameraRendering::GetRenderEvents(*m_Camera);
            for (int event : events)
            {
                RenderingCommandBuffer* buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Event");
                CommandStreamTestWriter writer;
                writer.Append(CommandStreamTestWriter::Clear(1, ColorRGBAf(0.75F, event / 16.0F, 0.0F, 1.0F), 1.0F, 0));
                writer.WriteTo(*buffer);
                context.AddCommandBuffer(event, buffer);
                buffer->Release(kMemRenderer);
            }
        }
        // The events whose buffers ran, in the order their clears reached the device.
        std::vector<int> EventsRun() const
        {
            std::vector<int> events;
            for (const RecordingGfxDevice::Call& call : Clears())
                if (call.args[1] == 0.75)
                    events.push_back((int)(call.args[2] * 16.0 + 0.5));
            return events;
        }
        void UseHDR()
        {
            m_Camera->SetRenderingPath(3);
            m_Camera->SetHDR(true);
            m_Quality->SetAntiAliasing(0);  // deferred HDR needs a target without anti-aliasing
            ASSERT_TRUE(CameraRendering::CalculateUsingHDR(*m_Camera));
            m_Target->Create();
        }
        // The deferred and reflections shaders, reflections on.
        void UseReflections()
        {
            SetBuiltinShader(GraphicsSettings::kDeferredShading, 2);
            SetBuiltinShader(GraphicsSettings::kDeferredReflections, 2);
            m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode = 1;
        }
        void TearDown() override
        {
            CameraRendering::GetRenderEvents(*m_Camera).RemoveAllCommandBuffers();
            DeferredLoopTest::TearDown();
        }
        TextureID GlobalTextureID(const char* name) const
        {
            const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
            const int offset = globals.FindTextureOffset(DadedoRoz::FastPropertyName(name));
            return offset != -1 ? globals.GetTexEnvAt(offset).textureID : -1;
        }

        Zuvev::Material* m_Deferred = nullptr;
        Zuvev::Material* m_Forward = nullptr;
        RenderObjectDataContainer m_ForwardObjects{ kMemTempAlloc };
        RenderTexture* m_DepthTexture = nullptr;
        RenderTexture* m_DepthNormals = nullptr;
        bool m_DepthWasCopied = false;
    };
}

TEST_F(DeferredShadingTest, GBufferTargetsStencilValuesAndTheForwardList)
{
    SetBuiltinShader(GraphicsSettings::kDeferredShading, 2);
    AddRenderer("lightmapped", Vector3f(0, 0, 5), m_Deferred).m_LightmapIndices.staticIndex = 0;
    AddRenderer("plain", Vector3f(0, 0, 6), m_Deferred);
    AddRenderer("far", Vector3f(0, 0, 80), m_Deferred);
    // Lightmapped too, so that its value differs from its neighbours' in the
    // sorted order: its extents of 0.5 reach into the shadow distance of 50.
    AddRenderer("half inside", Vector3f(0, 0, 50.4F), m_Deferred).m_LightmapIndices.staticIndex = 0;
    AddRenderer("forward", Vector3f(0, 0, 7), m_Forward);
    Run();

    const int formats[kGBufferCount] = { 0, 0, 8, 8 };
    for (int i = 0; i < kGBufferCount; ++i)
    {
        RenderTexture* rt = GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureGBuffer0 + i);
        ASSERT_NE(nullptr, rt) << i;
        EXPECT_STREQ("Deferred GBuffer", rt->GetName());
        EXPECT_EQ(formats[i], (int)rt->GetColorFormat()) << i;
        EXPECT_EQ(rt->GetTextureID(), GlobalTextureID(("_CameraGBufferTexture" + std::to_string(i)).c_str())) << i;
    }
    EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureGBuffer0), m_DepthTexture);
    // 0x80 every pixel, 0x40 without lightmap or probes, 0x20 beyond the shadow distance.
    EXPECT_EQ((std::vector<int>{ 0x80, 0x80, 0xC0, 0xE0 }), GBufferStencilReferences());
    const std::vector<StateRecordingDevice::StencilSet> sets = m_Device.StencilSets();
    ASSERT_FALSE(sets.empty());
    const GfxStencilState& stencil = sets[0].state;
    EXPECT_EQ(0xFF, stencil.readMask);
    EXPECT_EQ(8, stencil.stencilFuncFront);
    EXPECT_EQ(2, stencil.stencilPassOpFront);
    EXPECT_EQ(0, stencil.stencilZFailOpBack);

    ASSERT_EQ(1u, m_ForwardObjects.size());
    EXPECT_EQ(m_Forward, m_ForwardObjects[0].material);
    EXPECT_EQ(4u, DeferredDrawLog().size()) << "each deferred object once; the forward one is left";
    EXPECT_EQ(m_Target, RenderTexture::GetActive()) << "the target is active again";
    EXPECT_TRUE(GetSharedPassContext().m_AllowStencilState);
    // The final pass ran: it marks the non-background stencil for the composition.
    const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
    EXPECT_NE(-1, globals.FindFloatOffset(DadedoRoz::FastPropertyName("_StencilNonBackground")));
    EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, 13)->GetTextureID(), GlobalTextureID("_LightBuffer"));
}

TEST_F(DeferredShadingTest, TheWideTargetsFallBackToEightBitsAndACameraThatClearsNothingKeepsDepth)
{
    SetBuiltinShader(GraphicsSettings::kDeferredShading, 2);
    AddRenderer("plain", Vector3f(0, 0, 6), m_Deferred);
    GetGraphicsCaps().supportsRenderTextureFormat[8] = false;
    m_Camera->SetClearFlags(Camera::kDontClear);
    Run();
    EXPECT_EQ(0, (int)GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureGBuffer0 + 2)->GetColorFormat());
    EXPECT_EQ(0, (int)GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureGBuffer0 + 3)->GetColorFormat());
    ASSERT_FALSE(Clears().empty());
    EXPECT_EQ(1, Clears()[0].args[0]) << "colour only";
    CleanupAfterRenderLoop(*m_Loop);

    m_Camera->SetClearFlags(Camera::kSolidColor);
    Run();
    EXPECT_EQ(7, Clears()[0].args[0]);
}

TEST_F(DeferredShadingTest, WithHDRTheTargetIsTheEmissionBufferAndNoFinalPassRuns)
{
    SetBuiltinShader(GraphicsSettings::kDeferredShading, 2);
    AddRenderer("plain", Vector3f(0, 0, 6), m_Deferred);
    UseHDR();
    ClearOnEvents({ kCameraEventBeforeLighting, kCameraEventAfterLighting, kCameraEventBeforeFinalPass, kCameraEventAfterFinalPass });
    Run();
    EXPECT_EQ(nullptr, GetRenderLoopTempBuffer(*m_Loop, 13));
    EXPECT_EQ(m_Target->GetTextureID(), GlobalTextureID("_CameraGBufferTexture3"));
    EXPECT_EQ(-1, GetSharedPassContext().m_GlobalProperties.FindFloatOffset(DadedoRoz::FastPropertyName("_StencilNonBackground")));
    EXPECT_EQ(1u, DeferredDrawLog().size());
    // The final-pass events still fire, once each, after the lighting ones.
    EXPECT_EQ((std::vector<int>{ kCameraEventBeforeLighting, kCameraEventAfterLighting, kCameraEventBeforeFinalPass, kCameraEventAfterFinalPass }),
              EventsRun());
}

TEST_F(DeferredShadingTest, AReflectionsTargetThatCannotBeMadeIsReportedAndLightingStillRuns)
{
    UseReflections();
    AddRenderer("plain", Vector3f(0, 0, 6), m_Deferred);
    UseHDR();
    ClearOnEvents({ kCameraEventBeforeReflections, kCameraEventBeforeLighting, kCameraEventAfterLighting });
    // The half-float reflections target is renderable by the capabilities, but the device takes it at no size.
    m_Device.refusedColorFormat = 2;
    LogCapture log;
    Run();
    EXPECT_EQ(1u, log.Count("Failed to create RenderTexture with format 2")) << log.Text();
    EXPECT_EQ(nullptr, GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureReflections));
    EXPECT_EQ((std::vector<int>{ kCameraEventBeforeLighting, kCameraEventAfterLighting }), EventsRun()) << "no probes drawn, lighting runs";
    EXPECT_EQ(1u, DeferredDrawLog().size());
}

TEST_F(DeferredShadingTest, WithoutTheDeferredShaderEveryObjectGoesToTheForwardLoop)
{
    Zuvev::Material* both = MaterialOf(MakePassesShader("Test/Both", { "\"LightMode\"=\"Deferred\"", "\"LightMode\"=\"ForwardBase\"" }));
    AddRenderer("a", Vector3f(0, 0, 6), both);
    AddRenderer("b", Vector3f(0, 0, 5), m_Forward);
    Run();
    ASSERT_EQ(2u, m_ForwardObjects.size());
    EXPECT_TRUE(DeferredDrawLog().empty());
    EXPECT_EQ("", TempName(kBuiltinRenderTextureGBuffer0));

    // Through the render loop, the forward loop then draws them both.
    m_ForwardObjects.clear();
    DeferredDrawLog().clear();
    m_Results.nodes.clear();
    BuildObjects();
    DoRenderLoop(*m_Loop, 3, m_Results, nullptr, true);
    EXPECT_EQ(2u, DeferredDrawLog().size());
}

TEST_F(DeferredShadingTest, ReflectionsAreRenderedAndAddedWhenEnabled)
{
    UseReflections();
    AddRenderer("plain", Vector3f(0, 0, 6), m_Deferred);
    Run();
    RenderTexture* reflections = GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureReflections);
    ASSERT_NE(nullptr, reflections);
    EXPECT_STREQ("Deferred Reflections", reflections->GetName());
    EXPECT_EQ(8, (int)reflections->GetColorFormat()) << "no HDR: the wide format";
    EXPECT_EQ(reflections->GetTextureID(), GlobalTextureID("_CameraReflectionsTexture"));
    EXPECT_EQ(1u, DeferredDrawLog().size());
}

TEST(ReflectionProbeOrder, ByImportanceThenLargerExtentsFirst)
{
    ReflectionProbe low, high;
    low.m_Importance = 0;
    high.m_Importance = 2;
    const ReflProbeSorter sorter;
    EXPECT_TRUE(sorter(&low, &high));
    EXPECT_FALSE(sorter(&high, &low));
    // A missing probe counts as importance 1.
    EXPECT_TRUE(sorter(&low, nullptr));
    EXPECT_TRUE(sorter(nullptr, &high));
    EXPECT_FALSE(sorter(nullptr, nullptr));
}

TEST_F(DeferredShadingTest, ForwardObjectsWithinTheShadowRangeThatReceiveGrowTheReceiverBounds)
{
    SetBuiltinShader(GraphicsSettings::kDeferredShading, 2);
    AddRenderer("near receiver", Vector3f(0, 0, 7), m_Forward);
    AddRenderer("far receiver", Vector3f(0, 0, 90), m_Forward);
    AddRenderer("near, not receiving", Vector3f(3, 0, 8), m_Forward).SetReceiveShadows(false);
    AddRenderer("deferred", Vector3f(0, 0, 6), m_Deferred);
    RenderObjectDataContainer& objects = BuildObjects();
    std::sort(objects.begin(), objects.end(), RenderDeferredObjectSorter{ true });

    DeferredRenderLoop loop(*m_Loop, objects);
    RenderTexture* gbuffer[kGBufferCount] = {};
    MinMaxAABB bounds;
    bool receivers = false;
    loop.RenderGBuffer(m_Target, LightingLayers(0), m_ForwardObjects, receivers, bounds, gbuffer, false, false);

    // The forward objects in sorted order (nearest first), the deferred one drawn.
    ASSERT_EQ(3u, m_ForwardObjects.size());
    EXPECT_FLOAT_EQ(7.0F, m_ForwardObjects[0].distanceAlongView);
    EXPECT_FLOAT_EQ(8.0F, m_ForwardObjects[1].distanceAlongView);
    EXPECT_FLOAT_EQ(90.0F, m_ForwardObjects[2].distanceAlongView);
    EXPECT_TRUE(receivers);
    // The near receiver and the deferred object (its passes grow the bounds
    // too); not the far one beyond the shadow distance of 50, nor the one at
    // x = 3 that does not receive.
    EXPECT_FLOAT_EQ(5.5F, bounds.GetMin().z);
    EXPECT_FLOAT_EQ(7.5F, bounds.GetMax().z);
    EXPECT_FLOAT_EQ(0.5F, bounds.GetMax().x);
    EXPECT_EQ((std::vector<std::string>{ "draw deferred" }), DeferredDrawLog());
}
