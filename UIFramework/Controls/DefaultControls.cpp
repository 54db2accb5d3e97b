#include "UIFramework/Controls/DefaultControls.h"

#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Controls/Dropdown.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Controls/Scrollbar.h"
#include "UIFramework/Controls/Slider.h"
#include "UIFramework/Controls/Toggle.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Graphics/RawImage.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        System::String* Name(const char* name) { return Vu2Rid::NewString(name); }
        RectTransform* RectOf(GameObject* go) { return Vu2Rid::Cast<RectTransform>(go->get_transform()); }

        // Anchors, then (where given) the rest of a rect's settings.
        void Anchor(RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax)
        {
            rect->set_anchorMin(anchorMin);
            rect->set_anchorMax(anchorMax);
        }
        void Stretch(RectTransform* rect) { Anchor(rect, Vector2(0.0F, 0.0F), Vector2(1.0F, 1.0F)); }

        Image* AddImage(GameObject* go, Sprite* sprite, bool sliced, bool defaultColor)
        {
            Image* image = go->AddComponent<Image>();
            image->set_sprite(sprite);
            if (sliced)
                image->set_type(Image::Type::Sliced);
            if (defaultColor)
                image->set_color(DefaultControls::DefaultSelectableColor());
            return image;
        }

        // The scrollbar of a scroll rect's vertical axis: bottom to top, along the parent's right edge.
        void MakeVertical(Scrollbar* scrollbar)
        {
            scrollbar->SetDirection(Scrollbar::Direction::BottomToTop, true);
            RectTransform* rect = RectOf(scrollbar->get_gameObject());
            Anchor(rect, Vector2(1.0F, 0.0F), Vector2(1.0F, 1.0F));
            rect->set_pivot(Vector2(1.0F, 1.0F));
            rect->set_sizeDelta(Vector2(rect->get_sizeDelta().x, 0.0F));
        }

        // A viewport that masks with the mask sprite without drawing it.
        void MakeViewport(GameObject* viewport, Sprite* mask)
        {
            viewport->AddComponent<Mask>()->set_showMaskGraphic(false);
            AddImage(viewport, mask, true, false);
        }
    }

    GameObject* DefaultControls::CreateUIElementRoot(System::String* name, Vector2 size)
    {
        GameObject* child = Vu2Rid::New<GameObject>(name);
        child->AddComponent<RectTransform>()->set_sizeDelta(size);
        return child;
    }

    GameObject* DefaultControls::CreateUIObject(System::String* name, GameObject* parent)
    {
        GameObject* go = Vu2Rid::New<GameObject>(name);
        go->AddComponent<RectTransform>();
        SetParentAndAlign(go, parent);
        return go;
    }

    void DefaultControls::SetParentAndAlign(GameObject* child, GameObject* parent)
    {
        if (!ObjectRef<GameObject>(parent))
            return;
        child->get_transform()->SetParent(parent->get_transform(), false);
        SetLayerRecursively(child, parent->get_layer());
    }

    void DefaultControls::SetLayerRecursively(GameObject* go, int32_t layer)
    {
        go->set_layer(layer);
        Transform* t = go->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            SetLayerRecursively(t->GetChild(i)->get_gameObject(), layer);
    }

    void DefaultControls::SetDefaultTextValues(Text* lbl) { lbl->set_color(TextColor()); }

    void DefaultControls::SetDefaultColorTransitionValues(Selectable* slider)
    {
        ColorBlock colors = slider->get_colors();
        colors.m_HighlightedColor = Color(0.882F, 0.882F, 0.882F, 1.0F);
        colors.m_PressedColor = Color(0.698F, 0.698F, 0.698F, 1.0F);
        colors.m_DisabledColor = Color(0.521F, 0.521F, 0.521F, 1.0F);
        // Not written back: the built selectables keep the colour block they are made with.
    }

    GameObject* DefaultControls::CreatePanel(Resources resources)
    {
        GameObject* panelRoot = CreateUIElementRoot(Name("Panel"), ThickElementSize());
        RectTransform* rect = RectOf(panelRoot);
        Stretch(rect);
        rect->set_anchoredPosition(Vector2(0.0F, 0.0F));
        rect->set_sizeDelta(Vector2(0.0F, 0.0F));
        Image* image = AddImage(panelRoot, resources.background.Get(), true, false);
        image->set_color(PanelColor());
        return panelRoot;
    }

    GameObject* DefaultControls::CreateButton(Resources resources)
    {
        GameObject* buttonRoot = CreateUIElementRoot(Name("Button"), ThickElementSize());
        GameObject* childText = Vu2Rid::New<GameObject>(Name("Text"));
        childText->AddComponent<RectTransform>();
        SetParentAndAlign(childText, buttonRoot);

        AddImage(buttonRoot, resources.standard.Get(), true, true);
        SetDefaultColorTransitionValues(buttonRoot->AddComponent<Button>());

        Text* text = childText->AddComponent<Text>();
        text->set_text(Name("Button"));
        text->set_alignment(TextAnchor::MiddleCenter);
        SetDefaultTextValues(text);
        RectTransform* textRect = RectOf(childText);
        Stretch(textRect);
        textRect->set_sizeDelta(Vector2(0.0F, 0.0F));
        return buttonRoot;
    }

    GameObject* DefaultControls::CreateText(Resources resources)
    {
        GameObject* go = CreateUIElementRoot(Name("Text"), ThickElementSize());
        Text* lbl = go->AddComponent<Text>();
        lbl->set_text(Name("Text"));
        SetDefaultTextValues(lbl);
        return go;
    }

    GameObject* DefaultControls::CreateImage(Resources resources)
    {
        GameObject* go = CreateUIElementRoot(Name("Image"), ImageElementSize());
        go->AddComponent<Image>();
        return go;
    }

    GameObject* DefaultControls::CreateRawImage(Resources resources)
    {
        GameObject* go = CreateUIElementRoot(Name("Raw Image"), ImageElementSize());
        go->AddComponent<RawImage>();
        return go;
    }

    GameObject* DefaultControls::CreateSlider(Resources resources)
    {
        GameObject* root = CreateUIElementRoot(Name("Slider"), ThinElementSize());
        GameObject* background = CreateUIObject(Name("Background"), root);
        GameObject* fillArea = CreateUIObject(Name("Fill Region"), root);
        GameObject* fill = CreateUIObject(Name("Fill"), fillArea);
        GameObject* handleArea = CreateUIObject(Name("Handle Region"), root);
        GameObject* handle = CreateUIObject(Name("Handle"), handleArea);

        AddImage(background, resources.background.Get(), true, true);
        RectTransform* backgroundRect = RectOf(background);
        Anchor(backgroundRect, Vector2(0.0F, 0.25F), Vector2(1.0F, 0.75F));
        backgroundRect->set_sizeDelta(Vector2(0.0F, 0.0F));

        RectTransform* fillAreaRect = RectOf(fillArea);
        Anchor(fillAreaRect, Vector2(0.0F, 0.25F), Vector2(1.0F, 0.75F));
        fillAreaRect->set_anchoredPosition(Vector2(-5.0F, 0.0F));
        fillAreaRect->set_sizeDelta(Vector2(-20.0F, 0.0F));

        AddImage(fill, resources.standard.Get(), true, true);
        RectOf(fill)->set_sizeDelta(Vector2(10.0F, 0.0F));

        RectTransform* handleAreaRect = RectOf(handleArea);
        handleAreaRect->set_sizeDelta(Vector2(-20.0F, 0.0F));
        Stretch(handleAreaRect);

        Image* handleImage = AddImage(handle, resources.knob.Get(), false, true);
        RectOf(handle)->set_sizeDelta(Vector2(20.0F, 0.0F));

        Slider* slider = root->AddComponent<Slider>();
        slider->set_fillRect(RectOf(fill));
        slider->set_handleRect(RectOf(handle));
        slider->set_targetGraphic(handleImage);
        slider->set_direction(Slider::Direction::LeftToRight);
        SetDefaultColorTransitionValues(slider);
        return root;
    }

    GameObject* DefaultControls::CreateScrollbar(Resources resources)
    {
        GameObject* scrollbarRoot = CreateUIElementRoot(Name("Scrollbar"), ThinElementSize());
        GameObject* sliderArea = CreateUIObject(Name("Sliding Region"), scrollbarRoot);
        GameObject* handle = CreateUIObject(Name("Handle"), sliderArea);

        AddImage(scrollbarRoot, resources.background.Get(), true, true);
        Image* handleImage = AddImage(handle, resources.standard.Get(), true, true);

        RectTransform* sliderAreaRect = RectOf(sliderArea);
        sliderAreaRect->set_sizeDelta(Vector2(-20.0F, -20.0F));
        Stretch(sliderAreaRect);
        RectOf(handle)->set_sizeDelta(Vector2(20.0F, 20.0F));

        Scrollbar* scrollbar = scrollbarRoot->AddComponent<Scrollbar>();
        scrollbar->set_handleRect(RectOf(handle));
        scrollbar->set_targetGraphic(handleImage);
        SetDefaultColorTransitionValues(scrollbar);
        return scrollbarRoot;
    }

    GameObject* DefaultControls::CreateToggle(Resources resources)
    {
        GameObject* toggleRoot = CreateUIElementRoot(Name("Toggle"), ThinElementSize());
        GameObject* background = CreateUIObject(Name("Background"), toggleRoot);
        GameObject* checkmark = CreateUIObject(Name("Mark"), background);
        GameObject* childLabel = CreateUIObject(Name("Label"), toggleRoot);

        Toggle* toggle = toggleRoot->AddComponent<Toggle>();
        toggle->set_isOn(true);
        Image* bgImage = AddImage(background, resources.standard.Get(), true, true);
        Image* checkmarkImage = AddImage(checkmark, resources.checkmark.Get(), false, false);
        Text* label = childLabel->AddComponent<Text>();
        label->set_text(Name("Toggle"));
        SetDefaultTextValues(label);

        toggle->graphic = checkmarkImage;
        toggle->set_targetGraphic(bgImage);
        SetDefaultColorTransitionValues(toggle);

        RectTransform* bgRect = RectOf(background);
        Anchor(bgRect, Vector2(0.0F, 1.0F), Vector2(0.0F, 1.0F));
        bgRect->set_anchoredPosition(Vector2(10.0F, -10.0F));
        bgRect->set_sizeDelta(Vector2(kThinHeight, kThinHeight));

        RectTransform* checkmarkRect = RectOf(checkmark);
        Anchor(checkmarkRect, Vector2(0.5F, 0.5F), Vector2(0.5F, 0.5F));
        checkmarkRect->set_anchoredPosition(Vector2(0.0F, 0.0F));
        checkmarkRect->set_sizeDelta(Vector2(20.0F, 20.0F));

        RectTransform* labelRect = RectOf(childLabel);
        Stretch(labelRect);
        labelRect->set_offsetMin(Vector2(23.0F, 1.0F));
        labelRect->set_offsetMax(Vector2(-5.0F, -2.0F));
        return toggleRoot;
    }

    GameObject* DefaultControls::CreateInputField(Resources resources)
    {
        GameObject* root = CreateUIElementRoot(Name("Input Field"), ThickElementSize());
        GameObject* childPlaceholder = CreateUIObject(Name("Placeholder"), root);
        GameObject* childText = CreateUIObject(Name("Text"), root);

        AddImage(root, resources.inputField.Get(), true, true);
        InputField* inputField = root->AddComponent<InputField>();
        SetDefaultColorTransitionValues(inputField);

        Text* text = childText->AddComponent<Text>();
        text->set_text(System::String::get_Empty());
        text->set_supportRichText(false);
        SetDefaultTextValues(text);

        Text* placeholder = childPlaceholder->AddComponent<Text>();
        placeholder->set_text(Name("Type here"));
        placeholder->set_fontStyle(FontStyle::Italic);
        Color placeholderColor = TextColor();
        placeholderColor.a *= 0.5F;
        placeholder->set_color(placeholderColor);

        for (GameObject* child : {childText, childPlaceholder})
        {
            RectTransform* rect = RectOf(child);
            Stretch(rect);
            rect->set_sizeDelta(Vector2(0.0F, 0.0F));
            rect->set_offsetMin(Vector2(10.0F, 6.0F));
            rect->set_offsetMax(Vector2(-10.0F, -7.0F));
        }

        inputField->m_TextComponent = text;
        inputField->m_Placeholder = placeholder;
        return root;
    }

    GameObject* DefaultControls::CreateDropdown(Resources resources)
    {
        GameObject* root = CreateUIElementRoot(Name("Dropdown"), ThickElementSize());
        GameObject* label = CreateUIObject(Name("Label"), root);
        GameObject* arrow = CreateUIObject(Name("Arrow"), root);
        GameObject* templateGo = CreateUIObject(Name("Template"), root);
        GameObject* viewport = CreateUIObject(Name("Viewport"), templateGo);
        GameObject* content = CreateUIObject(Name("Content"), viewport);
        GameObject* item = CreateUIObject(Name("Item"), content);
        GameObject* itemBackground = CreateUIObject(Name("Item Box"), item);
        GameObject* itemCheckmark = CreateUIObject(Name("Item Mark"), item);
        GameObject* itemLabel = CreateUIObject(Name("Item Label"), item);

        GameObject* scrollbarGo = CreateScrollbar(resources);
        scrollbarGo->set_name(Name("Scrollbar"));
        SetParentAndAlign(scrollbarGo, templateGo);
        MakeVertical(scrollbarGo->GetComponent<Scrollbar>());

        Toggle* itemToggle = item->AddComponent<Toggle>();
        itemToggle->set_isOn(true);
        Image* itemBackgroundImage = itemBackground->AddComponent<Image>();
        itemBackgroundImage->set_color(Color(245.0F / 255.0F, 245.0F / 255.0F, 245.0F / 255.0F, 1.0F));
        Image* itemCheckmarkImage = AddImage(itemCheckmark, resources.checkmark.Get(), false, false);
        Text* itemLabelText = itemLabel->AddComponent<Text>();
        SetDefaultTextValues(itemLabelText);
        itemLabelText->set_alignment(TextAnchor::MiddleLeft);
        itemToggle->set_targetGraphic(itemBackgroundImage);
        itemToggle->graphic = itemCheckmarkImage;

        AddImage(templateGo, resources.standard.Get(), true, false);
        ScrollRect* templateScrollRect = templateGo->AddComponent<ScrollRect>();
        templateScrollRect->set_content(RectOf(content));
        templateScrollRect->set_viewport(RectOf(viewport));
        templateScrollRect->set_horizontal(false);
        templateScrollRect->set_movementType(ScrollRect::MovementType::Clamped);
        templateScrollRect->set_verticalScrollbar(scrollbarGo->GetComponent<Scrollbar>());
        templateScrollRect->set_verticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
        templateScrollRect->set_verticalScrollbarSpacing(-3.0F);

        MakeViewport(viewport, resources.mask.Get());

        Text* labelText = label->AddComponent<Text>();
        SetDefaultTextValues(labelText);
        labelText->set_alignment(TextAnchor::MiddleLeft);

        AddImage(arrow, resources.dropdown.Get(), false, false);

        Image* backgroundImage = AddImage(root, resources.standard.Get(), true, true);
        Dropdown* dropdown = root->AddComponent<Dropdown>();
        dropdown->set_targetGraphic(backgroundImage);
        SetDefaultColorTransitionValues(dropdown);
        dropdown->set_template(RectOf(templateGo));
        dropdown->set_captionText(labelText);
        dropdown->set_itemText(itemLabelText);

        itemLabelText->set_text(Name("First"));
        for (const char* option : {"First", "Second", "Third"})
            dropdown->get_options()->Add(Vu2Rid::New<OptionData>(Name(option)));
        dropdown->RefreshShownValue();

        RectTransform* labelRect = RectOf(label);
        Stretch(labelRect);
        labelRect->set_offsetMin(Vector2(10.0F, 6.0F));
        labelRect->set_offsetMax(Vector2(-25.0F, -7.0F));

        RectTransform* arrowRect = RectOf(arrow);
        Anchor(arrowRect, Vector2(1.0F, 0.5F), Vector2(1.0F, 0.5F));
        arrowRect->set_sizeDelta(Vector2(20.0F, 20.0F));
        arrowRect->set_anchoredPosition(Vector2(-15.0F, 0.0F));

        RectTransform* templateRect = RectOf(templateGo);
        Anchor(templateRect, Vector2(0.0F, 0.0F), Vector2(1.0F, 0.0F));
        templateRect->set_pivot(Vector2(0.5F, 1.0F));
        templateRect->set_anchoredPosition(Vector2(0.0F, 2.0F));
        templateRect->set_sizeDelta(Vector2(0.0F, 150.0F));

        RectTransform* viewportRect = RectOf(viewport);
        Stretch(viewportRect);
        viewportRect->set_sizeDelta(Vector2(-18.0F, 0.0F));
        viewportRect->set_pivot(Vector2(0.0F, 1.0F));

        RectTransform* contentRect = RectOf(content);
        Anchor(contentRect, Vector2(0.0F, 1.0F), Vector2(1.0F, 1.0F));
        contentRect->set_pivot(Vector2(0.5F, 1.0F));
        contentRect->set_anchoredPosition(Vector2(0.0F, 0.0F));
        contentRect->set_sizeDelta(Vector2(0.0F, 28.0F));

        RectTransform* itemRect = RectOf(item);
        Anchor(itemRect, Vector2(0.0F, 0.5F), Vector2(1.0F, 0.5F));
        itemRect->set_sizeDelta(Vector2(0.0F, 20.0F));

        RectTransform* itemBackgroundRect = RectOf(itemBackground);
        Stretch(itemBackgroundRect);
        itemBackgroundRect->set_sizeDelta(Vector2(0.0F, 0.0F));

        RectTransform* itemCheckmarkRect = RectOf(itemCheckmark);
        Anchor(itemCheckmarkRect, Vector2(0.0F, 0.5F), Vector2(0.0F, 0.5F));
        itemCheckmarkRect->set_sizeDelta(Vector2(20.0F, 20.0F));
        itemCheckmarkRect->set_anchoredPosition(Vector2(10.0F, 0.0F));

        RectTransform* itemLabelRect = RectOf(itemLabel);
        Stretch(itemLabelRect);
        itemLabelRect->set_offsetMin(Vector2(20.0F, 1.0F));
        itemLabelRect->set_offsetMax(Vector2(-10.0F, -2.0F));

        templateGo->SetActive(false);
        return root;
    }

    GameObject* DefaultControls::CreateScrollView(Resources resources)
    {
        GameObject* root = CreateUIElementRoot(Name("Scroll View"), Vector2(200.0F, 200.0F));
        GameObject* viewport = CreateUIObject(Name("Viewport"), root);
        GameObject* content = CreateUIObject(Name("Content"), viewport);

        GameObject* hScrollbar = CreateScrollbar(resources);
        hScrollbar->set_name(Name("Horizontal Scrollbar"));
        SetParentAndAlign(hScrollbar, root);
        RectTransform* hScrollbarRect = RectOf(hScrollbar);
        Anchor(hScrollbarRect, Vector2(0.0F, 0.0F), Vector2(1.0F, 0.0F));
        hScrollbarRect->set_pivot(Vector2(0.0F, 0.0F));
        hScrollbarRect->set_sizeDelta(Vector2(0.0F, hScrollbarRect->get_sizeDelta().y));

        GameObject* vScrollbar = CreateScrollbar(resources);
        vScrollbar->set_name(Name("Vertical Scrollbar"));
        SetParentAndAlign(vScrollbar, root);
        MakeVertical(vScrollbar->GetComponent<Scrollbar>());

        RectTransform* viewportRect = RectOf(viewport);
        Stretch(viewportRect);
        viewportRect->set_sizeDelta(Vector2(0.0F, 0.0F));
        viewportRect->set_pivot(Vector2(0.0F, 1.0F));

        RectTransform* contentRect = RectOf(content);
        Anchor(contentRect, Vector2(0.0F, 1.0F), Vector2(1.0F, 1.0F));
        contentRect->set_sizeDelta(Vector2(0.0F, 300.0F));
        contentRect->set_pivot(Vector2(0.0F, 1.0F));

        ScrollRect* scrollRect = root->AddComponent<ScrollRect>();
        scrollRect->set_content(contentRect);
        scrollRect->set_viewport(viewportRect);
        scrollRect->set_horizontalScrollbar(hScrollbar->GetComponent<Scrollbar>());
        scrollRect->set_verticalScrollbar(vScrollbar->GetComponent<Scrollbar>());
        scrollRect->set_horizontalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
        scrollRect->set_verticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
        scrollRect->set_horizontalScrollbarSpacing(-3.0F);
        scrollRect->set_verticalScrollbarSpacing(-3.0F);

        Image* rootImage = AddImage(root, resources.background.Get(), true, false);
        rootImage->set_color(PanelColor());

        MakeViewport(viewport, resources.mask.Get());
        return root;
    }

    void RegisterDefaultControls(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterValueType<DefaultControls::Resources>(image, nameSpace, "Resources");
        Vu2Rid::RegisterClass<DefaultControls>(image, nameSpace, "DefaultControls");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::DefaultControls::Resources)
{
    VU2RID_FIELD(standard);
    VU2RID_FIELD(background);
    VU2RID_FIELD(inputField);
    VU2RID_FIELD(knob);
    VU2RID_FIELD(checkmark);
    VU2RID_FIELD(dropdown);
    VU2RID_FIELD(mask);
    c.NestedIn<ZuvevEngine::UI::DefaultControls>();
}
VU2RID_DESCRIBE(ZuvevEngine::UI::DefaultControls)
{
    VU2RID_METHOD(CreatePanel);
    VU2RID_METHOD(CreateButton);
    VU2RID_METHOD(CreateText);
    VU2RID_METHOD(CreateImage);
    VU2RID_METHOD(CreateRawImage);
    VU2RID_METHOD(CreateSlider);
    VU2RID_METHOD(CreateScrollbar);
    VU2RID_METHOD(CreateToggle);
    VU2RID_METHOD(CreateInputField);
    VU2RID_METHOD(CreateDropdown);
    VU2RID_METHOD(CreateScrollView);
    VU2RID_PRIVATE_METHOD(CreateUIElementRoot);
    VU2RID_PRIVATE_METHOD(CreateUIObject);
    VU2RID_PRIVATE_METHOD(SetParentAndAlign);
    VU2RID_PRIVATE_METHOD(SetLayerRecursively);
    VU2RID_PRIVATE_METHOD(SetDefaultTextValues);
    VU2RID_PRIVATE_METHOD(SetDefaultColorTransitionValues);
}
