#include "Runtime/IMGUI/GUIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/ExitGUIException.h"
#include "EngineScriptingAPI/IMGUI/GUITargetAttribute.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

// Script classes of these tests. Each OnGUI appends "<game object>:<raw
// event type>" to the trace, then runs the action a test set for the object.
namespace GUIScripts
{
    inline std::map<std::string, std::function<void()> >& Actions()
    {
        static std::map<std::string, std::function<void()> > actions;
        return actions;
    }

    inline void Run(ZuvevEngine::MonoBehaviour* self)
    {
        const std::string name = OwnerNameOf(self);
        ZuvevEngine::Event* current = ZuvevEngine::Event::get_current();
        ScriptTrace().push_back(name + ":" + std::to_string(current != nullptr ? (int)current->get_rawType() : -1));
        auto found = Actions().find(name);
        if (found != Actions().end())
        {
            const std::function<void()> action = found->second;
            action();
        }
    }

    class GUIProbe : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GUIProbe, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI() { Run(this); }
    };

    // Draws on display 1 only.
    class SecondDisplayProbe : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(SecondDisplayProbe, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI() { Run(this); }
    };

    // No OnGUI at all.
    class UpdateOnly : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(UpdateOnly, ZuvevEngine::MonoBehaviour)
    public:
        void Update() {}
    };
}

VU2RID_DESCRIBE(GUIScripts::GUIProbe) { VU2RID_METHOD(OnGUI); }
VU2RID_DESCRIBE(GUIScripts::SecondDisplayProbe) { VU2RID_METHOD(OnGUI).Attribute<ZuvevEngine::GUITargetAttribute>(1); }
VU2RID_DESCRIBE(GUIScripts::UpdateOnly) { VU2RID_METHOD(Update); }

namespace
{
    using namespace GUIScripts;
    typedef std::vector<std::string> Trace;

    void RegisterGUITestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-GUITests.dll");
        Vu2Rid::RegisterClass<GUIProbe>(image, "", "GUIProbe");
        Vu2Rid::RegisterClass<SecondDisplayProbe>(image, "", "SecondDisplayProbe");
        Vu2Rid::RegisterClass<UpdateOnly>(image, "", "UpdateOnly");
    }

    void QueueGUITestImage()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterGUITestImage), true);
        (void)s_Queued;
    }

    InputEvent Event(int type, int display = 0, Vector2f position = Vector2f(5, 5))
    {
        InputEvent event;
        event.Init(display);
        event.type = type;
        event.mousePosition = position;
        return event;
    }

    InputEvent KeyDown(uint16_t character, uint32_t modifiers = 0)
    {
        InputEvent event = Event(IMGUI::kKeyDown);
        event.character = character;
        event.modifiers = modifiers;
        return event;
    }

    class GUIManagerTest : public ScriptComponentBindingsTest
    {
    protected:
        GUIManagerTest() : ScriptComponentBindingsTest({ "Assembly-GUITests.dll" }) { QueueGUITestImage(); }

        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
            InitializeIMGUIModule();
            GetGUIEventManager().ClearEvents();
        }

    public:
        void TearDown() override
        {
            Actions().clear();
            DestroyMadeObjects();
            GetGUIEventManager().ClearEvents();
            CleanupIMGUIModule();
            ScriptComponentBindingsTest::TearDown();
        }

    protected:
        MonoBehaviour& Script(const char* name, const char* klass = "GUIProbe", bool useLayout = true)
        {
            MonoBehaviour& behaviour = AddScript(MakeGameObject(name), ScriptClass("", klass));
            behaviour.SetUseGUILayout(useLayout);
            return behaviour;
        }

        // Runs the event through the manager; the type it ends with.
        int Dispatch(InputEvent event, bool dispatch = true)
        {
            ScriptTrace().clear();
            GetGUIManager().DoGUIEvent(event, dispatch);
            return (int)event.type;
        }

        static void UseEvent() { ZuvevEngine::Event::get_current()->Use(); }
        static void SetDepth(int depth) { GetGUIState().m_OnGUIState.m_Depth = depth; }

        // The layout pass lays the scripts out within the screen.
        ScopedTestScreenManager m_Screen;
    };
}

TEST_F(GUIManagerTest, TheModule_SetsBothInterfacesAtInitialisation_AndClearsThemAtCleanup)
{
    EXPECT_NE(nullptr, GetIIMGUI());
    EXPECT_NE(nullptr, GetIMGUIScriptHooks());
    EXPECT_NE(nullptr, GetGUIManagerPtr());
    EXPECT_FALSE(GetIIMGUI()->IsDeveloperConsoleVisible());
    CleanupIMGUIModule();
    EXPECT_EQ(nullptr, GetIIMGUI());
    EXPECT_EQ(nullptr, GetIMGUIScriptHooks());
    EXPECT_EQ(nullptr, GetGUIManagerPtr());
    InitializeIMGUIModule();
}

TEST_F(GUIManagerTest, ABehaviourWithOnGUI_JoinsTheList_WithItsDisplayMask)
{
    LogCapture log;
    MonoBehaviour& first = Script("First");
    MonoBehaviour& second = Script("Second", "SecondDisplayProbe");
    EXPECT_FALSE(log.Contains("IMGUI module is stripped"));
    EXPECT_EQ(1, first.GetGUIDisplayTarget());
    EXPECT_EQ(2, second.GetGUIDisplayTarget());

    EXPECT_EQ(1, QueryGUIDisplayTarget(nullptr));
    EXPECT_EQ(1, QueryGUIDisplayTarget(ScriptClass("", "UpdateOnly"))) << "no OnGUI, so no attribute";
    EXPECT_EQ(2, QueryGUIDisplayTarget(ScriptClass("", "SecondDisplayProbe")));
    auto lookUp = [this](const char* klass) {
        return ZuvevEngine::GUITargetAttribute::GetGUITargetAttrValue(
            reinterpret_cast<System::Type*>(scripting_class_get_object(ScriptClass("", klass))), Vu2Rid::NewString("OnGUI"));
    };
    EXPECT_EQ(-1, lookUp("GUIProbe")) << "an OnGUI without the attribute";
    EXPECT_EQ(2, lookUp("SecondDisplayProbe"));
}

TEST_F(GUIManagerTest, NoScripts_RunNothing_ClearTheMouseUsedFlag_AndKeepFocus)
{
    GetGUIManager().GetKeyboardState(0).m_KeyboardControl = 42;
    EXPECT_EQ(IMGUI::kMouseDown, Dispatch(Event(IMGUI::kMouseDown)));
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    EXPECT_EQ(42, GetGUIManager().GetKeyboardState(0).m_KeyboardControl);
    EXPECT_EQ(0, GetGUIStateDisplayIndexStackDepth());
}

TEST_F(GUIManagerTest, ScriptsWithoutLayout_RunInRegistrationOrder_WithoutALayoutPassOrTabCycling)
{
    Script("A", "GUIProbe", false);
    Script("B", "GUIProbe", false);
    GetGUIManager().GetKeyboardState(0).m_KeyboardControl = 42;
    Dispatch(KeyDown(9));
    EXPECT_EQ((Trace{ "A:4", "B:4" }), ScriptTrace());
    EXPECT_EQ(42, GetGUIManager().GetKeyboardState(0).m_KeyboardControl);

    Actions()["A"] = &UseEvent;
    EXPECT_EQ(IMGUI::kUsed, Dispatch(Event(IMGUI::kMouseDown)));
    EXPECT_EQ((Trace{ "A:0" }), ScriptTrace()) << "once one used it, the others are not called";
}

TEST_F(GUIManagerTest, Depth_OrdersEventsFrontToBack_AndTheRepaintBackToFront)
{
    Script("Zero");
    Script("Five");
    Actions()["Zero"] = [] { SetDepth(0); };
    Actions()["Five"] = [] { SetDepth(5); };
    Dispatch(Event(IMGUI::kMouseDown));
    EXPECT_EQ((Trace{ "Zero:8", "Five:8", "Zero:0", "Five:0" }), ScriptTrace());
    Dispatch(Event(IMGUI::kRepaint), false);
    EXPECT_EQ((Trace{ "Zero:8", "Five:8", "Five:7", "Zero:7" }), ScriptTrace());

    Actions().clear();
    DestroyMadeObjects();
    Script("Earlier");
    Script("Later");
    Dispatch(Event(IMGUI::kRepaint), false);
    EXPECT_EQ((Trace{ "Earlier:8", "Later:8", "Later:7", "Earlier:7" }), ScriptTrace()) << "equal depths: later-registered first";
}

TEST_F(GUIManagerTest, QueuedEvents_UsedOnesLeave_OthersAndMouseMovesStay)
{
    Script("A");
    Actions()["A"] = [] {
        if (ZuvevEngine::Event::get_current()->get_rawType() == ZuvevEngine::EventType::MouseUp)
            UseEvent();
    };
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(Event(IMGUI::kMouseMove));
    queue.QueueEvent(Event(IMGUI::kMouseDown));
    queue.QueueEvent(Event(IMGUI::kMouseUp));
    InputEvent outside = Event(IMGUI::kMouseDown);
    outside.displayIndex = 9;
    queue.QueueEvent(outside);
    ScriptTrace().clear();
    GUIManager::SendQueuedEvents();
    EXPECT_EQ((Trace{ "A:8", "A:0", "A:8", "A:1" }), ScriptTrace()) << "moves and unknown displays are not dispatched";
    ASSERT_EQ(3, queue.GetEventCount());
    EXPECT_EQ(IMGUI::kMouseMove, queue.GetEventAtIndex(0).type);
    EXPECT_EQ(IMGUI::kMouseDown, queue.GetEventAtIndex(1).type);
    EXPECT_EQ(9, queue.GetEventAtIndex(2).displayIndex);
    EXPECT_EQ(IMGUI::kMouseUp, GetGUIManager().GetLastInputEvent(0).type) << "the display's newest event is the repaint's template";
}

TEST_F(GUIManagerTest, ADisplayMask_LimitsTheScriptToItsDisplays_AndALockedCursorMovesTheMouseAway)
{
    Script("Main");
    Script("Second", "SecondDisplayProbe");
    Dispatch(Event(IMGUI::kMouseDown, 1));
    EXPECT_EQ((Trace{ "Second:8", "Second:0" }), ScriptTrace());
    Dispatch(Event(IMGUI::kMouseDown, 0));
    EXPECT_EQ((Trace{ "Main:8", "Main:0" }), ScriptTrace());

    ScopedTestScreenManager screen;
    screen.SetLockCursor(kCursorLocked);
    std::vector<Vector2f> seen;
    Actions()["Main"] = [&seen] {
        const ZuvevEngine::Vector2 p = ZuvevEngine::Event::get_current()->get_mousePosition();
        seen.push_back(Vector2f(p.x, p.y));
    };
    Dispatch(Event(IMGUI::kMouseDown, 0, Vector2f(50, 60)));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(Vector2f(-10000, -10000), seen[1]);
}

TEST_F(GUIManagerTest, AnExitGUIException_EndsQuietly_AnotherIsLoggedWithTheBehaviour_AndTheNextScriptRuns)
{
    MonoBehaviour& thrower = Script("Thrower", "GUIProbe", false);
    Script("Next", "GUIProbe", false);
    int clipsAfter = -1;
    Actions()["Next"] = [&clipsAfter] { clipsAfter = GetGUIState().m_GUIClipState.GetCount(); };

    Actions()["Thrower"] = [] {
        GUIClipState& clips = GetGUIState().m_GUIClipState;
        clips.Push(GetGUIState().GetCurrentEvent(), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        vu2rid_raise_exception(Vu2Rid::New<ZuvevEngine::ExitGUIException>());
    };
    {
        LogCapture log;
        Dispatch(Event(IMGUI::kMouseDown));
        EXPECT_EQ((Trace{ "Thrower:0", "Next:0" }), ScriptTrace());
        EXPECT_EQ(0u, log.Count("Exception"));
        EXPECT_EQ(1, clipsAfter) << "the next script starts from a fresh root";
        EXPECT_EQ(0, GetSpecificGUIState(0).m_GUIClipState.GetCount()) << "the thrower's clips were emptied";
    }

    Actions()["Thrower"] = [] { Vu2Rid::RaiseException("System", "InvalidOperationException", "broken GUI"); };
    LogCapture log;
    Dispatch(Event(IMGUI::kMouseDown));
    EXPECT_EQ((Trace{ "Thrower:0", "Next:0" }), ScriptTrace());
    ASSERT_EQ(1u, log.Count("InvalidOperationException: broken GUI"));
    EXPECT_EQ(thrower.GetInstanceID(), log.Entries().back().instanceID);
    EXPECT_EQ(0, GetGUIStateDisplayIndexStackDepth());
    EXPECT_EQ(0, GetSpecificGUIState(0).m_OnGUIDepth);
}

TEST_F(GUIManagerTest, ControlIDs_StayTheSameAcrossPassesAndFrames_AndTabMovesFocus)
{
    std::vector<int> ids;
    Script("A");
    Actions()["A"] = [&ids] {
        ids.push_back(ZuvevEngine::GUIUtility::GetControlID(1, ZuvevEngine::FocusType::Keyboard));
        ids.push_back(ZuvevEngine::GUIUtility::GetControlID(1, ZuvevEngine::FocusType::Keyboard));
    };
    Dispatch(Event(IMGUI::kMouseDown));
    Dispatch(Event(IMGUI::kRepaint), false);
    ASSERT_EQ(8u, ids.size());
    for (size_t i = 2; i < ids.size(); ++i)
        EXPECT_EQ(ids[i % 2], ids[i]);

    Dispatch(KeyDown(9));
    EXPECT_EQ(ids[0], GetGUIManager().GetKeyboardState(0).m_KeyboardControl) << "Tab without focus: the first focusable control";
    Dispatch(KeyDown(9, 1));
    EXPECT_EQ(ids[1], GetGUIManager().GetKeyboardState(0).m_KeyboardControl) << "Shift+Tab on the first wraps to the last";
    Dispatch(Event(IMGUI::kMouseDown));
    EXPECT_EQ(0, GetGUIManager().GetKeyboardState(0).m_KeyboardControl) << "a mouse-down on no control clears focus";
}
