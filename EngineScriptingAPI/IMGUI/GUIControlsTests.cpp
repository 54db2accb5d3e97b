// The script-side controls of GUI beyond labels and buttons: boxes, repeat
// buttons, scrollers, groups and scroll views.
#include "EngineScriptingAPI/IMGUI/GUI.h"

#include "EngineScriptingAPI/IMGUI/IMGUITestSupport.h"
#include "EngineScriptingAPI/IMGUI/ScrollViewState.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;

namespace
{
    class GUIControlsTest : public IMGUITest::ScriptGUITest
    {
    protected:
        // A scroller of 120 x 20 with 10-pixel arrows at both ends and a
        // trough of 100 between them, one event of a new pass.
        float Scroll(int type, float x, float value, float left, float right, float size = 10)
        {
            SetEvent(type, x, 10);
            NextPass();
            return GUI::Scroller(Rect(0, 0, 120, 20), value, size, left, right, m_Trough, m_Thumb, m_Arrow, m_Arrow, true);
        }

        Vector2 ScrollView(int type, Vector2 scroll, Rect view, GUIStyle* scrollbars, bool handleWheel = false, Vector2f delta = Vector2f(0, 0))
        {
            SetEvent(type, 50, 50, delta);
            NextPass();
            const Vector2 result = GUI::BeginScrollView(Rect(0, 0, 100, 100), scroll, view, false, false, scrollbars, scrollbars, GUIStyle::get_none());
            GUI::EndScrollView(handleWheel);
            return result;
        }

        void SetUp() override
        {
            ScriptGUITest::SetUp();
            m_Trough = Style();
            m_Thumb = Style();
            m_Arrow = Style(10, 10);
        }

        GUIStyle* m_Trough = nullptr;
        GUIStyle* m_Thumb = nullptr;
        GUIStyle* m_Arrow = nullptr;
    };
}

TEST_F(GUIControlsTest, ABoxOnAMouseEvent_DrawsAndUsesNothing_YetTakesAnID)
{
    SetEvent(IMGUI::kMouseDown, 5, 5);
    const size_t before = IDCount();
    GUI::Box(Rect(0, 0, 10, 10), GUIContent::none, Style());
    EXPECT_EQ(before + 1, IDCount());
    EXPECT_EQ(IMGUI::kMouseDown, CurrentType());
}

TEST_F(GUIControlsTest, ARepeatButton_TrueOnlyWhileHeldOverIt_AReleaseOutsideIsFalseAndFreesTheHotControl)
{
    GUIStyle* style = Style();
    const Rect button(0, 0, 50, 20);
    auto press = [&](int type, float x) {
        SetEvent(type, x, 10);
        NextPass();
        return GUI::DoRepeatButton(button, GUIContent::none, style, (int32_t)FocusType::Passive);
    };
    EXPECT_FALSE(press(IMGUI::kMouseDown, 10));
    EXPECT_NE(0, GUIUtility::get_hotControl());
    EXPECT_EQ(IMGUI::kUsed, CurrentType());
    EXPECT_TRUE(press(IMGUI::kRepaint, 10)) << "held over it";
    EXPECT_FALSE(press(IMGUI::kRepaint, 80)) << "held beside it";
    EXPECT_FALSE(press(IMGUI::kMouseUp, 80));
    EXPECT_EQ(0, GUIUtility::get_hotControl());
    EXPECT_EQ(IMGUI::kUsed, CurrentType());

    press(IMGUI::kMouseDown, 10);
    EXPECT_TRUE(press(IMGUI::kMouseUp, 10)) << "released over it";
    EXPECT_FALSE(press(IMGUI::kMouseDown, 80)) << "a press beside it takes nothing";
    EXPECT_EQ(0, GUIUtility::get_hotControl());
}

TEST_F(GUIControlsTest, AHeldArrow_StepsAtOnceAfter250msThenEvery30ms_AndAReleaseLetsTheNextPressStepAtOnce)
{
    float value = 50;
    Scroll(IMGUI::kMouseDown, 115, value, 0, 100);
    value = Scroll(IMGUI::kRepaint, 115, value, 0, 100);
    EXPECT_EQ(60.0F, value) << "the right arrow steps at once";
    EXPECT_EQ(value, Scroll(IMGUI::kRepaint, 115, value, 0, 100));
    AdvanceSeconds(0.24);
    EXPECT_EQ(value, Scroll(IMGUI::kRepaint, 115, value, 0, 100)) << "before 250 ms";
    AdvanceSeconds(0.011);
    value = Scroll(IMGUI::kRepaint, 115, value, 0, 100);
    EXPECT_EQ(70.0F, value);
    AdvanceSeconds(0.02);
    EXPECT_EQ(value, Scroll(IMGUI::kRepaint, 115, value, 0, 100)) << "within 30 ms";
    AdvanceSeconds(0.011);
    value = Scroll(IMGUI::kRepaint, 115, value, 0, 100);
    EXPECT_EQ(80.0F, value);

    Scroll(IMGUI::kMouseUp, 200, value, 0, 100);
    EXPECT_EQ(0, GUI::scrollControlId) << "the used release ends the hold";
    Scroll(IMGUI::kMouseDown, 5, value, 0, 100);
    EXPECT_EQ(70.0F, Scroll(IMGUI::kRepaint, 5, value, 0, 100)) << "the left arrow's first step comes at once";
    EXPECT_EQ(70.0F, Scroll(IMGUI::kRepaint, 5, 70, 0, 100));
}

TEST_F(GUIControlsTest, AReversedScroller_StepsItsArrowsBackwards_AndClampsToRightAndLeftMinusSize)
{
    struct Case
    {
        float x, value, expected;
    } cases[] = {
        { 5, 50, 60 },    // the left arrow of 100 .. 0 moves up
        { 115, 50, 40 },  // the right one down
        { 5, 85, 90 },    // clamped to left - size
        { 115, 5, 0 },    // and to right
    };
    for (const Case& c : cases)
    {
        GUI::scrollControlId = 0;
        Scroll(IMGUI::kMouseDown, c.x, c.value, 100, 0);
        EXPECT_EQ(c.expected, Scroll(IMGUI::kRepaint, c.x, c.value, 100, 0)) << c.x << " from " << c.value;
        Scroll(IMGUI::kMouseUp, c.x, c.value, 100, 0);
    }
}

TEST_F(GUIControlsTest, AFittingScrollView_ForcesZeroWithScrollbarStyles_WithTheNoneStyleItOnlyClamps)
{
    EXPECT_EQ(Vector2(0, 0), ScrollView(IMGUI::kMouseDown, Vector2(30, 30), Rect(0, 0, 50, 50), Style(10, 10)));
    EXPECT_EQ(Vector2(50, 20), ScrollView(IMGUI::kMouseDown, Vector2(80, 20), Rect(0, 0, 150, 150), GUIStyle::get_none()))
        << "clamped to the view less the position";
    EXPECT_EQ(0, GetGUIState().m_GUIClipState.GetCount() - 1) << "EndScrollView pops the view's clip";
}

TEST_F(GUIControlsTest, AScrollView_TakesSixScrollbarIDsInTheLayout_AndNoneInAUsedEvent)
{
    const size_t before = IDCount();
    ScrollView(IMGUI::kLayout, Vector2(0, 0), Rect(0, 0, 50, 50), Style(10, 10));
    EXPECT_EQ(before + 7, IDCount()) << "its own and six";
    ScrollView(IMGUI::kMouseDown, Vector2(0, 0), Rect(0, 0, 50, 50), Style(10, 10));
    EXPECT_EQ(before + 7, IDCount()) << "the same count without scrollbars in other events";
    SetEvent(IMGUI::kUsed, 50, 50);
    NextPass();
    const int32_t id = GUIUtility::GetControlID(1, FocusType::Passive);
    EXPECT_EQ(-1, id);
    ScrollView(IMGUI::kUsed, Vector2(0, 0), Rect(0, 0, 50, 50), Style(10, 10));
    EXPECT_EQ(before + 7, IDCount());
}

TEST_F(GUIControlsTest, TheWheel_MovesTheViewBy20PerUnit_AtItsNextBegin_AndEndWithoutBeginRaises)
{
    GUIStyle* none = GUIStyle::get_none();
    const Rect view(0, 0, 300, 300);
    ScrollView(IMGUI::kScrollWheel, Vector2(0, 0), view, none, true, Vector2f(0.5F, 2));
    EXPECT_EQ(IMGUI::kUsed, CurrentType());
    EXPECT_EQ(Vector2(10, 40), ScrollView(IMGUI::kRepaint, Vector2(0, 0), view, none)) << "the stored offset replaces the argument once";
    EXPECT_EQ(Vector2(0, 0), ScrollView(IMGUI::kRepaint, Vector2(0, 0), view, none));
    ScrollView(IMGUI::kScrollWheel, Vector2(0, 0), view, none, true, Vector2f(0, 50));
    EXPECT_EQ(Vector2(0, 200), ScrollView(IMGUI::kRepaint, Vector2(0, 0), view, none)) << "clamped to the view less the visible part";
    ScrollView(IMGUI::kScrollWheel, Vector2(0, 0), view, none, false, Vector2f(0, 1));
    EXPECT_EQ(IMGUI::kScrollWheel, CurrentType()) << "without wheel handling the event stays";

    EXPECT_EQ(0u, MessageRaisedBy([] { GUI::EndScrollView(true); }).find("InvalidOperationException"));
}

TEST_F(GUIControlsTest, AGroup_DrawsUnlessBothContentAndStyleAreNone_AndClipsToItsRectangle)
{
    struct Case
    {
        bool noneContent, noneStyle, marksTheMouse;
    } cases[] = { { true, true, false }, { true, false, true }, { false, true, true } };
    for (const Case& c : cases)
    {
        SetEvent(IMGUI::kMouseDown, 15, 25);
        GetGUIState().m_MouseUsed = 0;
        GUI::BeginGroup(Rect(10, 20, 50, 50), c.noneContent ? GUIContent::none : GUIContent::Temp(Vu2Rid::NewString("x")),
                        c.noneStyle ? GUIStyle::get_none() : Style());
        EXPECT_EQ(c.marksTheMouse ? 1 : 0, GetGUIState().m_MouseUsed) << c.noneContent << c.noneStyle;
        EXPECT_EQ(Vector2(5, 5), Event::get_current()->get_mousePosition()) << "in the group's coordinates";
        GUI::EndGroup();
    }
}
