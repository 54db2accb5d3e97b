#include "Runtime/Math/SphericalHarmonics.h"

#include <gtest/gtest.h>

TEST(SphericalHarmonics, AddDirectionalLight_AlongZ_TouchesOnlyRedConstantZAndZSquared)
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(1, 0, 0, 1));
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        if (i == 0 || i == 2 || i == 6)
            EXPECT_NE(0.0F, sh.sh[i]) << i;
        else
            EXPECT_EQ(0.0F, sh.sh[i]) << i;
    }
    const float v = 2.956793F;
    EXPECT_FLOAT_EQ(v * 0.2820948F * 0.2820947766F, sh.sh[0]);
    EXPECT_FLOAT_EQ(v * 0.48860252F * 0.325734973F, sh.sh[2]);
    EXPECT_FLOAT_EQ(v * 0.94617468F * (1.0F - 0.33333334F) * 0.0788478926F, sh.sh[6]);
}

TEST(SphericalHarmonics, AddDirectionalLight_DiagonalScalesEachChannelByItsColour)
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    const float c = 0.57735026F;
    sh.AddDirectionalLight(Vector3f(c, c, c), ColorRGBAf(1, 0.5F, 0, 1));
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_FLOAT_EQ(sh.GetCoefficient(0, k) * 0.5F, sh.GetCoefficient(1, k)) << k;
        EXPECT_EQ(0.0F, sh.GetCoefficient(2, k)) << k;
    }
    // x² - y² vanishes on the diagonal; xy, yz and xz do not.
    EXPECT_FLOAT_EQ(0.0F, sh.GetCoefficient(0, 8));
    EXPECT_NE(0.0F, sh.GetCoefficient(0, 4));
}

TEST(SphericalHarmonics, ExpandAndWeightedSums)
{
    SphericalHarmonicsL1 l1;
    for (int i = 0; i < 12; ++i)
        l1.sh[i] = (float)(i + 1);
    SphericalHarmonicsL2 expanded;
    for (float& f : expanded.sh)
        f = 99.0F;
    expanded.Expand(l1);
    for (int c = 0; c < 3; ++c)
    {
        const float* in = l1.sh + c * 4;
        const float expected[9] = {in[0], 2 * in[2], 2 * in[3], 2 * in[1], 0, 0, 0, 0, 0};
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(expected[k], expanded.GetCoefficient(c, k)) << c << "," << k;
    }

    SphericalHarmonicsL2 sum;
    sum.SetZero();
    sum.AddAmbientLight(ColorRGBAf(1, 2, 3, 4));
    EXPECT_EQ(1.0F, sum.sh[0]);
    EXPECT_EQ(2.0F, sum.sh[9]);
    EXPECT_EQ(3.0F, sum.sh[18]);
    sum.AddWeighted(l1, 0.5F);
    EXPECT_EQ(1.0F + 0.5F, sum.sh[0]);
    EXPECT_EQ(0.5F * 2 * 3, sum.sh[1]);
    sum += expanded;
    EXPECT_EQ(1.5F + 1.0F, sum.sh[0]);
    sum.AddWeighted(expanded, -1.0F);
    EXPECT_EQ(1.5F, sum.sh[0]);
}
