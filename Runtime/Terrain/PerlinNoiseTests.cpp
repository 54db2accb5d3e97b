#include "Runtime/Terrain/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PerlinNoise, LatticePoints_AreZero_AndNormalizedIsTheOffset)
{
    for (int x = -3; x <= 300; x += 7)
        for (int y = -2; y <= 5; ++y)
        {
            EXPECT_EQ(PerlinNoise::Noise((float)x, (float)y), 0.0F) << x << "," << y;
            EXPECT_FLOAT_EQ(PerlinNoise::NoiseNormalized((float)x, (float)y), 0.69F / 1.483F);
        }
}

TEST(PerlinNoise, MirrorSymmetric_AndWithinUnitRange)
{
    float minSeen = 1.0F, maxSeen = -1.0F;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = i * 0.1373F, y = i * 0.0731F + 0.5F;
        const float n = PerlinNoise::Noise(x, y);
        EXPECT_EQ(PerlinNoise::Noise(-x, y), n);
        EXPECT_EQ(PerlinNoise::Noise(x, -y), n);
        EXPECT_LE(std::fabs(n), 1.0F);
        minSeen = std::min(minSeen, n);
        maxSeen = std::max(maxSeen, n);
    }
    EXPECT_LT(minSeen, -0.2F);  // it is not a constant
    EXPECT_GT(maxSeen, 0.2F);
}

TEST(PerlinNoise, KnownValues_FromTheReferencePermutation)
{
    // Worked out by hand-transcribing the algorithm in double precision; the
    // values depend on every hash of the permutation table they touch.
    struct Case { float x, y, expected; };
    const Case cases[] = {
        {0.5F, 0.5F, -0.25F},
        {1.25F, 3.75F, -0.2089576721F},
        {10.375F, 7.875F, -0.1541235158F},
        {100.125F, 200.75F, 0.2665388137F},
        {356.125F, 456.75F, 0.2665388137F},  // period 256
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PerlinNoise::Noise(c.x, c.y), c.expected, 1e-6F) << c.x << "," << c.y;
}

TEST(PerlinNoise, HugeAndNonFiniteInput_DoesNotCrash)
{
    EXPECT_EQ(PerlinNoise::Noise(3e9F, 1e30F), 0.0F);  // integral values: lattice points
    EXPECT_EQ(PerlinNoise::Noise(std::numeric_limits<float>::quiet_NaN(), 0.5F), 0.0F);
    EXPECT_EQ(PerlinNoise::Noise(0.5F, std::numeric_limits<float>::infinity()), 0.0F);
}
