#include <gtest/gtest.h>

#include "Libraries/Plugins/iOS/InterstitielLayout.h"

using display::Rect;
using display::Size;

TEST(InterstitielLayout, ImageScale_FollowsTheScreenWidthOnlyOnPhonesWiderThan320Points)
{
    const struct
    {
        bool phone;
        Size screen;
        bool landscape;
        Size image;
        double scale;
    } cases[] = {
        { true, { 375, 667 }, false, { 700, 400 }, 2.0 },    // 700 / (375 - 25)
        { true, { 414, 736 }, false, { 778, 400 }, 2.0 },    // 778 / 389
        { true, { 375, 667 }, false, { 350, 100 }, 1.0 },
        { true, { 667, 375 }, true, { 900, 700 }, 2.0 },     // landscape: 700 / (375 - 25)
        { true, { 320, 568 }, false, { 700, 400 }, 2.0 },    // 320 points: always 2
        { true, { 320, 568 }, false, { 100, 100 }, 2.0 },
        { false, { 768, 1024 }, false, { 100, 100 }, 2.0 },  // pad
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.scale, promo_layout::ImageScale(c.phone, c.screen, c.landscape, c.image)) << c.screen.width << " " << c.image.width;

    EXPECT_EQ((Size{ 350, 200 }), promo_layout::PointSize({ 700, 400 }, 2.0));
    EXPECT_EQ((Size{}), promo_layout::PointSize({ 0, 0 }, 0.0));  // a failed download: zero size, no division by zero
    EXPECT_EQ((Rect{ 12.5, 233.5, 350, 200 }), promo_layout::Centered({ 375, 667 }, { 350, 200 }));
}

TEST(InterstitielLayout, VideoFrame_OnAPhoneAndAPad_AndWhenTallerThanTheView)
{
    EXPECT_EQ((Rect{ 13, (667 - 196.3125) / 2, 349, 196.3125 }), promo_layout::VideoFrame(false, { 375, 667 }, 640, 360));
    EXPECT_EQ((Rect{ 128, 368, 512, 288 }), promo_layout::VideoFrame(true, { 768, 1024 }, 640, 360));
    const Rect tall = promo_layout::VideoFrame(false, { 375, 100 }, 640, 360);
    EXPECT_DOUBLE_EQ(74.0, tall.height);
    EXPECT_DOUBLE_EQ(640.0 * 74.0 / 360.0, tall.width);
    EXPECT_DOUBLE_EQ(13.0, tall.y);

    double w = 0, h = 0;
    EXPECT_TRUE(promo_layout::ParseVideoResolution("640x360", w, h));
    EXPECT_EQ(640.0, w);
    EXPECT_EQ(360.0, h);
    for (const char* bad : { "640", "x360", "640x", "0x360", "640x0", "axb", "640x360x2", "1e3x2", "-640x360", "" })
        EXPECT_FALSE(promo_layout::ParseVideoResolution(bad, w, h)) << bad;
}

TEST(InterstitielLayout, IconsAndCloseButtons_SitAtTheirCorners_AndMoveUpAtTheWindowsBottom)
{
    const Rect content{ 12.5, 100, 350, 200 };
    EXPECT_EQ((Rect{ 327, 105, 30, 30 }), promo_layout::TopRightClose(content, { 30, 30 }));
    EXPECT_EQ((Rect{ 317, 255, 40, 40 }), promo_layout::BottomRightValidate(content, { 40, 40 }, 667));
    EXPECT_EQ((Rect{ 17, 265, 30, 30 }), promo_layout::BottomLeftClose(content, { 30, 30 }, 667));

    const Rect low{ 0, 500, 350, 200 };  // ends at 700, below a 667-point window
    EXPECT_EQ((Rect{ 305, 622, 40, 40 }), promo_layout::BottomRightValidate(low, { 40, 40 }, 667));
    EXPECT_EQ((Rect{ 5, 632, 30, 30 }), promo_layout::BottomLeftClose(low, { 30, 30 }, 667));

    const Rect close{ 18, 396, 30, 30 };
    EXPECT_EQ((Rect{ 43, 346, 289, 50 }), promo_layout::PlayImage({ 375, 667 }, { 13, 235, 349, 196 }, { 578, 100 }, close));
}

TEST(InterstitielLayout, AnswerRows_TakeTheTwoRowsInEitherOrder)
{
    const Rect content{ 10, 100, 300, 200 };
    const Rect upper{ 30, 240, 260, 20 }, lower{ 30, 270, 260, 20 };
    Rect yes, no;
    promo_layout::AnswerRows(content, true, yes, no);
    EXPECT_EQ(upper, yes);
    EXPECT_EQ(lower, no);
    promo_layout::AnswerRows(content, false, yes, no);
    EXPECT_EQ(lower, yes);
    EXPECT_EQ(upper, no);
}
