// The default controls: each factory's hierarchy against the tables it is
// built from, the parenting rule, and the built controls at work.
#include "UIFramework/Controls/DefaultControls.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Controls/Dropdown.h"
#include "UIFramework/Controls/InputFieldTestSupport.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Controls/Scrollbar.h"
#include "UIFramework/Controls/Slider.h"
#include "UIFramework/Controls/Toggle.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Graphics/RawImage.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;
    typedef CT::DefaultControls DC;

    class DefaultControlsTests : public InputFieldTest
    {
    protected:
        void SetUp() override
        {
            InputFieldTest::SetUp();
            ZuvevEngine::Sprite** slots[] = {&m_Sprites[0], &m_Sprites[1], &m_Sprites[2], &m_Sprites[3], &m_Sprites[4], &m_Sprites[5], &m_Sprites[6]};
            for (int i = 0; i < 7; ++i)
                *slots[i] = MakeSprite();
            m_Resources.standard = m_Sprites[0];
            m_Resources.background = m_Sprites[1];
            m_Resources.inputField = m_Sprites[2];
            m_Resources.knob = m_Sprites[3];
            m_Resources.checkmark = m_Sprites[4];
            m_Resources.dropdown = m_Sprites[5];
            m_Resources.mask = m_Sprites[6];
        }

        // A 32 x 32-pixel sprite of its own texture.
        static ZuvevEngine::Sprite* MakeSprite()
        {
            ZuvevEngine::Texture2D* texture = Vu2Rid::New<ZuvevEngine::Texture2D>(32, 32);
            ZuvevEngine::Sprite* sprite = ZuvevEngine::Sprite::Create(texture, ZuvevEngine::Rect(0.0F, 0.0F, 32.0F, 32.0F), Vector2(0.5F, 0.5F));
            ::Sprite& native = *static_cast<::Sprite*>(::Object::IDToPointer(sprite->GetInstanceID()));
            native.Initialize(&*static_cast<::Texture2D*>(::Object::IDToPointer(texture->GetInstanceID())), Rectf(0.0F, 0.0F, 32.0F, 32.0F),
                              Vector2f(0.5F, 0.5F), 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(0.0F, 0.0F, 0.0F, 0.0F), false, nullptr);
            return sprite;
        }

        // Under the canvas (which the fixture destroys), keeping its own rect settings.
        GameObject* Place(GameObject* root)
        {
            root->get_transform()->SetParent(m_Canvas->get_transform(), false);
            return root;
        }

        static std::string Number(float v)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", v == 0.0F ? 0.0F : v);
            return text;
        }
        static std::string Pair(Vector2 v) { return Number(v.x) + "," + Number(v.y); }

        // One line per object, depth first: "name < parent: components
        // [anchor min anchor max] (size delta) sprite slot".
        std::vector<std::string> Describe(GameObject* root)
        {
            std::vector<std::string> rows;
            Describe(root, nullptr, rows);
            return rows;
        }
        void Describe(GameObject* go, GameObject* parent, std::vector<std::string>& rows)
        {
            std::string components;
            const auto has = [&](auto* component, const char* name) {
                if (ZuvevEngine::ObjectRef<ZuvevEngine::Component>(component))
                    components += std::string(components.empty() ? "" : " ") + name;
            };
            has(go->GetComponent<CT::Image>(), "Image");
            has(go->GetComponent<CT::RawImage>(), "RawImage");
            has(go->GetComponent<CT::Text>(), "Text");
            has(go->GetComponent<CT::Mask>(), "Mask");
            has(go->GetComponent<CT::Button>(), "Button");
            has(go->GetComponent<CT::Slider>(), "Slider");
            has(go->GetComponent<CT::Scrollbar>(), "Scrollbar");
            has(go->GetComponent<CT::Toggle>(), "Toggle");
            has(go->GetComponent<CT::InputField>(), "InputField");
            has(go->GetComponent<CT::Dropdown>(), "Dropdown");
            has(go->GetComponent<CT::ScrollRect>(), "ScrollRect");
            RectTransform* rect = Vu2Rid::Cast<RectTransform>(go->get_transform());
            std::string row = U8(go->get_name()) + " < " + (parent != nullptr ? U8(parent->get_name()) : std::string("-")) + ": " +
                              (components.empty() ? "-" : components) + " [" + Pair(rect->get_anchorMin()) + " " + Pair(rect->get_anchorMax()) +
                              "] (" + Pair(rect->get_sizeDelta()) + ")";
            if (CT::Image* image = go->GetComponent<CT::Image>(); ZuvevEngine::ObjectRef<CT::Image>(image))
            {
                int slot = -1;
                for (int i = 0; i < 7; ++i)
                    if (ZuvevEngine::ObjectRef<ZuvevEngine::Sprite>(image->get_sprite()) == ZuvevEngine::ObjectRef<ZuvevEngine::Sprite>(m_Sprites[i]))
                        slot = i;
                row += slot < 0 ? " no sprite" : " sprite " + std::to_string(slot);
            }
            rows.push_back(row);
            ZuvevEngine::Transform* t = go->get_transform();
            for (int32_t i = 0; i < t->get_childCount(); ++i)
                Describe(t->GetChild(i)->get_gameObject(), go, rows);
        }

        DC::Resources m_Resources{};
        ZuvevEngine::Sprite* m_Sprites[7] = {};
    };

    // Anchors and size deltas the slider and the scrollbars drive follow
    // their values: the fill and handle of a slider at 0, the scrollbar
    // handles of size 0.2.
    TEST_F(DefaultControlsTests, EachFactory_BuildsTheHierarchyOfItsTable)
    {
        struct Case
        {
            GameObject* (*create)(DC::Resources);
            std::vector<std::string> rows;
        };
        const Case cases[] = {
            {&DC::CreatePanel, {"Panel < -: Image [0,0 1,1] (0,0) sprite 1"}},
            {&DC::CreateButton, {"Button < -: Image Button [0.5,0.5 0.5,0.5] (160,30) sprite 0", "Text < Button: Text [0,0 1,1] (0,0)"}},
            {&DC::CreateText, {"Text < -: Text [0.5,0.5 0.5,0.5] (160,30)"}},
            {&DC::CreateImage, {"Image < -: Image [0.5,0.5 0.5,0.5] (100,100) no sprite"}},
            {&DC::CreateRawImage, {"Raw Image < -: RawImage [0.5,0.5 0.5,0.5] (100,100)"}},
            {&DC::CreateSlider,
             {"Slider < -: Slider [0.5,0.5 0.5,0.5] (160,20)", "Background < Slider: Image [0,0.25 1,0.75] (0,0) sprite 1",
              "Fill Region < Slider: - [0,0.25 1,0.75] (-20,0)", "Fill < Fill Region: Image [0,0 0,1] (10,0) sprite 0",
              "Handle Region < Slider: - [0,0 1,1] (-20,0)", "Handle < Handle Region: Image [0,0 0,1] (20,0) sprite 3"}},
            {&DC::CreateScrollbar,
             {"Scrollbar < -: Image Scrollbar [0.5,0.5 0.5,0.5] (160,20) sprite 1", "Sliding Region < Scrollbar: - [0,0 1,1] (-20,-20)",
              "Handle < Sliding Region: Image [0,0 0.2,1] (20,20) sprite 0"}},
            {&DC::CreateToggle,
             {"Toggle < -: Toggle [0.5,0.5 0.5,0.5] (160,20)", "Background < Toggle: Image [0,1 0,1] (20,20) sprite 0",
              "Mark < Background: Image [0.5,0.5 0.5,0.5] (20,20) sprite 4", "Label < Toggle: Text [0,0 1,1] (-28,-3)"}},
            {&DC::CreateInputField,
             {"Input Field < -: Image InputField [0.5,0.5 0.5,0.5] (160,30) sprite 2", "Placeholder < Input Field: Text [0,0 1,1] (-20,-13)",
              "Text < Input Field: Text [0,0 1,1] (-20,-13)"}},
            {&DC::CreateDropdown,
             {"Dropdown < -: Image Dropdown [0.5,0.5 0.5,0.5] (160,30) sprite 0", "Label < Dropdown: Text [0,0 1,1] (-35,-13)",
              "Arrow < Dropdown: Image [1,0.5 1,0.5] (20,20) sprite 5", "Template < Dropdown: Image ScrollRect [0,0 1,0] (0,150) sprite 0",
              "Viewport < Template: Image Mask [0,0 1,1] (-18,0) sprite 6", "Content < Viewport: - [0,1 1,1] (0,28)",
              "Item < Content: Toggle [0,0.5 1,0.5] (0,20)", "Item Box < Item: Image [0,0 1,1] (0,0) no sprite",
              "Item Mark < Item: Image [0,0.5 0,0.5] (20,20) sprite 4", "Item Label < Item: Text [0,0 1,1] (-30,-3)",
              "Scrollbar < Template: Image Scrollbar [1,0 1,1] (20,0) sprite 1", "Sliding Region < Scrollbar: - [0,0 1,1] (-20,-20)",
              "Handle < Sliding Region: Image [0,0 1,0.2] (20,20) sprite 0"}},
            {&DC::CreateScrollView,
             {"Scroll View < -: Image ScrollRect [0.5,0.5 0.5,0.5] (200,200) sprite 1", "Viewport < Scroll View: Image Mask [0,0 1,1] (0,0) sprite 6",
              "Content < Viewport: - [0,1 1,1] (0,300)", "Horizontal Scrollbar < Scroll View: Image Scrollbar [0,0 1,0] (0,20) sprite 1",
              "Sliding Region < Horizontal Scrollbar: - [0,0 1,1] (-20,-20)", "Handle < Sliding Region: Image [0,0 0.2,1] (20,20) sprite 0",
              "Vertical Scrollbar < Scroll View: Image Scrollbar [1,0 1,1] (20,0) sprite 1",
              "Sliding Region < Vertical Scrollbar: - [0,0 1,1] (-20,-20)", "Handle < Sliding Region: Image [0,0 1,0.2] (20,20) sprite 0"}},
        };
        for (const Case& c : cases)
        {
            GameObject* root = c.create(m_Resources);
            EXPECT_EQ(nullptr, root->get_transform()->get_parent()) << "roots come unparented";
            EXPECT_EQ(c.rows, Describe(root));
            Place(root);
        }
    }

    TEST_F(DefaultControlsTests, SetParentAndAlign_WithoutAParentDoesNothing_ElseTheChildTakesTheParentsLayerWithItsDescendants)
    {
        GameObject* child = DC::CreateUIObject(Vu2Rid::NewString("Child"), nullptr);
        GameObject* grandchild = DC::CreateUIObject(Vu2Rid::NewString("Grandchild"), child);
        child->set_layer(3);
        DC::SetParentAndAlign(child, nullptr);
        EXPECT_EQ(nullptr, child->get_transform()->get_parent());
        EXPECT_EQ(3, child->get_layer());

        GameObject* parent = Make("Parent", m_Canvas);
        parent->AddComponent<RectTransform>();
        parent->set_layer(5);
        child->get_transform()->set_localPosition(ZuvevEngine::Vector3(7.0F, 8.0F, 0.0F));
        DC::SetParentAndAlign(child, parent);
        EXPECT_EQ(parent->get_transform(), child->get_transform()->get_parent());
        EXPECT_EQ(5, child->get_layer());
        EXPECT_EQ(5, grandchild->get_layer());
        EXPECT_EQ(7.0F, child->get_transform()->get_localPosition().x) << "the local position is kept, not the world position";
    }

    TEST_F(DefaultControlsTests, TheDropdownShowsItsFirstOption_APanelFillsItsParent_TheSelectablesKeepTheDefaultColours)
    {
        GameObject* dropdownRoot = Place(DC::CreateDropdown(m_Resources));
        CT::Dropdown* dropdown = dropdownRoot->GetComponent<CT::Dropdown>();
        EXPECT_EQ("First", U8(dropdown->get_captionText()->get_text()));
        EXPECT_FALSE(dropdown->get_template()->get_gameObject()->get_activeSelf());
        EXPECT_EQ(3, dropdown->get_options()->get_Count());

        GameObject* panel = Place(DC::CreatePanel(m_Resources));
        UIFrame();
        ZuvevEngine::Rect canvasRect = Vu2Rid::Cast<RectTransform>(m_Canvas->get_transform())->get_rect();
        ZuvevEngine::Rect panelRect = Vu2Rid::Cast<RectTransform>(panel->get_transform())->get_rect();
        EXPECT_EQ(canvasRect.get_size(), panelRect.get_size());
        EXPECT_EQ(Vector2(0.0F, 0.0F), Vu2Rid::Cast<RectTransform>(panel->get_transform())->get_anchoredPosition());

        const CT::ColorBlock expected = CT::ColorBlock::get_defaultColorBlock();
        for (auto create : {&DC::CreateButton, &DC::CreateSlider, &DC::CreateScrollbar, &DC::CreateToggle, &DC::CreateInputField, &DC::CreateDropdown})
        {
            GameObject* root = Place(create(m_Resources));
            CT::ColorBlock colors = root->GetComponent<CT::Selectable>()->get_colors();
            EXPECT_TRUE(colors.m_NormalColor.Equals(Vu2Rid::AsObject(expected.m_NormalColor)) &&
                        colors.m_HighlightedColor.Equals(Vu2Rid::AsObject(expected.m_HighlightedColor)) &&
                        colors.m_PressedColor.Equals(Vu2Rid::AsObject(expected.m_PressedColor)) &&
                        colors.m_DisabledColor.Equals(Vu2Rid::AsObject(expected.m_DisabledColor)) &&
                        colors.m_ColorMultiplier == expected.m_ColorMultiplier && colors.m_FadeDuration == expected.m_FadeDuration)
                << U8(root->get_name());
        }
    }

    TEST_F(DefaultControlsTests, TheBuiltControlsWork_TheDropdownChooses_TheFieldTakesKeyboardText_TheScrollViewScrolls)
    {
        m_Canvas->AddComponent<CT::GraphicRaycaster>();
        CT::Dropdown* dropdown = Place(DC::CreateDropdown(m_Resources))->GetComponent<CT::Dropdown>();
        UIFrame();
        dropdown->Show();
        ASSERT_EQ(3, dropdown->m_Items->get_Count());
        EXPECT_EQ("Option 2: Third", U8(dropdown->m_Items->get_Item(2)->get_gameObject()->get_name()));
        dropdown->m_Items->get_Item(2)->get_toggle()->OnPointerClick(Pointer(0.0F, 0.0F));
        EXPECT_EQ(2, dropdown->get_value());
        EXPECT_EQ("Third", U8(dropdown->get_captionText()->get_text()));

        GameObject* fieldRoot = Place(DC::CreateInputField(m_Resources));
        auto* fieldRect = Vu2Rid::Cast<RectTransform>(fieldRoot->get_transform());
        fieldRect->set_anchoredPosition(Vector2(0.0F, -300.0F));
        CT::InputField* field = fieldRoot->GetComponent<CT::InputField>();
        field->get_textComponent()->set_font(m_Font);
        field->get_textComponent()->set_fontSize(16);
        Frame();
        field->OnPointerClick(Pointer(0.0F, 0.0F));
        Frame();
        ASSERT_TRUE(field->get_isFocused());
        textinput::TypeText("hi");
        Frame();
        EXPECT_EQ("hi", U8(field->get_text()));
        EXPECT_EQ("hi", U8(field->get_textComponent()->get_text()));
        EXPECT_FALSE(field->get_placeholder()->get_enabled());

        CT::ScrollRect* scrollView = Place(DC::CreateScrollView(m_Resources))->GetComponent<CT::ScrollRect>();
        Frame();
        EXPECT_FLOAT_EQ(1.0F, scrollView->get_verticalNormalizedPosition()) << "the content's top at the viewport's";
        scrollView->set_verticalNormalizedPosition(0.0F);
        Frame();
        EXPECT_FLOAT_EQ(100.0F, scrollView->get_content()->get_anchoredPosition().y) << "300 of content in 200 of view, at its bottom";
        EXPECT_FLOAT_EQ(0.0F, scrollView->get_verticalScrollbar()->get_value());
    }
}
