#include "UIFramework/Controls/Scrollbar.h"

#include "UIFramework/Controls/ControlsTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::Vector2;

    // A scrollbar over screen pixels 100 .. 300, 100 .. 120 with a sliding
    // area stretched over it and a handle that spans its anchors exactly.
    class ScrollbarTests : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            m_Root = MakeRect("Scrollbar", nullptr, 100.0F, 100.0F, 200.0F, 20.0F);
            ZuvevEngine::RectTransform* area = MakeRect("Sliding Area", m_Root->get_gameObject());
            Stretch(area);
            m_Handle = MakeRect("Handle", area->get_gameObject());
            m_Handle->set_pivot(Vector2(0.5F, 0.5F));
            m_Handle->set_sizeDelta(Vector2(0.0F, 0.0F));
            m_Bar = m_Root->get_gameObject()->AddComponent<CT::Scrollbar>();
            m_Bar->set_handleRect(m_Handle);
            m_Bar->get_onValueChanged()->AddListener(OnFloat(Listener("Bar")));
            Calls().clear();
        }

        ZuvevEngine::RectTransform* m_Root = nullptr;
        ZuvevEngine::RectTransform* m_Handle = nullptr;
        CT::Scrollbar* m_Bar = nullptr;
    };

    TEST_F(ScrollbarTests, Steps_StoreTheRawValue_ReadAndPlaceTheSteppedOne_AndCompareTheOldRawWithTheNewStepped)
    {
        m_Bar->set_numberOfSteps(5);
        m_Bar->set_value(0.3F);
        EXPECT_EQ(0.3F, m_Bar->m_Value);
        EXPECT_EQ(0.25F, m_Bar->get_value());
        EXPECT_FLOAT_EQ(0.25F * 0.8F, m_Handle->get_anchorMin().x);
        m_Bar->set_value(0.25F);
        Calls().clear();

        m_Bar->set_value(0.26F);
        EXPECT_EQ("", TakeCalls()) << "stepped 0.25 equals the old raw 0.25";
        m_Bar->set_value(0.27F);
        EXPECT_EQ("Bar:float 0.25", TakeCalls()) << "stepped 0.25 differs from the old raw 0.26";
    }

    TEST_F(ScrollbarTests, SizeIsClamped_AndAtOneTheHandleFillsTheTrackAndDragsDoNothing)
    {
        m_Bar->set_size(1.5F);
        EXPECT_EQ(1.0F, m_Bar->get_size());
        EXPECT_EQ(Vector2(0.0F, 0.0F), m_Handle->get_anchorMin());
        EXPECT_EQ(Vector2(1.0F, 1.0F), m_Handle->get_anchorMax());
        m_Bar->OnBeginDrag(Pointer(150.0F, 110.0F));
        m_Bar->OnDrag(Pointer(250.0F, 110.0F));
        EXPECT_EQ(0.0F, m_Bar->get_value());
        EXPECT_EQ("", TakeCalls());
        m_Bar->set_size(-1.0F);
        EXPECT_EQ(0.0F, m_Bar->get_size());
    }

    TEST_F(ScrollbarTests, AHeldPressBesideTheHandle_PagesOnceAFrameUntilTheHandleCoversIt)
    {
        ES::PointerEventData* press = Pointer(250.0F, 110.0F);
        m_Bar->OnPointerDown(press);
        EXPECT_FLOAT_EQ(0.2F, m_Bar->get_value()) << "the first step runs in the press";
        const float expected[] = {0.4F, 0.6F, 0.8F, 0.8F, 0.8F};
        for (float value : expected)
        {
            UIFrame();
            EXPECT_FLOAT_EQ(value, m_Bar->get_value());
        }
        m_Bar->OnPointerUp(press);
        UIFrame();

        // Right to left: a press left of the handle lowers the value, moving the handle right.
        m_Bar->set_direction(CT::Scrollbar::Direction::RightToLeft);
        m_Bar->set_value(0.5F);
        float handleBefore = m_Handle->get_anchorMin().x;
        m_Bar->OnPointerDown(Pointer(120.0F, 110.0F));
        EXPECT_FLOAT_EQ(0.3F, m_Bar->get_value());
        EXPECT_GT(m_Handle->get_anchorMin().x, handleBefore);
    }

    TEST_F(ScrollbarTests, ADragBegunDuringThePress_EndsTheRepeatAtItsNextStep)
    {
        ES::PointerEventData* press = Pointer(250.0F, 110.0F);
        m_Bar->OnPointerDown(press);
        m_Bar->OnBeginDrag(press);
        UIFrame();
        UIFrame();
        EXPECT_FLOAT_EQ(0.2F, m_Bar->get_value());
        EXPECT_EQ(nullptr, m_Bar->m_RepeatCoroutine);
    }

    // Events reach enabled components only: a bar disabled during a press
    // never hears its release, so disabling ends the repeat.
    TEST_F(ScrollbarTests, DisabledDuringAPress_StopsPaging_AndTheNextPressRunsOneRepeat)
    {
        ES::PointerEventData* press = Pointer(290.0F, 110.0F);
        m_Bar->OnPointerDown(press);
        m_Bar->set_enabled(false);
        UIFrame();
        UIFrame();
        EXPECT_FLOAT_EQ(0.2F, m_Bar->get_value());
        m_Bar->set_enabled(true);
        m_Bar->OnPointerDown(press);
        EXPECT_FLOAT_EQ(0.4F, m_Bar->get_value());
        UIFrame();
        EXPECT_FLOAT_EQ(0.6F, m_Bar->get_value()) << "one step a frame: one repeat runs";

        // Disabled, enabled and pressed again before the old repeat's next step.
        m_Bar->set_value(0.0F);
        m_Bar->set_enabled(false);
        m_Bar->set_enabled(true);
        m_Bar->OnPointerDown(press);
        EXPECT_FLOAT_EQ(0.2F, m_Bar->get_value());
        UIFrame();
        EXPECT_FLOAT_EQ(0.4F, m_Bar->get_value()) << "still one repeat";
    }

    TEST_F(ScrollbarTests, ArrowSteps)
    {
        struct Case
        {
            int32_t steps;
            float step;
        };
        for (const Case& c : {Case{0, 0.1F}, Case{1, 0.1F}, Case{11, 0.1F}, Case{3, 0.5F}})
        {
            m_Bar->set_numberOfSteps(c.steps);
            m_Bar->set_value(0.0F);
            EXPECT_FLOAT_EQ(c.step, m_Bar->get_stepSize()) << c.steps;
            m_Bar->OnMove(Move(ES::MoveDirection::Right));
            EXPECT_NEAR(c.step, m_Bar->get_value(), 1e-6F) << c.steps;
        }
    }
}
