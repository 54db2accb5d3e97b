// The controls in a scene written by the data writer: a toggle group of
// three, a slider, a scroll rect with both scrollbars and a dropdown with its
// options and template, each value event a stored call naming a handler of
// its own. Read back, the first frame lays the scene out as the same scene
// built in code, and each event reaches its handler.

#include <functional>

#include "EngineScriptingAPI/Events/PersistentCall.h"
#include "UIFramework/Controls/ControlsTestSupport.h"
#include "UIFramework/Controls/DropdownTestScene.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Controls/Slider.h"
#include "UIFramework/Controls/Toggle.h"
#include "UIFramework/StoredSceneTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace EV = ZuvevEngine::Events;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;

    class StoredControlsTests : public ControlsTest
    {
    protected:
        // A stored call of the event to the handler on its own object under "Handlers".
        void Store(EV::ZuvevEventBase* event, const char* name, const char* method)
        {
            auto* call = Vu2Rid::New<EV::PersistentCall>();
            call->m_Target = Make(name, m_Handlers)->AddComponent<ValueListener>();
            call->m_MethodName = Vu2Rid::NewString(method);
            call->m_Mode = EV::PersistentListenerMode::FromEvent;
            call->m_CallState = EV::ZuvevEventCallState::RuntimeOnly;
            event->m_PersistentCalls->m_Calls->Add(call);
        }
        RectTransform* Rect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size)
        {
            RectTransform* rect = Make(name, parent)->AddComponent<RectTransform>();
            rect->set_anchorMin(anchorMin);
            rect->set_anchorMax(anchorMax);
            rect->set_sizeDelta(size);
            rect->set_anchoredPosition(position);
            return rect;
        }

        // The scene under a canvas of its own; the handlers come first.
        GameObject* BuildScene(const char* canvasName)
        {
            GameObject* canvas = MakeCanvas(canvasName)->get_gameObject();
            m_Handlers = Make("Handlers", canvas);
            const Vector2 zero(0.0F, 0.0F), one(1.0F, 1.0F);

            CT::ToggleGroup* group = Make("Group", canvas)->AddComponent<CT::ToggleGroup>();
            for (int i = 0; i < 3; ++i)
            {
                std::string name = "Toggle " + std::to_string(i);
                RectTransform* box = Rect(name.c_str(), canvas, zero, zero, Vector2(50.0F + 60.0F * static_cast<float>(i), 1000.0F), Vector2(40.0F, 40.0F));
                CT::Image* background = box->get_gameObject()->AddComponent<CT::Image>();
                RectTransform* check = Rect("Checkmark", box->get_gameObject(), zero, one, zero, zero);
                CT::Toggle* toggle = box->get_gameObject()->AddComponent<CT::Toggle>();
                toggle->set_targetGraphic(background);
                toggle->graphic = check->get_gameObject()->AddComponent<CT::Image>();
                toggle->set_isOn(i == 1);
                toggle->set_group(group);
                Store(toggle->onValueChanged, (name + " handler").c_str(), "OnBool");
            }

            RectTransform* sliderRect = Rect("Slider", canvas, zero, zero, Vector2(100.0F, 900.0F), Vector2(200.0F, 20.0F));
            RectTransform* fill = Rect("Fill", Rect("Fill Area", sliderRect->get_gameObject(), zero, one, zero, zero)->get_gameObject(), zero, zero, zero,
                                       Vector2(10.0F, 0.0F));
            RectTransform* handle = Rect("Handle", Rect("Handle Area", sliderRect->get_gameObject(), zero, one, zero, zero)->get_gameObject(), zero, zero,
                                         zero, Vector2(20.0F, 0.0F));
            CT::Slider* slider = sliderRect->get_gameObject()->AddComponent<CT::Slider>();
            slider->set_fillRect(fill);
            slider->set_handleRect(handle);
            slider->set_maxValue(10.0F);
            slider->set_value(2.5F);
            Store(slider->get_onValueChanged(), "Slider handler", "OnFloat");

            RectTransform* scrollRect = Rect("Scroll", canvas, zero, zero, Vector2(100.0F, 300.0F), Vector2(400.0F, 400.0F));
            RectTransform* content = Rect("Content", scrollRect->get_gameObject(), Vector2(0.0F, 1.0F), Vector2(0.0F, 1.0F), zero, Vector2(800.0F, 1200.0F));
            content->set_pivot(Vector2(0.0F, 1.0F));
            CT::Scrollbar* bars[2];
            for (int axis = 0; axis < 2; ++axis)
            {
                RectTransform* bar = Rect(axis == 0 ? "Horizontal" : "Vertical", scrollRect->get_gameObject(), zero,
                                          axis == 0 ? Vector2(1.0F, 0.0F) : Vector2(0.0F, 1.0F), zero, Vector2(20.0F, 20.0F));
                RectTransform* barHandle = Rect("Handle", bar->get_gameObject(), zero, one, zero, zero);
                bars[axis] = bar->get_gameObject()->AddComponent<CT::Scrollbar>();
                bars[axis]->set_handleRect(barHandle);
                bars[axis]->set_direction(axis == 0 ? CT::Scrollbar::Direction::LeftToRight : CT::Scrollbar::Direction::BottomToTop);
                Store(bars[axis]->get_onValueChanged(), axis == 0 ? "Horizontal handler" : "Vertical handler", "OnFloat");
            }
            CT::ScrollRect* scroll = scrollRect->get_gameObject()->AddComponent<CT::ScrollRect>();
            scroll->set_content(content);
            scroll->set_horizontalScrollbar(bars[0]);
            scroll->set_verticalScrollbar(bars[1]);
            scroll->set_movementType(CT::ScrollRect::MovementType::Clamped);
            Store(scroll->get_onValueChanged(), "Scroll handler", "OnVector2");

            UIFrameworkTest::DropdownScene dropdown =
                UIFrameworkTest::BuildDropdown([this](const char* name, GameObject* under) { return Make(name, under); }, canvas, 300.0F, 800.0F);
            dropdown.dropdown->set_value(1);
            Store(dropdown.dropdown->get_onValueChanged(), "Dropdown handler", "OnInt");
            return canvas;
        }

        // Every rect transform's values and every control's state, in hierarchy order.
        static std::vector<std::string> Describe(GameObject* root)
        {
            std::vector<::Object*> objects;
            UIFrameworkTest::StoredScene::Collect(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(root->GetInstanceID())), objects);
            std::vector<std::string> lines;
            const auto text = [](Vector2 v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
            for (::Object* object : objects)
            {
                auto* wrapper = static_cast<ZuvevEngine::Object*>(Scripting::ScriptingWrapperFor(object));
                if (auto* rect = Vu2Rid::As<RectTransform>(wrapper))
                    lines.push_back(rect->get_gameObject()->get_name()->ToUTF8() + " " + text(rect->get_anchorMin()) + " " + text(rect->get_anchorMax()) +
                                    " " + text(rect->get_anchoredPosition()) + " " + text(rect->get_sizeDelta()) + " " + text(rect->get_pivot()));
                else if (auto* toggle = Vu2Rid::As<CT::Toggle>(wrapper))
                    lines.push_back(std::string("toggle ") + (toggle->get_isOn() ? "on" : "off") + " group " +
                                    std::to_string(toggle->get_group() != nullptr ? toggle->get_group()->m_Members->get_Count() : -1));
                else if (auto* slider = Vu2Rid::As<CT::Slider>(wrapper))
                    lines.push_back("slider " + std::to_string(slider->get_value()));
                else if (auto* scroll = Vu2Rid::As<CT::ScrollRect>(wrapper))
                    lines.push_back("scroll " + text(scroll->get_normalizedPosition()));
                else if (auto* dropdown = Vu2Rid::As<CT::Dropdown>(wrapper))
                    lines.push_back("dropdown " + std::to_string(dropdown->get_value()) + " " + dropdown->m_CaptionText->get_text()->ToUTF8() + " " +
                                    std::to_string(dropdown->get_options()->get_Count()));
            }
            return lines;
        }

        GameObject* m_Handlers = nullptr;
    };

    TEST_F(StoredControlsTests, TheWrittenScene_LaysOutAsTheSceneBuiltInCode_AndEachStoredCallReachesItsHandler)
    {
        GameObject* written = BuildScene("Canvas");
        std::vector<::Object*> objects;
        UIFrameworkTest::StoredScene::CollectChildrenFirst(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(written->GetInstanceID())), objects);
        UIFrameworkTest::StoredScene stored;
        ASSERT_TRUE(stored.Write(objects)) << stored.Error();
        ZuvevEngine::Object::DestroyImmediate(written);
        std::vector<::Object*> loaded;
        ASSERT_TRUE(stored.Read(loaded)) << stored.Error();
        GameObject* loadedCanvas = nullptr;
        for (::Object* object : loaded)
            if (auto* go = dynamic_cast<Zuvev::GameObject*>(object); go != nullptr && go->GetComponentTransform().GetParent() == nullptr)
            {
                loadedCanvas = static_cast<GameObject*>(Scripting::ScriptingWrapperFor(object));
                m_Made.push_back(object->GetInstanceID());
            }
        ASSERT_NE(nullptr, loadedCanvas);
        GameObject* built = BuildScene("Canvas");
        UIFrame();
        EXPECT_EQ(Describe(built), Describe(loadedCanvas));

        const auto find = [&](const char* name) {
            for (::Object* object : loaded)
                if (auto* go = dynamic_cast<Zuvev::GameObject*>(object); go != nullptr && std::string(go->GetName()) == name)
                    return static_cast<GameObject*>(Scripting::ScriptingWrapperFor(object));
            return static_cast<GameObject*>(nullptr);
        };
        Calls().clear();
        find("Toggle 0")->GetComponent<CT::Toggle>()->set_isOn(true);
        EXPECT_EQ("Toggle 1 handler:bool false, Toggle 0 handler:bool true", TakeCalls());
        find("Slider")->GetComponent<CT::Slider>()->set_value(5.0F);
        EXPECT_EQ("Slider handler:float 5", TakeCalls());
        find("Dropdown")->GetComponent<CT::Dropdown>()->set_value(2);
        EXPECT_EQ("Dropdown handler:int 2", TakeCalls());
        find("Scroll")->GetComponent<CT::ScrollRect>()->set_verticalNormalizedPosition(0.0F);
        UIFrame();
        EXPECT_EQ("Vertical handler:float 0, Scroll handler:vector 0,0", TakeCalls());
    }
}
