#include "Runtime/IMGUI/GUIWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUILayout.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

// Each script opens the windows a test lists for its game object; a window's
// function appends "W<id>:<raw event type>" to the trace and runs the window's
// action. OnGUI appends "<game object>:<raw event type>" first.
namespace GUIWindowScripts
{
    struct WindowRequest
    {
        int id;
        Rectf rect;
        bool modal = false;
        bool laidOut = false;  // GUILayout.Window
    };

    inline std::map<std::string, std::vector<WindowRequest> >& Requests()
    {
        static std::map<std::string, std::vector<WindowRequest> > requests;
        return requests;
    }
    inline std::map<std::string, std::function<void()> >& WindowActions()
    {
        static std::map<std::string, std::function<void()> > actions;
        return actions;
    }
    // What GUI.Window answered, by window id, in the last request.
    inline std::map<int, Rectf>& Answers()
    {
        static std::map<int, Rectf> answers;
        return answers;
    }

    // The frames' style, made by the fixture (the tests have no built-in skin).
    inline ZuvevEngine::GUIStyle*& FrameStyle()
    {
        static ZuvevEngine::GUIStyle* style = nullptr;
        return style;
    }

    inline void RunAction(const std::string& key)
    {
        auto found = WindowActions().find(key);
        if (found != WindowActions().end())
        {
            const std::function<void()> action = found->second;
            action();
        }
    }

    class WindowProbe : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(WindowProbe, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI()
        {
            using namespace ZuvevEngine;
            const std::string name = OwnerNameOf(this);
            ScriptTrace().push_back(name + ":" + std::to_string((int)Event::get_current()->get_rawType()));
            RunAction(name);
            for (const WindowRequest& request : Requests()[name])
            {
                GUI::WindowFunction* function = Vu2Rid::NewDelegate<GUI::WindowFunction, &WindowProbe::WindowBody>(this);
                if (request.laidOut)
                {
                    const Rect rect(request.rect.x, request.rect.y, request.rect.width, request.rect.height);
                    const Rect answer = GUILayout::DoWindow(request.id, rect, function, ZuvevEngine::GUIContent::none, FrameStyle(), GUILayoutOptions());
                    Answers()[request.id] = Rectf(answer.x, answer.y, answer.width, answer.height);
                }
                else if (request.modal)
                {
                    ::GUIContent native;
                    Answers()[request.id] = IMGUI::DoWindow(GetGUIState(), request.id, request.rect, Detail::Handle(function), native,
                                                            Detail::Handle(FrameStyle()), nullptr,
                                                            true, true);
                }
                else
                {
                    const Rect rect(request.rect.x, request.rect.y, request.rect.width, request.rect.height);
                    const Rect answer = GUI::Window(request.id, rect, function, ZuvevEngine::GUIContent::none, FrameStyle());
                    Answers()[request.id] = Rectf(answer.x, answer.y, answer.width, answer.height);
                }
            }
        }

        void WindowBody(int32_t id)
        {
            ScriptTrace().push_back("W" + std::to_string(id) + ":" + std::to_string((int)ZuvevEngine::Event::get_current()->get_rawType()));
            RunAction("W" + std::to_string(id));
        }
    };
}

VU2RID_DESCRIBE(GUIWindowScripts::WindowProbe)
{
    VU2RID_METHOD(OnGUI);
    VU2RID_METHOD(WindowBody);
}

namespace
{
    using namespace GUIWindowScripts;
    typedef std::vector<std::string> Trace;

    void RegisterWindowTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-GUIWindowTests.dll");
        Vu2Rid::RegisterClass<WindowProbe>(image, "", "WindowProbe");
    }

    InputEvent Event(int type, Vector2f position)
    {
        InputEvent event;
        event.Init(0);
        event.type = type;
        event.mousePosition = position;
        return event;
    }

    class GUIWindowsTest : public ScriptComponentBindingsTest
    {
    protected:
        GUIWindowsTest() : ScriptComponentBindingsTest({ "Assembly-GUIWindowTests.dll" })
        {
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterWindowTestImage), true);
            (void)s_Queued;
        }

        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
            InitializeIMGUIModule();
            GetGUIEventManager().ClearEvents();
            ZuvevEngine::GUIContent::Cctor();
            FrameStyle() = Vu2Rid::New<ZuvevEngine::GUIStyle>();
            m_StyleHandle = scripting_gchandle_new(ZuvevEngine::Detail::Handle(FrameStyle()));
        }

        void TearDown() override
        {
            Requests().clear();
            WindowActions().clear();
            Answers().clear();
            GetEternalGUIState().m_HotControl = 0;
            DestroyMadeObjects();
            scripting_gchandle_free(m_StyleHandle);
            FrameStyle() = nullptr;
            CleanupIMGUIModule();
            ScriptComponentBindingsTest::TearDown();
        }

        MonoBehaviour& Script(const char* name) { return AddScript(MakeGameObject(name), ScriptClass("", "WindowProbe")); }

        Trace Dispatch(int type, Vector2f position = Vector2f(5, 5))
        {
            ScriptTrace().clear();
            InputEvent event = Event(type, position);
            GetGUIManager().DoGUIEvent(event, type != IMGUI::kRepaint);
            m_LastType = (int)event.type;
            return ScriptTrace();
        }

        IMGUI::GUIWindowState* Windows() { return GetGUIManager().GetKeyboardState(0).m_WindowState; }

        std::vector<int> Order()
        {
            std::vector<int> ids;
            for (const IMGUI::GUIWindow* window : Windows()->m_Windows)
                ids.push_back(window->m_ID);
            return ids;
        }

        bool AnyWindowHoldsAHandle()
        {
            std::vector<IMGUI::GUIWindow*> all = Windows()->m_Windows;
            if (Windows()->m_ModalWindow != nullptr)
                all.push_back(Windows()->m_ModalWindow);
            for (const IMGUI::GUIWindow* window : all)
                if (window->m_Delegate != 0 || window->m_Skin != 0 || window->m_Style != 0)
                    return true;
            return false;
        }

        int m_LastType = -1;
        ScriptingGCHandle m_StyleHandle = 0;
        // The layout pass lays the scripts out within the screen.
        ScopedTestScreenManager m_Screen;
    };
}

TEST_F(GUIWindowsTest, ClickingTheBackWindow_BringsItToTheFront_FocusesIt_AndPaintsItLast_AClickOutsideClearsFocus)
{
    Script("A");
    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) }, { 2, Rectf(50, 50, 100, 100) } };
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    EXPECT_EQ((std::vector<int>{ 1, 2 }), Order());
    EXPECT_EQ(1, Windows()->m_FocusedWindow);

    EXPECT_EQ((Trace{ "A:8", "W1:8", "W2:8", "W2:0", "A:0" }), Dispatch(IMGUI::kMouseDown, Vector2f(120, 120)))
        << "the layout runs the windows front first; the click reaches only window 2";
    EXPECT_EQ((std::vector<int>{ 2, 1 }), Order());
    EXPECT_EQ(2, Windows()->m_FocusedWindow);

    EXPECT_EQ((Trace{ "A:8", "W2:8", "W1:8", "A:7", "W1:7", "W2:7" }), Dispatch(IMGUI::kRepaint, Vector2f(60, 60)))
        << "back to front: the focused window last";
    EXPECT_FALSE(AnyWindowHoldsAHandle()) << "after every pass but layout";

    Dispatch(IMGUI::kMouseDown, Vector2f(300, 300));
    EXPECT_EQ(-1, Windows()->m_FocusedWindow);
    EXPECT_FALSE(AnyWindowHoldsAHandle());
}

TEST_F(GUIWindowsTest, AWindowNotRequestedInALayout_IsDeleted_AndComesBackWithNewControlIDs)
{
    Script("A");
    std::vector<int> ids;
    WindowActions()["W1"] = [&ids] {
        if (ZuvevEngine::Event::get_current()->get_type() == ZuvevEngine::EventType::Layout)
            ids.push_back(ZuvevEngine::GUIUtility::GetControlID(7, ZuvevEngine::FocusType::Passive));
    };
    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) } };
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(ids[0], ids[1]) << "one window keeps its control IDs";

    Requests()["A"].clear();
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(-1, Windows()->m_FocusedWindow) << "the focused window went";

    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) } };
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    ASSERT_EQ(3u, ids.size());
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(GUIWindowsTest, APositionTheLayoutMoved_SurvivesOneRequest_LaterRequestsSetItAgain)
{
    GUIState& state = GetSpecificGUIState(0);
    const ::GUIContent title;
    const Rectf asked(0, 0, 100, 100);
    const Rectf moved(30, 40, 120, 80);
    EXPECT_EQ(Rectf(0, 0, 0, 0), IMGUI::GetWindowRect(state, 3)) << "no window state yet";
    IMGUI::MoveWindowFromLayout(state, 3, moved);

    EXPECT_EQ(asked, IMGUI::DoWindow(state, 3, asked, nullptr, title, nullptr, nullptr, false, false));
    IMGUI::MoveWindowFromLayout(state, 3, moved);
    EXPECT_EQ(moved, IMGUI::GetWindowRect(state, 3));
    EXPECT_EQ(moved, IMGUI::DoWindow(state, 3, asked, nullptr, title, nullptr, nullptr, false, false));
    EXPECT_EQ(asked, IMGUI::DoWindow(state, 3, asked, nullptr, title, nullptr, nullptr, false, false));
    IMGUI::MoveWindowFromLayout(state, 3, asked);
    EXPECT_EQ(Rectf(1, 1, 1, 1), IMGUI::DoWindow(state, 3, Rectf(1, 1, 1, 1), nullptr, title, nullptr, nullptr, false, false))
        << "moving to the same rectangle marks nothing";
    EXPECT_EQ(Rectf(0, 0, 0, 0), IMGUI::GetWindowRect(state, 4));
}

TEST_F(GUIWindowsTest, AModalWindow_TakesEveryMouseDown_ScriptsSeeIgnore_DragsReachScriptsWhileAControlIsHot)
{
    Script("A");
    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) }, { 7, Rectf(200, 200, 50, 50), true } };
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    ASSERT_NE(nullptr, Windows()->m_ModalWindow);
    IMGUI::GUIWindow* modal = Windows()->m_ModalWindow;
    EXPECT_EQ((std::vector<int>{ 1 }), Order()) << "the modal window is not in the list";

    EXPECT_EQ((Trace{ "A:8", "W7:8", "W1:8", "W7:0", "A:11" }), Dispatch(IMGUI::kMouseDown, Vector2f(10, 10)))
        << "over window 1, yet only the modal window gets it";
    EXPECT_EQ(modal, Windows()->m_ModalWindow) << "the same modal id keeps its window";
    EXPECT_EQ(7, Windows()->m_FocusedWindow);

    EXPECT_EQ((Trace{ "A:8", "W7:8", "W1:8", "W7:3", "A:11" }), Dispatch(IMGUI::kMouseDrag, Vector2f(10, 10)));
    GetEternalGUIState().m_HotControl = 99;
    EXPECT_EQ((Trace{ "A:8", "W7:8", "W1:8", "W7:3", "A:3" }), Dispatch(IMGUI::kMouseDrag, Vector2f(10, 10)));
    GetEternalGUIState().m_HotControl = 0;

    EXPECT_EQ((Trace{ "A:8", "W7:8", "W1:8", "A:7", "W1:7", "W7:7" }), Dispatch(IMGUI::kRepaint, Vector2f(10, 10)))
        << "the modal window paints above every other";
    EXPECT_FALSE(AnyWindowHoldsAHandle());

    LogCapture log;
    Requests()["A"].push_back({ 8, Rectf(5, 6, 7, 8), true });
    Dispatch(IMGUI::kMouseUp, Vector2f(10, 10));
    EXPECT_TRUE(log.Contains("You cannot show two modal windows at once"));
    EXPECT_EQ(Rectf(5, 6, 7, 8), Answers()[8]);
    EXPECT_EQ(7, Windows()->m_ModalWindow->m_ID);

    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) }, { 1, Rectf(0, 0, 100, 100), true } };
    log.Clear();
    Dispatch(IMGUI::kMouseUp, Vector2f(10, 10));
    EXPECT_TRUE(log.Contains("Attempting to show modal windows at once; the newer windows will not be modal"));
    ASSERT_NE(nullptr, Windows()->m_ModalWindow);
    EXPECT_EQ(1, Windows()->m_ModalWindow->m_ID)
        << "the layout deleted the unrequested modal window; the mouse-up pass's request then made window 1 modal";
    EXPECT_TRUE(Order().empty());
}

TEST_F(GUIWindowsTest, AWindowInsideAWindowFunction_IsRefused_AThrowingFunctionIsLoggedWithoutContext_AndTheWindowCloses)
{
    Script("A");
    Requests()["A"] = { { 1, Rectf(0, 0, 100, 100) } };
    ZuvevEngine::Rect inner(1, 1, 1, 1);
    WindowActions()["W1"] = [&inner] {
        using namespace ZuvevEngine;
        inner = GUI::Window(2, Rect(0, 0, 10, 10), nullptr, ZuvevEngine::GUIContent::none, FrameStyle());
        if (Event::get_current()->get_type() == EventType::MouseDown)
            Vu2Rid::RaiseException("System", "InvalidOperationException", "window body failed");
    };
    LogCapture log;
    Dispatch(IMGUI::kMouseDown, Vector2f(10, 10));
    EXPECT_TRUE(log.Contains("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path."));
    EXPECT_EQ(ZuvevEngine::Rect(0, 0, 0, 0), inner);
    EXPECT_EQ((std::vector<int>{ 1 }), Order());

    bool loggedWithoutContext = false;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.text.find("window body failed") != std::string::npos)
            loggedWithoutContext = entry.instanceID == 0;
    EXPECT_TRUE(loggedWithoutContext);
    EXPECT_EQ(nullptr, Windows()->m_CurrentWindow);
    EXPECT_EQ(0, GetSpecificGUIState(0).m_GUIClipState.GetCount());

    log.Clear();
    WindowActions().erase("W1");
    EXPECT_EQ((Trace{ "A:8", "W1:8", "W1:1", "A:1" }), Dispatch(IMGUI::kMouseUp, Vector2f(10, 10))) << "the next events run as usual";
    EXPECT_FALSE(log.Contains("Error"));
}

// The GUI manager hands the windows their turn between the scripts by depth.
TEST_F(GUIWindowsTest, TheManager_GivesWindowsTheirTurnBetweenScripts_ByDepth)
{
    Script("Earlier");
    Script("Later");
    Requests()["Earlier"] = { { 1, Rectf(0, 0, 100, 100) } };
    Dispatch(IMGUI::kRepaint);
    EXPECT_EQ((Trace{ "Earlier:8", "Later:8", "W1:8", "Later:7", "Earlier:7", "W1:7" }), Dispatch(IMGUI::kRepaint));
    EXPECT_EQ((Trace{ "Earlier:8", "Later:8", "W1:8", "W1:0", "Earlier:0", "Later:0" }), Dispatch(IMGUI::kMouseDown));

    DestroyMadeObjects();
    Requests().clear();
    Script("Zero");
    Script("Five");
    WindowActions()["Zero"] = [] { GetGUIState().m_OnGUIState.m_Depth = 0; };
    WindowActions()["Five"] = [] { GetGUIState().m_OnGUIState.m_Depth = 5; };
    Requests()["Zero"] = { { 1, Rectf(0, 0, 100, 100) } };
    EXPECT_EQ((Trace{ "Zero:8", "Five:8", "W1:8", "Five:7", "W1:7", "Zero:7" }), Dispatch(IMGUI::kRepaint));
    EXPECT_EQ((Trace{ "Zero:8", "Five:8", "W1:8", "Zero:0", "W1:0", "Five:0" }), Dispatch(IMGUI::kMouseDown));
}

// GUILayout.Window: the window's root is laid out from the window's
// rectangle (whose size GUI.Window forces on the layout), grown to what the
// content measures, and handed back to the window list; the content gets
// its rectangle in the window.
TEST_F(GUIWindowsTest, ALaidOutWindow_TakesTheSizeItsContentMeasures_AndItsContentReplaysItsRectangle)
{
    Script("A");
    ZuvevEngine::GUIStyle* fixed = Vu2Rid::New<ZuvevEngine::GUIStyle>();
    fixed->set_fixedWidth(100);
    fixed->set_fixedHeight(30);
    const ScriptingGCHandle keep = scripting_gchandle_new(ZuvevEngine::Detail::Handle(fixed));
    ZuvevEngine::Rect content(-1, -1, -1, -1);
    WindowActions()["W5"] = [&content, fixed] {
        using namespace ZuvevEngine;
        const Rect rect = GUILayoutUtility::GetRect(ZuvevEngine::GUIContent::none, fixed, GUILayoutOptions());
        if (Event::get_current()->get_type() == EventType::Repaint)
            content = rect;
    };
    WindowRequest request{ 5, Rectf(10, 20, 50, 50) };
    request.laidOut = true;
    Requests()["A"] = { request };
    Dispatch(IMGUI::kRepaint);
    EXPECT_EQ(ZuvevEngine::Rect(0, 0, 100, 30), content) << "from the window's origin";
    ASSERT_EQ(1u, Windows()->m_Windows.size());
    EXPECT_EQ(Rectf(10, 20, 100, 50), Windows()->m_Windows[0]->m_Position)
        << "the position kept; the window's size is forced on its layout, the width grown to the content's 100";
    scripting_gchandle_free(keep);
}
