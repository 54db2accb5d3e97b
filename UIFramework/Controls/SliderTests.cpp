#include "UIFramework/Controls/Slider.h"

#include "UIFramework/Controls/ControlsTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::Vector2;

    // A slider over screen pixels 100 .. 300, 100 .. 120: a fill area and a
    // handle area stretched over it, a handle 20 wide.
    class SliderTests : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            m_Root = MakeRect("Slider", nullptr, 100.0F, 100.0F, 200.0F, 20.0F);
            ZuvevEngine::RectTransform* fillArea = MakeRect("Fill Area", m_Root->get_gameObject());
            Stretch(fillArea);
            m_Fill = MakeRect("Fill", fillArea->get_gameObject());
            ZuvevEngine::RectTransform* handleArea = MakeRect("Handle Slide Area", m_Root->get_gameObject());
            Stretch(handleArea);
            m_Handle = MakeRect("Handle", handleArea->get_gameObject());
            m_Handle->set_pivot(Vector2(0.5F, 0.5F));
            m_Handle->set_sizeDelta(Vector2(20.0F, 0.0F));
            m_Slider = m_Root->get_gameObject()->AddComponent<CT::Slider>();
            m_Slider->set_fillRect(m_Fill);
            m_Slider->set_handleRect(m_Handle);
            m_Slider->get_onValueChanged()->AddListener(OnFloat(Listener("Slider")));
            Calls().clear();
        }

        ZuvevEngine::RectTransform* m_Root = nullptr;
        ZuvevEngine::RectTransform* m_Fill = nullptr;
        ZuvevEngine::RectTransform* m_Handle = nullptr;
        CT::Slider* m_Slider = nullptr;
    };

    TEST_F(SliderTests, RangesAndRounding)
    {
        struct Case
        {
            const char* what;
            float min, max;
            bool whole;
            float input, expected;
        };
        const Case cases[] = {
            {"empty range", 3.0F, 3.0F, false, 7.0F, 3.0F},
            {"min above max, below min", 5.0F, 1.0F, false, 0.0F, 5.0F},
            {"min above max, between", 5.0F, 1.0F, false, 3.0F, 5.0F},
            {"min above max, above both", 5.0F, 1.0F, false, 10.0F, 1.0F},
            {"whole, 2.5", 0.0F, 10.0F, true, 2.5F, 2.0F},
            {"whole, 3.5", 0.0F, 10.0F, true, 3.5F, 4.0F},
        };
        for (const Case& c : cases)
        {
            m_Slider->set_minValue(c.min);
            m_Slider->set_maxValue(c.max);
            m_Slider->set_wholeNumbers(c.whole);
            m_Slider->set_value(c.input);
            EXPECT_EQ(c.expected, m_Slider->get_value()) << c.what;
        }
        m_Slider->set_minValue(3.0F);
        m_Slider->set_maxValue(3.0F);
        m_Slider->set_wholeNumbers(false);
        EXPECT_EQ(0.0F, m_Slider->get_normalizedValue());
        EXPECT_EQ(Vector2(0.0F, 0.0F), m_Handle->get_anchorMin()) << "the handle at the start";
        m_Slider->set_normalizedValue(0.7F);
        EXPECT_EQ(3.0F, m_Slider->get_value());
    }

    TEST_F(SliderTests, RaisingTheMinimumAboveTheValue_RaisesItAndFires_TheSameValueFiresNothing)
    {
        m_Slider->set_value(0.5F);
        Calls().clear();
        m_Slider->set_value(0.5F);
        EXPECT_EQ("", TakeCalls());
        m_Slider->set_minValue(0.75F);
        EXPECT_EQ(0.75F, m_Slider->get_value());
        EXPECT_EQ("Slider:float 0.75", TakeCalls());
    }

    TEST_F(SliderTests, APressOnTheTrackJumps_APressOnTheHandleWaits_ThenTheDragKeepsThePointerInTheHandle)
    {
        m_Slider->OnPointerDown(Pointer(250.0F, 110.0F));
        EXPECT_EQ(0.75F, m_Slider->get_value());
        EXPECT_EQ("Slider:float 0.75", TakeCalls());
        EXPECT_EQ(Vector2(0.75F, 0.0F), m_Handle->get_anchorMin());
        EXPECT_EQ(Vector2(0.75F, 1.0F), m_Handle->get_anchorMax());
        EXPECT_EQ(Vector2(0.75F, 1.0F), m_Fill->get_anchorMax());

        m_Slider->set_value(0.5F);
        Calls().clear();
        // The handle's centre is at x 200; the press lands 5 to its right.
        m_Slider->OnPointerDown(Pointer(205.0F, 110.0F));
        EXPECT_EQ(0.5F, m_Slider->get_value());
        EXPECT_EQ("", TakeCalls());
        m_Slider->OnDrag(Pointer(215.0F, 110.0F));
        EXPECT_NEAR(0.55F, m_Slider->get_value(), 1e-5F) << "the handle's centre follows to 210";
    }

    TEST_F(SliderTests, AFilledImageAsFill_KeepsFullAnchorsAndFollowsWithItsAmount)
    {
        m_Fill->get_gameObject()->AddComponent<CT::Image>()->set_type(CT::Image::Type::Filled);
        m_Slider->set_fillRect(nullptr);
        m_Slider->set_fillRect(m_Fill);
        m_Slider->set_value(0.25F);
        EXPECT_EQ(Vector2(0.0F, 0.0F), m_Fill->get_anchorMin());
        EXPECT_EQ(Vector2(1.0F, 1.0F), m_Fill->get_anchorMax());
        EXPECT_EQ(0.25F, m_Fill->GetComponent<CT::Image>()->get_fillAmount());
    }

    TEST_F(SliderTests, ArrowsAlongAnAutomaticHorizontalSliderStep_UpAndDownNavigate)
    {
        MakeGraphic("Above", m_Canvas, 150.0F, 300.0F)->get_gameObject()->AddComponent<CT::Selectable>();
        m_Slider->set_maxValue(20.0F);
        m_Slider->set_value(10.0F);
        m_Slider->OnMove(Move(ES::MoveDirection::Right));
        EXPECT_EQ(12.0F, m_Slider->get_value()) << "a tenth of the range";
        m_Slider->OnMove(Move(ES::MoveDirection::Left));
        m_Slider->OnMove(Move(ES::MoveDirection::Left));
        EXPECT_EQ(8.0F, m_Slider->get_value());
        m_Slider->set_wholeNumbers(true);
        m_Slider->OnMove(Move(ES::MoveDirection::Right));
        EXPECT_EQ(9.0F, m_Slider->get_value()) << "1 for whole numbers";
        EXPECT_EQ(nullptr, ES::EventSystem::get_current()->get_currentSelectedGameObject());
        m_Slider->OnMove(Move(ES::MoveDirection::Up));
        EXPECT_EQ(9.0F, m_Slider->get_value());
        ASSERT_NE(nullptr, ES::EventSystem::get_current()->get_currentSelectedGameObject());
        EXPECT_EQ(u"Above", ES::EventSystem::get_current()->get_currentSelectedGameObject()->get_name()->View());
    }

    TEST_F(SliderTests, RightToLeftAnchorsAtOneMinusTheValue_BottomToTopWithLayoutsSwapsTheOwnAxes)
    {
        m_Slider->set_direction(CT::Slider::Direction::RightToLeft);
        m_Slider->set_value(0.25F);
        EXPECT_EQ(Vector2(0.75F, 0.0F), m_Handle->get_anchorMin());
        EXPECT_EQ(Vector2(0.75F, 0.0F), m_Fill->get_anchorMin());
        EXPECT_EQ(Vector2(1.0F, 1.0F), m_Fill->get_anchorMax());

        m_Slider->SetDirection(CT::Slider::Direction::BottomToTop, true);
        EXPECT_EQ(Vector2(20.0F, 200.0F), m_Root->get_sizeDelta());
        EXPECT_EQ(Vector2(0.0F, 0.25F), m_Handle->get_anchorMin());
    }
}
