#include "Runtime/Math/Vector3.h"

#include <gtest/gtest.h>

TEST(Vector3, NormalizeRobust_ZeroAndTinyComponents)
{
    float factor = -1.0F, maxComponent = -1.0F;
    EXPECT_EQ(NormalizeRobust(Vector3f(0.000005F, 0, 0), factor, maxComponent), Vector3f(0, 1, 0));
    EXPECT_EQ(factor, 0.0F);
    EXPECT_EQ(maxComponent, 1.0F);

    float invLength = -1.0F;
    EXPECT_EQ(NormalizeRobust(Vector3f::zero, invLength), Vector3f(0, 1, 0));
    EXPECT_EQ(invLength, 0.0F);
}

TEST(Vector3, NormalizeRobust_KeepsSignsAndReportsInverseLength)
{
    struct Case { Vector3f in, expected; float invLength; };
    const Case cases[] = {
        {Vector3f(0, -3, 4), Vector3f(0, -0.6F, 0.8F), 0.2F},
        {Vector3f(0, 3, -4), Vector3f(0, 0.6F, -0.8F), 0.2F},
        {Vector3f(-2, 0, 0), Vector3f(-1, 0, 0), 0.5F},
        {Vector3f(1e-30F, 3e30F, -4e30F), Vector3f(0, 0.6F, -0.8F), 2e-31F},  // no overflow
    };
    for (const Case& c : cases)
    {
        float invLength = 0.0F;
        const Vector3f r = NormalizeRobust(c.in, invLength);
        EXPECT_TRUE(CompareApproximately(r, c.expected, 1e-6F)) << r.x << " " << r.y << " " << r.z;
        EXPECT_FLOAT_EQ(invLength, c.invLength);
    }
}

TEST(Vector3, OrthoNormalVectorFast_Table)
{
    EXPECT_EQ(OrthoNormalVectorFast(Vector3f(0, 0, 1)), Vector3f(0, -1, 0));
    EXPECT_EQ(OrthoNormalVectorFast(Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    const Vector3f n = Normalize(Vector3f(0.3F, -0.5F, 0.8F));
    const Vector3f o = OrthoNormalVectorFast(n);
    EXPECT_NEAR(Dot(n, o), 0.0F, 1e-6F);
    EXPECT_NEAR(Magnitude(o), 1.0F, 1e-6F);
}

TEST(Vector3, Slerp_InterpolatesDirectionAndLength)
{
    // Quarter circle, lengths 1 and 3: halfway is at 45 degrees with length 2.
    const Vector3f r = Slerp(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 0.5F);
    EXPECT_TRUE(CompareApproximately(r, Vector3f(1.41421356F, 1.41421356F, 0), 1e-5F));
    // Opposite vectors turn about a perpendicular axis.
    const Vector3f o = Slerp(Vector3f(0, 0, 1), Vector3f(0, 0, -1), 0.5F);
    EXPECT_NEAR(Magnitude(o), 1.0F, 1e-5F);
    EXPECT_NEAR(o.z, 0.0F, 1e-5F);
    // Short or parallel vectors fall back to a linear blend.
    EXPECT_EQ(Slerp(Vector3f::zero, Vector3f(2, 0, 0), 0.25F), Vector3f(0.5F, 0, 0));
    EXPECT_EQ(Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5F), Vector3f(2, 0, 0));
}
