// InputField: focus, activation and the on-screen keyboard. Activation waits
// for the next late update; with an on-screen keyboard the late update then
// copies the keyboard's text into the field once a frame, through the same
// check and limit as typed text, until Done, Cancel or the keyboard's
// disappearance ends the edit.
#include <string>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/EventSystem/EventSystem.h"

namespace ZuvevEngine::UI
{
    bool InputField::get_shouldHideMobileInput()
    {
        switch (Application::get_platform())
        {
            case 8: case 11: case 22: case 23: case 31:
                return m_HideMobileInput;
            default:
                return true;
        }
    }

    void InputField::set_shouldHideMobileInput(bool value) { m_HideMobileInput = value; }

    void InputField::OnEnable()
    {
        Super::OnEnable();
        if (m_Text == nullptr)
            m_Text = System::String::get_Empty();
        m_DrawStart = 0;
        m_DrawEnd = m_Text->get_Length();
        if (m_CachedInputRenderer)
            m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), Texture2D::get_whiteTexture());
        if (m_TextComponent)
        {
            m_TextComponent->RegisterDirtyVerticesCallback(m_MarkGeometryAsDirtyCallback);
            m_TextComponent->RegisterDirtyVerticesCallback(m_UpdateLabelCallback);
            UpdateLabel();
        }
    }

    void InputField::OnDisable()
    {
        m_BlinkCoroutine = nullptr;
        DeactivateInputField();
        if (m_TextComponent)
        {
            m_TextComponent->UnregisterDirtyVerticesCallback(m_MarkGeometryAsDirtyCallback);
            m_TextComponent->UnregisterDirtyVerticesCallback(m_UpdateLabelCallback);
        }
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
        if (m_CachedInputRenderer)
            m_CachedInputRenderer->Clear();
        if (m_Mesh)
            Object::DestroyImmediate(m_Mesh.Get(), false);
        m_Mesh = nullptr;
        Super::OnDisable();
    }

    void InputField::ActivateInputField()
    {
        if (!m_TextComponent || !ObjectRef<Font>(m_TextComponent->get_font()) || !IsActive() || !IsInteractable())
            return;
        if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active())
        {
            m_Keyboard->set_active(true);
            m_Keyboard->set_text(m_Text);
            return;
        }
        m_ShouldActivateNextUpdate = true;
    }

    void InputField::ActivateInputFieldInternal()
    {
        EventSystems::EventSystem* current = EventSystems::EventSystem::get_current();
        if (ObjectRef<EventSystems::EventSystem>(current) &&
            ObjectRef<GameObject>(current->get_currentSelectedGameObject()) != ObjectRef<GameObject>(get_gameObject()))
            current->SetSelectedGameObject(get_gameObject(), current->get_baseEventDataCache());

        if (IsOnScreenKeyboardPlatform())
        {
            if (Input::get_touchSupported())
                TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
            if (m_InputType == InputType::Password)
                m_Keyboard = TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true);
            else
                m_Keyboard = TouchScreenKeyboard::Open(m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect, get_multiLine());
            MoveTextEnd(false);
        }
        else
        {
            Input::set_imeCompositionMode(IMECompositionMode::On);
            OnFocus();
        }
        m_AllowInput = true;
        m_OriginalText = get_text();
        m_WasCanceled = false;
        SetCaretVisible();
        UpdateLabel();
    }

    void InputField::OnSelect(EventSystems::BaseEventData* eventData)
    {
        Super::OnSelect(eventData);
        if (Application::get_platform() != 31)
            ActivateInputField();
    }

    void InputField::OnPointerClick(EventSystems::PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left)
            return;
        ActivateInputField();
    }

    void InputField::OnSubmit(EventSystems::BaseEventData* eventData)
    {
        if (!IsActive() || !IsInteractable())
            return;
        if (!get_isFocused())
            m_ShouldActivateNextUpdate = true;
    }

    void InputField::OnDeselect(EventSystems::BaseEventData* eventData)
    {
        DeactivateInputField();
        Super::OnDeselect(eventData);
    }

    void InputField::DoStateTransition(SelectionState state, bool instant)
    {
        if (m_HasDoneFocusTransition)
            state = SelectionState::Highlighted;
        else if (state == SelectionState::Pressed)
            m_HasDoneFocusTransition = true;
        Super::DoStateTransition(state, instant);
    }

    void InputField::DeactivateInputField()
    {
        if (!m_AllowInput)
            return;
        m_HasDoneFocusTransition = false;
        m_AllowInput = false;
        if (m_Placeholder)
            m_Placeholder->set_enabled(System::String::IsNullOrEmpty(m_Text));
        if (m_TextComponent && IsInteractable())
        {
            if (m_WasCanceled)
                set_text(m_OriginalText);
            if (m_Keyboard != nullptr)
            {
                m_Keyboard->set_active(false);
                m_Keyboard = nullptr;
            }
            m_CaretPosition = 0;
            m_CaretSelectPosition = 0;
            SendOnSubmit();
            Input::set_imeCompositionMode(IMECompositionMode::Auto);
        }
        MarkGeometryAsDirty();
    }

    bool InputField::TakeKeyboardText(System::String* keyboardText)
    {
        // Rebuilt from empty, each character checked at the end of what was
        // kept so far. Without a callback the check reads a view of the
        // characters kept, so the text is made once at the end.
        std::u16string kept;
        kept.reserve(static_cast<size_t>(keyboardText->get_Length()));
        m_Text = System::String::get_Empty();
        const bool validates = m_CharacterValidation != CharacterValidation::None && get_enabled();
        for (int32_t i = 0; i < keyboardText->get_Length(); ++i)
        {
            char16_t c = keyboardText->Chars()[i];
            if (c == u'\r' || c == 3)
                c = u'\n';
            if (m_OnValidateInput != nullptr)
                c = m_OnValidateInput->Invoke(System::String::New(kept), static_cast<int32_t>(kept.size()), c);
            else if (validates)
                c = ValidateCharacter(kept, static_cast<int32_t>(kept.size()), c);
            if (m_LineType == LineType::MultiLineSubmit && c == u'\n')
            {
                m_Text = System::String::New(kept);
                m_Keyboard->set_text(m_Text);
                OnDeselect(nullptr);
                return false;
            }
            if (c != 0)
                kept.push_back(c);
        }
        if (m_CharacterLimit > 0 && static_cast<int32_t>(kept.size()) > m_CharacterLimit)
            kept.resize(static_cast<size_t>(m_CharacterLimit));
        m_Text = kept.size() == static_cast<size_t>(keyboardText->get_Length()) && keyboardText->View() == kept ? keyboardText
                                                                                                               : System::String::New(kept);
        int32_t length = m_Text->get_Length();
        m_CaretPosition = length;
        m_CaretSelectPosition = length;
        if (m_Text != keyboardText)
            m_Keyboard->set_text(m_Text);
        // The keyboard holds m_Text now, which is what text answers.
        if (m_OnValueChanged != nullptr)
            m_OnValueChanged->Invoke(m_Text);
        UpdateLabel();
        return true;
    }

    void InputField::LateUpdate()
    {
        if (m_ShouldActivateNextUpdate)
        {
            m_ShouldActivateNextUpdate = false;
            if (!get_isFocused())
            {
                ActivateInputFieldInternal();
                return;
            }
        }
        if (InPlaceEditing() || !get_isFocused())
            return;
        AssignPositioningIfNeeded();

        if (m_Keyboard == nullptr || !m_Keyboard->get_active())
        {
            if (m_Keyboard != nullptr)
            {
                // What was typed in the keyboard's last frame goes through
                // the same check and limit as the rest.
                if (!m_ReadOnly && !m_Keyboard->TextEquals(m_Text) && !TakeKeyboardText(m_Keyboard->get_text()))
                    return;
                if (m_Keyboard != nullptr && m_Keyboard->get_wasCanceled())
                    m_WasCanceled = true;
            }
            OnDeselect(nullptr);
            return;
        }

        // The keyboard's text is read only when it changed: a frame with
        // nothing typed allocates nothing.
        if (!m_Keyboard->TextEquals(m_Text))
        {
            if (m_ReadOnly)
                m_Keyboard->set_text(m_Text);
            else if (!TakeKeyboardText(m_Keyboard->get_text()))
                return;
        }
        if (m_Keyboard->get_done())
        {
            if (m_Keyboard->get_wasCanceled())
                m_WasCanceled = true;
            OnDeselect(nullptr);
        }
    }
}
