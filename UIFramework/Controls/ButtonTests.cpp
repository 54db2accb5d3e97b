#include "UIFramework/Controls/Button.h"

#include "UIFramework/Graphics/GraphicsTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::Color;

    class ButtonTests : public GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            ClickListener::Count() = 0;
            ClickListener::DisableOnClick() = nullptr;
            TestGraphic* graphic = MakeGraphic("Button", MakeCanvas()->get_gameObject());
            m_Button = graphic->get_gameObject()->AddComponent<CT::Button>();
            m_Button->get_onClick()->AddListener(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<>, &ClickListener::OnClick>());
            CT::ColorBlock colors = m_Button->get_colors();
            colors.set_pressedColor(Color(1.0F, 0.0F, 0.0F, 1.0F));
            colors.set_fadeDuration(0.0F);
            m_Button->set_colors(colors);
        }
        void TearDown() override
        {
            ClickListener::DisableOnClick() = nullptr;
            GraphicsTest::TearDown();
        }
        ES::PointerEventData* Click(ES::InputButton button)
        {
            ES::PointerEventData* data = Vu2Rid::New<ES::PointerEventData>(nullptr);
            data->set_button(button);
            return data;
        }
        static bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
        Color Tint() { return m_Button->get_targetGraphic()->get_canvasRenderer()->GetColor(); }

        CT::Button* m_Button = nullptr;
    };

    TEST_F(ButtonTests, OnlyALeftClickOrASubmitOnAnInteractableButtonInvokes)
    {
        struct Case
        {
            const char* what;
            bool interactable;
            ES::InputButton button;
            bool submit;
            int expected;
        };
        const Case cases[] = {
            {"left click", true, ES::InputButton::Left, false, 1},
            {"right click", true, ES::InputButton::Right, false, 0},
            {"middle click", true, ES::InputButton::Middle, false, 0},
            {"submit", true, ES::InputButton::Left, true, 1},
            {"click, not interactable", false, ES::InputButton::Left, false, 0},
            {"submit, not interactable", false, ES::InputButton::Left, true, 0},
        };
        for (const Case& c : cases)
        {
            ClickListener::Count() = 0;
            m_Button->set_interactable(c.interactable);
            if (c.submit)
                m_Button->OnSubmit(Click(c.button));
            else
                m_Button->OnPointerClick(Click(c.button));
            EXPECT_EQ(c.expected, ClickListener::Count()) << c.what;
            if (!c.interactable)
                EXPECT_FALSE(Same(Tint(), Color(1.0F, 0.0F, 0.0F, 1.0F))) << c.what << ": no pressed look";
        }
    }

    TEST_F(ButtonTests, ASubmitWhoseListenerDisablesTheButton_InvokesOnce_WithoutThePressedLook)
    {
        ClickListener::DisableOnClick() = m_Button;
        m_Button->OnSubmit(Click(ES::InputButton::Left));
        UIFrame();
        EXPECT_EQ(1, ClickListener::Count());
        EXPECT_TRUE(Same(Tint(), Color(1.0F, 1.0F, 1.0F, 1.0F)));
    }

    TEST_F(ButtonTests, SubmitShowsPressedForTheFadeDuration_AndAtFadeZeroReturnsAtTheFirstStep)
    {
        // Fade 0: the finishing coroutine's first step, inside the submit, shows the state again.
        m_Button->OnSubmit(Click(ES::InputButton::Left));
        EXPECT_TRUE(Same(Tint(), Color(1.0F, 1.0F, 1.0F, 1.0F)));

        CT::ColorBlock colors = m_Button->get_colors();
        colors.set_fadeDuration(0.05F);
        m_Button->set_colors(colors);
        UIFrame();
        m_Button->OnSubmit(Click(ES::InputButton::Left));
        UIFrame();
        UIFrame();
        EXPECT_TRUE(Same(Tint(), Color(1.0F, 0.0F, 0.0F, 1.0F))) << "pressed, 0.04 s in";
        for (int i = 0; i < 6; ++i)
            UIFrame();
        EXPECT_TRUE(Same(Tint(), Color(1.0F, 1.0F, 1.0F, 1.0F))) << "back to normal";
        EXPECT_EQ(2, ClickListener::Count());
    }
}
