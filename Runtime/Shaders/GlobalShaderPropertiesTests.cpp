#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

using DadedoRoz::FastPropertyName;

namespace
{
    double s_SinceSceneLoad = 0.0;
    float s_Delta = 0.0F;
    float s_SmoothDelta = 0.0F;
    int s_ColorSpace = kGammaColorSpace;
    const GlobalShaderTimeQuery kTime = {
        [] { return s_SinceSceneLoad; },
        [] { return s_Delta; },
        [] { return s_SmoothDelta; },
    };

    class GlobalShaderProperties : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Previous = g_CurrentGfxDeviceParams;
            g_CurrentGfxDeviceParams.values = &m_Values;
            SetGlobalShaderTimeQuery(&kTime);
            SetActiveColorSpaceQuery([] { return s_ColorSpace; });
        }
        void TearDown() override
        {
            g_CurrentGfxDeviceParams = m_Previous;
            SetGlobalShaderTimeQuery(nullptr);
            SetActiveColorSpaceQuery(nullptr);
        }
        Vector4f Builtin(const char* name) const
        {
            const FastPropertyName word(name);
            EXPECT_TRUE(word.IsBuiltinVector()) << name;
            return m_Values.vectors[word.BuiltinIndex()];
        }

        BuiltinShaderParamValues m_Values;
        CurrentGfxDeviceParams m_Previous;
    };

    uint32_t BitsOf(float value) { return std::bit_cast<uint32_t>(value); }
}

TEST_F(GlobalShaderProperties, Update_WritesTimeAndClampedDeltas)
{
    s_SinceSceneLoad = 10.0;
    s_Delta = 0.001F;
    s_SmoothDelta = 1.0F;
    DadedoRoz::UpdateGlobalShaderProperties(-1.0F);
    EXPECT_EQ(Vector4f(0.5F, 10.0F, 20.0F, 30.0F), Builtin("_Time"));
    EXPECT_EQ(std::fmod(10.0F, 3.1415927F), Builtin("_PiTime").x);
    EXPECT_EQ(std::sin(10.0F), Builtin("_SinTime").w);
    EXPECT_EQ(std::cos(10.0F / 8.0F), Builtin("_CosTime").x);
    EXPECT_EQ(Vector4f(0.005F, 1.0F / 0.005F, 0.2F, 1.0F / 0.2F), Builtin("zuvev_DeltaTime"));
    EXPECT_NEAR(200.0F, Builtin("zuvev_DeltaTime").y, 1e-3F);
    EXPECT_NEAR(5.0F, Builtin("zuvev_DeltaTime").w, 1e-5F);

    DadedoRoz::UpdateGlobalShaderProperties(2.0F);
    EXPECT_EQ(2.0F, Builtin("_Time").y) << "a given time is used as it is";
}

TEST_F(GlobalShaderProperties, Update_WritesTheColorSpaceVectorsOfTheActiveSpace)
{
    s_ColorSpace = kGammaColorSpace;
    DadedoRoz::UpdateGlobalShaderProperties(0.0F);
    EXPECT_EQ(Vector4f(0.5F, 0.5F, 0.5F, 0.5F), Builtin("zuvev_ColorSpaceGrey"));
    EXPECT_EQ(Vector4f(2, 2, 2, 2), Builtin("zuvev_ColorSpaceDouble"));
    EXPECT_EQ(0x3E6237E2u, BitsOf(Builtin("zuvev_ColorSpaceDielectricSpec").x));
    EXPECT_EQ(1.0F - std::bit_cast<float>(0x3E6237E2u), Builtin("zuvev_ColorSpaceDielectricSpec").w);
    EXPECT_EQ(Vector4f(0.22F, 0.707F, 0.071F, 0.0F), Builtin("zuvev_ColorSpaceLuminance"));

    s_ColorSpace = kLinearColorSpace;
    DadedoRoz::UpdateGlobalShaderProperties(0.0F);
    EXPECT_EQ(0x3E5B2D9Au, BitsOf(Builtin("zuvev_ColorSpaceGrey").z));
    EXPECT_EQ(0.5F, Builtin("zuvev_ColorSpaceGrey").w);
    EXPECT_EQ(0x4093088Du, BitsOf(Builtin("zuvev_ColorSpaceDouble").x));
    EXPECT_EQ(0x3D23D706u, BitsOf(Builtin("zuvev_ColorSpaceDielectricSpec").y));
    const Vector4f luminance = Builtin("zuvev_ColorSpaceLuminance");
    EXPECT_EQ(0x3D228981u, BitsOf(luminance.x));
    EXPECT_EQ(0x3EEA81D5u, BitsOf(luminance.y));
    EXPECT_EQ(0x3BC7C57Bu, BitsOf(luminance.z));
    EXPECT_EQ(1.0F, luminance.w);
}

TEST(DadedoRozGlobals, PassContextCopyInitAndParserStack)
{
    ShaderPassContext source, target;
    source.m_StateWord = 7;
    source.m_Keywords.Enable(3);
    source.m_GlobalProperties.SetFloat(FastPropertyName("_Global"), 2.0F);
    source.m_AllowStencilState = true;
    target.m_AllowStencilState = false;
    target.CopyFrom(source);
    EXPECT_EQ(7u, target.m_StateWord);
    EXPECT_TRUE(target.m_Keywords.IsEnabled(3));
    EXPECT_EQ(2.0F, target.m_GlobalProperties.GetFloatAt(target.m_GlobalProperties.FindFloatOffset(FastPropertyName("_Global"))));
    EXPECT_FALSE(target.m_AllowStencilState) << "the stencil permission is not copied";
    EXPECT_TRUE(GetSharedPassContext().m_AllowStencilState);

    DadedoRoz::CleanupDadedoRoz();
    DadedoRoz::g_GlobalMaximumShaderLOD = 5;
    DadedoRoz::InitDadedoRoz();
    EXPECT_EQ(2147483647, DadedoRoz::g_GlobalMaximumShaderLOD);
    DadedoRoz::g_GlobalMaximumShaderLOD = 5;
    DadedoRoz::InitDadedoRoz();
    EXPECT_EQ(5, DadedoRoz::g_GlobalMaximumShaderLOD) << "once until cleaned up";
    DadedoRoz::CleanupDadedoRoz();
    EXPECT_FALSE(DadedoRoz::IsDadedoRozInitialized());

    int a = 0, b = 0, c = 0;
    auto* sa = reinterpret_cast<DadedoRoz::ParserShaderState*>(&a);
    auto* sb = reinterpret_cast<DadedoRoz::ParserShaderState*>(&b);
    auto* sc = reinterpret_cast<DadedoRoz::ParserShaderState*>(&c);
    DadedoRoz::PushParserState(sa);
    DadedoRoz::PushParserState(sb);
    DadedoRoz::PushParserState(sc);
    EXPECT_EQ(3u, DadedoRoz::ParserStateStackSize());
    EXPECT_EQ(sc, DadedoRoz::TopParserState());
    EXPECT_EQ(sc, DadedoRoz::PopParserState());
    EXPECT_EQ(sb, DadedoRoz::PopParserState());
    EXPECT_EQ(sa, DadedoRoz::TopParserState());
    DadedoRoz::ClearParserStateStack();
    EXPECT_EQ(0u, DadedoRoz::ParserStateStackSize());
}
