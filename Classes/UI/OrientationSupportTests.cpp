// Orientation conversions, the content transforms and turning a view.
#include "Classes/UI/OrientationSupport.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Classes/ShellGlobals.h"
#include "Platform/Display/ViewController.h"

namespace
{
display::AffineTransform RotationDegrees(double degrees) { return display::AffineTransform::Rotation(degrees * M_PI / 180.0); }
}

TEST(OrientationSupport, Conversions_IdentityUpToFour_PortraitAbove)
{
    for (int o = 0; o <= 4; ++o)
    {
        EXPECT_EQ(o, ConvertToIosScreenOrientation(o));
        EXPECT_EQ(o, ConvertToZuvevScreenOrientation(o));
    }
    EXPECT_EQ(1, ConvertToIosScreenOrientation(5));
    EXPECT_EQ(1, ConvertToZuvevScreenOrientation(7));
}

TEST(OrientationSupport, OrientationAfterTransform_Table)
{
    struct Case
    {
        double degrees;
        int expected[4];  // from orientation 1 to 4
    };
    const Case cases[] = {
        { 0, { 1, 2, 3, 4 } },    { 180, { 2, 1, 4, 3 } }, { -180, { 2, 1, 4, 3 } },
        { 90, { 3, 4, 2, 1 } },   { -90, { 4, 3, 1, 2 } },
        { 90.4, { 3, 4, 2, 1 } },  // rounded to whole degrees
    };
    for (const Case& c : cases)
        for (int from = 1; from <= 4; ++from)
            EXPECT_EQ(c.expected[from - 1], OrientationAfterTransform(from, RotationDegrees(c.degrees))) << c.degrees << " from " << from;
    // A zero transform (no coordinator) has no rotation.
    EXPECT_EQ(3, OrientationAfterTransform(3, display::AffineTransform{ 0, 0, 0, 0, 0, 0 }));
}

TEST(OrientationSupport, OrientationAfterTransform_UnknownOrientationIsKeptAndPrinted)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(7, OrientationAfterTransform(7, RotationDegrees(90)));
    EXPECT_EQ(0, OrientationAfterTransform(0, RotationDegrees(0)));  // no rotation: nothing printed
    EXPECT_EQ("rotation unhandled: 90\n", testing::internal::GetCapturedStdout());
}

TEST(OrientationSupportDeathTest, OrientationAfterTransform_OtherAnglesAreFatal)
{
    EXPECT_DEATH(OrientationAfterTransform(1, RotationDegrees(45)), "rotDeg == 0 \\|\\| rotDeg == 90");
    EXPECT_DEATH(OrientationAfterTransform(7, RotationDegrees(45)), "rotDeg");
}

TEST(OrientationSupport, TransformsBetweenOrientationsTurnTheContentBack)
{
    // Portrait to landscape left is a quarter turn; landscape left to right a half turn.
    EXPECT_EQ(3, OrientationAfterTransform(1, TransformBetweenOrientations(1, 3)));
    EXPECT_EQ(4, OrientationAfterTransform(3, TransformBetweenOrientations(3, 4)));
    EXPECT_EQ(1, OrientationAfterTransform(2, TransformBetweenOrientations(2, 1)));
    EXPECT_TRUE(TransformForOrientation(9).IsIdentity());
}

TEST(OrientationSupport, OrientView_ToLandscapeSwapsTheBounds_BackToPortraitRestoresThem)
{
    for (const char* version : { "9.3", "7.1" })
    {
        SetShellSystemVersionFlags(version);
        display::ViewController controller;  // portrait
        display::View view({ 0, 0, 320, 568 });
        OrientView(controller, view, 3);
        EXPECT_NEAR(568, view.Bounds().width, 1e-9) << version;
        EXPECT_NEAR(320, view.Bounds().height, 1e-9) << version;
        EXPECT_FALSE(view.Transform().IsIdentity());
        OrientView(controller, view, 1);
        EXPECT_NEAR(320, view.Bounds().width, 1e-9) << version;
        EXPECT_NEAR(568, view.Bounds().height, 1e-9) << version;
        EXPECT_EQ((display::Rect{ 0, 0, 320, 568 }), view.Frame()) << "the frame stays";
    }
    SetShellSystemVersionFlags("0");
}
