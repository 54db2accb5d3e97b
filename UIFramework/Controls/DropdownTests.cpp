#include "UIFramework/Controls/Dropdown.h"

#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Controls/Slider.h"
#include "UIFramework/Controls/ControlsTestSupport.h"
#include "UIFramework/Controls/DropdownTestScene.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;

    class DropdownTests : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            m_Scene = Build(220.0F, 800.0F);
        }
        UIFrameworkTest::DropdownScene Build(float x, float y, GameObject* parent = nullptr)
        {
            UIFrameworkTest::DropdownScene scene = UIFrameworkTest::BuildDropdown([this](const char* name, GameObject* under) { return Make(name, under); },
                                                                                  parent != nullptr ? parent : m_Canvas, x, y);
            scene.dropdown->get_onValueChanged()->AddListener(OnInt(Listener("Dropdown")));
            Calls().clear();
            return scene;
        }
        static GameObject* List(CT::Dropdown* dropdown) { return dropdown->m_Dropdown.Get(); }
        static RectTransform* ListRect(CT::Dropdown* dropdown) { return Vu2Rid::Cast<RectTransform>(List(dropdown)->get_transform()); }
        CT::Dropdown* Dropdown() { return m_Scene.dropdown; }

        UIFrameworkTest::DropdownScene m_Scene;
    };

    TEST_F(DropdownTests, TheValueSetter_IgnoresTheCurrentValue_ClampsToTheOptions_AndDoesNothingWithout)
    {
        EXPECT_EQ(u"Red", m_Scene.caption->get_text()->View());
        Dropdown()->set_value(0);
        EXPECT_EQ("", TakeCalls());
        Dropdown()->set_value(7);
        EXPECT_EQ(2, Dropdown()->get_value());
        EXPECT_EQ("Dropdown:int 2", TakeCalls());
        EXPECT_EQ(u"Blue", m_Scene.caption->get_text()->View());

        Dropdown()->ClearOptions();
        Dropdown()->set_value(1);
        EXPECT_EQ(2, Dropdown()->get_value());
        EXPECT_EQ("", TakeCalls());
        EXPECT_EQ(u"", m_Scene.caption->get_text()->View()) << "no options: the empty caption";
        CT::Image* captionImage = MakeRect("Caption Image", Dropdown()->get_gameObject())->get_gameObject()->AddComponent<CT::Image>();
        Dropdown()->set_captionImage(captionImage);
        EXPECT_FALSE(captionImage->get_enabled()) << "no sprite";

        Dropdown()->Show();
        ASSERT_NE(nullptr, List(Dropdown())) << "an empty list opens";
        EXPECT_EQ(0, Dropdown()->m_Items->get_Count());
    }

    TEST_F(DropdownTests, ThreeItemsOfTwenty_AreStackedFromTheContentsTop_LinkedByExplicitNavigation_OverABlockerOneBelow)
    {
        Dropdown()->Show();
        ASSERT_NE(nullptr, List(Dropdown()));
        EXPECT_EQ(u"Dropdown Options", List(Dropdown())->get_name()->View());
        ASSERT_EQ(3, Dropdown()->m_Items->get_Count());
        // The content is 28 high, its item in the middle: offsetMin.y 4, offsetMax.y -4.
        RectTransform* content = Vu2Rid::Cast<RectTransform>(Dropdown()->m_Items->get_Item(0)->get_rectTransform()->get_parent());
        EXPECT_FLOAT_EQ(68.0F, content->get_rect().get_height());
        const float expectedY[] = {54.0F, 34.0F, 14.0F};
        const char16_t* names[] = {u"Option 0: Red", u"Option 1: Green", u"Option 2: Blue"};
        for (int32_t i = 0; i < 3; ++i)
        {
            CT::DropdownItem* item = Dropdown()->m_Items->get_Item(i);
            EXPECT_FLOAT_EQ(expectedY[i], item->get_rectTransform()->get_anchoredPosition().y) << i;
            EXPECT_EQ(names[i], item->get_gameObject()->get_name()->View());
            EXPECT_EQ(i == 0, item->get_toggle()->get_isOn()) << i;
        }
        CT::Navigation first = Dropdown()->m_Items->get_Item(0)->get_toggle()->get_navigation();
        CT::Navigation middle = Dropdown()->m_Items->get_Item(1)->get_toggle()->get_navigation();
        EXPECT_EQ(CT::Navigation::Mode::Explicit, middle.m_Mode);
        EXPECT_EQ(Dropdown()->m_Items->get_Item(0)->get_toggle(), middle.get_selectOnUp());
        EXPECT_EQ(Dropdown()->m_Items->get_Item(2)->get_toggle(), middle.get_selectOnDown());
        EXPECT_EQ(Dropdown()->m_Items->get_Item(1)->get_toggle(), first.get_selectOnRight());
        EXPECT_FLOAT_EQ(68.0F, ListRect(Dropdown())->get_rect().get_height()) << "the list shrinks to its items";

        GameObject* blocker = Dropdown()->m_Blocker.Get();
        ASSERT_NE(nullptr, blocker);
        EXPECT_EQ(u"Dropdown Blocker", blocker->get_name()->View());
        EXPECT_EQ(m_Canvas->get_transform(), blocker->get_transform()->get_parent());
        EXPECT_EQ(Vector2(1.0F, 1.0F), Vu2Rid::Cast<RectTransform>(blocker->get_transform())->get_anchorMax());
        EXPECT_EQ(30000, List(Dropdown())->GetComponent<ZuvevEngine::Canvas>()->get_sortingOrder());
        EXPECT_EQ(29999, blocker->GetComponent<ZuvevEngine::Canvas>()->get_sortingOrder());
    }

    TEST_F(DropdownTests, AListCrossingTheRootCanvas_IsMirroredOnTheAxesItCrosses)
    {
        struct Case
        {
            const char* what;
            float x, y;
            Vector2 position;  // the list's anchored position after Show
        };
        const Case cases[] = {
            {"inside", 220.0F, 800.0F, Vector2(10.0F, 2.0F)},
            {"below the bottom: y", 220.0F, 20.0F, Vector2(10.0F, -2.0F)},
            {"past the left: x", -100.0F, 800.0F, Vector2(-10.0F, 2.0F)},
            {"both", -100.0F, 20.0F, Vector2(-10.0F, -2.0F)},
        };
        for (const Case& c : cases)
        {
            UIFrameworkTest::DropdownScene scene = Build(c.x, c.y);
            scene.dropdown->Show();
            ASSERT_NE(nullptr, List(scene.dropdown)) << c.what;
            EXPECT_EQ(c.position, ListRect(scene.dropdown)->get_anchoredPosition()) << c.what;
        }
    }

    TEST_F(DropdownTests, ShowWhileClosingDoesNothing_HideWhileClosedSelects_TheListGoesAfterAPointOneFiveSecondsOfRealTime)
    {
        Dropdown()->Hide();
        EXPECT_EQ(Dropdown()->get_gameObject(), ZuvevEngine::EventSystems::EventSystem::get_current()->get_currentSelectedGameObject());
        EXPECT_EQ(nullptr, List(Dropdown()));

        GetTimeManager().SetTimeScale(0.0F);
        Dropdown()->Show();
        UIFrame();
        GameObject* list = List(Dropdown());
        ASSERT_NE(nullptr, list);
        Dropdown()->Hide();
        EXPECT_FALSE(Dropdown()->m_Blocker) << "the blocker goes at once";
        Dropdown()->Show();
        EXPECT_EQ(list, List(Dropdown())) << "closing: no new list";
        for (int i = 0; i < 7; ++i)
            UIFrame();
        EXPECT_TRUE(ZuvevEngine::ObjectRef<GameObject>(list)) << "0.14 s";
        UIFrame();
        UIFrame();
        EXPECT_FALSE(ZuvevEngine::ObjectRef<GameObject>(list)) << "past 0.15 s of real time at time scale 0";
        EXPECT_EQ(nullptr, List(Dropdown()));
        GetTimeManager().SetTimeScale(1.0F);

        // Hidden while its object is inactive (no coroutine runs there): the
        // list goes at once, so the dropdown opens again.
        Dropdown()->Show();
        list = List(Dropdown());
        ASSERT_NE(nullptr, list);
        Dropdown()->get_gameObject()->SetActive(false);
        Dropdown()->Hide();
        EXPECT_EQ(nullptr, List(Dropdown()));
        UIFrame();
        EXPECT_FALSE(ZuvevEngine::ObjectRef<GameObject>(list)) << "destroyed with the frame";
        Dropdown()->get_gameObject()->SetActive(true);
        Dropdown()->Show();
        EXPECT_NE(nullptr, List(Dropdown()));
    }

    TEST_F(DropdownTests, ChoosingAnItem_SetsTheValueOnce_TheCurrentOneFiresNothing)
    {
        Dropdown()->Show();
        Dropdown()->m_Items->get_Item(0)->get_toggle()->OnPointerClick(Pointer(0.0F, 0.0F));
        EXPECT_EQ("", TakeCalls()) << "the current item";
        for (int i = 0; i < 10; ++i)
            UIFrame();
        Dropdown()->Show();
        Dropdown()->m_Items->get_Item(1)->get_toggle()->OnPointerClick(Pointer(0.0F, 0.0F));
        EXPECT_EQ("Dropdown:int 1", TakeCalls());
        EXPECT_EQ(u"Green", m_Scene.caption->get_text()->View());
    }

    TEST_F(DropdownTests, EachInvalidTemplate_LogsItsErrorOncePerShow_AndOpensNothing)
    {
        struct Case
        {
            const char* what;
            std::function<void(UIFrameworkTest::DropdownScene&)> spoil;
            const char* error;
        };
        const Case cases[] = {
            {"no template", [](UIFrameworkTest::DropdownScene& s) { s.dropdown->set_template(nullptr); },
             "Dropdown: no template is set, so the list cannot open."},
            {"no toggle", [](UIFrameworkTest::DropdownScene& s) { ZuvevEngine::Object::DestroyImmediate(s.itemToggle); },
             "Dropdown template: no Toggle below the template serves as the item."},
            {"toggle on the template",
             [](UIFrameworkTest::DropdownScene& s) {
                 ZuvevEngine::Object::DestroyImmediate(s.itemToggle);
                 s.templateRect->get_gameObject()->AddComponent<CT::Toggle>();
             },
             "Dropdown template: the item's Toggle is on the template itself."},
            {"toggle under a plain transform",
             [this](UIFrameworkTest::DropdownScene& s) {
                 ZuvevEngine::Object::DestroyImmediate(s.itemToggle);
                 GameObject* plain = Make("Plain", s.templateRect->get_gameObject());
                 MakeRect("Item", plain)->get_gameObject()->AddComponent<CT::Toggle>();
             },
             "Dropdown template: the item's Toggle has no RectTransform parent."},
            {"item text outside", [](UIFrameworkTest::DropdownScene& s) { s.dropdown->set_itemText(s.caption); },
             "Dropdown template: the item text is outside the item's Toggle."},
            {"item image outside",
             [](UIFrameworkTest::DropdownScene& s) { s.dropdown->set_itemImage(s.dropdown->GetComponent<CT::Image>()); },
             "Dropdown template: the item image is outside the item's Toggle."},
        };
        for (const Case& c : cases)
        {
            UIFrameworkTest::DropdownScene scene = Build(220.0F, 500.0F);
            c.spoil(scene);
            LogCapture log;
            scene.dropdown->Show();
            scene.dropdown->Show();
            EXPECT_EQ(2u, log.Count(c.error)) << c.what << ": " << log.Text();
            EXPECT_EQ(2u, log.Entries().size()) << c.what << ": " << log.Text();
            EXPECT_EQ(nullptr, List(scene.dropdown)) << c.what;
        }

        UIFrameworkTest::DropdownScene outside = Build(0.0F, 0.0F, Make("No Canvas"));
        outside.dropdown->Show();
        EXPECT_EQ(nullptr, List(outside.dropdown));
    }
}

namespace GraphicsTests
{
    // After warm-up, frames of a resting scroll rect, a held slider and an
    // open dropdown allocate no managed memory.
    TEST_F(DropdownTests, SteadyFrames_ARestingScrollRectAHeldSliderAndAnOpenDropdown_AllocateNoManagedMemory)
    {
        RectTransform* view = MakeRect("Scroll", nullptr, 100.0F, 100.0F, 300.0F, 300.0F);
        RectTransform* content = MakeRect("Content", view->get_gameObject(), 0.0F, 0.0F, 300.0F, 900.0F);
        CT::ScrollRect* scroll = view->get_gameObject()->AddComponent<CT::ScrollRect>();
        scroll->set_content(content);
        scroll->get_onValueChanged()->AddListener(OnVector2(Listener("Scroll")));

        RectTransform* track = MakeRect("Slider", nullptr, 100.0F, 500.0F, 200.0F, 20.0F);
        RectTransform* handle = MakeRect("Handle", track->get_gameObject());
        CT::Slider* slider = track->get_gameObject()->AddComponent<CT::Slider>();
        slider->set_handleRect(handle);
        slider->OnPointerDown(Pointer(150.0F, 510.0F));

        Dropdown()->Show();
        for (int i = 0; i < 12; ++i)
            UIFrame();
        ASSERT_TRUE(Dropdown()->m_Dropdown);
        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
            UIFrame();
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
        EXPECT_TRUE(slider->get_isPointerDown());
    }
}
