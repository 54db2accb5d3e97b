#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLoops/DeferredTestSupport.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    class PrePassLoopTest : public DeferredLoopTest
    {
    protected:
        void SetUp() override
        {
            DeferredLoopTest::SetUp();
            m_PrePass = MaterialOf(MakePassesShader("Test/PrePass", { "\"LightMode\"=\"PrePassBase\"", "\"LightMode\"=\"PrePassFinal\"" }));
            m_Forward = MaterialOf(MakePassesShader("Test/Forward", { "\"LightMode\"=\"ForwardBase\"" }));
        }
        void Run(const ActiveLights& lights = ActiveLights())
        {
            RenderObjectDataContainer& objects = BuildObjects();
            m_Device.ClearRecord();
            DeferredDrawLog().clear();
            DoPrePassRenderLoop(*m_Loop, objects, m_ForwardObjects, m_DepthTexture, m_DepthNormals, lights, m_DepthWasCopied);
        }
        // The colour clears, as (r, g, b, a) of each colour-only clear.
        std::vector<ColorRGBAf> ColorOnlyClears() const
        {
            std::vector<ColorRGBAf> colors;
            for (const RecordingGfxDevice::Call& call : Clears())
                if (call.args[0] == 1)
                    colors.push_back(ColorRGBAf((float)call.args[1], (float)call.args[2], (float)call.args[3], (float)call.args[4]));
            return colors;
        }

        Zuvev::Material* m_PrePass = nullptr;
        Zuvev::Material* m_Forward = nullptr;
        RenderObjectDataContainer m_ForwardObjects{ kMemTempAlloc };
        RenderTexture* m_DepthTexture = nullptr;
        RenderTexture* m_DepthNormals = nullptr;
        bool m_DepthWasCopied = false;
    };
}

TEST_F(PrePassLoopTest, BasePassAndFinalPassDrawPrePassObjectsAndLeaveTheOthersToForward)
{
    SetBuiltinShader(GraphicsSettings::kLegacyDeferredLighting, 2);
    AddRenderer("forward", Vector3f(0, 0, 4), m_Forward);
    AddRenderer("prepass", Vector3f(0, 0, 5), m_PrePass);
    Run();

    EXPECT_EQ((std::vector<std::string>{ "draw prepass", "draw prepass" }), DeferredDrawLog()) << "base pass, then final pass";
    ASSERT_EQ(1u, m_ForwardObjects.size());
    EXPECT_EQ(m_Forward, m_ForwardObjects[0].material);
    EXPECT_EQ("Deferred NormalsSpec", TempName(7));
    EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, 7), m_DepthTexture);
    EXPECT_FALSE(m_DepthWasCopied) << "the recording device's renderer needs no depth copy";
    // Without lights the 16 x 16 fallback stands in for the light buffer, cleared white.
    EXPECT_EQ("Fake Light Buffer", TempName(8));
    EXPECT_EQ(16, GetRenderLoopTempBuffer(*m_Loop, 8)->GetWidth());
    const std::vector<ColorRGBAf> clears = ColorOnlyClears();
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), clears[0]);
    // The base pass writes the deferred stencil: bit 7, and bit 6 for an object without lightmap or probes.
    const std::vector<StateRecordingDevice::StencilSet> stencils = m_Device.StencilSets();
    ASSERT_FALSE(stencils.empty());
    EXPECT_EQ(0xC0, stencils[0].reference);
    EXPECT_EQ(0xEF, stencils[0].state.writeMask);
    EXPECT_EQ(2, stencils[0].state.stencilPassOpFront);
    EXPECT_TRUE(GetSharedPassContext().m_AllowStencilState) << "passes set their stencil again after the loop";
}

TEST_F(PrePassLoopTest, TheFirstLightMakesTheLightBufferWhiteWithoutHDRAndBlackWithIt)
{
    SetBuiltinShader(GraphicsSettings::kLegacyDeferredLighting, 2);
    AddRenderer("prepass", Vector3f(0, 0, 5), m_PrePass);
    SharedLightData data;
    data.m_Type = kLightDirectional;
    ActiveLights lights;
    ActiveLight light;
    light.light = &data;
    light.onScreen = true;
    light.cullingMask = 0xFFFFFFFFu;
    light.screenRect = Rectf(0, 0, 1, 1);
    lights.lights.push_back(light);

    m_Camera->SetRenderingPath(2);
    for (bool hdr : { false, true })
    {
        m_Camera->SetHDR(hdr);
        Run(lights);
        EXPECT_EQ("Light Buffer", TempName(8)) << "hdr " << hdr;
        const std::vector<ColorRGBAf> clears = ColorOnlyClears();
        ASSERT_GE(clears.size(), 1u);
        const ColorRGBAf start = hdr ? ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F) : ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        EXPECT_EQ(start, clears[0]) << "the light buffer's clear comes first; hdr " << hdr;
        EXPECT_EQ(hdr ? 2 : 0, (int)GetRenderLoopTempBuffer(*m_Loop, 8)->GetColorFormat());
        CleanupAfterRenderLoop(*m_Loop);
    }
}

TEST_F(PrePassLoopTest, WithoutTheLegacyShaderTheFinalPassReadsWhiteAndStillDraws)
{
    AddRenderer("prepass", Vector3f(0, 0, 5), m_PrePass);
    Run();
    EXPECT_EQ((std::vector<std::string>{ "draw prepass", "draw prepass" }), DeferredDrawLog());
    EXPECT_EQ("", TempName(8)) << "no light buffer at all";
    const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
    const int offset = globals.FindTextureOffset(DadedoRoz::FastPropertyName("_LightBuffer"));
    ASSERT_NE(-1, offset);
    Texture2D* white = builtintex::GetWhiteTexture();
    EXPECT_EQ(white != nullptr ? white->GetTextureID() : 0, globals.GetTexEnvAt(offset).textureID);
}

TEST_F(PrePassLoopTest, DepthTextureIsTheBasePassDepthOnES2AndTheResolvedDepthOnES3)
{
    SetBuiltinShader(GraphicsSettings::kLegacyDeferredLighting, 2);
    AddRenderer("prepass", Vector3f(0, 0, 5), m_PrePass);
    m_Device.SetRenderer(kGfxRendererOpenGLES20);
    Run();
    EXPECT_TRUE(m_DepthWasCopied);
    EXPECT_EQ("Deferred BasePassDepth", TempName(6));
    EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, 6), m_DepthTexture);
    EXPECT_EQ("", TempName(5));
    // The base-pass depth draws the object once more, unbatched.
    EXPECT_EQ(3u, DeferredDrawLog().size());
    CleanupAfterRenderLoop(*m_Loop);

    m_Device.SetRenderer(kGfxRendererOpenGLES3x);
    Run();
    EXPECT_TRUE(m_DepthWasCopied);
    EXPECT_EQ("Deferred Depth", TempName(5));
    EXPECT_EQ(GetRenderLoopTempBuffer(*m_Loop, 5), m_DepthTexture);
    EXPECT_EQ("", TempName(6));
    CleanupAfterRenderLoop(*m_Loop);
}
