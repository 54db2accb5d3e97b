#include "Runtime/Shaders/ShaderImpl/ShaderImplTestSupport.h"

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"
#include "Runtime/Shaders/ShaderParser/ShaderErrorsText.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Testing/LogCapture.h"

using namespace DadedoRoz;
using shaderimpltest::ShaderImplFixture;

namespace
{
    typedef ShaderImplFixture ShaderBuilderTest;

    const char* kNotSupportedOnGPU = "Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)";
    const char* kMaterialString = "Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?";
}

TEST_F(ShaderBuilderTest, UsePassMatchingNothing_GivesNullWithTheReason)
{
    struct Case { const char* what; bool persistent; const char* rest; const char* message; };
    const Case cases[] = {
        { "a loaded shader", true, "", kNotSupportedOnGPU },
        { "a shader made at run time", false, "", kMaterialString },
        { "fallback off", true, "Fallback Off", nullptr },
    };
    int handle = 0;
    for (const Case& c : cases)
    {
        shaders.persistent = c.persistent;
        errors.Clear();
        EXPECT_EQ(nullptr, Build(ShaderWith("UsePass \"Nowhere/PASS\"", c.rest), reinterpret_cast<Shader*>(&handle))) << c.what;
        EXPECT_EQ(c.message != nullptr ? std::string("warning -1: ") + c.message + "\n" : std::string(), ShaderErrorsText(errors)) << c.what;
    }
}

TEST_F(ShaderBuilderTest, UsePass_AppendsEveryPassOfThatExactName)
{
    IntShader* other = Register("Other", "Shader \"Other\" { SubShader { " + PassWith("Name \"ShadowCaster\" Tags { \"LightMode\"=\"ShadowCaster\" }") +
                                             PassWith("Name \"ShadowCaster\"") + PassWith("Name \"Else\"") + " } }");
    ASSERT_NE(nullptr, other);
    IntShader* shader = Build(ShaderWith("UsePass \"Other/SHADOWCASTER\""));
    ASSERT_NE(nullptr, shader);
    const SubShader& subShader = shader->GetSubShader(0);
    ASSERT_EQ(2, subShader.GetPassCount());
    EXPECT_EQ(other->GetSubShader(0).GetPass(0), subShader.GetPass(0));
    EXPECT_EQ(other->GetSubShader(0).GetPass(1), subShader.GetPass(1));
    EXPECT_EQ(0, subShader.GetShadowCasterPassIndex());

    EXPECT_EQ(nullptr, Build(ShaderWith("UsePass \"Other/ShadowCaster\"", "Fallback Off"))) << "stored names are upper case";
}

TEST_F(ShaderBuilderTest, UsePassWithoutAShaderPart_IsAnError)
{
    Register(std::string(300, 'S'), "Shader \"Long\" { SubShader { " + PassWith("Name \"P\"") + " } }");
    struct Case { std::string name; };
    const Case cases[] = { { "NoSlash" }, { "/P" }, { std::string(300, 'S') + "/P" } };
    for (const Case& c : cases)
    {
        errors.Clear();
        IntShader* shader = Build("Shader \"T\" { SubShader { UsePass \"" + c.name + "\" } SubShader { " + PassWith("Name \"Kept\"") + " } }");
        ASSERT_NE(nullptr, shader) << c.name;
        ASSERT_EQ(1, shader->GetSubShaderCount()) << c.name << ": the sub-shader is dropped";
        EXPECT_EQ("KEPT", shader->GetSubShader(0).GetPass(0)->GetName());
        EXPECT_EQ("error -1: UsePass: unable to separate shader/passname part in '" + c.name + "'\n", ShaderErrorsText(errors)) << c.name;
    }
}

TEST_F(ShaderBuilderTest, ParsedPassState_IsCarriedOverWithItsAdjustments)
{
    IntShader* shadow = Build(ShaderWith(PassWith("Tags { \"LightMode\"=\"ShadowCaster\" } Offset 1, 1")));
    ASSERT_NE(nullptr, shadow);
    const ShaderState& shadowState = OnlyPass(*shadow).GetState();
    EXPECT_EQ(FloatVal(0, -1), shadowState.m_Raster.m_OffsetFactor);
    EXPECT_EQ(FloatVal(0, -1), shadowState.m_Raster.m_OffsetUnits);

    IntShader* bias = Build(ShaderWith(PassWith("Tags { \"LightMode\"=\"ShadowCaster\" } Offset [_Factor], 1")));
    ASSERT_NE(nullptr, bias);
    EXPECT_EQ(FloatVal(0, FastPropertyName("_Factor").index), OnlyPass(*bias).GetState().m_Raster.m_OffsetFactor) << "a reference stays";
    EXPECT_EQ(FloatVal(1, -1), OnlyPass(*bias).GetState().m_Raster.m_OffsetUnits);

    IntShader* lit = Build(ShaderWith(PassWith("Lighting On")));
    ASSERT_NE(nullptr, lit);
    EXPECT_EQ(shadertag::kVertex, OnlyPass(*lit).GetTag(shadertag::kLightMode));
    EXPECT_EQ(kPassVertex, OnlyPass(*lit).GetState().m_LightMode);

    IntShader* deferred = Build(ShaderWith(PassWith("Tags { \"LightMode\"=\"Deferred\" }") + PassWith("")));
    ASSERT_NE(nullptr, deferred);
    EXPECT_EQ(1, deferred->GetSubShader(0).GetPassCount()) << "no deferred loop here";
}

TEST_F(ShaderBuilderTest, Variants_NativeShadowsDropAndOnlyTheFirstCompiles)
{
    IntShader* shader = Build(ShaderWith("Pass { Program \"vp\" { SubProgram { \"a\" } SubProgram { Keywords { \"SHADOWS_NATIVE\" } \"b\" }"
                                         " SubProgram { Keywords { \"SPOT\" } \"c\" } } Program \"fp\" { SubProgram { \"f\" } } }"));
    ASSERT_NE(nullptr, shader);
    const Program* vertex = OnlyPass(*shader).GetState().GetProgram(kShaderVertex);
    ASSERT_EQ(2, vertex->GetSubProgramCount()) << "no native shadow maps on this device";
    EXPECT_NE(nullptr, vertex->GetSubProgram(0)->GetGpuProgram());
    EXPECT_EQ(nullptr, vertex->GetSubProgram(1)->GetGpuProgram());
    EXPECT_EQ(2, device.GetCallCount(RecordingGfxDevice::kCreateGpuProgram)) << "the first variant of each stage";
}

TEST_F(ShaderBuilderTest, SubProgramRecords_BlobsAndConstantBuffers)
{
    LogCapture log;
    IntShader* shader = Build(ShaderWith("Pass { Program \"vp\" { SubProgram { \"v\" GpuProgramIndex 7"
                                         " ConstBuffer \"$Globals\" 20 Vector 0 [_Tint] BindCB \"$Globals\" 3 }"
                                         " SubProgram { Keywords { \"SPOT\" } \"w\" ConstBuffer \"$Globals\" 32 Vector 0 [_Tint] BindCB \"$Globals\" 3 } }"
                                         " Program \"fp\" { SubProgram { \"f\" } } }"));
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ(1u, log.Count("Failed to find expected binary shader data in '<unknown shader>'.")) << "the record itself is used";
    const int globals = FastPropertyName("$Globals").index;
    const std::vector<std::pair<int, int>> registered = { { globals, 32 }, { globals, 32 } };
    EXPECT_EQ(registered, device.constantBuffers) << "20 bytes are registered as 32";
    // The compiled variant's table is the device's reflection; the other keeps the record's.
    const GpuProgramParameters& params = OnlyPass(*shader).GetState().GetProgram(kShaderVertex)->GetSubProgram(1)->GetParams();
    ASSERT_FALSE(params.GetConstantBuffers().empty());
    EXPECT_EQ(32, params.GetConstantBuffers()[0].size);
    EXPECT_EQ(3, params.GetConstantBuffers()[0].extra) << "its bind point";
    EXPECT_TRUE(OnlyPass(*shader).m_PropertyNames.contains(FastPropertyName("_Tint").index));
}

TEST_F(ShaderBuilderTest, SyntaxErrorsAndSelfFallback)
{
    EXPECT_EQ(nullptr, Build("Shader \"T\" { SubShader { Pass {"));
    EXPECT_TRUE(errors.HasErrors());
    errors.Clear();
    IntShader* shader = Build("\xEF\xBB\xBF" + ShaderWith(PassWith(""), "Fallback \"T\""));
    ASSERT_NE(nullptr, shader) << "a byte-order mark is skipped";
    EXPECT_EQ("", shader->GetFallback());
    EXPECT_EQ("warning 0: can't fallback to the same shader name 'T'\n", ShaderErrorsText(errors));
}
