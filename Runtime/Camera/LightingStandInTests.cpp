#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Camera/LightingStandIn.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    const char* const kShadowKeywords[] = { "SHADOWS_OFF",   "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                            "SHADOWS_SOFT",  "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE" };

    // The enabled shadow keywords, by name, space-separated in the order above.
    std::string ShadowKeywordsOf(const ShaderPassContext& context)
    {
        std::string names;
        for (const char* name : kShadowKeywords)
        {
            if (context.m_Keywords.IsEnabled(keywords::Create(name)))
                names += names.empty() ? name : std::string(" ") + name;
        }
        return names;
    }

    void EnableAll(ShaderPassContext& context, const char* except = nullptr)
    {
        for (const char* name : kShadowKeywords)
        {
            if (except == nullptr || std::strcmp(name, except) != 0)
                context.m_Keywords.Enable(keywords::Create(name));
        }
    }

    class ShadowKeywords : public ::testing::Test
    {
    protected:
        void TearDown() override { GetGraphicsCaps().hasNativeShadowMap = m_NativeShadowMap; }
        bool m_NativeShadowMap = GetGraphicsCaps().hasNativeShadowMap;
    };
}

// Each case starts from every shadow keyword on but the single-cascade one
// (or from all on), so stale keywords must be cleared and that one left alone.
TEST_F(ShadowKeywords, SetShadowsKeywords_SwitchesTheContextsKeywordsForTheLight)
{
    const struct Case
    {
        LightType type;
        ShadowType shadows;
        bool screenSpace;
        bool soft;
        bool nativeShadowMap;
        bool singleCascadeOn;
        const char* expected;
    } kCases[] = {
        { kLightDirectional, kShadowSoft, true, true, false, false, "SHADOWS_SCREEN SHADOWS_SOFT SHADOWS_SPLIT_SPHERES" },
        { kLightDirectional, kShadowSoft, true, false, true, true, "SHADOWS_SCREEN SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE SHADOWS_SINGLE_CASCADE" },
        { kLightDirectional, kShadowHard, false, true, false, false, "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES" },
        { kLightDirectional, kShadowNone, false, true, false, false, "SHADOWS_DEPTH" },
        { kLightSpot, kShadowSoft, false, true, true, false, "SHADOWS_DEPTH SHADOWS_SOFT SHADOWS_NATIVE" },
        { kLightSpot, kShadowHard, false, true, false, true, "SHADOWS_DEPTH SHADOWS_SINGLE_CASCADE" },
        { kLightPoint, kShadowSoft, false, true, true, false, "SHADOWS_CUBE SHADOWS_SOFT" },
        { kLightPoint, kShadowHard, true, false, false, false, "SHADOWS_SCREEN" },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        GetGraphicsCaps().hasNativeShadowMap = c.nativeShadowMap;
        ShaderPassContext context;
        EnableAll(context, c.singleCascadeOn ? nullptr : "SHADOWS_SINGLE_CASCADE");
        const int other = keywords::Create("LIGHTMAP_ON");
        context.m_Keywords.Enable(other);
        SetShadowsKeywords(context, c.type, c.shadows, c.screenSpace, c.soft);
        EXPECT_EQ(c.expected, ShadowKeywordsOf(context));
        EXPECT_TRUE(context.m_Keywords.IsEnabled(other));
    }
}

TEST_F(ShadowKeywords, SetNoShadowsKeywords_LeavesOnlyShadowsOff_AndTheOtherKeywords)
{
    ShaderPassContext context;
    EnableAll(context, "SHADOWS_OFF");
    const int other = keywords::Create("FOG_EXP2");
    context.m_Keywords.Enable(other);
    SetNoShadowsKeywords(context);
    EXPECT_EQ("SHADOWS_OFF", ShadowKeywordsOf(context));
    EXPECT_TRUE(context.m_Keywords.IsEnabled(other));
    EXPECT_EQ(2, context.m_Keywords.CountEnabled());
}
