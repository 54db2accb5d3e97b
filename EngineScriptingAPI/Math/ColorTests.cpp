#include "EngineScriptingAPI/Math/Color.h"

#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Keyframe.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    void ExpectBytes(const Color32& c, int r, int g, int b, int a)
    {
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(a, c.a);
    }
}

TEST(Colours, ToColor32_ClampsAndTruncates)
{
    ExpectBytes(Color(1.0F, 0.5F, 0.0F, 1.0F), 255, 127, 0, 255);
    ExpectBytes(Color(2.0F, -1.0F, 0.999F, 1.0F), 255, 0, 254, 255);
    ExpectBytes(Color(std::numeric_limits<float>::quiet_NaN(), 0.0F, 0.0F, 0.0F), 0, 0, 0, 0);
    Color back = Color32(255, 51, 0, 128);
    EXPECT_EQ(1.0F, back.r);
    EXPECT_EQ(51.0F / 255.0F, back.g);
    EXPECT_EQ(128.0F / 255.0F, back.a);
}

TEST(Colours, Color32Lerp_TruncatesAndHandlesNegativeDifferences)
{
    ExpectBytes(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5F), 127, 127, 127, 127);
    ExpectBytes(Color32::Lerp(Color32(10, 200, 0, 0), Color32(0, 100, 0, 0), 0.5F), 5, 150, 0, 0);
    ExpectBytes(Color32::Lerp(Color32(10, 200, 0, 0), Color32(0, 100, 0, 0), 7.0F), 0, 100, 0, 0);
    ExpectBytes(Color32::Lerp(Color32(10, 200, 0, 0), Color32(0, 100, 0, 0), -1.0F), 10, 200, 0, 0);
}

TEST(Colours, ColorLerpClamps_AndScalingIncludesAlpha)
{
    const Color a(0.0F, 0.2F, 0.4F, 0.5F);
    const Color b(1.0F, 0.6F, 0.0F, 1.0F);
    Color lerped = Color::Lerp(a, b, 3.0F);
    EXPECT_EQ(b.r, lerped.r);
    EXPECT_EQ(b.g, lerped.g);
    EXPECT_EQ(b.b, lerped.b);
    EXPECT_EQ(b.a, lerped.a);
    Color doubled = a * 2.0F;
    EXPECT_EQ(1.0F, doubled.a);
    EXPECT_EQ(0.8F, doubled.b);
    EXPECT_EQ(1.0F, Color(0.1F, 0.2F, 0.3F).a);
    EXPECT_EQ(235.0F / 255.0F, Color::get_yellow().g);
    EXPECT_EQ(4.0F / 255.0F, Color::get_yellow().b);
    Vector4 v = Color::get_gray();
    EXPECT_EQ(0.5F, v.x);
    EXPECT_EQ(1.0F, v.w);
}

TEST_F(ScriptSide, ColourObjectMethods_HashAsVector4_EqualsExact_AndTexts)
{
    const Color c(0.25F, 0.5F, 0.75F, 1.0F);
    EXPECT_EQ(Vector4(0.25F, 0.5F, 0.75F, 1.0F).GetHashCode(), c.GetHashCode());
    EXPECT_TRUE(Vu2Rid::Box(c)->Equals(Vu2Rid::Box(Color(0.25F, 0.5F, 0.75F, 1.0F))));
    EXPECT_FALSE(c.Equals(Vu2Rid::Box(Vector4(0.25F, 0.5F, 0.75F, 1.0F))));
    EXPECT_EQ("RGBA(0.250, 0.500, 0.750, 1.000)", U8(Vu2Rid::Box(c)->ToString()));
    EXPECT_EQ("RGBA(255, 127, 0, 9)", U8(Vu2Rid::Box(Color32(255, 127, 0, 9))->ToString()));
}

TEST(Keyframes, TangentMode_AlwaysReadsZero)
{
    Keyframe key(1.0F, 2.0F);
    EXPECT_EQ(0.0F, key.get_inTangent());
    EXPECT_EQ(0.0F, key.get_outTangent());
    key.set_tangentMode(5);
    EXPECT_EQ(0, key.get_tangentMode());
    key.set_outTangent(3.0F);
    EXPECT_EQ(3.0F, Keyframe(0.0F, 0.0F, 0.0F, 3.0F).get_outTangent());
    EXPECT_EQ(3.0F, key.outTangent);
}
