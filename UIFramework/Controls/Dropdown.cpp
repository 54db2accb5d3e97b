#include "UIFramework/Controls/Dropdown.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"

namespace ZuvevEngine::UI
{
    OptionData* Dropdown::s_NoOptionData;

    void DropdownItem::OnPointerEnter(EventSystems::PointerEventData* eventData)
    {
        EventSystems::EventSystem* current = EventSystems::EventSystem::get_current();
        if (!ObjectRef<EventSystems::EventSystem>(current))
            Vu2Rid::RaiseNullReference();
        current->SetSelectedGameObject(get_gameObject());
    }

    void DropdownItem::OnCancel(EventSystems::BaseEventData* eventData)
    {
        Dropdown* dropdown = GetComponentInParent<Dropdown>();
        if (ObjectRef<Dropdown>(dropdown))
            dropdown->Hide();
    }

    void Dropdown::ItemSelection::OnValueChanged(bool isOn) { m_Dropdown->OnSelectItem(m_Toggle.Get()); }

    void Dropdown::Ctor()
    {
        m_Options = Vu2Rid::New<OptionDataList>();
        m_OnValueChanged = Vu2Rid::New<DropdownEvent>();
        m_Items = Vu2Rid::New<ItemList>();
        if (s_NoOptionData == nullptr)
            s_NoOptionData = Vu2Rid::New<OptionData>();
        Super::Ctor();
    }

    void Dropdown::set_template(RectTransform* value)
    {
        m_Template = value;
        RefreshShownValue();
    }
    void Dropdown::set_captionText(Text* value)
    {
        m_CaptionText = value;
        RefreshShownValue();
    }
    void Dropdown::set_captionImage(Image* value)
    {
        m_CaptionImage = value;
        RefreshShownValue();
    }
    void Dropdown::set_itemText(Text* value)
    {
        m_ItemText = value;
        RefreshShownValue();
    }
    void Dropdown::set_itemImage(Image* value)
    {
        m_ItemImage = value;
        RefreshShownValue();
    }
    void Dropdown::set_options(OptionDataList::List* value)
    {
        m_Options->set_options(value);
        RefreshShownValue();
    }

    void Dropdown::set_value(int32_t value)
    {
        int32_t count = get_options()->get_Count();
        if (Application::get_isPlaying() && (value == m_Value || count == 0))
            return;
        m_Value = Mathf::Clamp(value, 0, count - 1);
        RefreshShownValue();
        m_OnValueChanged->Invoke(m_Value);
    }

    void Dropdown::AddOptions(OptionDataList::List* options)
    {
        get_options()->AddRange(options);
        RefreshShownValue();
    }

    void Dropdown::AddOptions(System::Collections::Generic::List<System::String*>* options)
    {
        for (int32_t i = 0; i < options->get_Count(); ++i)
            get_options()->Add(Vu2Rid::New<OptionData>(options->get_Item(i)));
        RefreshShownValue();
    }

    void Dropdown::AddOptions(System::Collections::Generic::List<Sprite*>* options)
    {
        for (int32_t i = 0; i < options->get_Count(); ++i)
            get_options()->Add(Vu2Rid::New<OptionData>(options->get_Item(i)));
        RefreshShownValue();
    }

    void Dropdown::ClearOptions()
    {
        get_options()->Clear();
        RefreshShownValue();
    }

    void Dropdown::RefreshShownValue()
    {
        OptionData* data = s_NoOptionData;
        OptionDataList::List* options = get_options();
        if (options->get_Count() > 0)
            data = options->get_Item(Mathf::Clamp(m_Value, 0, options->get_Count() - 1));
        if (m_CaptionText)
            m_CaptionText->set_text(data->m_Text != nullptr ? data->m_Text : System::String::get_Empty());
        if (m_CaptionImage)
        {
            m_CaptionImage->set_sprite(data->m_Image.Get());
            m_CaptionImage->set_enabled(ObjectRef<Sprite>(m_CaptionImage->get_sprite()) ? true : false);
        }
    }

    void Dropdown::Awake()
    {
        m_AlphaTweenRunner = Vu2Rid::New<TweenRunner<FloatTween>>();
        m_AlphaTweenRunner->Init(this);
        if (m_CaptionImage)
            m_CaptionImage->set_enabled(ObjectRef<Sprite>(m_CaptionImage->get_sprite()) ? true : false);
        if (m_Template)
            m_Template->get_gameObject()->SetActive(false);
    }

    void Dropdown::SetupTemplate()
    {
        validTemplate = false;
        if (!m_Template)
        {
            Debug::LogError(Vu2Rid::NewString("Dropdown: no template is set, so the list cannot open."), this);
            return;
        }
        GameObject* templateGo = m_Template->get_gameObject();
        templateGo->SetActive(true);
        Toggle* itemToggle = m_Template->GetComponentInChildren<Toggle>();
        const char* error = nullptr;
        ObjectRef<Toggle> toggle(itemToggle);
        if (!toggle)
            error = "Dropdown template: no Toggle below the template serves as the item.";
        else if (ObjectRef<Transform>(itemToggle->get_transform()) == ObjectRef<Transform>(m_Template.Get()))
            error = "Dropdown template: the item's Toggle is on the template itself.";
        else if (!ObjectRef<RectTransform>(Vu2Rid::As<RectTransform>(itemToggle->get_transform()->get_parent())))
            error = "Dropdown template: the item's Toggle has no RectTransform parent.";
        else if (m_ItemText && !m_ItemText->get_transform()->IsChildOf(itemToggle->get_transform()))
            error = "Dropdown template: the item text is outside the item's Toggle.";
        else if (m_ItemImage && !m_ItemImage->get_transform()->IsChildOf(itemToggle->get_transform()))
            error = "Dropdown template: the item image is outside the item's Toggle.";
        if (error != nullptr)
        {
            Debug::LogError(Vu2Rid::NewString(error), m_Template.Get());
            templateGo->SetActive(false);
            return;
        }
        DropdownItem* item = itemToggle->get_gameObject()->AddComponent<DropdownItem>();
        item->set_text(m_ItemText.Get());
        item->set_image(m_ItemImage.Get());
        item->set_toggle(itemToggle);
        item->set_rectTransform(Vu2Rid::Cast<RectTransform>(itemToggle->get_transform()));
        Canvas* popupCanvas = GetOrAddComponent<Canvas>(templateGo);
        popupCanvas->set_overrideSorting(true);
        popupCanvas->set_sortingOrder(30000);
        GetOrAddComponent<GraphicRaycaster>(templateGo);
        GetOrAddComponent<CanvasGroup>(templateGo);
        templateGo->SetActive(false);
        validTemplate = true;
    }

    void Dropdown::Show()
    {
        if (!IsActive() || !IsInteractable() || m_Dropdown)
            return;
        if (!validTemplate)
        {
            SetupTemplate();
            if (!validTemplate)
                return;
        }
        CanvasList* canvases = Vu2Rid::New<CanvasList>();
        GetComponentsInParent<Canvas>(false, canvases);
        if (canvases->get_Count() == 0)
            return;
        Canvas* rootCanvas = canvases->get_Item(0);

        m_Template->get_gameObject()->SetActive(true);
        GameObject* list = CreateDropdownList(m_Template->get_gameObject());
        m_Dropdown = list;
        list->set_name(Vu2Rid::NewString("Dropdown Options"));
        list->SetActive(true);
        RectTransform* listRect = Vu2Rid::Cast<RectTransform>(list->get_transform());
        listRect->SetParent(m_Template->get_parent(), false);

        DropdownItem* itemTemplate = list->GetComponentInChildren<DropdownItem>();
        GameObject* content = itemTemplate->get_rectTransform()->get_parent()->get_gameObject();
        RectTransform* contentRectTransform = content->GetComponent<RectTransform>();
        itemTemplate->get_rectTransform()->get_gameObject()->SetActive(true);

        Rect contentRect = contentRectTransform->get_rect();
        Rect itemRect = itemTemplate->get_rectTransform()->get_rect();
        Vector3 itemLocal = itemTemplate->get_rectTransform()->get_localPosition();
        Vector2 itemPosition(itemLocal.x, itemLocal.y);
        Vector2 offsetMin = itemRect.get_min() - contentRect.get_min() + itemPosition;
        Vector2 offsetMax = itemRect.get_max() - contentRect.get_max() + itemPosition;
        Vector2 itemSize = itemRect.get_size();

        m_Items->Clear();
        Toggle* prev = nullptr;
        OptionDataList::List* options = get_options();
        for (int32_t i = 0; i < options->get_Count(); ++i)
        {
            DropdownItem* item = AddItem(options->get_Item(i), itemTemplate, m_Items);
            if (!ObjectRef<DropdownItem>(item))
                continue;
            Toggle* toggle = item->get_toggle();
            toggle->set_isOn(m_Value == i);
            ItemSelection* selection = Vu2Rid::New<ItemSelection>();
            selection->m_Dropdown = this;
            selection->m_Toggle = toggle;
            toggle->onValueChanged->AddListener(Vu2Rid::NewDelegate<Events::ZuvevAction<bool>, &ItemSelection::OnValueChanged>(selection));
            if (toggle->get_isOn())
                toggle->Select();
            if (prev != nullptr)
            {
                Navigation prevNav = prev->get_navigation();
                Navigation toggleNav = toggle->get_navigation();
                prevNav.m_Mode = Navigation::Mode::Explicit;
                toggleNav.m_Mode = Navigation::Mode::Explicit;
                prevNav.m_SelectOnDown = toggle;
                prevNav.m_SelectOnRight = toggle;
                toggleNav.m_SelectOnLeft = prev;
                toggleNav.m_SelectOnUp = prev;
                prev->set_navigation(prevNav);
                toggle->set_navigation(toggleNav);
            }
            prev = toggle;
        }

        int32_t count = m_Items->get_Count();
        Vector2 sizeDelta = contentRectTransform->get_sizeDelta();
        sizeDelta.y = itemSize.y * static_cast<float>(count) + offsetMin.y - offsetMax.y;
        contentRectTransform->set_sizeDelta(sizeDelta);

        float extraSpace = listRect->get_rect().get_height() - contentRectTransform->get_rect().get_height();
        if (extraSpace > 0.0F)
            listRect->set_sizeDelta(Vector2(listRect->get_sizeDelta().x, listRect->get_sizeDelta().y - extraSpace));

        // A list crossing the root canvas on an axis opens the other way on that axis.
        Vu2Rid::ArrayOf<Vector3> corners = Vu2Rid::ArrayOf<Vector3>::New(4);
        listRect->GetWorldCorners(corners);
        RectTransform* rootCanvasRect = Vu2Rid::Cast<RectTransform>(rootCanvas->get_transform());
        Rect rootRect = rootCanvasRect->get_rect();
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            bool outside = false;
            for (uintptr_t i = 0; i < 4; ++i)
            {
                Vector3 corner = rootCanvasRect->InverseTransformPoint(corners[i]);
                float c = axis == 0 ? corner.x : corner.y;
                float min = axis == 0 ? rootRect.get_xMin() : rootRect.get_yMin();
                float max = axis == 0 ? rootRect.get_xMax() : rootRect.get_yMax();
                if (c < min || c > max)
                {
                    outside = true;
                    break;
                }
            }
            if (outside)
                RectTransformUtility::FlipLayoutOnAxis(listRect, axis, false, false);
        }

        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* itemRectTransform = m_Items->get_Item(i)->get_rectTransform();
            itemRectTransform->set_anchorMin(Vector2(itemRectTransform->get_anchorMin().x, 0.0F));
            itemRectTransform->set_anchorMax(Vector2(itemRectTransform->get_anchorMax().x, 0.0F));
            float y = offsetMin.y + itemSize.y * static_cast<float>(count - 1 - i) + itemSize.y * itemRectTransform->get_pivot().y;
            itemRectTransform->set_anchoredPosition(Vector2(itemRectTransform->get_anchoredPosition().x, y));
            itemRectTransform->set_sizeDelta(Vector2(itemRectTransform->get_sizeDelta().x, itemSize.y));
        }

        AlphaFadeList(0.15F, 0.0F, 1.0F);
        m_Template->get_gameObject()->SetActive(false);
        itemTemplate->get_gameObject()->SetActive(false);
        m_Blocker = CreateBlocker(rootCanvas);
    }

    GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas)
    {
        GameObject* blocker = Vu2Rid::New<GameObject>(Vu2Rid::NewString("Dropdown Blocker"));
        RectTransform* blockerRect = blocker->AddComponent<RectTransform>();
        blockerRect->SetParent(rootCanvas->get_transform(), false);
        blockerRect->set_anchorMin(Vector2(0.0F, 0.0F));
        blockerRect->set_anchorMax(Vector2(1.0F, 1.0F));
        blockerRect->set_sizeDelta(Vector2(0.0F, 0.0F));
        Canvas* blockerCanvas = blocker->AddComponent<Canvas>();
        blockerCanvas->set_overrideSorting(true);
        Canvas* dropdownCanvas = m_Dropdown->GetComponent<Canvas>();
        blockerCanvas->set_sortingLayerID(dropdownCanvas->get_sortingLayerID());
        blockerCanvas->set_sortingOrder(dropdownCanvas->get_sortingOrder() - 1);
        blocker->AddComponent<GraphicRaycaster>();
        blocker->AddComponent<Image>()->set_color(Color(0.0F, 0.0F, 0.0F, 0.0F));
        blocker->AddComponent<Button>()->get_onClick()->AddListener(Vu2Rid::NewDelegate<Events::ZuvevAction<>, &Dropdown::Hide>(this));
        return blocker;
    }

    void Dropdown::DestroyBlocker(GameObject* blocker) { Object::Destroy(blocker); }

    GameObject* Dropdown::CreateDropdownList(GameObject* templateObject) { return Object::Instantiate<GameObject>(templateObject); }

    void Dropdown::DestroyDropdownList(GameObject* dropdownList) { Object::Destroy(dropdownList); }

    DropdownItem* Dropdown::CreateItem(DropdownItem* itemTemplate) { return Object::Instantiate<DropdownItem>(itemTemplate); }

    DropdownItem* Dropdown::AddItem(OptionData* data, DropdownItem* itemTemplate, ItemList* items)
    {
        DropdownItem* item = CreateItem(itemTemplate);
        item->get_rectTransform()->SetParent(itemTemplate->get_rectTransform()->get_parent(), false);
        item->get_gameObject()->SetActive(true);
        System::String* name = System::String::Concat(Vu2Rid::NewString("Option "), Vu2Rid::Box(items->get_Count()));
        if (data->m_Text != nullptr)
            name = System::String::Concat(name, Vu2Rid::NewString(": "), data->m_Text);
        item->get_gameObject()->set_name(name);
        if (item->m_Toggle)
            item->m_Toggle->set_isOn(false);
        if (item->m_Text)
            item->m_Text->set_text(data->m_Text);
        if (item->m_Image)
        {
            item->m_Image->set_sprite(data->m_Image.Get());
            item->m_Image->set_enabled(ObjectRef<Sprite>(item->m_Image->get_sprite()) ? true : false);
        }
        items->Add(item);
        return item;
    }

    void Dropdown::AlphaFadeList(float duration, float alpha)
    {
        if (!m_Dropdown)
            return;
        AlphaFadeList(duration, m_Dropdown->GetComponent<CanvasGroup>()->get_alpha(), alpha);
    }

    void Dropdown::AlphaFadeList(float duration, float start, float end)
    {
        if (end == start)
            return;
        FloatTween tween{};
        tween.m_Duration = duration;
        tween.m_StartValue = start;
        tween.m_TargetValue = end;
        tween.AddOnChangedCallback(Vu2Rid::NewDelegate<Events::ZuvevAction<float>, &Dropdown::SetAlpha>(this));
        tween.m_IgnoreTimeScale = true;
        m_AlphaTweenRunner->StartTween(tween);
    }

    void Dropdown::SetAlpha(float alpha)
    {
        if (!m_Dropdown)
            return;
        m_Dropdown->GetComponent<CanvasGroup>()->set_alpha(alpha);
    }

    void Dropdown::Hide()
    {
        if (m_Dropdown)
        {
            AlphaFadeList(0.15F, 0.0F);
            // An inactive dropdown runs no coroutine: its list goes at once,
            // or it would stay, and the dropdown would never open again.
            if (IsActive())
                StartCoroutine(static_cast<System::Object*>(DelayedDestroyDropdownList(0.15F)));
            else
                DestroyList();
        }
        if (m_Blocker)
            DestroyBlocker(m_Blocker.Get());
        m_Blocker = nullptr;
        Select();
    }

    System::Collections::IEnumerator* Dropdown::DelayedDestroyDropdownList(float delay)
    {
        float end = Time::get_realtimeSinceStartup() + delay;
        while (Time::get_realtimeSinceStartup() < end)
            co_yield nullptr;
        DestroyList();
    }

    void Dropdown::DestroyList()
    {
        for (int32_t i = 0; i < m_Items->get_Count(); ++i)
        {
            DropdownItem* item = m_Items->get_Item(i);
            if (ObjectRef<DropdownItem>(item))
                DestroyItem(item);
        }
        m_Items->Clear();
        if (m_Dropdown)
            DestroyDropdownList(m_Dropdown.Get());
        m_Dropdown = nullptr;
    }

    void Dropdown::OnSelectItem(Toggle* toggle)
    {
        if (!toggle->get_isOn())
            toggle->set_isOn(true);
        int32_t selectedIndex = -1;
        Transform* tr = toggle->get_transform();
        Transform* parent = tr->get_parent();
        ObjectRef<Transform> own(tr);
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
        {
            if (ObjectRef<Transform>(parent->GetChild(i)) == own)
            {
                selectedIndex = i - 1;
                break;
            }
        }
        if (selectedIndex < 0)
            return;
        set_value(selectedIndex);
        Hide();
    }

    void RegisterDropdownClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<OptionData>(image, nameSpace, "OptionData");
        Vu2Rid::RegisterListOnce<OptionData*>();
        Vu2Rid::RegisterClass<OptionDataList>(image, nameSpace, "OptionDataList");
        Vu2Rid::RegisterClass<DropdownItem>(image, nameSpace, "DropdownItem");
        Vu2Rid::RegisterListOnce<DropdownItem*>();
        Vu2Rid::RegisterListOnce<Canvas*>();
        Vu2Rid::RegisterListOnce<Sprite*>();
        Vu2Rid::RegisterListOnce<System::String*>();
        Vu2Rid::RegisterClass<Dropdown::DropdownEvent>(image, nameSpace, "DropdownEvent");
        Vu2Rid::RegisterClass<Dropdown::ItemSelection>(image, nameSpace, "ItemSelection");
        Vu2Rid::RegisterClass<Dropdown>(image, nameSpace, "Dropdown");
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::OptionData)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Text));
    Stored(VU2RID_PRIVATE_FIELD(m_Image));
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(ZuvevEngine::Sprite*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, ZuvevEngine::Sprite*)>(&Self::Ctor)>();
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(set_text);
    VU2RID_METHOD(get_image);
    VU2RID_METHOD(set_image);
    c.NestedIn<ZuvevEngine::UI::Dropdown>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::OptionDataList)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Options));
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_options);
    VU2RID_METHOD(set_options);
    c.NestedIn<ZuvevEngine::UI::Dropdown>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::DropdownItem)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Text));
    Stored(VU2RID_PRIVATE_FIELD(m_Image));
    Stored(VU2RID_PRIVATE_FIELD(m_RectTransform));
    Stored(VU2RID_PRIVATE_FIELD(m_Toggle));
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(set_text);
    VU2RID_METHOD(get_image);
    VU2RID_METHOD(set_image);
    VU2RID_METHOD(get_rectTransform);
    VU2RID_METHOD(set_rectTransform);
    VU2RID_METHOD(get_toggle);
    VU2RID_METHOD(set_toggle);
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnCancel);
    c.Implements<ZuvevEngine::EventSystems::IPointerEnterHandler>();
    c.Implements<ZuvevEngine::EventSystems::ICancelHandler>();
    c.NestedIn<ZuvevEngine::UI::Dropdown>();
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Dropdown::DropdownEvent)
{
    c.NestedIn<ZuvevEngine::UI::Dropdown>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Dropdown::ItemSelection)
{
    VU2RID_FIELD(m_Dropdown);
    VU2RID_FIELD(m_Toggle);
    VU2RID_METHOD(OnValueChanged);
    c.NestedIn<ZuvevEngine::UI::Dropdown>();
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Dropdown)
{
    VU2RID_STATIC_FIELD(s_NoOptionData);
    Stored(VU2RID_PRIVATE_FIELD(m_Template));
    Stored(VU2RID_PRIVATE_FIELD(m_CaptionText));
    Stored(VU2RID_PRIVATE_FIELD(m_CaptionImage));
    Stored(VU2RID_PRIVATE_FIELD(m_ItemText));
    Stored(VU2RID_PRIVATE_FIELD(m_ItemImage));
    Stored(VU2RID_PRIVATE_FIELD(m_Value));
    Stored(VU2RID_PRIVATE_FIELD(m_Options));
    Stored(VU2RID_PRIVATE_FIELD(m_OnValueChanged));
    VU2RID_PRIVATE_FIELD(m_Dropdown);
    VU2RID_PRIVATE_FIELD(m_Blocker);
    VU2RID_PRIVATE_FIELD(m_Items);
    VU2RID_PRIVATE_FIELD(m_AlphaTweenRunner);
    VU2RID_PRIVATE_FIELD(validTemplate);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_template);
    VU2RID_METHOD(set_template);
    VU2RID_METHOD(get_captionText);
    VU2RID_METHOD(set_captionText);
    VU2RID_METHOD(get_captionImage);
    VU2RID_METHOD(set_captionImage);
    VU2RID_METHOD(get_itemText);
    VU2RID_METHOD(set_itemText);
    VU2RID_METHOD(get_itemImage);
    VU2RID_METHOD(set_itemImage);
    VU2RID_METHOD(get_options);
    VU2RID_METHOD(set_options);
    VU2RID_METHOD(get_onValueChanged);
    VU2RID_METHOD(set_onValueChanged);
    VU2RID_METHOD(get_value);
    VU2RID_METHOD(set_value);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::UI::OptionDataList::List*)>(&Self::AddOptions)>("AddOptions");
    c.Method<static_cast<void (Self::*)(System::Collections::Generic::List<System::String*>*)>(&Self::AddOptions)>("AddOptions");
    c.Method<static_cast<void (Self::*)(System::Collections::Generic::List<ZuvevEngine::Sprite*>*)>(&Self::AddOptions)>("AddOptions");
    VU2RID_METHOD(ClearOptions);
    VU2RID_METHOD(RefreshShownValue);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnCancel);
    VU2RID_VIRTUAL(CreateBlocker);
    VU2RID_VIRTUAL(DestroyBlocker);
    VU2RID_VIRTUAL(CreateDropdownList);
    VU2RID_VIRTUAL(DestroyDropdownList);
    VU2RID_VIRTUAL(CreateItem);
    VU2RID_VIRTUAL(DestroyItem);
    VU2RID_PRIVATE_METHOD(SetupTemplate);
    VU2RID_PRIVATE_METHOD(AddItem);
    c.Method<static_cast<void (Self::*)(float, float)>(&Self::AlphaFadeList)>("AlphaFadeList", false, kVu2RidMethodPrivate);
    c.Method<static_cast<void (Self::*)(float, float, float)>(&Self::AlphaFadeList)>("AlphaFadeList", false, kVu2RidMethodPrivate);
    VU2RID_PRIVATE_METHOD(SetAlpha);
    VU2RID_PRIVATE_METHOD(OnSelectItem);
    VU2RID_PRIVATE_METHOD(DelayedDestroyDropdownList);
    VU2RID_PRIVATE_METHOD(DestroyList);
    auto getOrAdd = c.GenericDefinition<System::Object*(ZuvevEngine::GameObject*)>("GetOrAddComponent", true);
    c.Inflated<&Self::GetOrAddComponent<ZuvevEngine::Canvas>>("GetOrAddComponent", getOrAdd);
    c.Inflated<&Self::GetOrAddComponent<ZuvevEngine::UI::GraphicRaycaster>>("GetOrAddComponent", getOrAdd);
    c.Inflated<&Self::GetOrAddComponent<ZuvevEngine::CanvasGroup>>("GetOrAddComponent", getOrAdd);
    c.Implements<ZuvevEngine::EventSystems::IPointerClickHandler>();
    c.Implements<ZuvevEngine::EventSystems::ISubmitHandler>();
    c.Implements<ZuvevEngine::EventSystems::ICancelHandler>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Dropdown");
}
