#include "Runtime/Shaders/ShaderImpl/ShaderImplTestSupport.h"

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Testing/LogCapture.h"

using namespace DadedoRoz;
using shaderimpltest::ShaderImplFixture;

namespace
{
    typedef ShaderImplFixture IntShaderTest;

    std::string LightModePass(const char* lightMode) { return ShaderImplFixture::PassWith(std::string("Tags { \"LightMode\"=\"") + lightMode + "\" }"); }

    // A pass without a fragment program: unsupported.
    std::string BrokenPass(const std::string& tags)
    {
        return "Pass { " + tags + " Program \"vp\" { SubProgram { \"v\" } } }";
    }
}

TEST_F(IntShaderTest, PostLoad_ActiveSubShaderIsTheFirstWithinTheLOD)
{
    IntShader* shader = Build("Shader \"T\" { SubShader { LOD 300 " + PassWith("") + " } SubShader { LOD 100 " + PassWith("") + " } }");
    ASSERT_NE(nullptr, shader);
    shader->SetMaximumShaderLOD(200);
    shader->PostLoad();
    EXPECT_EQ(1, shader->GetActiveSubShaderIndex());
    shader->SetMaximumShaderLOD(50);
    shader->PostLoad();
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex()) << "none eligible: the first";
}

TEST_F(IntShaderTest, PostLoad_RenderPathsGoToTheEarliestMostBasicSubShader)
{
    const std::string vertex = "SubShader { " + LightModePass("Vertex") + " }";
    const std::string forward = "SubShader { " + LightModePass("ForwardBase") + LightModePass("ForwardAdd") + " }";
    struct Case { const char* what; std::string subShaders; int path0, path2, mask0; };
    const Case cases[] = {
        { "vertex first: forward is not offered", vertex + forward, 0, -1, 1 },
        { "forward first: both", forward + vertex, 1, 0, 4 },
        { "ALWAYS passes only", "SubShader { " + PassWith("") + " }", 0, 0, 5 },
    };
    for (const Case& c : cases)
    {
        IntShader* shader = Build("Shader \"T\" { " + c.subShaders + " }");
        ASSERT_NE(nullptr, shader) << c.what;
        EXPECT_EQ(c.path0, shader->GetSubShaderIndexForRenderPath(0)) << c.what;
        EXPECT_EQ(c.path2, shader->GetSubShaderIndexForRenderPath(2)) << c.what;
        EXPECT_EQ(c.mask0, shader->GetSubShader(0).GetRenderPathMask()) << c.what;
    }
}

TEST_F(IntShaderTest, Queues_ReadFromTheActiveSubShader)
{
    struct Case { const char* text; bool parses; int queue; };
    const Case cases[] = {
        { "geometry", true, 2000 }, { "AlphaTest+50", true, 2500 }, { "Background-1000", true, 0 }, { "Overlay 5", true, 4005 },
        { "Transparent-10", true, 2990 }, { "2500", false, -7 }, { "GeometryX", false, -7 }, { "Opaque", false, -7 },
    };
    for (const Case& c : cases)
    {
        int queue = -7;
        EXPECT_EQ(c.parses, ParseQueueAndOffset(c.text, queue)) << c.text;
        EXPECT_EQ(c.queue, queue) << c.text;
    }

    LogCapture log;
    IntShader* opaque = Build("Shader \"T\" { SubShader { Tags { \"Queue\"=\"Opaque\" } " + PassWith("") + " } }");
    ASSERT_NE(nullptr, opaque);
    EXPECT_EQ(2000, opaque->GetRenderQueue());
    EXPECT_EQ(2000, opaque->GetRenderQueue(0)) << "the sub-shader has none: the shader's";
    EXPECT_TRUE(log.Contains("Undefined Queue: 'Opaque'"));
    IntShader* transparent = Build("Shader \"T\" { SubShader { Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" } " + PassWith("") + " } }");
    ASSERT_NE(nullptr, transparent);
    EXPECT_EQ(3000, transparent->GetRenderQueue());
    EXPECT_TRUE(transparent->GetIgnoreProjector());
}

TEST_F(IntShaderTest, UnsupportedPasses_RemoveTheirRenderPathOrTheSubShader)
{
    LogCapture log;
    IntShader* forward = Build(ShaderWith(BrokenPass("Tags { \"LightMode\"=\"ForwardBase\" }") + LightModePass("ForwardAdd") + PassWith("")));
    ASSERT_NE(nullptr, forward);
    ASSERT_EQ(1, forward->GetSubShader(0).GetPassCount()) << "both forward passes go, the ALWAYS pass stays";
    EXPECT_EQ(kPassAlways, forward->GetSubShader(0).GetPass(0)->GetState().m_LightMode);
    EXPECT_TRUE(log.Contains("Pass '' has no fragment shader"));

    IntShader* untagged = Build("Shader \"T\" { SubShader { " + BrokenPass("") + PassWith("") + " } SubShader { " + PassWith("Name \"Second\"") + " } }");
    ASSERT_NE(nullptr, untagged);
    ASSERT_EQ(1, untagged->GetSubShaderCount()) << "an unsupported pass without a light mode takes its sub-shader";
    EXPECT_EQ("SECOND", untagged->GetSubShader(0).GetPass(0)->GetName());

    log.Clear();
    EXPECT_EQ(nullptr, Build("Shader \"Gone\" { SubShader { " + BrokenPass("Tags { \"LightMode\"=\"ForwardBase\" }") + " } }"));
    EXPECT_TRUE(log.Contains("Unsupported: 'Gone' - All passes removed"));
}

TEST_F(IntShaderTest, Tags_ActiveOrFirstSubShaderThatHasTheKey)
{
    IntShader* shader = Build("Shader \"T\" { SubShader { " + PassWith("") + " } SubShader { Tags { \"RenderType\"=\"Opaque\" } " + PassWith("") + " } }");
    ASSERT_NE(nullptr, shader);
    const int key = shadertag::GetShaderTagID("RenderType");
    EXPECT_EQ(-1, shader->GetTag(key, true));
    EXPECT_EQ(shadertag::GetShaderTagID("Opaque"), shader->GetTag(key, false));
}

TEST_F(IntShaderTest, Fallback_CopiesTheFallbackSubShadersSharingPasses)
{
    IntShader* base = Register("Base", "Shader \"Base\" { SubShader { " + PassWith("Name \"P\"") + " } }");
    ASSERT_NE(nullptr, base);
    Pass* shared = base->GetSubShader(0).GetPass(0);
    IntShader* shader = Build("Shader \"T\" { SubShader { " + BrokenPass("") + " } Fallback \"Base\" }");
    ASSERT_NE(nullptr, shader);
    ASSERT_EQ(1, shader->GetSubShaderCount());
    EXPECT_EQ(shared, shader->GetSubShader(0).GetPass(0));
    EXPECT_EQ(2, shared->GetRefCount());

    LogCapture log;
    EXPECT_EQ(nullptr, Build("Shader \"T\" { SubShader { " + BrokenPass("") + " } Fallback \"Missing\" }"));
    EXPECT_TRUE(log.Contains("Shader 'T': fallback shader 'Missing' not found"));
}

TEST_F(IntShaderTest, PassValuesHash_FollowsKeywordsAndTheChosenVariantsValues)
{
    IntShader* shader = Build(ShaderWith(PassWith("")));
    ASSERT_NE(nullptr, shader);
    const Pass& pass = OnlyPass(*shader);
    // The recording device's programs read "_RecordedVector".
    ShaderPropertySheet first(kMemShader), second(kMemShader);
    first.SetVector(FastPropertyName("_RecordedVector"), Vector4f(1, 0, 0, 0));
    second.SetVector(FastPropertyName("_RecordedVector"), Vector4f(2, 0, 0, 0));
    const ShaderPropertySheet* global = &GetSharedPassContext().m_GlobalProperties;
    ShaderKeywordSet none, spot;
    spot.Enable(3);
    const uint32_t hash = pass.ComputePassValuesHash(none, &first, global, shader);
    EXPECT_EQ(hash, pass.ComputePassValuesHash(none, &first, global, shader));
    EXPECT_NE(hash, pass.ComputePassValuesHash(none, &second, global, shader));
    EXPECT_NE(hash, pass.ComputePassValuesHash(spot, &first, global, shader));
}
