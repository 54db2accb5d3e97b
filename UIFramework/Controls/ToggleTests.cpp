#include "UIFramework/Controls/Toggle.h"

#include "UIFramework/Controls/ControlsTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    using EngineScriptingAPITest::MessageRaisedBy;
    using ZuvevEngine::GameObject;

    class ToggleTests : public ControlsTest
    {
    protected:
        // A toggle with a check mark, its value events recorded under its name.
        CT::Toggle* MakeToggle(const char* name, CT::ToggleGroup* group, bool isOn, GameObject* parent = nullptr)
        {
            TestGraphic* box = MakeGraphic(name, parent != nullptr ? parent : m_Canvas);
            CT::Toggle* toggle = box->get_gameObject()->AddComponent<CT::Toggle>();
            toggle->graphic = MakeGraphic("Checkmark", box->get_gameObject());
            toggle->set_isOn(isOn);
            toggle->set_group(group);
            toggle->onValueChanged->AddListener(OnBool(box->get_gameObject()->AddComponent<ValueListener>()));
            return toggle;
        }
        static float CheckAlpha(CT::Toggle* toggle) { return toggle->graphic->get_canvasRenderer()->GetColor().a; }
        void Settle()
        {
            for (int i = 0; i < 8; ++i)
                UIFrame();
        }

        CT::ToggleGroup* m_Group = nullptr;
    };

    TEST_F(ToggleTests, AGroupWithoutSwitchOff_ForcesItsOnlyOnMemberBackOn_AndReportsTrue)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        CT::Toggle* a = MakeToggle("A", m_Group, true);
        CT::Toggle* b = MakeToggle("B", m_Group, false);
        Settle();
        Calls().clear();

        a->OnPointerClick(Pointer(10.0F, 10.0F));
        EXPECT_TRUE(a->get_isOn());
        EXPECT_EQ("A:bool true", TakeCalls()) << "the click always reports";
        Settle();
        EXPECT_EQ(1.0F, CheckAlpha(a));
        EXPECT_EQ(0.0F, CheckAlpha(b));

        m_Group->set_allowSwitchOff(true);
        a->OnPointerClick(Pointer(10.0F, 10.0F));
        EXPECT_FALSE(a->get_isOn());
        EXPECT_FALSE(m_Group->AnyTogglesOn());
        EXPECT_EQ("A:bool false", TakeCalls());
    }

    TEST_F(ToggleTests, TurningBOn_TurnsAOffFirst_SameValueFiresNothing_AndAnInactiveMemberLeavesTheOthersOn)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        CT::Toggle* a = MakeToggle("A", m_Group, true);
        CT::Toggle* b = MakeToggle("B", m_Group, false);
        Calls().clear();
        b->set_isOn(true);
        EXPECT_EQ("A:bool false, B:bool true", TakeCalls());
        b->set_isOn(true);
        EXPECT_EQ("", TakeCalls());

        GameObject* hidden = Make("Hidden", m_Canvas);
        hidden->SetActive(false);
        CT::Toggle* c = MakeToggle("C", m_Group, false, hidden);
        Calls().clear();
        c->set_isOn(true);
        EXPECT_TRUE(c->get_isOn());
        EXPECT_EQ(1.0F, CheckAlpha(c)) << "the effect on an inactive object ends at once";
        EXPECT_EQ("C:bool true", TakeCalls());
        EXPECT_TRUE(b->get_isOn());

        // The active toggles, looked at when enumerated.
        auto active = Vu2Rid::AsInterface<System::Collections::IEnumerator>(m_Group->ActiveToggles());
        a->set_isOn(true);
        std::vector<CT::Toggle*> seen;
        while (active.Call(System::Collections::IEnumerator::MoveNext))
            seen.push_back(static_cast<CT::Toggle*>(active.Call(System::Collections::IEnumerator::get_Current)));
        EXPECT_EQ(std::vector<CT::Toggle*>{a}, seen);
    }

    TEST_F(ToggleTests, SetAllTogglesOff_TurnsEveryMemberOff_AndKeepsTheFlag)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        CT::Toggle* a = MakeToggle("A", m_Group, true);
        CT::Toggle* b = MakeToggle("B", m_Group, false);
        Calls().clear();
        m_Group->SetAllTogglesOff();
        EXPECT_FALSE(a->get_isOn());
        EXPECT_FALSE(b->get_isOn());
        EXPECT_FALSE(m_Group->get_allowSwitchOff());
        EXPECT_EQ("A:bool false", TakeCalls());
    }

    TEST_F(ToggleTests, TransitionNoneSnaps_FadeTakesATenthOfASecondOfUnscaledTime)
    {
        CT::Toggle* snap = MakeToggle("Snap", nullptr, true);
        snap->toggleTransition = CT::Toggle::ToggleTransition::None;
        CT::Toggle* fade = MakeToggle("Fade", nullptr, true);
        Settle();
        GetTimeManager().SetTimeScale(0.0F);
        snap->set_isOn(false);
        fade->set_isOn(false);
        EXPECT_EQ(0.0F, CheckAlpha(snap));
        // The fade's first step runs at once with the last frame's 0.02 s.
        EXPECT_NEAR(0.8F, CheckAlpha(fade), 1e-4F);
        UIFrame();
        UIFrame();
        EXPECT_NEAR(0.4F, CheckAlpha(fade), 1e-4F);
        UIFrame();
        UIFrame();
        UIFrame();
        EXPECT_EQ(0.0F, CheckAlpha(fade));
        GetTimeManager().SetTimeScale(1.0F);
    }

    TEST_F(ToggleTests, EnablingAnOnMemberLeavesTheOthers_AMoveToANewGroupWhileOnTurnsItsMembersOff)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        CT::Toggle* a = MakeToggle("A", m_Group, true);
        CT::Toggle* b = MakeToggle("B", m_Group, false);
        a->set_enabled(false);
        b->set_isOn(true);
        Calls().clear();
        a->set_enabled(true);
        EXPECT_TRUE(a->get_isOn());
        EXPECT_TRUE(b->get_isOn()) << "the group is not new";
        EXPECT_EQ("", TakeCalls());

        CT::ToggleGroup* other = MakeWith<CT::ToggleGroup>("Other");
        CT::Toggle* c = MakeToggle("C", other, true);
        Calls().clear();
        a->set_group(other);
        EXPECT_FALSE(c->get_isOn());
        EXPECT_EQ("C:bool false", TakeCalls());
        EXPECT_TRUE(b->get_isOn());
        EXPECT_FALSE(m_Group->m_Members->Contains(a));
        EXPECT_TRUE(other->m_Members->Contains(a));
    }

    TEST_F(ToggleTests, NotifyToggleOnOfANonMember_RaisesArgumentException)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        CT::Toggle* stranger = MakeToggle("Stranger", nullptr, false);
        EXPECT_EQ("ArgumentException: The toggle Stranger (ZuvevEngine.UI.Toggle) is no member of the group Group (ZuvevEngine.UI.ToggleGroup).",
                  MessageRaisedBy([&] { m_Group->NotifyToggleOn(stranger); }));
    }

    // The animation writes the stored value; the check mark still shows the
    // old one, so the new value goes the normal way (group, effect, event).
    TEST_F(ToggleTests, AnAnimatedValue_AppliesThroughTheGroupTheEffectAndTheEvent)
    {
        m_Group = MakeWith<CT::ToggleGroup>("Group");
        m_Group->set_allowSwitchOff(true);
        CT::Toggle* a = MakeToggle("A", m_Group, true);
        CT::Toggle* b = MakeToggle("B", m_Group, false);
        Settle();
        Calls().clear();
        a->m_IsOn = false;
        a->OnDidApplyAnimationProperties();
        EXPECT_FALSE(a->get_isOn());
        EXPECT_EQ("A:bool false", TakeCalls());
        Settle();
        EXPECT_EQ(0.0F, CheckAlpha(a));

        // Shown off (alpha 0), animated on: the group turns A off.
        b->m_IsOn = true;
        b->OnDidApplyAnimationProperties();
        EXPECT_TRUE(b->get_isOn());
        EXPECT_EQ("B:bool true", TakeCalls());
        a->m_IsOn = true;
        a->OnDidApplyAnimationProperties();
        EXPECT_EQ("B:bool false, A:bool true", TakeCalls());
        a->OnDidApplyAnimationProperties();
        EXPECT_EQ("", TakeCalls()) << "the value and the check mark's fade agree";
    }
}
