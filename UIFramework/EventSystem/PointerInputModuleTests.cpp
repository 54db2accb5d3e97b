// The pointer layer: move directions, the drag threshold, the enter and exit
// protocol, the mouse buttons' shared data, touch data on first sight and
// the clearing of every pointer, through a standalone module.
#include "UIFramework/EventSystem/PointerInputModule.h"

#include "UIFramework/EventSystem/InputModuleTestSupport.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"

namespace
{
    using namespace InputModuleTests;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::ObjectRef;

    // An event system with a standalone module (current) and a rectangle
    // raycaster over P (hover handler) with its children A at (100-200,
    // 100-200) and B at (300-400, 100-200), both hover handlers; S (the
    // selection handlers) selected.
    class PointerTracking : public InputModuleTest
    {
    protected:
        void SetUp() override
        {
            InputModuleTest::SetUp();
            m_System = MakeWith<ES::EventSystem>("Events");
            m_Module = m_System->get_gameObject()->AddComponent<ES::StandaloneInputModule>();
            ScreenRectRaycaster* raycaster = MakeWith<ScreenRectRaycaster>("Raycaster");
            P = Make("P");
            P->AddComponent<HoverHandler>();
            A = Make("A", P);
            A->AddComponent<HoverHandler>();
            B = Make("B", P);
            B->AddComponent<HoverHandler>();
            S = Make("S");
            S->AddComponent<SelectionHandler>();
            raycaster->AddTarget(A, 100, 100, 200, 200);
            raycaster->AddTarget(B, 300, 100, 400, 200);
            Mouse(50, 600);
            Tick();
            m_System->SetSelectedGameObject(S);
            Tick();
            Heard().clear();
        }
        // One touchless frame with the mouse there; what the hover handlers heard.
        std::string HoverAt(float x, float y)
        {
            Mouse(x, y);
            Tick();
            std::vector<HeardEvent>& heard = Heard();
            heard.erase(std::remove_if(heard.begin(), heard.end(), [](const HeardEvent& e) { return e.object == "S"; }), heard.end());
            return TakeHeard();
        }

        ES::EventSystem* m_System = nullptr;
        ES::StandaloneInputModule* m_Module = nullptr;
        ZuvevEngine::GameObject* P = nullptr;
        ZuvevEngine::GameObject* A = nullptr;
        ZuvevEngine::GameObject* B = nullptr;
        ZuvevEngine::GameObject* S = nullptr;
    };
}

TEST(PointerInputModule, DetermineMoveDirection_WithTheDefaultDeadZone)
{
    const struct
    {
        float x, y;
        ES::MoveDirection expected;
    } cases[] = {
        {0.5F, 0.3F, ES::MoveDirection::None},  // 0.34 < 0.36
        {0.6F, 0.0F, ES::MoveDirection::Right}, // exactly at the dead zone
        {-0.7F, 0.1F, ES::MoveDirection::Left},
        {-0.5F, 0.5F, ES::MoveDirection::Up},   // equal sizes: the vertical rule by the sign of y
        {0.5F, -0.5F, ES::MoveDirection::Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ES::BaseInputModule::DetermineMoveDirection(c.x, c.y)) << c.x << ", " << c.y;
    EXPECT_EQ(ES::MoveDirection::Right, ES::BaseInputModule::DetermineMoveDirection(0.5F, 0.3F, 0.5F)) << "a smaller dead zone";
}

TEST(PointerInputModule, ShouldStartDrag_AtTheThresholdNotBelow_AndAlwaysWithoutIt)
{
    using ZuvevEngine::Vector2;
    const Vector2 press(10.0F, 10.0F);
    EXPECT_TRUE(ES::PointerInputModule::ShouldStartDrag(press, Vector2(13.0F, 14.0F), 5.0F, true));
    EXPECT_FALSE(ES::PointerInputModule::ShouldStartDrag(press, Vector2(14.99F, 10.0F), 5.0F, true));
    EXPECT_TRUE(ES::PointerInputModule::ShouldStartDrag(press, press, 5.0F, false));
}

TEST_F(PointerTracking, Hover_ChildToSibling_SparesTheParent_AndToNothingExitsInEntryOrder)
{
    EXPECT_EQ("Enter A, Enter P", HoverAt(150, 150)) << "a fresh hover enters the deepest object first";
    EXPECT_EQ("", HoverAt(160, 150));
    EXPECT_EQ("Exit A, Enter B", HoverAt(350, 150));
    EXPECT_EQ("Exit P, Exit B", HoverAt(50, 600)) << "entered P, then B";
    for (const HeardEvent& heard : Heard())
        EXPECT_EQ(-1, heard.pointerId);
}

TEST_F(PointerTracking, RightAndMiddleButtons_ShareTheLeftData_EveryFrame)
{
    HoverAt(150, 150);
    m_Input->SetMouseScrollDelta(Vector2f(0.0F, 2.0F));
    HoverAt(170, 160);
    ES::PointerEventData* left = m_Module->GetLastPointerEventData(ES::PointerInputModule::kMouseLeftId);
    ASSERT_NE(nullptr, left);
    for (int32_t id : {ES::PointerInputModule::kMouseRightId, ES::PointerInputModule::kMouseMiddleId})
    {
        ES::PointerEventData* data = m_Module->GetLastPointerEventData(id);
        ASSERT_NE(nullptr, data) << id;
        EXPECT_EQ(170.0F, data->get_position().x) << id;
        EXPECT_EQ(20.0F, data->get_delta().x) << id;
        EXPECT_EQ(2.0F, data->get_scrollDelta().y) << id;
        EXPECT_EQ(ObjectRef<ZuvevEngine::GameObject>(A), data->get_pointerCurrentRaycast().get_gameObject()) << id;
        EXPECT_EQ(ObjectRef<ZuvevEngine::GameObject>(A), data->get_pointerEnter()) << id;
        EXPECT_EQ(id == ES::PointerInputModule::kMouseRightId ? ES::InputButton::Right : ES::InputButton::Middle, data->get_button());
    }
}

TEST_F(PointerTracking, AFingerFirstSeenMoving_IsAPress_ThenNotAgain)
{
    ZuvevEngine::Touch touch{};
    touch.m_FingerId = 3;
    touch.m_Phase = ZuvevEngine::TouchPhase::Moved;
    touch.m_Position = ZuvevEngine::Vector2(150.0F, 150.0F);
    bool pressed = false, released = true;
    ES::PointerEventData* data = m_Module->GetTouchPointerEventData(touch, pressed, released);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(released);
    EXPECT_EQ(3, data->get_pointerId());
    EXPECT_EQ(ObjectRef<ZuvevEngine::GameObject>(A), data->get_pointerCurrentRaycast().get_gameObject());
    touch.m_Position = ZuvevEngine::Vector2(155.0F, 150.0F);
    EXPECT_EQ(data, m_Module->GetTouchPointerEventData(touch, pressed, released));
    EXPECT_FALSE(pressed);
    EXPECT_EQ(5.0F, data->get_delta().x);
    touch.m_Phase = ZuvevEngine::TouchPhase::Canceled;
    m_Module->GetTouchPointerEventData(touch, pressed, released);
    EXPECT_TRUE(released) << "a cancelled touch is released";
}

TEST_F(PointerTracking, ClearSelection_ExitsEveryEnteredObject_ForgetsThePointers_AndDeselects)
{
    HoverAt(150, 150);
    int finger = Begin(350, 150);
    Tick();
    m_System->SetSelectedGameObject(S);
    Heard().clear();
    m_Module->ClearSelection();
    EXPECT_EQ("Exit A, Exit P, Exit B, Exit P, Deselect S", TakeHeard());
    EXPECT_EQ(nullptr, m_System->get_currentSelectedGameObject());
    for (int32_t id : {0, -1, -2, -3})
        EXPECT_EQ(nullptr, m_Module->GetLastPointerEventData(id)) << id;
    EXPECT_FALSE(m_System->IsPointerOverGameObject(0));
    Send(finger, ZuvevTouch::kEnded, 350, 150);
}
