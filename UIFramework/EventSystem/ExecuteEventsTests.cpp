#include "UIFramework/EventSystem/ExecuteEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIFramework/UIFrameworkTestSupport.h"

namespace UIFrameworkTest
{
    namespace
    {
        using Trace = std::vector<std::string>;
        using ZuvevEngine::ObjectRef;
        using Events = ES::ExecuteEvents;

        class ExecuteEventsTests : public UIFrameworkTest
        {
        protected:
            void SetUp() override
            {
                UIFrameworkTest::SetUp();
                Zuvev::GameObject& go = MakeGameObject("ES");
                m_System = Add<ES::EventSystem>(go, "EventSystem");
                m_Data = Vu2Rid::New<ES::PointerEventData>(m_System);
                m_Data->set_pointerId(7);
            }

            bool Down(Zuvev::GameObject* target)
            {
                return Events::Execute<ES::IPointerDownHandler>(target != nullptr ? Script(*target) : nullptr, m_Data, Events::get_pointerDownHandler());
            }

            ES::EventSystem* m_System = nullptr;
            ES::PointerEventData* m_Data = nullptr;
        };
    }

    TEST_F(ExecuteEventsTests, Execute_OnNoObjectOrAnInactiveOne_CallsNothingAndAnswersFalse)
    {
        Zuvev::GameObject& inactive = MakeGameObject("Inactive", false);
        Add<RecordingHandler>(inactive, "RecordingHandler");
        EXPECT_FALSE(Down(nullptr));
        EXPECT_FALSE(Down(&inactive));
        EXPECT_FALSE(Events::CanHandleEvent<ES::IPointerDownHandler>(Script(inactive)));
        Zuvev::GameObject& bare = MakeGameObject("Bare");
        EXPECT_FALSE(Down(&bare)) << "an active object without handlers";
        EXPECT_EQ(Trace{}, TakeTrace());
    }

    TEST_F(ExecuteEventsTests, Execute_SkipsADisabledHandler_AndCallsTheEnabledOnesInComponentOrder)
    {
        Zuvev::GameObject& go = MakeGameObject("X");
        Add<RecordingHandler>(go, "RecordingHandler");
        Add<RecordingHandler>(go, "RecordingHandler")->set_enabled(false);
        Add<RecordingHandler>(go, "RecordingHandler");
        EXPECT_TRUE(Down(&go));
        EXPECT_EQ((Trace{"X.OnPointerDown(7)", "X.OnPointerDown(7)"}), TakeTrace());
    }

    TEST_F(ExecuteEventsTests, ExecuteHierarchy_FromAChildWithoutHandler_ReachesOnlyTheNearestAncestorWithOne)
    {
        Zuvev::GameObject& top = MakeGameObject("Top");
        Zuvev::GameObject& parent = MakeChild("Parent", top);
        Zuvev::GameObject& child = MakeChild("Child", parent);
        Add<RecordingHandler>(top, "RecordingHandler");
        Add<RecordingHandler>(parent, "RecordingHandler");
        ObjectRef<ZuvevEngine::GameObject> answered =
            Events::ExecuteHierarchy<ES::IPointerDownHandler>(Script(child), m_Data, Events::get_pointerDownHandler());
        EXPECT_EQ(ObjectRef(Script(parent)), answered);
        EXPECT_EQ(Trace{"Parent.OnPointerDown(7)"}, TakeTrace());
        EXPECT_EQ(ObjectRef(Script(parent)), ObjectRef(Events::GetEventHandler<ES::IPointerDownHandler>(Script(child))));
        EXPECT_EQ(nullptr, ObjectRef(Events::ExecuteHierarchy<ES::IPointerDownHandler>(nullptr, m_Data, Events::get_pointerDownHandler())));
        EXPECT_EQ(nullptr, ObjectRef(Events::GetEventHandler<ES::IPointerDownHandler>(nullptr)));
    }

    TEST_F(ExecuteEventsTests, GetEventChain_IsTheRootThenEachAncestor_AndEmptyForNoRoot)
    {
        Zuvev::GameObject& top = MakeGameObject("Top");
        Zuvev::GameObject& child = MakeChild("Child", top);
        auto* chain = Events::TransformList::New();
        Events::GetEventChain(Script(child), chain);
        ASSERT_EQ(2, chain->get_Count());
        EXPECT_EQ("Child", OwnerNameOf(chain->get_Item(0)));
        EXPECT_EQ("Top", OwnerNameOf(chain->get_Item(1)));
        Events::GetEventChain(nullptr, chain);
        EXPECT_EQ(0, chain->get_Count());
    }

    TEST_F(ExecuteEventsTests, AThrowingHandler_IsLogged_TheOthersStillRun_AndTheAnswerIsTrue)
    {
        Zuvev::GameObject& go = MakeGameObject("X");
        Add<RecordingHandler>(go, "RecordingHandler")->m_Throws = true;
        Add<RecordingHandler>(go, "RecordingHandler");
        LogCapture log;
        EXPECT_TRUE(Down(&go));
        EXPECT_EQ((Trace{"X.OnPointerDown(7)", "X.OnPointerDown(7)"}), TakeTrace());
        EXPECT_EQ(1U, log.Count("InvalidOperationException: the handler failed"));
    }

    TEST_F(ExecuteEventsTests, APointerEventFunctionGivenBaseEventData_LogsTheArgumentErrorNamingBothTypes)
    {
        Zuvev::GameObject& go = MakeGameObject("X");
        Add<RecordingHandler>(go, "RecordingHandler");
        LogCapture log;
        EXPECT_TRUE(Events::Execute<ES::IPointerClickHandler>(Script(go), Vu2Rid::New<ES::BaseEventData>(m_System),
                                                               Events::get_pointerClickHandler()));
        EXPECT_EQ(Trace{}, TakeTrace());
        EXPECT_EQ(1U, log.Count("ArgumentException: The event data is a ZuvevEngine.EventSystems.BaseEventData, not the "
                                "ZuvevEngine.EventSystems.PointerEventData the event expects."));
        // The base-data events take it as it is.
        EXPECT_TRUE(Events::Execute<ES::ISubmitHandler>(Script(go), Vu2Rid::New<ES::BaseEventData>(m_System), Events::get_submitHandler()));
        EXPECT_EQ(Trace{"X.OnSubmit"}, TakeTrace());
    }

    // Bad arguments from script code raise, naming the argument; nothing crashes.
    TEST_F(ExecuteEventsTests, MissingListsAndFunctions_RaiseArgumentErrorsNamingThem)
    {
        Zuvev::GameObject& go = MakeGameObject("X");
        Add<RecordingHandler>(go, "RecordingHandler");
        ZuvevEngine::GameObject* x = Script(go);
        struct Case
        {
            const char* call;
            std::function<void()> run;
            const char* exception;
            const char* argument;
        };
        const Case cases[] = {
            {"GetEventList", [&] { Events::GetEventList<ES::IPointerDownHandler>(x, nullptr); }, "System.ArgumentException", "results"},
            {"Execute", [&] { Events::Execute<ES::IPointerDownHandler>(x, m_Data, nullptr); }, "System.ArgumentNullException", "functor"},
            {"ExecuteHierarchy", [&] { Events::ExecuteHierarchy<ES::IPointerDownHandler>(x, m_Data, nullptr); }, "System.ArgumentNullException",
             "functor"},
            {"RaycastAll", [&] { m_System->RaycastAll(m_Data, nullptr); }, "System.ArgumentNullException", "raycastResults"},
        };
        for (const Case& c : cases)
        {
            try
            {
                c.run();
                ADD_FAILURE() << c.call << ": no exception";
            }
            catch (const Vu2Rid::ManagedException& e)
            {
                EXPECT_EQ(c.exception, ExceptionClassName(e)) << c.call;
                EXPECT_EQ(c.argument, std::string(scripting_cpp_string_for(static_cast<System::ArgumentException*>(e.Get())->m_ParamName).c_str()))
                    << c.call;
            }
        }
        EXPECT_EQ(Trace{}, TakeTrace());
        // The pools kept nothing borrowed: a dispatch still reaches the handler.
        EXPECT_TRUE(Down(&go));
        EXPECT_EQ(Trace{"X.OnPointerDown(7)"}, TakeTrace());
    }

    TEST_F(ExecuteEventsTests, EveryEventFunction_ReachesItsOwnInterfaceMethod)
    {
        Zuvev::GameObject& go = MakeGameObject("X");
        Add<RecordingHandler>(go, "RecordingHandler");
        ZuvevEngine::GameObject* x = Script(go);
        ES::AxisEventData* axis = Vu2Rid::New<ES::AxisEventData>(m_System);
        Events::Execute(x, m_Data, Events::get_pointerEnterHandler());
        Events::Execute(x, m_Data, Events::get_pointerExitHandler());
        Events::Execute(x, m_Data, Events::get_pointerDownHandler());
        Events::Execute(x, m_Data, Events::get_pointerUpHandler());
        Events::Execute(x, m_Data, Events::get_pointerClickHandler());
        Events::Execute(x, m_Data, Events::get_initializePotentialDrag());
        Events::Execute(x, m_Data, Events::get_beginDragHandler());
        Events::Execute(x, m_Data, Events::get_dragHandler());
        Events::Execute(x, m_Data, Events::get_endDragHandler());
        Events::Execute(x, m_Data, Events::get_dropHandler());
        Events::Execute(x, m_Data, Events::get_scrollHandler());
        Events::Execute(x, m_Data, Events::get_updateSelectedHandler());
        Events::Execute(x, m_Data, Events::get_selectHandler());
        Events::Execute(x, m_Data, Events::get_deselectHandler());
        Events::Execute(x, axis, Events::get_moveHandler());
        Events::Execute(x, m_Data, Events::get_submitHandler());
        Events::Execute(x, m_Data, Events::get_cancelHandler());
        EXPECT_EQ((Trace{"X.OnPointerEnter(7)", "X.OnPointerExit(7)", "X.OnPointerDown(7)", "X.OnPointerUp(7)", "X.OnPointerClick(7)",
                         "X.OnInitializePotentialDrag(7)", "X.OnBeginDrag(7)", "X.OnDrag(7)", "X.OnEndDrag(7)", "X.OnDrop(7)", "X.OnScroll(7)",
                         "X.OnUpdateSelected(7)", "X.OnSelect(7)", "X.OnDeselect(7)", "X.OnMove", "X.OnSubmit(7)", "X.OnCancel(7)"}),
                  TakeTrace());
        EXPECT_EQ(Events::get_pointerDownHandler(), Events::get_pointerDownHandler()) << "made once";
    }

    TEST_F(ExecuteEventsTests, ADownHandlersOwnHierarchyDispatch_LeavesTheOuterAnswerUnchanged)
    {
        Zuvev::GameObject& top = MakeGameObject("Top");
        Zuvev::GameObject& child = MakeChild("Child", top);
        Zuvev::GameObject& otherTop = MakeGameObject("OtherTop");
        Zuvev::GameObject& other = MakeChild("Other", otherTop);
        Add<NestingDownHandler>(top, "NestingDownHandler")->m_Target = Script(other);
        Add<RecordingHandler>(otherTop, "RecordingHandler");
        ObjectRef<ZuvevEngine::GameObject> answered =
            Events::ExecuteHierarchy<ES::IPointerDownHandler>(Script(child), m_Data, Events::get_pointerDownHandler());
        EXPECT_EQ((Trace{"Top.OnPointerDown", "OtherTop.OnPointerDown(7)", "Top.nested answer OtherTop"}), TakeTrace());
        EXPECT_EQ(ObjectRef(Script(top)), answered);
    }

    TEST_F(ExecuteEventsTests, ARepeatedHierarchyDispatch_AllocatesNoManagedMemory)
    {
        Zuvev::GameObject& top = MakeGameObject("Top");
        Zuvev::GameObject* level = &top;
        for (int i = 0; i < 4; ++i)
            level = &MakeChild("Level", *level);
        Add<RecordingHandler>(top, "RecordingHandler");
        ZuvevEngine::GameObject* leaf = Script(*level);
        auto dispatch = [&] { return Events::ExecuteHierarchy<ES::IPointerDownHandler>(leaf, m_Data, Events::get_pointerDownHandler()); };
        dispatch();
        const uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 10; ++i)
            dispatch();
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
    }
}
