#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderErrorsText.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/TexEnv.h"

using namespace DadedoRoz;

namespace
{
    int Name(const char* text) { return FastPropertyName(text).index; }

    class ShaderParser : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            EXPECT_EQ(0u, ParserStateStackSize()) << "every parse leaves the state stack empty";
        }

        std::unique_ptr<ParserShader> Parse(const std::string& text, int renderer = kGfxRendererNone)
        {
            return std::unique_ptr<ParserShader>(PreParseShader(text.data(), text.size(), renderer, errors));
        }

        // The state of the only pass of the only sub-shader.
        const ParserShaderState& OnlyPassState(const ParserShader& shader)
        {
            return OnlyPass(shader).m_State;
        }
        const ParserPass& OnlyPass(const ParserShader& shader)
        {
            EXPECT_EQ(1u, shader.m_SubShaders.size());
            EXPECT_EQ(1u, shader.m_SubShaders[0]->m_Passes.size());
            EXPECT_EQ(kParserPassNormal, shader.m_SubShaders[0]->m_Passes[0]->m_Type);
            return *static_cast<const ParserPass*>(shader.m_SubShaders[0]->m_Passes[0]);
        }
        // A shader of one sub-shader holding one pass with the given body.
        std::unique_ptr<ParserShader> ParsePass(const std::string& body)
        {
            return Parse("Shader \"A\" { SubShader { Pass { " + body + " } } }");
        }

        std::string Messages() const { return ShaderErrorsText(errors); }

        ShaderErrors errors;
    };

    void ExpectFloatVal(float val, int name, const FloatVal& v, const char* what)
    {
        EXPECT_FLOAT_EQ(val, v.val) << what;
        EXPECT_EQ(name, v.name) << what;
    }
}

TEST_F(ShaderParser, EmptyPass_HasTheBaseState)
{
    std::unique_ptr<ParserShader> shader = ParsePass("");
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ("A", shader->m_Name);
    EXPECT_EQ("A", g_LastParsedShaderName) << "kept after the parse";
    const ParserShaderState& s = OnlyPassState(*shader);
    ExpectFloatVal(4, -1, s.m_ZTest, "ZTest");
    ExpectFloatVal(1, -1, s.m_ZWrite, "ZWrite");
    ExpectFloatVal(2, -1, s.m_Cull, "Cull");
    ExpectFloatVal(1, -1, s.m_SrcBlend, "src");
    ExpectFloatVal(0, -1, s.m_DestBlend, "dst");
    ExpectFloatVal(1, -1, s.m_SrcBlendAlpha, "src alpha");
    ExpectFloatVal(0, -1, s.m_DestBlendAlpha, "dst alpha");
    ExpectFloatVal(15, -1, s.m_ColorMask, "colour mask");
    ExpectFloatVal(0, -1, s.m_Color.x, "colour x");
    ExpectFloatVal(1.1f, -1, s.m_Color.w, "colour w");
    ExpectFloatVal(0, Name("zuvev_FogStart"), s.m_FogStart, "fog start");
    ExpectFloatVal(0, Name("zuvev_FogEnd"), s.m_FogEnd, "fog end");
    ExpectFloatVal(0, Name("zuvev_FogDensity"), s.m_FogDensity, "fog density");
    EXPECT_EQ(Name("zuvev_FogColor"), s.m_FogColor.name);
    EXPECT_EQ(-1, s.m_FogMode);
    EXPECT_EQ(-1, s.m_GpuProgramID);
    ExpectFloatVal(8, -1, s.m_StencilOpBack.comp, "stencil comp");
    ExpectFloatVal(255, -1, s.m_StencilWriteMask, "stencil write mask");
    EXPECT_EQ("", Messages());
}

TEST_F(ShaderParser, StateCommands_WriteTheirFields)
{
    static const struct { const char* body; float src, dst, srcA, dstA; } kBlends[] = {
        { "Blend SrcAlpha OneMinusSrcAlpha", 5, 10, 5, 10 },
        { "Blend One One, Zero SrcColor", 1, 1, 0, 3 },
        { "Blend SrcAlpha One Blend Off", 1, 0, 1, 0 },
    };
    for (const auto& c : kBlends)
    {
        std::unique_ptr<ParserShader> shader = ParsePass(c.body);
        ASSERT_NE(nullptr, shader) << c.body;
        const ParserShaderState& s = OnlyPassState(*shader);
        EXPECT_EQ(c.src, s.m_SrcBlend.val) << c.body;
        EXPECT_EQ(c.dst, s.m_DestBlend.val) << c.body;
        EXPECT_EQ(c.srcA, s.m_SrcBlendAlpha.val) << c.body;
        EXPECT_EQ(c.dstA, s.m_DestBlendAlpha.val) << c.body;
    }

    std::unique_ptr<ParserShader> on = ParsePass("ZTest On Cull Off");
    ASSERT_NE(nullptr, on);
    ExpectFloatVal(4, -1, OnlyPassState(*on).m_ZTest, "ztest on");
    ExpectFloatVal(0, -1, OnlyPassState(*on).m_Cull, "cull off");
    std::unique_ptr<ParserShader> off = ParsePass("ZTest Off ColorMask [_Mask] Offset [_F], 1 Lod 200.7");
    ASSERT_NE(nullptr, off);
    const ParserShaderState& s = OnlyPassState(*off);
    ExpectFloatVal(0, -1, s.m_ZTest, "ztest off");
    ExpectFloatVal(0, Name("_Mask"), s.m_ColorMask, "mask reference");
    ExpectFloatVal(0, Name("_F"), s.m_OffsetFactor, "offset factor");
    ExpectFloatVal(1, -1, s.m_OffsetUnits, "offset units");
    EXPECT_EQ(200, s.m_LOD) << "truncated";

    std::unique_ptr<ParserShader> alpha = ParsePass("AlphaTest [_Func] [_Cutoff]");
    ASSERT_NE(nullptr, alpha);
    EXPECT_EQ(0, OnlyPassState(*alpha).m_AlphaTestFunc);
    ExpectFloatVal(0, Name("_Cutoff"), OnlyPassState(*alpha).m_AlphaTestRef, "alpha ref");

    std::unique_ptr<ParserShader> stencil = ParsePass("Stencil { Ref 2 Comp Equal Pass Replace ZFailBack Zero } Fog { Mode Exp2 Range 1, 5 }");
    ASSERT_NE(nullptr, stencil);
    const ParserShaderState& st = OnlyPassState(*stencil);
    ExpectFloatVal(2, -1, st.m_StencilRef, "ref");
    ExpectFloatVal(3, -1, st.m_StencilOp.comp, "comp");
    ExpectFloatVal(2, -1, st.m_StencilOp.pass, "pass");
    ExpectFloatVal(1, -1, st.m_StencilOpBack.zFail, "zfail back");
    EXPECT_EQ(3, st.m_FogMode);
    ExpectFloatVal(5, -1, st.m_FogEnd, "fog end");
}

TEST_F(ShaderParser, State_IsInheritedIntoBlocks_AndTagsKeepTheOuterValues)
{
    std::unique_ptr<ParserShader> shader = Parse(
        "Shader \"A\" { Category { Tags { \"Queue\" = \"Transparent\" } ZWrite Off"
        "  SubShader { Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" } LOD 300 Name \"base\""
        "    Pass { } Pass { Name \"Other\" } UsePass \"X/Y\" GrabPass { Name \"grab\" \"_Grab\" } } } }");
    ASSERT_NE(nullptr, shader) << Messages();
    ASSERT_EQ(1u, shader->m_SubShaders.size());
    const ParserSubShader& sub = *shader->m_SubShaders[0];
    const int queue = shadertag::GetShaderTagID("Queue");
    EXPECT_EQ(shadertag::GetShaderTagID("Transparent"), sub.m_Tags.at(queue));
    EXPECT_EQ(shadertag::GetShaderTagID("Opaque"), sub.m_Tags.at(shadertag::GetShaderTagID("RenderType")));
    EXPECT_EQ(300, sub.m_LOD);
    ASSERT_EQ(4u, sub.m_Passes.size());
    const ParserPass& first = *static_cast<const ParserPass*>(sub.m_Passes[0]);
    EXPECT_EQ("BASE", first.m_State.m_Name);
    EXPECT_EQ(0, first.m_State.m_ZWrite.val) << "from the category";
    EXPECT_EQ(shadertag::GetShaderTagID("Transparent"), first.m_State.m_Tags.at(queue));
    EXPECT_EQ("OTHER", static_cast<const ParserPass*>(sub.m_Passes[1])->m_State.m_Name);
    ASSERT_EQ(kParserPassUse, sub.m_Passes[2]->m_Type);
    EXPECT_EQ("X/Y", static_cast<const ParserUsePass*>(sub.m_Passes[2])->m_Name);
    ASSERT_EQ(kParserPassGrab, sub.m_Passes[3]->m_Type);
    EXPECT_EQ("GRAB", static_cast<const ParserGrabPass*>(sub.m_Passes[3])->m_Name);
    EXPECT_EQ("_Grab", static_cast<const ParserGrabPass*>(sub.m_Passes[3])->m_TextureName);
}

TEST_F(ShaderParser, Properties_TakeTheirTypesDefaultsAndAttributes)
{
    std::unique_ptr<ParserShader> shader = Parse(
        "Shader \"A\" { Properties {"
        "  [HideInInspector] [hdr] [Foo] _C (\"Colour\", Color) = (1, 0.5, 0, 1)"
        "  _V (\"V\", Float) = (1, 2, 3)"
        "  _I (\"I\", Int) = 2"
        "  _R (\"R\", Range(0, 4)) = 3"
        "  [sRGB] _T (\"T\", 2D) = \"white\" { TexGen SphereMap Cube }"
        "} SubShader { Pass { } } Fallback \"Diffuse\", 2 CustomEditor \"Ed\" Dependency \"a\" = \"b\" }");
    ASSERT_NE(nullptr, shader) << Messages();
    const std::vector<ParserProperty>& props = shader->m_Properties.m_Props;
    ASSERT_EQ(5u, props.size());
    EXPECT_EQ(ParserProperty::kColor, props[0].m_Type);
    EXPECT_EQ(ParserProperty::kHideInInspector | ParserProperty::kHDR, props[0].m_Flags);
    EXPECT_EQ(std::vector<std::string>{ "Foo" }, props[0].m_Attributes);
    EXPECT_EQ("Colour", props[0].m_Description);
    EXPECT_EQ(0.5f, props[0].m_DefValue[1]);
    EXPECT_EQ(ParserProperty::kVector, props[1].m_Type);
    EXPECT_EQ(3.0f, props[1].m_DefValue[2]);
    EXPECT_EQ(1.0f, props[1].m_DefValue[3]);
    EXPECT_EQ(ParserProperty::kFloat, props[2].m_Type);
    EXPECT_EQ(2.0f, props[2].m_DefValue[0]);
    EXPECT_EQ(ParserProperty::kRange, props[3].m_Type);
    EXPECT_EQ((std::vector<float>{ 3, 0, 4 }), std::vector<float>(props[3].m_DefValue, props[3].m_DefValue + 3));
    EXPECT_EQ(ParserProperty::kTexture, props[4].m_Type);
    EXPECT_EQ(ParserProperty::kGamma, props[4].m_Flags);
    EXPECT_EQ("white", props[4].m_DefTexture.m_DefaultName);
    EXPECT_EQ(2, props[4].m_DefTexture.m_Dimension) << "the header's dimension wins";
    EXPECT_EQ("Diffuse", shader->m_Fallback);
    EXPECT_EQ("Ed", shader->m_CustomEditor);
    ASSERT_EQ(1u, shader->m_Dependencies.size());
    EXPECT_EQ("b", shader->m_Dependencies[0].second);
    EXPECT_EQ("warning 1: Fixed function TexGen used; it doesn't do anything now\n", Messages());

    TexEnv env(props[4].m_DefTexture);
    EXPECT_EQ(0u, env.textureID);
    EXPECT_EQ(2, env.declaredDimension);
    EXPECT_EQ(Name("white"), env.propertyName);
    EXPECT_EQ(0, env.boundDimension);
}

TEST_F(ShaderParser, TextureStages_BuildCombinerWords_AndWarnOfRemovedForms)
{
    static const struct { const char* combine; uint32_t color, alpha; const char* warning; } kCases[] = {
        { "combine texture * primary double, texture", 0x02010103, 0x01050004, "" },
        { "combine previous + one - constant quad", 0x0400020A, 0x0400020A, "" },
        { "combine texture lerp(texture) primary", 0x01018103, 0x01018103, "" },
        { "combine texture * primary + previous", 0x0101A300, 0x0101A300, "" },
        { "combine texture +- primary", 0x01010203, 0x01010203, "Support for SetTexture combiner +- has been removed" },
        { "combine texture dot3 primary", 0x01010203, 0x01010203, "Support for SetTexture combiner dot3 has been removed" },
        { "combine texture dot3rgba primary", 0x01010203, 0x01010203, "Support for SetTexture combiner dot3rgba has been removed" },
        { "combine texture * primary +- previous", 0x0101A300, 0x0101A300, "Support for SetTexture combiner *+- has been removed" },
        { "combine texture * primary - previous", 0x0101A300, 0x0101A300, "Support for SetTexture combiner *- has been removed" },
        { "matrix [_M]", 0x01010000, 0x01050004, "Fixed function texture matrix '_M' used; they don't do anything now" },
    };
    for (const auto& c : kCases)
    {
        errors.Clear();
        std::unique_ptr<ParserShader> shader = ParsePass(std::string("SetTexture [_MainTex] { ") + c.combine + " }");
        ASSERT_NE(nullptr, shader) << c.combine << "\n" << Messages();
        const ParserPass& pass = OnlyPass(*shader);
        ASSERT_EQ(1u, pass.m_Textures.size());
        EXPECT_EQ(Name("_MainTex"), pass.m_Textures[0].m_Texture);
        EXPECT_EQ(c.color, pass.m_Textures[0].m_ColorCombiner) << c.combine;
        EXPECT_EQ(c.alpha, pass.m_Textures[0].m_AlphaCombiner) << c.combine;
        EXPECT_EQ(*c.warning ? "warning 1: " + std::string(c.warning) + "\n" : "", Messages()) << c.combine;
    }
    std::unique_ptr<ParserShader> lightmap = ParsePass("SetTexture [_A] { constantcolor (1, 0, 0, 1) matrix [zuvev_LightmapMatrix] } SetTexture [_B]");
    ASSERT_NE(nullptr, lightmap);
    const ParserPass& pass = OnlyPass(*lightmap);
    ASSERT_EQ(2u, pass.m_Textures.size());
    EXPECT_TRUE(pass.m_Textures[0].m_LightmapMatrix);
    EXPECT_TRUE(pass.m_Textures[0].m_HasConstantColor);
    EXPECT_EQ(1.0f, pass.m_Textures[0].m_ConstantColor.x.val);
    EXPECT_EQ(0x01010000u, pass.m_Textures[1].m_ColorCombiner);
}

TEST_F(ShaderParser, ChannelBindings_AreCheckedInBindChannelsBlocks)
{
    std::unique_ptr<ParserShader> shader = ParsePass("BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord0 Bind \"color\", normal }");
    ASSERT_NE(nullptr, shader);
    const ParserBindChannels& ch = OnlyPassState(*shader).m_Channels;
    EXPECT_EQ(kShaderChannelVertex, ch.channel[0]);
    EXPECT_EQ(kShaderChannelTexCoord1, ch.channel[4]);
    EXPECT_EQ(-1, ch.channel[2]) << "refused";
    EXPECT_EQ(0x11u, ch.componentMask);
    EXPECT_EQ(0x11u, ch.channelMask);
    EXPECT_EQ("error 0: Invalid channel binding (2 to 2)\n", Messages());

    ParserBindChannels merged;
    merged.Bind(kShaderChannelNormal, 2, true, &errors);
    const ParserBindChannels before = merged;
    merged.MergeWith(ParserBindChannels());
    EXPECT_EQ(0, std::memcmp(&before, &merged, sizeof(merged))) << "merging an empty binding changes nothing";
    merged.Bind(-1, -1, false, nullptr);
    EXPECT_EQ(0x80000002u, merged.channelMask) << "a name that matched no channel marks bit 31";
}

TEST_F(ShaderParser, Programs_FillSubProgramRecords)
{
    std::unique_ptr<ParserShader> shader = ParsePass(
        "Program \"vp\" { SubProgram { \"first\" } }"
        "Program \"vp\" { SubProgram {"
        "  Keywords { \"SPOT\" \"SHADOWS_SCREEN\" } \"code\" GpuProgramIndex 3"
        "  Bind \"normal\" normal"
        "  Vector 0 [_A] Matrix 16 [_M] 3 ScalarHalf 4 [_H]"
        "  ConstBuffer \"$Globals\" 20 Vector 4 [_B] 3 MatrixHalf 8 [_N] BindCB \"$Globals\" 1"
        "  SetTexture 2 [_T] 2D 5 SetTexture [_U] Cube SetBuffer 1 [_Buf] } }"
        "Program \"xx\" { }");
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ("error 1: Shader program had errors\nerror 1: Shader program of type 'vp' already exists\n", Messages());
    const ParserPass& pass = OnlyPass(*shader);
    ASSERT_NE(nullptr, pass.m_Programs[1]);
    for (int slot : { 0, 2, 3, 4, 5 })
        EXPECT_EQ(nullptr, pass.m_Programs[slot]);
    ASSERT_EQ(1u, pass.m_Programs[1]->m_SubPrograms.size());
    const ParserSubProgram& sub = *pass.m_Programs[1]->m_SubPrograms[0];
    EXPECT_EQ("code", std::string(sub.m_Code.begin(), sub.m_Code.end())) << "the second program is kept";
    EXPECT_EQ(3, sub.m_GpuProgramIndex);
    EXPECT_TRUE(sub.m_Keywords.IsEnabled(0));
    EXPECT_TRUE(sub.m_Keywords.IsEnabled(7));
    EXPECT_EQ(2, sub.m_Keywords.CountEnabled());
    EXPECT_EQ(kShaderChannelNormal, sub.m_Channels.channel[2]);
    ASSERT_EQ(2u, sub.m_VectorParams.size()) << "before the constant buffer";
    EXPECT_EQ("_A", sub.m_VectorParams[0].m_Name);
    EXPECT_EQ(4, sub.m_VectorParams[0].m_Dim);
    EXPECT_EQ(3, sub.m_VectorParams[1].m_Type);
    EXPECT_EQ(1, sub.m_VectorParams[1].m_Dim);
    ASSERT_EQ(1u, sub.m_MatrixParams.size());
    EXPECT_EQ(3, sub.m_MatrixParams[0].m_RowCount);
    ASSERT_EQ(1u, sub.m_ConstantBuffers.size());
    const ParserSubProgram::ConstantBuffer& cb = sub.m_ConstantBuffers[0];
    EXPECT_EQ(20, cb.m_Size);
    ASSERT_EQ(1u, cb.m_VectorParams.size()) << "after the constant buffer";
    EXPECT_EQ(3, cb.m_VectorParams[0].m_Dim);
    ASSERT_EQ(1u, cb.m_MatrixParams.size());
    EXPECT_EQ(4, cb.m_MatrixParams[0].m_RowCount);
    EXPECT_EQ(3, cb.m_MatrixParams[0].m_Type);
    ASSERT_EQ(1u, sub.m_ConstantBufferBindings.size());
    EXPECT_EQ(1, sub.m_ConstantBufferBindings[0].m_Index);
    ASSERT_EQ(2u, sub.m_TextureParams.size());
    EXPECT_EQ(2, sub.m_TextureParams[0].m_Index);
    EXPECT_EQ(5, sub.m_TextureParams[0].m_SamplerIndex);
    EXPECT_EQ(1, sub.m_TextureParams[1].m_Index) << "the count so far";
    EXPECT_EQ(1, sub.m_TextureParams[1].m_SamplerIndex);
    EXPECT_EQ(4, sub.m_TextureParams[1].m_Dim);
    ASSERT_EQ(1u, sub.m_BufferParams.size());
    EXPECT_EQ("_Buf", sub.m_BufferParams[0].m_Name);
}

TEST_F(ShaderParser, NamedSubPrograms_AreKeptForTheRenderersPlatform)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GraphicsCapsGLES saved = gles;
    const std::string text =
        "Shader \"A\" { SubShader { Pass { Program \"vp\" {"
        " SubProgram \"gles \" { \"es2\" Vector 0 [_A] Keywords { \"X\" } }"
        " SubProgram \"gles3 \" { \"es3\" } } } } }";
    static const struct { int renderer; const char* platform; const char* kept; } kCases[] = {
        { kGfxRendererOpenGLES20, "gles ", "es2" },
        { kGfxRendererOpenGLES3x, "gles3 ", "es3" },
        { kGfxRendererMetal, nullptr, "es2 es3" },
        { kGfxRendererNone, nullptr, "es2 es3" },
        { kGfxRendererOpenGLES3x, "", "" },
    };
    for (const auto& c : kCases)
    {
        gles.shaderPlatformNames[0] = c.platform;
        gles.shaderPlatformNameCount = c.platform != nullptr && *c.platform ? 1 : 0;
        std::unique_ptr<ParserShader> shader = Parse(text, c.renderer);
        ASSERT_NE(nullptr, shader) << Messages();
        std::string kept;
        for (const ParserSubProgram* sub : OnlyPass(*shader).m_Programs[1]->m_SubPrograms)
            kept += (kept.empty() ? "" : " ") + std::string(sub->m_Code.begin(), sub->m_Code.end());
        EXPECT_EQ(c.kept, kept) << c.renderer;
    }
    gles = saved;
    EXPECT_FALSE(ComputeIgnoreCurrentSubProgram(kGfxRendererOpenGLES20, nullptr));
    EXPECT_TRUE(ComputeIgnoreCurrentSubProgram(0, "d3d9 "));
    EXPECT_FALSE(ComputeIgnoreCurrentSubProgram(0, "opengl "));
}

TEST_F(ShaderParser, ByteOrderMark_IsSkipped)
{
    const std::string text = "Shader \"M\" { SubShader { Pass { ZWrite Off } } }";
    std::unique_ptr<ParserShader> plain = Parse(text);
    std::unique_ptr<ParserShader> marked = Parse("\xEF\xBB\xBF" + text);
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, marked);
    EXPECT_EQ(plain->m_Name, marked->m_Name);
    EXPECT_EQ(0, OnlyPassState(*marked).m_ZWrite.val);
}

TEST_F(ShaderParser, Failures_GiveNullAndTheirMessage_AndFreeEverything)
{
    std::string deep = "Shader \"D\" { ";
    for (int i = 0; i < 5000; ++i)
        deep += "Category { ";
    static const struct { std::string text; const char* messages; } kCases[] = {
        { "Shader \"A\" {\n SubShader { Pass { ZWrite Maybe } } }", "error 2: Parse error: syntax error\n" },
        { "Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram { \"x\" Vector 0", "error 1: Parse error: syntax error\n" },
        { "Shader \"A\" { Properties { [X] _C (\"C\", Color) = (1, 2, 3) _D", "error 1: Parse error: syntax error\n" },
        // values a mid-rule action already used: the name, the properties, a sub-program's platform
        { "Shader \"A\" { Properties { _F (\"F\", Float) = 1 } SubShader { ?", "error 1: Parse error: syntax error\n" },
        { "Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { ?", "error 1: Parse error: syntax error\n" },
        { "Shader \"A\" { SubShader { Pass { SetTexture [_T] { combine texture * primary", "error 1: Parse error: syntax error\n" },
        { "Shader \"A\" { /* open", "error 1: Parse error: Block comment not closed (EOF in comment)\n"
                                   "error 1: Parse error: syntax error\n" },
        { "Shader \"A\" {\n\n #error", "error 3: Parse error: #error not terminated\nerror 3: Parse error: syntax error\n" },
        { "", "error 1: Parse error: syntax error\n" },
        { deep, "error 1: Parse error: memory exhausted\n" },
    };
    EXPECT_EQ(nullptr, PreParseShader(nullptr, 0, kGfxRendererNone, errors)) << "no text";
    for (const auto& c : kCases)
    {
        errors.Clear();
        EXPECT_EQ(nullptr, Parse(c.text)) << c.text.substr(0, 80);
        EXPECT_EQ(c.messages, Messages()) << c.text.substr(0, 80);
        EXPECT_EQ(0u, ParserStateStackSize());
    }
}
