#include "EngineScriptingAPI/IMGUI/SliderHandler.h"

#include <cmath>

#include "EngineScriptingAPI/IMGUI/IMGUITestSupport.h"

using namespace ZuvevEngine;

namespace
{
    const int32_t kID = 4242;

    class SliderHandlerTest : public IMGUITest::ScriptGUITest
    {
    protected:
        struct Slider
        {
            Rect position = Rect(0, 0, 100, 20);
            float size = 0;
            float start = 0;
            float end = 100;
            int thumbWidth = 10;
            int troughPadding = 0;
        };

        // One event through a fresh handler: the new value.
        float Run(const Slider& s, int type, float x, float value)
        {
            SetEvent(type, x, 10);
            SliderHandler handler(s.position, value, s.size, s.start, s.end, Style(0, 0, s.troughPadding), Style(s.thumbWidth), true, kID);
            return handler.Handle();
        }

        static SliderHandler Handler(const Slider& s, float value)
        {
            return SliderHandler(s.position, value, s.size, s.start, s.end, Style(0, 0, s.troughPadding), Style(s.thumbWidth), true, kID);
        }
    };
}

TEST_F(SliderHandlerTest, Presses_TheLeftEdgeIsInside_TheRightEdgeAndAnEmptySliderTakeNothing)
{
    struct Case
    {
        const char* what;
        float start, end, x;
        bool takes;
    } cases[] = {
        { "the left edge", 0, 100, 0.0F, true },
        { "just inside the right edge", 0, 100, 99.9F, true },
        { "the right edge", 0, 100, 100.0F, false },
        { "outside", 0, 100, 150.0F, false },
        { "an empty slider", 5, 5, 50.0F, false },
    };
    for (const Case& c : cases)
    {
        GUIUtility::set_hotControl(0);
        Slider s;
        s.start = c.start;
        s.end = c.end;
        const float value = Run(s, IMGUI::kMouseDown, c.x, c.start);
        EXPECT_EQ(c.takes ? kID : 0, GUIUtility::get_hotControl()) << c.what;
        EXPECT_EQ(c.takes ? IMGUI::kUsed : IMGUI::kMouseDown, CurrentType()) << c.what;
        if (!c.takes)
            EXPECT_EQ(c.start, value) << c.what << ": unchanged";
    }
}

TEST_F(SliderHandlerTest, AThinThumb_IsGrabbedWithinFourPixelsEitherSide_ElseThePlainSliderJumpsAndDragsByPixelsOverTheScale)
{
    Slider s;
    s.thumbWidth = 4;  // 0.96 pixels per value; value 50's thumb is [48, 52)
    const Rect thumb = Handler(s, 50).ThumbRect();
    EXPECT_FLOAT_EQ(48.0F, thumb.x);
    EXPECT_FLOAT_EQ(4.0F, thumb.width);
    EXPECT_FLOAT_EQ(44.0F, Handler(s, 50).ThumbSelectionRect().x);
    EXPECT_FLOAT_EQ(12.0F, Handler(s, 50).ThumbSelectionRect().width);
    for (float x : { 44.0F, 55.9F })
        EXPECT_EQ(50.0F, Run(s, IMGUI::kMouseDown, x, 50)) << x << " grabs the thumb";
    for (float x : { 43.9F, 56.0F })
        EXPECT_NE(50.0F, Run(s, IMGUI::kMouseDown, x, 50)) << x << " jumps";

    s.thumbWidth = 10;  // 0.9 pixels per value
    const float jumped = Run(s, IMGUI::kMouseDown, 80, 0);
    EXPECT_NEAR(75.0F / 0.9F, jumped, 1e-4);
    const Rect centred = Handler(s, jumped).ThumbRect();
    EXPECT_NEAR(80.0F, centred.x + centred.width * 0.5F, 1e-4) << "the thumb's centre under the press";
    EXPECT_NEAR(75.0F / 0.9F + 10.0F, Run(s, IMGUI::kMouseDrag, 89, jumped), 1e-4) << "9 pixels at 0.9 pixels per value";
    EXPECT_EQ(IMGUI::kUsed, CurrentType());
    EXPECT_EQ(100.0F, Run(s, IMGUI::kMouseDrag, 300, jumped)) << "clamped";
    Run(s, IMGUI::kMouseUp, 300, 100);
    EXPECT_EQ(0, GUIUtility::get_hotControl());
    EXPECT_EQ(IMGUI::kUsed, CurrentType());
}

TEST_F(SliderHandlerTest, AScrollbarTroughPress_PagesAtOnceAfter250msThenEvery30ms_AndStopsUnderThePress)
{
    Slider s;
    s.size = 10;
    s.thumbWidth = 0;  // one pixel per value: the thumb of value v is [v, v + 10)
    float value = Run(s, IMGUI::kMouseDown, 50, 0);
    EXPECT_EQ(9.0F, value) << "size times 0.9 at once";
    EXPECT_EQ(1, GUI::scrollTroughSide);
    EXPECT_EQ(value, Run(s, IMGUI::kMouseDrag, 50, value)) << "a held trough press does not drag";
    EXPECT_EQ(value, Run(s, IMGUI::kRepaint, 50, value)) << "before 250 ms";
    AdvanceSeconds(0.25);
    value = Run(s, IMGUI::kRepaint, 50, value);
    EXPECT_EQ(18.0F, value);
    AdvanceSeconds(0.02);
    EXPECT_EQ(value, Run(s, IMGUI::kRepaint, 50, value)) << "within 30 ms";
    AdvanceSeconds(0.0101);
    value = Run(s, IMGUI::kRepaint, 50, value);
    EXPECT_EQ(27.0F, value);
    for (int i = 0; i < 2; ++i)
    {
        AdvanceSeconds(0.031);
        value = Run(s, IMGUI::kRepaint, 50, value);
    }
    EXPECT_EQ(54.0F - 9.0F, value);
    EXPECT_EQ(kID, GUIUtility::get_hotControl());
    AdvanceSeconds(0.031);
    EXPECT_EQ(value, Run(s, IMGUI::kRepaint, 50, value)) << "the thumb [45, 55) lies under the press";
    EXPECT_EQ(0, GUIUtility::get_hotControl()) << "which ends the press";

    EXPECT_EQ(90.0F, Run(s, IMGUI::kMouseDown, 99, 85)) << "paging clamps to end - size";
    EXPECT_EQ(0.0F, Run(s, IMGUI::kMouseDown, 1, 5)) << "left of the thumb pages back, clamped to the start";
}

TEST_F(SliderHandlerTest, Geometry_AReversedSliderPutsItsStartLeft_InsetByThePadding_AndClampHandlesASizeBeyondTheRange)
{
    Slider reversed;
    reversed.start = 100;
    reversed.end = 0;
    reversed.troughPadding = 3;
    const Rect thumb = Handler(reversed, 100).ThumbRect();
    EXPECT_FLOAT_EQ(3.0F, thumb.x) << "100 at the left";
    EXPECT_FLOAT_EQ(3.0F, thumb.y);
    EXPECT_FLOAT_EQ(14.0F, thumb.height) << "inset by top and bottom padding";
    EXPECT_GT(Handler(reversed, 0).ThumbRect().x, 80.0F) << "0 at the right";

    Slider tooBig;
    tooBig.start = 0;
    tooBig.end = 5;
    tooBig.size = 10;
    EXPECT_EQ(0.0F, Handler(tooBig, 0).Clamp(-1));
    EXPECT_EQ(-5.0F, Handler(tooBig, 0).Clamp(3));
}

// A thumb that fills the trough inside its padding leaves no pixel for any
// value: the jump and the drag answer the clamped value instead of dividing
// by zero (infinite, or NaN for a drag that has not moved).
TEST_F(SliderHandlerTest, ATroughWithoutRoomBesideTheThumb_AnswersTheClampedValue_NeverInfinityOrNaN)
{
    Slider full;
    full.troughPadding = 10;
    full.thumbWidth = 80;  // the thumb is [10, 90) whatever the value
    EXPECT_EQ(30.0F, Run(full, IMGUI::kMouseDown, 95, 30)) << "a jump beside the thumb";
    EXPECT_EQ(100.0F, Run(full, IMGUI::kMouseDown, 95, 140));
    EXPECT_EQ(40.0F, Run(full, IMGUI::kMouseDown, 50, 40)) << "grabs the thumb";
    for (float x : { 20.0F, 50.0F })
    {
        const float dragged = Run(full, IMGUI::kMouseDrag, x, 40);
        EXPECT_TRUE(std::isfinite(dragged)) << x;
        EXPECT_EQ(40.0F, dragged) << x;
    }
}
