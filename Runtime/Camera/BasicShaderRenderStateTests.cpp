#include "Runtime/Camera/BasicShaderRenderState.h"

#include <gtest/gtest.h>

namespace
{
    BasicShaderRenderState WithFade(float fade)
    {
        BasicShaderRenderState state;
        state.propertyBlockKey = 0;
        state.subShaderWord = 0;
        state.lodFade = fade;
        return state;
    }
}

TEST(BasicShaderRenderState, LODFadesCountAsEqualWithinOneSixteenthOrOneMillionthWhenNegative)
{
    struct Case
    {
        float a, b;
        bool different;
    };
    const Case cases[] = {
        { 0.50F, 0.51F, false },    // the same sixteenth
        { 0.50F, 0.5625F, true },   // the next sixteenth
        { -0.5F, -0.501F, true },   // fading out: compared finely
        { -0.5F, -0.5000001F, false },
        { 0.0F, 0.01F, true },      // zero has a sign of its own
        { 0.0F, -0.0F, false },
        { 0.3F, -0.3F, true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.different, WithFade(c.a).IsDifferent(WithFade(c.b))) << c.a << " vs " << c.b;
        EXPECT_EQ(c.different, WithFade(c.b).IsDifferent(WithFade(c.a))) << c.b << " vs " << c.a;
    }
}

TEST(BasicShaderRenderState, AnyKeyFieldMakesStatesDifferent)
{
    const BasicShaderRenderState base = WithFade(0.0F);
    BasicShaderRenderState other = base;
    EXPECT_FALSE(base.IsDifferent(other));
    other.subShaderWord = 0x8000;  // odd negative scale
    EXPECT_TRUE(base.IsDifferent(other));
    other = base;
    other.propertyBlockKey = 7;
    EXPECT_TRUE(base.IsDifferent(other));
    other = base;
    other.lightmapIndices.realtimeIndex = 1;
    EXPECT_TRUE(base.IsDifferent(other));
    // The empty state differs from an object's.
    EXPECT_TRUE(BasicShaderRenderState().IsDifferent(base));
}
