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

// The forward loop reads one block per object back from the shared buffer at
// the offset it had before the call: with no lights each is the ambient probe
// alone, and a second object's block follows the first.
TEST(ForwardLights, FindForwardLightsForObject_AppendsTheAmbientProbeAlone)
{
    dynamic_array<uint8_t> buffer;
    buffer.resize_initialized(3, 0xAB);
    FindForwardLightsParams first;
    FindForwardLightsParams second;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        first.ambientProbe.sh[i] = 0.5F + (float)i;
        second.ambientProbe.sh[i] = -(float)i;
    }
    first.pixelLightCount = 4;
    const ActiveLights noLights;
    alignas(16) const unsigned char nodeStorage[64] = {};
    const VisibleNode& node = *reinterpret_cast<const VisibleNode*>(nodeStorage);
    FindForwardLightsForObject(buffer, nullptr, 0, noLights, node, first);
    FindForwardLightsForObject(buffer, nullptr, 0, noLights, node, second);

    ASSERT_EQ(3 + 2 * sizeof(ForwardLightsBlock), buffer.size());
    EXPECT_EQ(0xAB, buffer[2]);
    const FindForwardLightsParams* params[] = { &first, &second };
    for (int object = 0; object < 2; ++object)
    {
        ForwardLightsBlock block;
        std::memcpy(&block, buffer.data() + 3 + object * sizeof(ForwardLightsBlock), sizeof(block));
        EXPECT_EQ(0, std::memcmp(block.ambientSH.sh, params[object]->ambientProbe.sh, sizeof(block.ambientSH.sh)));
        EXPECT_EQ(nullptr, block.mainLight);
        EXPECT_EQ(0, block.addLightCount);
        EXPECT_EQ(0, block.vertexLightCount);
        EXPECT_EQ(0, block.GetLightCount());
    }
}

// The attenuation texture samples the curve over [0, 1): it must start at
// full light, never rise, and reach nothing at the range.
TEST(LightAttenuation, LightAttenuateNormalized_FallsFromOneToZero)
{
    EXPECT_FLOAT_EQ(1.0F, LightAttenuateNormalized(0.0F));
    EXPECT_FLOAT_EQ(0.0F, LightAttenuateNormalized(1.0F));
    EXPECT_FLOAT_EQ(0.0F, LightAttenuateNormalized(1.5F));
    EXPECT_NEAR(1.0F / 17.0F, LightAttenuateNormalized(0.64F), 1e-4F);
    float previous = LightAttenuateNormalized(0.0F);
    for (int i = 1; i <= 1024; ++i)
    {
        const float value = LightAttenuateNormalized((float)i / 1024.0F);
        ASSERT_LT(value, previous) << "at " << i << "/1024";
        ASSERT_GE(value, 0.0F);
        previous = value;
    }
}
