#pragma once
// ZuvevEngine.UI.Dropdown: a selectable that shows its current option in a
// caption and, on a click or submit, opens a list of every option built from
// a template hierarchy: a copy of the template beside it, drawn by its own
// sorting canvas above the rest of the UI and faded in and out through a
// canvas group, over an invisible full-canvas blocker that closes it. Choosing
// an item sets the value, reports it and closes the list, which is destroyed
// 0.15 s of real time later.
//
// OptionData is one option (text and sprite), OptionDataList the stored list,
// DropdownItem the component on each list item linking its text, image,
// toggle and rect. The template is checked once it passes; an invalid one
// logs one error at every Show and nothing opens. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Controls/Toggle.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/TweenRunner.h"
#include "UIFramework/Text/Text.h"

namespace ZuvevEngine::UI
{
    class OptionData : public System::Object
    {
        VU2RID_CLASS(OptionData, System::Object)
    public:
        System::String* m_Text;
        ObjectRef<Sprite> m_Image;

        void Ctor() {}
        void Ctor(System::String* text) { m_Text = text; }
        void Ctor(Sprite* image) { m_Image = image; }
        void Ctor(System::String* text, Sprite* image)
        {
            m_Text = text;
            m_Image = image;
        }

        System::String* get_text() { return m_Text; }
        void set_text(System::String* value) { m_Text = value; }
        Sprite* get_image() { return m_Image.Get(); }
        void set_image(Sprite* value) { m_Image = value; }
    };

    class OptionDataList : public System::Object
    {
        VU2RID_CLASS(OptionDataList, System::Object)
    public:
        typedef System::Collections::Generic::List<OptionData*> List;
        List* m_Options;

        void Ctor() { m_Options = Vu2Rid::New<List>(); }
        List* get_options() { return m_Options; }
        void set_options(List* value) { m_Options = value; }
    };

    class DropdownItem : public MonoBehaviour
    {
        VU2RID_CLASS(DropdownItem, MonoBehaviour)
    public:
        ObjectRef<Text> m_Text;
        ObjectRef<Image> m_Image;
        ObjectRef<RectTransform> m_RectTransform;
        ObjectRef<Toggle> m_Toggle;

        Text* get_text() { return m_Text.Get(); }
        void set_text(Text* value) { m_Text = value; }
        Image* get_image() { return m_Image.Get(); }
        void set_image(Image* value) { m_Image = value; }
        RectTransform* get_rectTransform() { return m_RectTransform.Get(); }
        void set_rectTransform(RectTransform* value) { m_RectTransform = value; }
        Toggle* get_toggle() { return m_Toggle.Get(); }
        void set_toggle(Toggle* value) { m_Toggle = value; }

        // The item becomes the current selection.
        virtual void OnPointerEnter(EventSystems::PointerEventData* eventData);
        // The nearest dropdown above closes.
        virtual void OnCancel(EventSystems::BaseEventData* eventData);
    };

    class Dropdown : public Selectable
    {
        VU2RID_CLASS(Dropdown, Selectable)
    public:
        // The value event (the new index): stored calls name a handler.
        class DropdownEvent : public Events::ZuvevEvent<int32_t>
        {
            VU2RID_CLASS(DropdownEvent, Events::ZuvevEvent<int32_t>)
        };
        // An item toggle's value listener: the item is chosen.
        class ItemSelection : public System::Object
        {
            VU2RID_CLASS(ItemSelection, System::Object)
        public:
            ObjectRef<Dropdown> m_Dropdown;
            ObjectRef<Toggle> m_Toggle;
            void OnValueChanged(bool isOn);
        };
        typedef System::Collections::Generic::List<DropdownItem*> ItemList;
        typedef System::Collections::Generic::List<Canvas*> CanvasList;

        ObjectRef<RectTransform> m_Template;
        ObjectRef<Text> m_CaptionText;
        ObjectRef<Image> m_CaptionImage;
        ObjectRef<Text> m_ItemText;
        ObjectRef<Image> m_ItemImage;
        int32_t m_Value;
        OptionDataList* m_Options;
        DropdownEvent* m_OnValueChanged;
        ObjectRef<GameObject> m_Dropdown;
        ObjectRef<GameObject> m_Blocker;
        ItemList* m_Items;
        TweenRunner<FloatTween>* m_AlphaTweenRunner;
        bool validTemplate;

        // Stands for the current option while there are none.
        static OptionData* s_NoOptionData;

        void Ctor();

        RectTransform* get_template() { return m_Template.Get(); }
        void set_template(RectTransform* value);
        Text* get_captionText() { return m_CaptionText.Get(); }
        void set_captionText(Text* value);
        Image* get_captionImage() { return m_CaptionImage.Get(); }
        void set_captionImage(Image* value);
        Text* get_itemText() { return m_ItemText.Get(); }
        void set_itemText(Text* value);
        Image* get_itemImage() { return m_ItemImage.Get(); }
        void set_itemImage(Image* value);
        OptionDataList::List* get_options() { return m_Options->get_options(); }
        void set_options(OptionDataList::List* value);
        DropdownEvent* get_onValueChanged() { return m_OnValueChanged; }
        void set_onValueChanged(DropdownEvent* value) { m_OnValueChanged = value; }
        int32_t get_value() { return m_Value; }
        // Nothing for the current value or without options; else clamped to
        // the options, shown and reported.
        void set_value(int32_t value);

        void AddOptions(OptionDataList::List* options);
        void AddOptions(System::Collections::Generic::List<System::String*>* options);
        void AddOptions(System::Collections::Generic::List<Sprite*>* options);
        void ClearOptions();
        void RefreshShownValue();

        // Opens the list when active, interactable and closed (a list still
        // fading out counts as open).
        void Show();
        // Fades the list out (destroyed 0.15 s of real time later), removes the
        // blocker and selects the dropdown.
        void Hide();

        void Awake() override;
        virtual void OnPointerClick(EventSystems::PointerEventData* eventData) { Show(); }
        virtual void OnSubmit(EventSystems::BaseEventData* eventData) { Show(); }
        virtual void OnCancel(EventSystems::BaseEventData* eventData) { Hide(); }

        virtual GameObject* CreateBlocker(Canvas* rootCanvas);
        virtual void DestroyBlocker(GameObject* blocker);
        virtual GameObject* CreateDropdownList(GameObject* templateObject);
        virtual void DestroyDropdownList(GameObject* dropdownList);
        virtual DropdownItem* CreateItem(DropdownItem* itemTemplate);
        virtual void DestroyItem(DropdownItem* item) {}

        // The component of type T on the object, added when missing.
        template<class T>
        static T* GetOrAddComponent(GameObject* go)
        {
            T* component = go->GetComponent<T>();
            if (!ObjectRef<T>(component))
                component = go->AddComponent<T>();
            return component;
        }

    private:
        void SetupTemplate();
        DropdownItem* AddItem(OptionData* data, DropdownItem* itemTemplate, ItemList* items);
        void AlphaFadeList(float duration, float alpha);
        void AlphaFadeList(float duration, float start, float end);
        void SetAlpha(float alpha);
        void OnSelectItem(Toggle* toggle);
        System::Collections::IEnumerator* DelayedDestroyDropdownList(float delay);
        // The items, then the list.
        void DestroyList();
    };

    void RegisterDropdownClasses(Vu2RidImage* image, const char* nameSpace);
}
