#include "Runtime/Math/ColorSpaceConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
int gQueriedColorSpace = kUninitializedColorSpace;
int QueryColorSpace() { return gQueriedColorSpace; }
}

TEST(ColorSpace, GetActiveColorSpace_CachesWhatTheQueryAnswersAndKeepsItWithoutSettings)
{
    SetActiveColorSpaceQuery(nullptr);
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace()) << "no query installed";

    SetActiveColorSpaceQuery(&QueryColorSpace);
    gQueriedColorSpace = kLinearColorSpace;
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    gQueriedColorSpace = kGammaColorSpace;
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    EXPECT_EQ(kGammaColorSpace, GetCachedActiveColorSpace());

    gQueriedColorSpace = kUninitializedColorSpace;  // the settings are gone
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
    EXPECT_EQ(kGammaColorSpace, GetCachedActiveColorSpace());
    SetActiveColorSpaceQuery(nullptr);
}

TEST(ColorSpace, TransferFunctions_FollowEachBranch)
{
    struct Case { float gamma; float linear; };
    const Case toLinear[] = {
        {0.0f, 0.0f},
        {0.04045f, 0.04045f / 12.92f},
        {0.5f, std::pow(0.555f / 1.055f, 2.4f)},
        {1.0f, 1.0f},
        {2.0f, std::pow(2.0f, 2.2f)},
    };
    for (const Case& c : toLinear)
        EXPECT_FLOAT_EQ(c.linear, GammaToLinearSpace(c.gamma)) << c.gamma;

    const Case toGamma[] = {
        {0.0f, -1.0f},
        {12.92f * 0.003f, 0.003f},
        {1.055f * std::pow(0.5f, 0.4166667f) - 0.055f, 0.5f},
        {1.0f, 1.0f},
        {std::pow(4.0f, 0.45454547f), 4.0f},
    };
    for (const Case& c : toGamma)
        EXPECT_FLOAT_EQ(c.gamma, LinearToGammaSpace(c.linear)) << c.linear;

    for (float v = 0.0f; v <= 1.0f; v += 1.0f / 64.0f)
        EXPECT_NEAR(v, LinearToGammaSpace(GammaToLinearSpace(v)), 1e-4f) << v;
}
