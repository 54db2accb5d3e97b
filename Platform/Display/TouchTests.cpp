// Touch locations between views, through window points.
#include "Platform/Display/Touch.h"

#include <gtest/gtest.h>

TEST(Touch, LocationInAnotherView_GoesThroughEveryFrameOriginUpTheChain)
{
    display::View root({ 0, 0, 320, 568 });
    display::View panel({ 10, 20, 100, 100 });
    display::View button({ 5, 7, 30, 30 });
    root.AddSubview(&panel);
    panel.AddSubview(&button);

    ZuvevTouch touch;
    touch.view = &button;
    touch.x = 1;
    touch.y = 2;
    touch.previousX = 3;
    touch.previousY = 4;
    float x = 0, y = 0;
    ZuvevTouchLocationInView(touch, &root, false, x, y);
    EXPECT_FLOAT_EQ(16, x);
    EXPECT_FLOAT_EQ(29, y);
    ZuvevTouchLocationInView(touch, &panel, true, x, y);
    EXPECT_FLOAT_EQ(8, x);
    EXPECT_FLOAT_EQ(11, y);
    // Its own view, no view, or a touch without a view: the location as it is.
    ZuvevTouchLocationInView(touch, &button, false, x, y);
    EXPECT_FLOAT_EQ(1, x);
    ZuvevTouchLocationInView(touch, nullptr, false, x, y);
    EXPECT_FLOAT_EQ(1, x);
    touch.view = nullptr;
    ZuvevTouchLocationInView(touch, &root, false, x, y);
    EXPECT_FLOAT_EQ(2, y);
}
