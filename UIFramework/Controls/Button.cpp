#include "UIFramework/Controls/Button.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Time.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/EventSystem/EventInterfaces.h"

namespace ZuvevEngine::UI
{
    void Button::Ctor()
    {
        m_OnClick = Vu2Rid::New<ButtonClickedEvent>();
        Super::Ctor();
    }

    void Button::Press()
    {
        if (!IsActive() || !IsInteractable())
            return;
        m_OnClick->Invoke();
    }

    void Button::OnPointerClick(EventSystems::PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left)
            return;
        Press();
    }

    void Button::OnSubmit(EventSystems::BaseEventData* eventData)
    {
        Press();
        // A click listener may have disabled the button.
        if (!IsActive() || !IsInteractable())
            return;
        DoStateTransition(SelectionState::Pressed, false);
        StartCoroutine(static_cast<System::Object*>(OnFinishSubmit()));
    }

    System::Collections::IEnumerator* Button::OnFinishSubmit()
    {
        float fadeTime = m_Colors.m_FadeDuration;
        float elapsedTime = 0.0F;
        while (elapsedTime < fadeTime)
        {
            elapsedTime += Time::get_unscaledDeltaTime();
            co_yield nullptr;
        }
        DoStateTransition(m_SelectionState, false);
    }

    void RegisterButtonClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ButtonClickedEvent>(image, nameSpace, "ButtonClickedEvent");
        Vu2Rid::RegisterClass<Button>(image, nameSpace, "Button");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::ButtonClickedEvent) { c.Flags(kVu2RidTypeSerializable); }
VU2RID_DESCRIBE(ZuvevEngine::UI::Button)
{
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_OnClick), "onClick");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_onClick);
    VU2RID_METHOD(set_onClick);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_PRIVATE_METHOD(Press);
    VU2RID_PRIVATE_METHOD(OnFinishSubmit);
    c.Implements<ZuvevEngine::EventSystems::IPointerClickHandler>();
    c.Implements<ZuvevEngine::EventSystems::ISubmitHandler>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Button");
}
