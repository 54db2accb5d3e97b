#include "EngineScriptingAPI/IMGUI/Event.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputEvent.h"

using namespace EngineScriptingAPITest;
using ZuvevEngine::Event;
using ZuvevEngine::EventType;

namespace
{
    class EventTest : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            InitializeIMGUIModule();
            GetGUIEventManager().ClearEvents();
            // A root clip with the mouse inside, as during OnGUI: events read unfiltered.
            InputEvent start;
            GetSpecificGUIState(0).m_GUIClipState.BeginOnGUI(start);
        }
        void TearDown() override
        {
            GetGUIEventManager().ClearEvents();
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        static InputEvent& Record(Event* event) { return *static_cast<InputEvent*>(event->m_Ptr); }

        static Event* Make(int type, uint16_t keycode = 0, uint32_t modifiers = 0, Vector2f position = Vector2f(0, 0))
        {
            Event* event = Vu2Rid::New<Event>();
            InputEvent& record = Record(event);
            record.type = type;
            record.keycode = keycode;
            record.modifiers = modifiers;
            record.mousePosition = position;
            return event;
        }
    };
}

TEST_F(EventTest, AFreshEvent_IsIgnore_WithAnEmptyCommand_AndUseMarksItUsed)
{
    Event* event = Vu2Rid::New<Event>();
    EXPECT_EQ(EventType::Ignore, event->get_rawType());
    EXPECT_EQ("", U8(event->get_commandName()));
    Record(event).SetCommandString("Copy");
    EXPECT_EQ("Copy", U8(event->get_commandName()));
    event->Use();
    EXPECT_EQ(EventType::Used, event->get_rawType());
}

TEST_F(EventTest, IsMouseAndIsKey_CoverExactlyTheirTypes)
{
    for (int type = -1; type <= 16; ++type)
    {
        Event* event = Make(type);
        EXPECT_EQ(type >= 0 && type <= 3, event->get_isMouse()) << type;
        EXPECT_EQ(type == 4 || type == 5, event->get_isKey()) << type;
    }
}

TEST_F(EventTest, EqualityAndHash_AgreeOnKeyMouseAndOtherEvents)
{
    struct Case
    {
        const char* name;
        Event* a;
        Event* b;
        bool equal;
    };
    Event* repaint = Make(7);
    const Case cases[] = {
        { "keys differing only in caps lock", Make(4, 97, 1), Make(4, 97, 1 | 32), true },
        { "keys differing in shift", Make(4, 97, 0), Make(4, 97, 1), false },
        { "keys of other codes", Make(5, 97), Make(5, 98), false },
        { "mice at one position", Make(0, 0, 0, Vector2f(3, 4)), Make(0, 0, 0, Vector2f(3, 4)), true },
        { "mice apart", Make(0, 0, 0, Vector2f(3, 4)), Make(0, 0, 0, Vector2f(3, 5)), false },
        { "mouse down and up", Make(0), Make(1), false },
        { "two repaints", Make(7), Make(7), false },
        { "a repaint and itself", repaint, repaint, true },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.equal, test.a->Equals(test.b));
        if (test.equal)
            EXPECT_EQ(test.a->GetHashCode(), test.b->GetHashCode());
    }
    EXPECT_FALSE(repaint->Equals(nullptr));
    EXPECT_EQ(97 * 37 | 1, Make(4, 97, 1)->GetHashCode());
    EXPECT_EQ(37, Make(7)->GetHashCode());
}

TEST_F(EventTest, ToString_NamesTypesModifiersAndKeys)
{
    Event* key = Make(4, 97, 1 | 2);
    EXPECT_EQ("Event:KeyDown   Modifiers:Shift, Control   KeyCode:A", U8(key->ToString()));
    Record(key).character = 'a';
    EXPECT_EQ("Event:KeyDown   Character:97   Modifiers:Shift, Control   KeyCode:A", U8(key->ToString()));
    EXPECT_EQ("Event:MouseDown   Position:(3.0, 4.0) Modifiers:None", U8(Make(0, 0, 0, Vector2f(3, 4))->ToString()));
    Event* command = Make(14);
    Record(command).SetCommandString("Paste");
    EXPECT_EQ("Event:ExecuteCommand  \"Paste\"", U8(command->ToString()));
    EXPECT_EQ("Repaint", U8(Make(7)->ToString()));
    EXPECT_EQ("Event:KeyUp   Modifiers:None   KeyCode:F1", U8(Make(5, 282)->ToString()));
}

TEST_F(EventTest, PopEvent_TakesTheOldestQueuedEvent_AndLeavesTheTargetOnAnEmptyQueue)
{
    Event* target = Make(7, 0, 0, Vector2f(1, 2));
    EXPECT_FALSE(Event::PopEvent(target));
    EXPECT_EQ(EventType::Repaint, target->get_rawType());
    InputEvent queued;
    queued.type = 0;
    queued.mousePosition = Vector2f(8, 9);
    GetGUIEventManager().QueueEvent(queued);
    EXPECT_TRUE(Event::PopEvent(target));
    EXPECT_EQ(EventType::MouseDown, target->get_rawType());
    EXPECT_EQ(0, GetGUIEventManager().GetEventCount());
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([] { Event::PopEvent(nullptr); }));
}

TEST_F(EventTest, TheMasterEvent_IsOneObjectForAllDisplays_SharedWithTheirStates)
{
    Event::Internal_MakeMasterEventCurrent(2);
    Event* master = Event::get_current();
    ASSERT_NE(nullptr, master);
    EXPECT_EQ(master->m_Ptr, &GetSpecificGUIState(2).GetCurrentEvent());
    Event::Internal_MakeMasterEventCurrent(0);
    EXPECT_EQ(master, Event::get_current());
    EXPECT_EQ(0, Record(master).displayIndex);
    EXPECT_EQ(master->m_Ptr, &GetSpecificGUIState(0).GetCurrentEvent());
}

TEST_F(EventTest, BadDisplayIndexesForeignRecordsAndMissingRecords_RaiseInsteadOfTouchingMemory)
{
    EXPECT_EQ("ArgumentException: Display index 8 is out of range: the GUI has displays 0 to 7",
              MessageRaisedBy([] { Vu2Rid::New<Event>(8); }));
    Event* event = Vu2Rid::New<Event>();
    EXPECT_EQ("ArgumentException: Display index -1 is out of range: the GUI has displays 0 to 7",
              MessageRaisedBy([event] { event->set_displayIndex(-1); }));
    InputEvent foreign;
    EXPECT_EQ("ArgumentException: Internal_SetNativeEvent takes the native record of a live Event",
              MessageRaisedBy([&foreign] { Event::Internal_SetNativeEvent(&foreign); }));
    EXPECT_NE(&foreign, &GetSpecificGUIState(0).GetCurrentEvent());

    void* record = event->m_Ptr;
    event->m_Ptr = nullptr;
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([event] { event->get_rawType(); }));
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([event] { event->Use(); }));
    event->m_Ptr = record;
}
