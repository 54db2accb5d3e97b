#pragma once
// A dropdown built in code for the dropdown tests and the tap: under parent,
// over parent pixels x .. x + 200, y .. y + 40 (anchors at the parent's
// lower-left corner): an image with the dropdown, a caption text, and the
// template hanging 2 below it (150 high, shifted 10 to the right), holding a
// content 28 high pinned to its top, with the item in the content's middle: a
// toggle 20 high on an image, its text and check mark. Options "Red",
// "Green", "Blue".

#include <functional>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Controls/Dropdown.h"

namespace UIFrameworkTest
{
    struct DropdownScene
    {
        ZuvevEngine::UI::Dropdown* dropdown = nullptr;
        ZuvevEngine::RectTransform* templateRect = nullptr;
        ZuvevEngine::UI::Toggle* itemToggle = nullptr;
        ZuvevEngine::UI::Text* caption = nullptr;
    };

    // make(name, parent) makes a game object with a rect transform.
    inline DropdownScene BuildDropdown(const std::function<ZuvevEngine::GameObject*(const char*, ZuvevEngine::GameObject*)>& make,
                                       ZuvevEngine::GameObject* parent, float x, float y)
    {
        namespace CT = ZuvevEngine::UI;
        using ZuvevEngine::RectTransform;
        using ZuvevEngine::Vector2;
        const auto rect = [&](const char* name, ZuvevEngine::GameObject* under, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                              Vector2 position, Vector2 size) {
            RectTransform* r = make(name, under)->AddComponent<RectTransform>();
            r->set_anchorMin(anchorMin);
            r->set_anchorMax(anchorMax);
            r->set_pivot(pivot);
            r->set_sizeDelta(size);
            r->set_anchoredPosition(position);
            return r;
        };
        DropdownScene scene;
        RectTransform* root = rect("Dropdown", parent, Vector2(0.0F, 0.0F), Vector2(0.0F, 0.0F), Vector2(0.0F, 0.0F), Vector2(x, y), Vector2(200.0F, 40.0F));
        root->get_gameObject()->AddComponent<CT::Image>();
        RectTransform* label = rect("Label", root->get_gameObject(), Vector2(0.0F, 0.0F), Vector2(1.0F, 1.0F), Vector2(0.5F, 0.5F), Vector2(0.0F, 0.0F),
                                    Vector2(0.0F, 0.0F));
        scene.caption = label->get_gameObject()->AddComponent<CT::Text>();
        scene.caption->set_raycastTarget(false);

        scene.templateRect = rect("Template", root->get_gameObject(), Vector2(0.0F, 0.0F), Vector2(1.0F, 0.0F), Vector2(0.5F, 1.0F),
                                  Vector2(10.0F, 2.0F), Vector2(0.0F, 150.0F));
        RectTransform* content = rect("Content", scene.templateRect->get_gameObject(), Vector2(0.0F, 1.0F), Vector2(1.0F, 1.0F),
                                      Vector2(0.5F, 1.0F), Vector2(0.0F, 0.0F), Vector2(0.0F, 28.0F));
        RectTransform* item = rect("Item", content->get_gameObject(), Vector2(0.0F, 0.5F), Vector2(1.0F, 0.5F), Vector2(0.5F, 0.5F),
                                   Vector2(0.0F, 0.0F), Vector2(0.0F, 20.0F));
        CT::Image* background = item->get_gameObject()->AddComponent<CT::Image>();
        scene.itemToggle = item->get_gameObject()->AddComponent<CT::Toggle>();
        scene.itemToggle->set_targetGraphic(background);
        RectTransform* check = rect("Item Checkmark", item->get_gameObject(), Vector2(0.0F, 0.5F), Vector2(0.0F, 0.5F), Vector2(0.5F, 0.5F),
                                    Vector2(10.0F, 0.0F), Vector2(20.0F, 20.0F));
        CT::Image* checkmark = check->get_gameObject()->AddComponent<CT::Image>();
        checkmark->set_raycastTarget(false);
        scene.itemToggle->graphic = checkmark;
        RectTransform* itemLabel = rect("Item Label", item->get_gameObject(), Vector2(0.0F, 0.0F), Vector2(1.0F, 1.0F), Vector2(0.5F, 0.5F),
                                        Vector2(0.0F, 0.0F), Vector2(0.0F, 0.0F));
        CT::Text* itemText = itemLabel->get_gameObject()->AddComponent<CT::Text>();
        itemText->set_raycastTarget(false);
        scene.templateRect->get_gameObject()->SetActive(false);

        scene.dropdown = root->get_gameObject()->AddComponent<CT::Dropdown>();
        scene.dropdown->set_template(scene.templateRect);
        scene.dropdown->set_captionText(scene.caption);
        scene.dropdown->set_itemText(itemText);
        auto* names = Vu2Rid::New<System::Collections::Generic::List<System::String*>>();
        for (const char* option : {"Red", "Green", "Blue"})
            names->Add(Vu2Rid::NewString(option));
        scene.dropdown->AddOptions(names);
        return scene;
    }
}
