// The event trigger: each UI event reaches the entries of its type, in list
// order, through the dispatch of ExecuteEvents.
#include "UIFramework/EventSystem/EventTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "UIFramework/UIFrameworkTestSupport.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Trace = std::vector<std::string>;
        using Events = ES::ExecuteEvents;
        using ES::EventTrigger;
        using ES::EventTriggerType;
        typedef ZuvevEngine::Events::ZuvevAction<ES::BaseEventData*> Listener;

        class EventTriggerTest : public UIFrameworkTest
        {
        protected:
            void SetUp() override
            {
                UIFrameworkTest::SetUp();
                m_System = Add<ES::EventSystem>(MakeGameObject("ES"), "EventSystem");
                m_Target = &MakeGameObject("Target");
                m_Trigger = Add<EventTrigger>(*m_Target, "EventTrigger");
                ScriptTrace().clear();
            }

            // An entry of that type whose one listener records name.
            TriggerListener* AddEntry(EventTriggerType type, const char* name)
            {
                auto* entry = Vu2Rid::New<EventTrigger::Entry>();
                entry->eventType = type;
                auto* listener = Vu2Rid::New<TriggerListener>();
                listener->m_Name = Vu2Rid::NewString(name);
                listener->m_Trigger = m_Trigger;
                entry->callback->AddListener(Vu2Rid::NewDelegate<Listener, &TriggerListener::OnEvent>(listener));
                m_Trigger->get_triggers()->Add(entry);
                return listener;
            }

            template<class I>
            void Send()
            {
                auto* data = Vu2Rid::New<typename ES::HandlerTraits<I>::EventData>(m_System);
                Events::Execute<I>(Script(*m_Target), data, Events::EventFunctionOf<I>());
            }
            void Click() { Send<ES::IPointerClickHandler>(); }

            ES::EventSystem* m_System = nullptr;
            Zuvev::GameObject* m_Target = nullptr;
            EventTrigger* m_Trigger = nullptr;
        };
    }

    TEST_F(EventTriggerTest, WithoutEntries_EveryEventIsIgnored_AndTheListIsMadeOnTheFirst)
    {
        ASSERT_EQ(nullptr, m_Trigger->m_Delegates);
        LogCapture log;
        ES::ForEachHandlerInterface([this]<class I>() { Send<I>(); });
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        ASSERT_NE(nullptr, m_Trigger->m_Delegates);
        EXPECT_EQ(0, m_Trigger->m_Delegates->get_Count());
        EXPECT_EQ(m_Trigger->m_Delegates, m_Trigger->get_delegates()) << "the obsolete name reads the same list";
    }

    TEST_F(EventTriggerTest, ClickEntries_AllFireInListOrder_AndAnEntryMadeInCodeAnswersClicks)
    {
        AddEntry(EventTriggerType::PointerClick, "first");
        AddEntry(EventTriggerType::PointerDown, "down");
        AddEntry(EventTriggerType::PointerClick, "second");
        auto* plain = Vu2Rid::New<EventTrigger::Entry>();   // no type given
        auto* listener = Vu2Rid::New<TriggerListener>();
        listener->m_Name = Vu2Rid::NewString("made in code");
        plain->callback->AddListener(Vu2Rid::NewDelegate<Listener, &TriggerListener::OnEvent>(listener));
        m_Trigger->get_triggers()->Add(plain);
        Click();
        EXPECT_EQ((Trace{"first", "second", "made in code"}), ScriptTrace());
    }

    TEST_F(EventTriggerTest, EachEventType_ReachesOnlyItsEntry)
    {
        struct Type
        {
            EventTriggerType type;
            const char* name;
        };
        // In the order of ForEachHandlerInterface.
        const Type types[] = {
            {EventTriggerType::PointerEnter, "PointerEnter"},
            {EventTriggerType::PointerExit, "PointerExit"},
            {EventTriggerType::PointerDown, "PointerDown"},
            {EventTriggerType::PointerUp, "PointerUp"},
            {EventTriggerType::PointerClick, "PointerClick"},
            {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
            {EventTriggerType::BeginDrag, "BeginDrag"},
            {EventTriggerType::Drag, "Drag"},
            {EventTriggerType::EndDrag, "EndDrag"},
            {EventTriggerType::Drop, "Drop"},
            {EventTriggerType::Scroll, "Scroll"},
            {EventTriggerType::UpdateSelected, "UpdateSelected"},
            {EventTriggerType::Select, "Select"},
            {EventTriggerType::Deselect, "Deselect"},
            {EventTriggerType::Move, "Move"},
            {EventTriggerType::Submit, "Submit"},
            {EventTriggerType::Cancel, "Cancel"},
        };
        for (const Type& t : types)
            AddEntry(t.type, t.name);
        size_t i = 0;
        ES::ForEachHandlerInterface([&]<class I>() {
            ScriptTrace().clear();
            Send<I>();
            EXPECT_EQ(Trace{types[i].name}, ScriptTrace()) << ES::HandlerTraits<I>::kName;
            ++i;
        });
        EXPECT_EQ(17U, i);
    }

    TEST_F(EventTriggerTest, AThrowingListener_IsLoggedByTheDispatch_TheNextComponentRuns_LaterEntriesDoNot)
    {
        AddEntry(EventTriggerType::PointerClick, "throws")->m_Throws = true;
        AddEntry(EventTriggerType::PointerClick, "after");
        Add<RecordingHandler>(*m_Target, "RecordingHandler");
        LogCapture log;
        Click();
        EXPECT_EQ((Trace{"throws", "Target.OnPointerClick(-1)"}), ScriptTrace());
        EXPECT_TRUE(log.Contains("the listener failed")) << log.Text();
    }

    TEST_F(EventTriggerTest, AListenerThatRemovesItsEntry_LogsNothing_AndTheWalkEndsAtTheNewEnd)
    {
        TriggerListener* remover = AddEntry(EventTriggerType::PointerClick, "remover");
        AddEntry(EventTriggerType::PointerClick, "moved into its place");
        remover->m_Remove = m_Trigger->get_triggers()->get_Item(0);
        LogCapture log;
        Click();
        EXPECT_EQ(Trace{"remover"}, ScriptTrace());
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        EXPECT_EQ(1, m_Trigger->get_triggers()->get_Count());
        ScriptTrace().clear();
        Click();
        EXPECT_EQ(Trace{"moved into its place"}, ScriptTrace());
    }
}
