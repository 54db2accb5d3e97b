#include "Runtime/Camera/ShadowMapRendering.h"

#include <gtest/gtest.h>

TEST(ShadowMapRendering, SortKeys_OrderTwoSidedLastThenMaterialMeshAndDepth)
{
    const uint64_t key = CalculateShadowCasterSortKey(false, 0xFFFFFFFFu, 0x12345u, 0.5F);
    EXPECT_EQ(0x7FFFFFFFull, (key >> 32) & 0x7FFFFFFFull) << "the material hash's low 31 bits";
    EXPECT_EQ(0x2345ull, (key >> 16) & 0xFFFFull) << "the mesh key's low 16 bits";
    EXPECT_EQ(0ull, (key >> 14) & 3ull);
    EXPECT_EQ((uint64_t)(int)(0.5F * 16383.0F), key & 0x3FFFull);
    EXPECT_EQ(0ull, key >> 63);
    EXPECT_EQ(1ull, CalculateShadowCasterSortKey(true, 0, 0, 0.0F) >> 63);
    // Same material, one two-sided: different upper words, so different batches.
    EXPECT_NE(CalculateShadowCasterSortKey(true, 7, 1, 0.2F) >> 32, CalculateShadowCasterSortKey(false, 7, 1, 0.2F) >> 32);
    EXPECT_LT(CalculateShadowCasterSortKey(false, 7, 1, 0.2F), CalculateShadowCasterSortKey(false, 7, 1, 0.3F)) << "front to back";
    EXPECT_EQ(0x3FFFull, CalculateShadowCasterSortKey(false, 0, 0, 5.0F) & 0x3FFFull) << "depth clamped to 1";
}

TEST(ShadowMapRendering, CasterDepth_IsClipDepthInTheCameraAndZeroBehindIt)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0F, 1.0F, 1.0F, 100.0F);
    EXPECT_EQ(0.0F, CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, 10.0F))) << "behind the camera (it looks down -z)";
    const float depth = CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, -10.0F));
    EXPECT_GT(depth, 0.0F);
    EXPECT_LT(depth, 1.0F);
    EXPECT_LT(depth, CalculateShadowCasterDepth(projection, Vector3f(0.0F, 0.0F, -50.0F)));
}

TEST(ShadowMapRendering, LODFades_BatchBySignAndStep)
{
    struct Case
    {
        float a, b;
        bool match;
    };
    const Case cases[] = {
        { -0.5F, -0.5000005F, true }, { -0.5F, -0.51F, false }, { 0.50F, 0.55F, true }, { 0.50F, 0.57F, false },
        { 0.0F, 0.0F, true },         { 0.0F, 0.01F, false },   { -0.2F, 0.2F, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, ShadowCasterLODFadesMatch(c.a, c.b)) << c.a << " and " << c.b;
}
