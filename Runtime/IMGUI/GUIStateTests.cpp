#include "Runtime/IMGUI/GUIState.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Testing/LogCapture.h"

namespace
{
    const int kButton = 100;
    const int kField = 200;

    // One display's state on its own, with one script's list, and passes of
    // OnGUI run by hand.
    class GUIStateTest : public ::testing::Test
    {
    protected:
        void TearDown() override { CleanupGlobalGUIState(); }

        // One OnGUI call of the list on an event of the type: the IDs of the controls.
        std::vector<int> Pass(ObjectGUIState& object, int eventType, const std::vector<std::pair<int, int> >& controls)
        {
            m_State.GetCurrentEvent().type = eventType;
            m_State.BeginOnGUI(object);
            std::vector<int> ids;
            for (const auto& control : controls)
                ids.push_back(m_State.GetControlID(control.first, control.second));
            m_State.EndOnGUI();
            return ids;
        }

        GUIState m_State{ 0 };
    };
}

TEST_F(GUIStateTest, ControlIDs_FollowTheHintSequence_AcrossPassesAndFrames)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int> > frames;  // the hints asked for in each frame, in order
        std::vector<std::vector<int> > expected; // ids, as offsets from the first id handed out
        size_t listSize;
    };
    const int a = kButton, b = kField;
    const Case cases[] = {
        { "A and B, then A, then A and B: both keep their ids", { { a, b }, { a }, { a, b } }, { { 0, 1 }, { 0 }, { 0, 1 } }, 2 },
        { "two of one hint, the first missing: the second takes the first's id", { { a, a }, { a }, { a, a } }, { { 0, 1 }, { 0 }, { 0, 1 } }, 2 },
        { "swapped hints: one new id, appended; the first order gets its ids back", { { a, b }, { b, a }, { a, b } }, { { 0, 1 }, { 1, 2 }, { 0, 1 } }, 3 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ObjectGUIState object;
        const int first = GetEternalGUIState().m_UniqueID;
        for (size_t frame = 0; frame < test.frames.size(); ++frame)
            for (int eventType : { IMGUI::kLayout, IMGUI::kMouseDown, IMGUI::kRepaint })
            {
                std::vector<std::pair<int, int> > controls;
                for (int hint : test.frames[frame])
                    controls.push_back({ hint, 1 });
                std::vector<int> ids = Pass(object, eventType, controls);
                for (int& id : ids)
                    id -= first;
                EXPECT_EQ(test.expected[frame], ids) << "frame " << frame << ", event " << eventType;
            }
        EXPECT_EQ(test.listSize, object.m_IDList.GetIDs().size());
    }
}

TEST_F(GUIStateTest, ControlIDs_OutsideOnGUIAreNeverReused_AndAUsedEventAnswersMinusOne)
{
    const int outside = m_State.GetControlID(kButton, 0);
    EXPECT_EQ(outside + 1, m_State.GetControlID(kButton, 0));
    ObjectGUIState object;
    EXPECT_EQ(std::vector<int>{ -1 }, Pass(object, IMGUI::kUsed, { { kButton, 1 } }));
    EXPECT_TRUE(object.m_IDList.GetIDs().empty());
    const std::vector<int> inside = Pass(object, IMGUI::kLayout, { { kButton, 1 } });
    EXPECT_EQ(outside + 2, inside[0]);
}

TEST_F(GUIStateTest, ControlIDs_ARectIsKeptForAFocusableControlOutsideLayout)
{
    ObjectGUIState object;
    for (int eventType : { IMGUI::kLayout, IMGUI::kRepaint })
    {
        m_State.GetCurrentEvent().type = eventType;
        m_State.BeginOnGUI(object);
        m_State.GetControlID(kField, 1, Rectf(eventType, 2, 3, 4));
        m_State.GetControlID(kButton, 0, Rectf(9, 9, 9, 9));
        m_State.EndOnGUI();
    }
    EXPECT_EQ(Rectf(IMGUI::kRepaint, 2, 3, 4), object.m_IDList.GetIDs()[0].rect);
    EXPECT_EQ(Rectf(-1, -1, -1, -1), object.m_IDList.GetIDs()[1].rect);
}

TEST_F(GUIStateTest, TabCycle_WrapsWithinAScript_AndStartsAtTheFirstFocusableControl)
{
    ObjectGUIState first, second;
    const std::vector<std::pair<int, int> > firstControls = { { kButton, 0 }, { kField, 1 }, { kField, 1 } };
    const std::vector<std::pair<int, int> > secondControls = { { kField, 1 } };
    const std::vector<int> firstIDs = Pass(first, IMGUI::kLayout, firstControls);
    const std::vector<int> secondIDs = Pass(second, IMGUI::kLayout, secondControls);
    const std::vector<IDList*> both = { &first.m_IDList, &second.m_IDList };
    const std::vector<IDList*> only = { &first.m_IDList };

    struct Case
    {
        const char* name;
        int focused;
        const std::vector<IDList*>* lists;
        bool forward;
        int expected;
    };
    const Case cases[] = {
        { "Shift+Tab on the first focusable control wraps to the script's last", firstIDs[1], &only, false, firstIDs[2] },
        { "Tab on the last wraps to the first", firstIDs[2], &only, true, firstIDs[1] },
        { "Tab moves on within the script", firstIDs[1], &both, true, firstIDs[2] },
        { "Tab on a script's last goes to the next script's first", firstIDs[2], &both, true, secondIDs[0] },
        { "Tab without focus picks the first script's first focusable control", 0, &both, true, firstIDs[1] },
        { "Shift+Tab without focus picks the last script's last", 0, &both, false, secondIDs[0] },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_State.m_MultiFrameGUIState.m_KeyboardControl = test.focused;
        Pass(first, IMGUI::kKeyDown, firstControls);
        Pass(second, IMGUI::kKeyDown, secondControls);
        m_State.CycleKeyboardFocus(*test.lists, test.forward);
        EXPECT_EQ(test.expected, m_State.m_MultiFrameGUIState.m_KeyboardControl);
    }

    ObjectGUIState none;
    Pass(none, IMGUI::kKeyDown, { { kButton, 0 }, { kButton, 2 } });
    m_State.m_MultiFrameGUIState.m_KeyboardControl = 0;
    m_State.CycleKeyboardFocus({ &none.m_IDList }, true);
    EXPECT_EQ(0, m_State.m_MultiFrameGUIState.m_KeyboardControl) << "no focusable control anywhere";
}

TEST_F(GUIStateTest, EventFiltering_DisabledGUIAndHotControl)
{
    InputEvent& event = m_State.GetCurrentEvent();
    event.mousePosition = Vector2f(500, 500);
    ObjectGUIState object;
    m_State.BeginOnGUI(object);
    m_State.m_GUIClipState.BeginOnGUI(event);
    m_State.m_OnGUIState.m_Enabled = 0;
    for (int type : { IMGUI::kMouseDown, IMGUI::kKeyDown, IMGUI::kMouseDrag })
    {
        event.type = type;
        EXPECT_EQ(IMGUI::kIgnore, IMGUI::GetEventType(m_State, event)) << type;
    }
    for (int type : { IMGUI::kRepaint, IMGUI::kLayout, IMGUI::kUsed })
    {
        event.type = type;
        EXPECT_EQ(type, IMGUI::GetEventType(m_State, event)) << type;
    }
    m_State.m_OnGUIState.m_Enabled = 1;

    // A drag outside the top clip, while control 7 holds the mouse.
    event.type = IMGUI::kMouseDrag;
    m_State.m_GUIClipState.Push(event, Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    ASSERT_FALSE(m_State.m_GUIClipState.IsMouseInsideClip());
    m_State.m_EternalGUIState->m_HotControl = 7;
    EXPECT_EQ(IMGUI::kMouseDrag, IMGUI::GetEventTypeForControl(m_State, event, 7));
    EXPECT_EQ(IMGUI::kIgnore, IMGUI::GetEventTypeForControl(m_State, event, 8));
    event.type = IMGUI::kMouseDown;
    EXPECT_EQ(IMGUI::kIgnore, IMGUI::GetEventType(m_State, event)) << "a click outside the clip";
    m_State.m_EternalGUIState->m_HotControl = 0;
    m_State.EndOnGUI();
}

TEST(GUIDisplayIndexStack, AFullStackRefusesAPush_AndAnEmptyOneAnswersZero)
{
    LogCapture log;
    EXPECT_EQ(0, GUIStatePopDisplayIndex());
    for (int i = 0; i < IMGUI::kDisplayIndexStackSize; ++i)
        ASSERT_TRUE(GUIStatePushDisplayIndex(i % IMGUI::kDisplayCount));
    EXPECT_FALSE(GUIStatePushDisplayIndex(3));
    EXPECT_TRUE(log.Contains("GUI display index stack is full"));
    EXPECT_EQ((IMGUI::kDisplayIndexStackSize - 1) % IMGUI::kDisplayCount, GetGUIStateCurrentDisplayIndex());
    while (GetGUIStateDisplayIndexStackDepth() > 0)
        GUIStatePopDisplayIndex();
    EXPECT_EQ(0, GUIStatePopDisplayIndex());
}
