#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Each test starts from the built-in keywords only.
    class ShaderKeywords : public ::testing::Test
    {
    protected:
        void SetUp() override { Reset(); }
        void TearDown() override { Reset(); }
        static void Reset()
        {
            keywords::Cleanup();
            keywords::Initialize();
        }
    };
}

TEST_F(ShaderKeywords, Builtins_HaveTheirFixedIndices_NewOnesCountOnToTheLimit)
{
    EXPECT_EQ(0, keywords::Create("SPOT"));
    EXPECT_EQ(7, keywords::Create("SHADOWS_SCREEN"));
    EXPECT_EQ(11, keywords::Create("SHADOWS_NATIVE"));
    EXPECT_EQ(30, keywords::Create("LOD_FADE_CROSSFADE"));
    EXPECT_STREQ("SHADOWS_NATIVE", keywords::GetKeywordName(11));
    EXPECT_STREQ("", keywords::GetKeywordName(31)) << "an index no keyword has";
    EXPECT_EQ(keywords::Create("shadows_native"), keywords::Create("shadows_native")) << "case-sensitive, a new keyword";
    EXPECT_NE(11, keywords::Create("shadows_native"));

    Reset();
    std::vector<std::string> names;
    for (int i = 31; i < 128; ++i)
    {
        names.push_back("KW_" + std::to_string(1000 - i));  // registered in descending byte order
        ASSERT_EQ(i, keywords::Create(names.back().c_str()));
    }

    ClearRepeatingLogMessageState();
    LogCapture log;
    EXPECT_EQ(127, keywords::Create("ONE_TOO_MANY"));
    ASSERT_EQ(1u, log.Count("Maximum number"));
    std::vector<LogCapture::Entry> entries = log.Entries();
    const LogCapture::Entry& entry = *std::find_if(entries.begin(), entries.end(),
                                                   [](const LogCapture::Entry& e) { return e.text.find("Maximum") != std::string::npos; });
    std::vector<std::string> all = names;
    for (int i = 0; i < 31; ++i)
        all.emplace_back(keywords::GetKeywordName(i));
    std::sort(all.begin(), all.end());
    std::string expected = "Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                           "You will have to delete some shaders or make them use less keywords.\nKeywords used in project now:";
    for (const std::string& name : all)
        expected += " " + name;
    EXPECT_EQ(expected + "\n", entry.text.substr(0, expected.size() + 1));
    EXPECT_EQ(0x100, entry.mode);

    EXPECT_EQ(127, keywords::Create("ONE_TOO_MANY"));
    EXPECT_EQ(1u, log.Count("Maximum number")) << "a repeat is not logged again";
    EXPECT_STREQ(names.back().c_str(), keywords::GetKeywordName(127));
}

TEST_F(ShaderKeywords, KeywordSets_FromAndToText)
{
    const struct { const char* text; const char* expected; int count; } cases[] = {
        { " ZETA  ALPHA ", "ALPHA ZETA", 2 },
        { "SPOT", "SPOT", 1 },
        { "", "", 0 },
        { "   ", "", 0 },
        { "FOG_EXP2\tX", "FOG_EXP2\tX", 1 },  // only spaces separate
        { "SPOT SPOT DIRECTIONAL", "DIRECTIONAL SPOT", 2 },
    };
    for (const auto& c : cases)
    {
        ShaderKeywordSet set;
        set.Enable(100);
        keywords::StringToKeywordSet(c.text, set);
        EXPECT_EQ(c.count, set.CountEnabled()) << c.text;
        std::string text = "stale";
        keywords::KeywordSetToString(set, text);
        EXPECT_EQ(c.expected, text) << c.text;
    }

    ShaderKeywordSet ab;
    keywords::StringToKeywordSet(" A  B ", ab);
    ShaderKeywordSet expected;
    expected.Enable(keywords::Create("A"));
    expected.Enable(keywords::Create("B"));
    EXPECT_EQ(expected, ab);
}

TEST(ShaderKeywordSet, BitsOfTwoWords)
{
    ShaderKeywordSet set;
    set.Enable(0);
    set.Enable(63);
    set.Enable(64);
    set.Enable(127);
    EXPECT_EQ(0x8000000000000001ull, set.GetWord(0));
    EXPECT_EQ(0x8000000000000001ull, set.GetWord(1));
    EXPECT_EQ(4, set.CountEnabled());
    set.Disable(63);
    EXPECT_FALSE(set.IsEnabled(63));
    EXPECT_TRUE(set.IsEnabled(64));
    EXPECT_NE(ShaderKeywordSet(), set);
    set.Reset();
    EXPECT_EQ(ShaderKeywordSet(), set);
}

TEST(ShaderTags, FixedIdsCaseInsensitiveAndFirstFormKept)
{
    const char* const fixed[] = {
        "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM", "VertexLMRGBM",
        "true", "QUEUE", "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
    };
    for (int id = 0; id < 12; ++id)
    {
        EXPECT_EQ(id, shadertag::GetShaderTagID(fixed[id]));
        EXPECT_STREQ(fixed[id], shadertag::GetShaderTagName(id));
    }
    EXPECT_EQ(shadertag::kLightMode, shadertag::GetShaderTagID("lightmode"));
    EXPECT_EQ(shadertag::kQueue, shadertag::GetShaderTagID("Queue"));

    const int transparent = shadertag::GetShaderTagID("Transparent");
    EXPECT_GE(transparent, 12);
    EXPECT_EQ(transparent, shadertag::GetShaderTagID("TRANSPARENT"));
    EXPECT_STREQ("Transparent", shadertag::GetShaderTagName(transparent));
    EXPECT_STREQ("<unknown tag>", shadertag::GetShaderTagName(100000));
    EXPECT_STREQ("<unknown tag>", shadertag::GetShaderTagName(-1));
}
