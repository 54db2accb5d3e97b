// The standalone and touch modules over touches sent through the shell's
// entry points, the mouse and the navigation keys, ticked as the headless
// driver ticks; handlers record what reaches them.
#include "UIFramework/EventSystem/StandaloneInputModule.h"

#include <cmath>

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/EventSystem/PhysicsRaycaster.h"
#include "UIFramework/EventSystem/InputModuleTestSupport.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/TouchInputModule.h"

namespace
{
    using namespace InputModuleTests;
    namespace ES = ZuvevEngine::EventSystems;

    // An event system with a standalone module, a rectangle raycaster, and:
    // X (down, up, click, enter, exit) at (100-200, 100-200); D (the four
    // drag handlers) at (300-500, 100-300) with its child X2 (like X) at
    // (350-450, 150-250); T (drop) at (520-620, 100-300); S (the selection
    // handlers) at (100-200, 400-500); M (like X) at (0-20, 0-20). The event
    // system has made the module current.
    class StandaloneModule : public InputModuleTest
    {
    protected:
        void SetUp() override
        {
            InputModuleTest::SetUp();
            m_System = MakeWith<ES::EventSystem>("Events");
            m_Module = m_System->get_gameObject()->AddComponent<ES::StandaloneInputModule>();
            ASSERT_NE(nullptr, m_Module);
            m_Raycaster = MakeWith<ScreenRectRaycaster>("Raycaster");
            X = Make("X");
            X->AddComponent<PointerHandler>();
            D = Make("D");
            D->AddComponent<DragHandler>();
            X2 = Make("X2", D);
            X2->AddComponent<PointerHandler>();
            T = Make("T");
            T->AddComponent<DropHandler>();
            S = Make("S");
            S->AddComponent<SelectionHandler>();
            M = Make("M");
            M->AddComponent<PointerHandler>();
            m_Raycaster->AddTarget(X, 100, 100, 200, 200);
            m_Raycaster->AddTarget(X2, 350, 150, 450, 250);
            m_Raycaster->AddTarget(D, 300, 100, 500, 300);
            m_Raycaster->AddTarget(T, 520, 100, 620, 300);
            m_Raycaster->AddTarget(S, 100, 400, 200, 500);
            m_Raycaster->AddTarget(M, 0, 0, 20, 20);
            Mouse(50, 600);
            Tick();
            ASSERT_EQ(ZuvevEngine::ObjectRef<ES::BaseInputModule>(m_Module), m_System->get_currentInputModule());
            Heard().clear();
        }

        // One tick, and what was heard in it (hover events left out when asked).
        std::string Frame(bool withHover = true, double seconds = kFrameSeconds)
        {
            Tick(seconds);
            if (!withHover)
            {
                std::vector<HeardEvent>& heard = Heard();
                heard.erase(std::remove_if(heard.begin(), heard.end(),
                                           [](const HeardEvent& e) { return e.event == "Enter" || e.event == "Exit"; }),
                            heard.end());
            }
            return TakeHeard();
        }

        ES::EventSystem* m_System = nullptr;
        ES::StandaloneInputModule* m_Module = nullptr;
        ScreenRectRaycaster* m_Raycaster = nullptr;
        ZuvevEngine::GameObject* X = nullptr;
        ZuvevEngine::GameObject* D = nullptr;
        ZuvevEngine::GameObject* X2 = nullptr;
        ZuvevEngine::GameObject* T = nullptr;
        ZuvevEngine::GameObject* S = nullptr;
        ZuvevEngine::GameObject* M = nullptr;
    };

    // One finger's platform events, a frame each: 'B' begin, 'M' move, 'E'
    // end, 'C' cancel at the point, '-' nothing.
    struct TouchStep
    {
        char what;
        float x, y;
    };
}

TEST_F(StandaloneModule, TouchTable_PressReleaseClickDragAndDrop_FrameByFrame)
{
    const float x = 150, y = 150, x2 = 400, y2 = 200, off = 50, offY = 600;
    struct Case
    {
        const char* what;
        bool withHover;
        std::vector<TouchStep> steps;
        std::vector<std::string> frames;
    } cases[] = {
        {"begin on X, stay, end on X", true, {{'B', x, y}, {'-', 0, 0}, {'E', x, y}}, {"Enter X, Down X", "", "Up X, Click X 1, Exit X"}},
        {"the same tap twice within 0.1 s: the second touch's data is new", true,
         {{'B', x, y}, {'E', x, y}, {'B', x, y}, {'E', x, y}},
         {"Enter X, Down X", "Up X, Click X 1, Exit X", "Enter X, Down X", "Up X, Click X 1, Exit X"}},
        {"begin on X, move off, end", true, {{'B', x, y}, {'M', off, offY}, {'E', off, offY}}, {"Enter X, Down X", "Exit X", "Up X"}},
        {"begin on X2, move 5 px, move onto T, end", false,
         {{'B', x2, y2}, {'M', x2 + 5, y2}, {'M', 570, y2}, {'E', 570, y2}},
         {"Down X2, InitializePotentialDrag D", "BeginDrag D, Up X2, Drag D", "Drag D", "Drop T, EndDrag D"}},
        {"begin on X2, move 4 px, end: no drag", false,
         {{'B', x2, y2}, {'M', x2 + 4, y2}, {'E', x2 + 4, y2}},
         {"Down X2, InitializePotentialDrag D", "", "Up X2, Click X2 1"}},
        {"a touch cancelled over X: no click", true, {{'B', x, y}, {'C', x, y}}, {"Enter X, Down X", "Up X, Exit X"}},
        {"a drag cancelled over T: no drop", false,
         {{'B', x2, y2}, {'M', 570, y2}, {'C', 570, y2}},
         {"Down X2, InitializePotentialDrag D", "BeginDrag D, Up X2, Drag D", "EndDrag D"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        int finger = 0;
        std::vector<std::string> frames;
        for (const TouchStep& step : c.steps)
        {
            switch (step.what)
            {
                case 'B': finger = Begin(step.x, step.y); break;
                case 'M': Send(finger, ZuvevTouch::kMoved, step.x, step.y); break;
                case 'E': Send(finger, ZuvevTouch::kEnded, step.x, step.y); break;
                case 'C': Send(finger, ZuvevTouch::kCancelled, step.x, step.y); break;
                default: break;
            }
            frames.push_back(Frame(c.withHover));
        }
        EXPECT_EQ(c.frames, frames);
        // The next, touchless frame runs the mouse path at the finger's last place.
        Tick();
        TakeHeard();
    }
}

TEST_F(StandaloneModule, IndirectTouch_SendsNothing_AndKeepsTheMousePathFromRunning)
{
    // Were the mouse path run, the left button held at M would press M.
    Mouse(10, 10);
    MouseButton(0, true);
    ZuvevTouchRef touch = std::make_shared<ZuvevTouch>();
    touch->view = ZuvevGetGLView();
    touch->type = ZuvevTouch::kIndirect;
    touch->x = touch->previousX = 75.0F;
    touch->y = touch->previousY = 493.0F;
    const ZuvevTouchSet touches{touch};
    const ZuvevTouchEvent event{{touch}};
    ZuvevSendTouchesBegin(&touches, &event);
    EXPECT_EQ("", Frame());
    touch->phase = ZuvevTouch::kEnded;
    ZuvevSendTouchesEnded(&touches, &event);
    EXPECT_EQ("", Frame());
}

TEST_F(StandaloneModule, TapToPlay_PointerOverAfterThePress_NotAfterTheRelease_WhereverItEnded)
{
    for (const float endX : {150.0F, 50.0F})
    {
        SCOPED_TRACE(endX);
        int finger = Begin(150, 150);
        Tick();
        const int fingerId = 0;
        EXPECT_TRUE(ES::EventSystem::get_current()->IsPointerOverGameObject(fingerId));
        EXPECT_FALSE(ES::EventSystem::get_current()->IsPointerOverGameObject(fingerId + 1)) << "an untracked finger";
        Send(finger, ZuvevTouch::kMoved, endX, 150);
        Send(finger, ZuvevTouch::kEnded, endX, 150);
        Tick();
        EXPECT_FALSE(ES::EventSystem::get_current()->IsPointerOverGameObject(fingerId));
        EXPECT_EQ(nullptr, m_Module->GetLastPointerEventData(fingerId)) << "no data kept";
        TakeHeard();
    }
}

TEST_F(StandaloneModule, PressOnEmptySpace_DeselectsTheSelection)
{
    m_System->SetSelectedGameObject(S);
    EXPECT_EQ("Select S", TakeHeard());
    int finger = Begin(50, 600);
    EXPECT_EQ("UpdateSelected S, Deselect S", Frame()) << "the selection's update, then the press";
    EXPECT_EQ(nullptr, m_System->get_currentSelectedGameObject());
    Send(finger, ZuvevTouch::kEnded, 50, 600);
    EXPECT_EQ("", Frame());
}

TEST_F(StandaloneModule, Mouse_HoverClickAndClickCounts)
{
    Mouse(150, 150);
    EXPECT_EQ("Enter X", Frame()) << "hover";
    MouseButton(0, true);
    MouseButton(0, false);
    EXPECT_EQ("Down X, Up X, Click X 1", Frame()) << "press and release in one frame";

    // Presses 0.2 s apart count up; 0.4 s apart start again.
    const struct
    {
        bool down;
        double seconds;
        const char* heard;
    } frames[] = {
        {true, 0.5, "Down X"}, {false, 0.1, "Up X, Click X 1"}, {true, 0.1, "Down X"},
        {false, 0.1, "Up X, Click X 2"}, {true, 0.3, "Down X"}, {false, 0.1, "Up X, Click X 1"},
    };
    for (const auto& frame : frames)
    {
        MouseButton(0, frame.down);
        EXPECT_EQ(frame.heard, Frame(true, frame.seconds)) << frame.seconds;
    }
    for (const HeardEvent& heard : Heard())
        EXPECT_EQ(-1, heard.pointerId);
    Mouse(50, 600);
    EXPECT_EQ("Exit X", Frame());
}

TEST_F(StandaloneModule, MouseScroll_ReachesTheNearestScrollHandlerUpwards)
{
    ZuvevEngine::GameObject* outer = Make("Outer");
    outer->AddComponent<ScrollHandler>();
    ZuvevEngine::GameObject* inner = Make("Inner", outer);
    inner->AddComponent<ScrollHandler>();
    ZuvevEngine::GameObject* leaf = Make("Leaf", inner);
    ScreenRectRaycaster* raycaster = MakeWith<ScreenRectRaycaster>("ScrollRaycaster");
    raycaster->AddTarget(leaf, 300, 600, 400, 700);
    Mouse(350, 650);
    Tick();
    m_Input->SetMouseScrollDelta(Vector2f(0.0F, 1.0F));
    EXPECT_EQ("Scroll Inner", Frame());
    EXPECT_EQ("", Frame()) << "no scroll, no event";
}

namespace
{
    // The standalone module's navigation of a selected S.
    class Navigation : public StandaloneModule
    {
    protected:
        void SetUp() override
        {
            StandaloneModule::SetUp();
            m_System->SetSelectedGameObject(S);
            TakeHeard();
        }
        void Key(const char* name, bool down) { m_Input->SetKeyState(StringToKey(name), down); }
        // The frames (from 0) of count frames of the seconds in which S heard a move.
        std::vector<int> MoveFrames(int count, double seconds)
        {
            std::vector<int> moves;
            for (int frame = 0; frame < count; ++frame)
                if (Frame(true, seconds).find("Move") != std::string::npos)
                    moves.push_back(frame);
            return moves;
        }
    };
}

TEST_F(Navigation, HeldRight_MovesAtOnce_AfterTheRepeatDelay_ThenAtTheRepeatRate)
{
    Key("right", true);
    EXPECT_EQ("UpdateSelected S, Move Right S", Frame(true, 0.03));
    // Frames of 0.03 s: the first after 0.5 s is the 17th, then every 4th (0.12 s > 0.1 s).
    EXPECT_EQ((std::vector<int>{16, 20, 24, 28}), MoveFrames(30, 0.03));
    Key("right", false);
    EXPECT_EQ((std::vector<int>{}), MoveFrames(5, 0.03));
}

TEST_F(Navigation, AVectorInsideTheDeadZone_NeverMoves)
{
    // The default controller axes: raw = (v - 0.19) / 0.81, the vertical one inverted.
    const auto controller = [](float value) { return value * 0.81F + 0.19F; };
    m_Input->SetJoystickPosition(1, 0, controller(0.5F));
    m_Input->SetJoystickPosition(1, 1, -controller(0.3F));
    Tick();
    ASSERT_NEAR(0.5F, m_Input->GetAxisRaw("Horizontal"), 1e-4F);
    ASSERT_NEAR(0.3F, m_Input->GetAxisRaw("Vertical"), 1e-4F);
    EXPECT_EQ((std::vector<int>{}), MoveFrames(40, 0.05));
}

TEST_F(Navigation, SubmitAndCancel_InOneFrame_BothArrive_AndWithoutNavigationOnlyTheUpdate)
{
    Key("return", true);
    Key("escape", true);
    EXPECT_EQ("UpdateSelected S, Submit S, Cancel S", Frame());
    Key("return", false);
    Key("escape", false);
    Tick();
    TakeHeard();

    m_System->set_sendNavigationEvents(false);
    Key("return", true);
    Key("escape", true);
    Key("right", true);
    EXPECT_EQ("UpdateSelected S", Frame());
}

TEST_F(Navigation, Activation_SelectsTheFirstSelectedObject)
{
    m_System->set_enabled(false);
    EXPECT_EQ("Deselect S", TakeHeard()) << "deactivation clears the selection";
    m_System->set_firstSelectedGameObject(S);
    m_System->set_enabled(true);
    EXPECT_EQ("Select S", Frame());
    EXPECT_EQ(ZuvevEngine::ObjectRef<ZuvevEngine::GameObject>(S), m_System->get_currentSelectedGameObject());
}

TEST_F(StandaloneModule, SteadyFrames_MovingTouch_NoInput_MouseHover_AllocateNoManagedMemory)
{
    // Warm-up: every path once.
    int finger = Begin(150, 150);
    Tick();
    Send(finger, ZuvevTouch::kMoved, 160, 150);
    Tick();
    Send(finger, ZuvevTouch::kEnded, 160, 150);
    Tick();
    Mouse(150, 150);
    Tick();
    Mouse(50, 600);
    Tick();

    finger = Begin(150, 150);
    Tick();
    Send(finger, ZuvevTouch::kMoved, 151, 150);
    Tick();
    uint64_t before = vu2rid_gc_allocation_count();
    for (int i = 0; i < 10; ++i)
    {
        Send(finger, ZuvevTouch::kMoved, 152.0F + i, 150);
        Tick();
    }
    EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "a moving touch";
    Send(finger, ZuvevTouch::kEnded, 170, 150);
    Tick();
    Tick();

    Mouse(50, 600);
    Tick();
    before = vu2rid_gc_allocation_count();
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "no input";

    Mouse(150, 150);
    Tick();
    before = vu2rid_gc_allocation_count();
    for (int i = 0; i < 10; ++i)
    {
        Mouse(140.0F + i, 150);
        Tick();
    }
    EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "a mouse hover";
    EXPECT_FALSE(Heard().empty());
}

TEST_F(StandaloneModule, TouchModule_ProcessesTouches_AndNeverTheMouse)
{
    m_System->get_gameObject()->SetActive(false);
    ES::EventSystem* touchSystem = MakeWith<ES::EventSystem>("TouchEvents");
    ES::TouchInputModule* touchModule = touchSystem->get_gameObject()->AddComponent<ES::TouchInputModule>();
    ASSERT_NE(nullptr, touchModule);
    EXPECT_TRUE(touchModule->IsModuleSupported());
    EXPECT_FALSE(touchModule->UseFakeInput());
    Tick();
    ASSERT_EQ(ZuvevEngine::ObjectRef<ES::BaseInputModule>(touchModule), touchSystem->get_currentInputModule());

    int finger = Begin(150, 150);
    EXPECT_EQ("Enter X, Down X", Frame());
    Send(finger, ZuvevTouch::kEnded, 150, 150);
    EXPECT_EQ("Up X, Click X 1, Exit X", Frame());
    Mouse(150, 150);
    MouseButton(0, true);
    EXPECT_EQ("", Frame());
    MouseButton(0, false);
    EXPECT_EQ("", Frame());
    EXPECT_EQ(0u, touchModule->ToString()->ToUTF8().find("Touches"));
}

TEST_F(StandaloneModule, ActivationWish_FollowsInputThisFrame)
{
    Tick();
    EXPECT_FALSE(m_Module->ShouldActivateModule()) << "no input";
    m_Module->set_forceModuleActive(true);
    EXPECT_TRUE(m_Module->ShouldActivateModule()) << "forced";
    m_Module->set_forceModuleActive(false);
    m_Input->SetKeyState(StringToKey("escape"), true);
    EXPECT_TRUE(m_Module->ShouldActivateModule()) << "cancel went down";
    m_Input->SetKeyState(StringToKey("escape"), false);
    Tick();
    Mouse(60, 600);
    m_Module->UpdateModule();
    EXPECT_TRUE(m_Module->ShouldActivateModule()) << "the mouse moved";
    m_Module->UpdateModule();
    EXPECT_FALSE(m_Module->ShouldActivateModule()) << "the mouse still";
    const int finger = Begin(50, 600);
    Tick();
    Tick();
    EXPECT_TRUE(m_Module->ShouldActivateModule()) << "a touch held";
    m_Module->set_enabled(false);
    EXPECT_FALSE(m_Module->ShouldActivateModule()) << "disabled";
    m_Module->set_enabled(true);
    Send(finger, ZuvevTouch::kEnded, 50, 600);
    Tick();
}

TEST_F(StandaloneModule, DestroyingTheEventSystemsObject_LogsNothing_AndLeavesNoCurrentSystem)
{
    LogCapture log;
    ZuvevEngine::Object::DestroyImmediate(m_System->get_gameObject());
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(nullptr, ES::EventSystem::get_current());
    Tick();
}

TEST_F(InputModuleTest, StoredFields_AreTheSettings_NotTheRunTimeState)
{
    const auto stored = [](ScriptingClassPtr klass) {
        SerializationCommandQueueBuilder builder;
        BuildSerializationCommandQueueArgs args{klass, &GetCoreScriptingClasses(), 0, {kTransferKindStreamedBinaryRead, 0}};
        BuildSerializationCommandQueueFor<StreamedBinaryRead<false>>(args, builder, false);
        std::string names;
        for (const SerializationCommand& command : builder.commands)
            if (command.arguments.field.fieldName != nullptr)
                names += std::string(names.empty() ? "" : ",") + command.arguments.field.fieldName;
        return names;
    };
    EXPECT_EQ("m_HorizontalAxis,m_VerticalAxis,m_SubmitButton,m_CancelButton,m_InputActionsPerSecond,m_RepeatDelay,m_ForceModuleActive",
              stored(reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ES::StandaloneInputModule>())));
    EXPECT_EQ("m_ForceModuleActive", stored(reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ES::TouchInputModule>())));
    EXPECT_EQ("m_EventMask", stored(reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ES::Physics2DRaycaster>())));
}
