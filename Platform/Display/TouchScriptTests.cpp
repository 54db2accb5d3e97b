// Scripted fingers: the text form, and the calls a view's touch methods get.
#include "Platform/Display/TouchScript.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    // One touch-method call, as the view saw it.
    struct Call
    {
        int phase;
        float x, y, previousX, previousY;
        size_t allTouches;
        bool changedIsInEvent;
    };

    std::vector<Call> Play(display::TouchScript& script, display::View* view, int frames)
    {
        std::vector<Call> calls;
        for (int frame = 0; frame < frames; ++frame)
            script.Deliver(frame, 0.5 * frame, view, [&](int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) {
                EXPECT_EQ(1u, touches.size());
                const ZuvevTouch& touch = *touches[0];
                EXPECT_EQ(view, touch.view);
                EXPECT_EQ(phase, touch.phase);
                EXPECT_DOUBLE_EQ(0.5 * frame, touch.timestamp);
                bool inEvent = false;
                for (const ZuvevTouchRef& held : event.allTouches)
                    inEvent = inEvent || held == touches[0];
                calls.push_back(Call{ phase, touch.x, touch.y, touch.previousX, touch.previousY, event.allTouches.size(), inEvent });
            });
        return calls;
    }
}

TEST(TouchScript, Text_TakesTheFivePartsOnly)
{
    display::TouchScript script;
    for (const char* good : { "0:1:down:10:20", "12:3:move:1.5:2.5", "4:1:up:0:0", "4:2:cancel:3:4" })
        EXPECT_TRUE(script.Add(good)) << good;
    for (const char* bad : { "", "1:1:press:0:0", "1:1:down:0", "1:1:down:0:0:extra", "-1:1:down:0:0", "x:1:down:0:0", "1:1:downs:0:0" })
        EXPECT_FALSE(script.Add(bad)) << bad;
}

TEST(TouchScript, FirstFrame_IsTheEarliestActionsInAnyOrder_MinusOneWithout)
{
    display::TouchScript script;
    EXPECT_EQ(-1, script.FirstFrame());
    ASSERT_TRUE(script.Add("40:0:down:1:1"));
    ASSERT_TRUE(script.Add("7:1:down:1:1"));
    ASSERT_TRUE(script.Add("42:0:up:1:1"));
    EXPECT_EQ(7, script.FirstFrame());
}

TEST(TouchScript, TwoFingers_EachCallCarriesEveryTouchDown_AndTheEndedOne)
{
    display::View view({ 0, 0, 320, 568 });
    view.SetMultipleTouchEnabled(true);
    display::TouchScript script;
    ASSERT_TRUE(script.Add("0:1:down:10:20"));
    script.Add(1, 2, display::TouchScript::kDown, 100, 200);
    script.Add(1, 1, display::TouchScript::kMove, 15, 25);
    script.Add(2, 1, display::TouchScript::kUp, 15, 25);
    script.Add(2, 2, display::TouchScript::kCancel, 100, 200);
    // Not allowed by the fingers' state: dropped.
    script.Add(3, 2, display::TouchScript::kMove, 1, 1);
    script.Add(3, 3, display::TouchScript::kUp, 1, 1);
    const std::vector<Call> calls = Play(script, &view, 4);
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(ZuvevTouch::kBegan, calls[0].phase);
    EXPECT_EQ(1u, calls[0].allTouches);
    EXPECT_EQ(2u, calls[1].allTouches) << "the second down holds the first";
    EXPECT_EQ(ZuvevTouch::kMoved, calls[2].phase);
    EXPECT_FLOAT_EQ(15, calls[2].x);
    EXPECT_FLOAT_EQ(10, calls[2].previousX);
    EXPECT_FLOAT_EQ(20, calls[2].previousY);
    EXPECT_EQ(ZuvevTouch::kEnded, calls[3].phase);
    EXPECT_EQ(2u, calls[3].allTouches) << "the ended touch is in its own event";
    EXPECT_TRUE(calls[3].changedIsInEvent);
    EXPECT_EQ(ZuvevTouch::kCancelled, calls[4].phase);
    EXPECT_EQ(1u, calls[4].allTouches);
}

TEST(TouchScript, MultipleTouchOff_ASecondFingerIsKeptFromTheView_NoViewPlaysNothing)
{
    display::View view({ 0, 0, 320, 568 });
    display::TouchScript script;
    script.Add(0, 1, display::TouchScript::kDown, 10, 10);
    script.Add(1, 2, display::TouchScript::kDown, 50, 50);
    script.Add(1, 2, display::TouchScript::kMove, 60, 60);
    script.Add(2, 1, display::TouchScript::kUp, 10, 10);
    script.Add(3, 2, display::TouchScript::kUp, 60, 60);
    script.Add(4, 3, display::TouchScript::kDown, 70, 70);
    std::vector<Call> calls = Play(script, nullptr, 5);
    EXPECT_TRUE(calls.empty());
    calls = Play(script, &view, 5);
    ASSERT_EQ(3u, calls.size()) << "finger 2's down, move and end never reach the view";
    EXPECT_EQ(ZuvevTouch::kBegan, calls[0].phase);
    EXPECT_EQ(ZuvevTouch::kEnded, calls[1].phase);
    EXPECT_EQ(1u, calls[1].allTouches);
    EXPECT_EQ(ZuvevTouch::kBegan, calls[2].phase) << "a finger down once none is delivered";
    EXPECT_FLOAT_EQ(70, calls[2].x);
}
