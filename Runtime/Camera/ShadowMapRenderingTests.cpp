#include "Runtime/Camera/ShadowMapRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/ShadowMapsTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/LightRenderEvents.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

TEST(ShadowMapRendering, SortKeys_OrderTwoSidedLastThenMaterialMeshAndDepth)
{
    const uint64_t key = CalculateShadowCasterSortKey(false, 0xFFFFFFFFu, 0x12345u, 0.5F);
    EXPECT_EQ(0x7FFFFFFFull, (key >> 32) & 0x7FFFFFFFull) << "the material hash's low 31 bits";
    EXPECT_EQ(0x2345ull, (key >> 16) & 0xFFFFull) << "the mesh key's low 16 bits";
    EXPECT_EQ(0ull, (key >> 14) & 3ull);
    EXPECT_EQ((uint64_t)(int)(0.5F * 16383.0F), key & 0x3FFFull);
    EXPECT_EQ(0ull, key >> 63);
    EXPECT_EQ(1ull, CalculateShadowCasterSortKey(true, 0, 0, 0.0F) >> 63);
    // Same material, one two-sided: different upper words, so different batches.
    EXPECT_NE(CalculateShadowCasterSortKey(true, 7, 1, 0.2F) >> 32, CalculateShadowCasterSortKey(false, 7, 1, 0.2F) >> 32);
    EXPECT_LT(CalculateShadowCasterSortKey(false, 7, 1, 0.2F), CalculateShadowCasterSortKey(false, 7, 1, 0.3F)) << "front to back";
    EXPECT_EQ(0x3FFFull, CalculateShadowCasterSortKey(false, 0, 0, 5.0F) & 0x3FFFull) << "depth clamped to 1";
}

TEST(ShadowMapRendering, CasterDepth_IsClipDepthInTheCameraAndZeroBehindIt)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0F, 1.0F, 1.0F, 100.0F);
    EXPECT_EQ(0.0F, CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, 10.0F))) << "behind the camera (it looks down -z)";
    const float depth = CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, -10.0F));
    EXPECT_GT(depth, 0.0F);
    EXPECT_LT(depth, 1.0F);
    EXPECT_LT(depth, CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, -50.0F)));
}

TEST(ShadowMapRendering, LODFades_BatchBySignAndStep)
{
    struct Case
    {
        float a, b;
        bool match;
    };
    const Case cases[] = {
        { -0.5F, -0.5000005F, true }, { -0.5F, -0.51F, false }, { 0.50F, 0.55F, true }, { 0.50F, 0.57F, false },
        { 0.0F, 0.0F, true },         { 0.0F, 0.01F, false },   { -0.2F, 0.2F, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, ShadowCasterLODFadesMatch(c.a, c.b)) << c.a << " and " << c.b;
}

namespace
{
    // The light cull and preparation of ShadowMapsTest, drawn on the
    // recording device (every program supported).
    class ShadowMapRenderingTest : public ShadowMapsTest
    {
    protected:
        void SetUp() override
        {
            DadedoRoz::InitDadedoRoz();
            m_Device.SetTestPrograms(true);
            SetGfxDevice(&m_Device);
            InitRenderBufferManager();
            ShadowMapsTest::SetUp();
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.hasRenderToTexture = true;
            caps.npotRenderTextures = kNPOTFull;
            for (int format : { kRTFormatShadowMap, kRTFormatDepth, kRTFormatRFloat })
                caps.supportsRenderTextureFormat[format] = true;
        }
        void TearDown() override
        {
            ShadowMapsTest::TearDown();
            RenderTexture::SetActive(nullptr);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            SetGfxDevice(nullptr);
        }
        // Prepares and draws the light's map; the device records the draw alone.
        RenderTexture* Render(const ActiveLight& light)
        {
            m_Header.reset(Prepare(light, Ground()));
            EXPECT_NE(nullptr, m_Header) << "prepared";
            if (m_Header == nullptr)
                return nullptr;
            m_Device.ClearRecord();
            ShaderPassContext context;
            RenderTexture* texture = RenderShadowMaps(m_Header.get(), context);
            if (texture != nullptr)
                m_Textures.push_back(texture);
            return texture;
        }
        std::vector<std::vector<double>> Viewports() const
        {
            std::vector<std::vector<double>> out;
            for (const RecordingGfxDevice::Call& call : m_Device.GetCalls(RecordingGfxDevice::kSetViewport))
                out.push_back(call.args);
            return out;
        }
        Vector4f Bias() const { return m_Device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightShadowBias); }
        void TearDownTextures()
        {
            for (RenderTexture* texture : m_Textures)
                GetRenderBufferManager().ReleaseTempBuffer(texture);
            m_Textures.clear();
            m_Header.reset();
        }

        RecordingGfxDevice m_Device;
        HeaderPtr m_Header;
        std::vector<RenderTexture*> m_Textures;
    };
}

INSTANTIATE_TEST_SUITE_P(Workers, ShadowMapRenderingTest, ::testing::Values(0, 3));

TEST_P(ShadowMapRenderingTest, DirectionalMaps_KeepABorderWithOneCascade_AndFillTheirTilesWithTwo)
{
    AddBox(Vector3f(0.0F, 5.0F, 10.0F));
    AddBox(Vector3f(2.0F, 3.0F, 25.0F));
    Cull();
    RenderTexture* texture = Render(Active());
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Shadowmap", texture->GetName());
    const double w = m_Header->width;
    const double h = m_Header->height;
    // The activation's whole map, then the cascade's.
    EXPECT_EQ((std::vector<std::vector<double>>{ { 0, 0, w, h }, { 1, 1, w - 2, h - 2 } }), Viewports()) << "one texel of border";
    const std::vector<RecordingGfxDevice::Call> clears = m_Device.GetCalls(RecordingGfxDevice::kClear);
    ASSERT_EQ(1u, clears.size());
    EXPECT_EQ((std::vector<double>{ 7, 1, 1, 1, 1, 1, 0 }), clears[0].args);
    EXPECT_EQ(1, m_Boxes[0]->m_Draws);
    EXPECT_EQ(1, m_Boxes[1]->m_Draws);
    const Vector4f bias = Bias();
    EXPECT_EQ(1.0F, bias.y);
    EXPECT_EQ(0.0F, bias.w);
    EXPECT_FLOAT_EQ(-0.05F * m_Device.GetDeviceProjectionMatrix().m_Data[10], bias.x);
    EXPECT_FLOAT_EQ(m_Sun->GetShadowSettings().m_NormalBias * std::max(m_Header->cascades[0].texelSize.x, m_Header->cascades[0].texelSize.y),
                    bias.z);
    TearDownTextures();

    SetLevel(0, 2, true);
    Cull();
    ASSERT_NE(nullptr, Render(Active()));
    ASSERT_EQ(2, m_Header->cascadeCount);
    const double tile = m_Header->tileWidth;
    std::vector<std::vector<double>> expected{ { 0, 0, (double)m_Header->width, (double)m_Header->height } };
    for (int c = 0; c < 2; ++c)
        if (m_Header->cascades[c].enabled)
            expected.push_back({ c * tile, 0, tile, (double)m_Header->tileHeight });
    EXPECT_EQ(3u, expected.size()) << "both cascades fitted";
    EXPECT_EQ(expected, Viewports()) << "tiles filled to their edges";
    TearDownTextures();
}

TEST_P(ShadowMapRenderingTest, LocalLights_ClearAndDrawEachCubeFace_AndScaleTheBiasOnOpenGLES)
{
    m_Sun->SetShadowType(kShadowNone);
    Light& point = MakeLight(kLightPoint, Vector3f(0.0F, 4.0F, 10.0F), 10.0F);
    point.SetShadowType(kShadowHard);
    AddBox(Vector3f(0.0F, 1.0F, 10.0F));
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    const ActiveLight& light = m_Results->activeLights.lights[m_Results->shadowedLights[0].activeLightIndex];
    for (GfxDeviceRenderer renderer : { kGfxRendererNone, kGfxRendererOpenGLES3x })
    {
        m_Device.SetRenderer(renderer);
        ASSERT_NE(nullptr, Render(light));
        EXPECT_TRUE(m_Header->cube);
        EXPECT_EQ(6, m_Device.GetCallCount(RecordingGfxDevice::kClear));
        const float g = renderer == kGfxRendererOpenGLES3x ? 2.0F : 1.0F;
        const Vector4f bias = Bias();
        EXPECT_FLOAT_EQ(0.05F * g, bias.x);
        EXPECT_EQ(0.0F, bias.y);
        EXPECT_EQ(0.0F, bias.z);
        const Vector4f range = m_Device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightPositionRange);
        EXPECT_FLOAT_EQ(0.1F, range.w);
        EXPECT_FLOAT_EQ(4.0F, range.y);
        TearDownTextures();
    }
    EXPECT_GE(m_Boxes[0]->m_Draws, 1) << "the box below the light is drawn into the face that sees it";
    m_Device.SetRenderer(kGfxRendererNone);
}

TEST_P(ShadowMapRenderingTest, APointLightsMap_RunsTheBeforeShadowMapEventOnce_AndTheAfterEventOnce)
{
    m_Sun->SetShadowType(kShadowNone);
    Light& point = MakeLight(kLightPoint, Vector3f(0.0F, 4.0F, 10.0F), 10.0F);
    point.SetShadowType(kShadowHard);
    AddBox(Vector3f(0.0F, 1.0F, 10.0F));
    // Each event clears to a colour of its own.
    const ColorRGBAf before(0.25F, 0.5F, 0.75F, 1.0F), after(0.75F, 0.5F, 0.25F, 1.0F);
    RenderingCommandBuffer* buffers[2];
    for (int i = 0; i < 2; ++i)
    {
        buffers[i] = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)(i == 0 ? "Before" : "After");
        CommandStreamTestWriter writer;
        writer.Append(CommandStreamTestWriter::Clear(1, i == 0 ? before : after, 1.0F, 0));
        writer.WriteTo(*buffers[i]);
        GetLightRenderEvents(point).AddCommandBuffer(i == 0 ? kLightEventBeforeShadowMap : kLightEventAfterShadowMap, buffers[i]);
    }
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    ASSERT_NE(nullptr, Render(m_Results->activeLights.lights[m_Results->shadowedLights[0].activeLightIndex]));
    ASSERT_TRUE(m_Header->cube);
    int beforeClears = 0, afterClears = 0, faceClears = 0;
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls(RecordingGfxDevice::kClear))
    {
        const ColorRGBAf colour((float)call.args[1], (float)call.args[2], (float)call.args[3], (float)call.args[4]);
        beforeClears += colour == before ? 1 : 0;
        afterClears += colour == after ? 1 : 0;
        faceClears += colour == ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F) ? 1 : 0;
    }
    EXPECT_EQ(6, faceClears);
    EXPECT_EQ(1, beforeClears) << "once, with the first face";
    EXPECT_EQ(1, afterClears);
    TearDownTextures();
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->Release(kMemRenderer);
}
