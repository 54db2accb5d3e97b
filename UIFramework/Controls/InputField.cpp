// InputField: the data model, the content-type presets and the validation
// of one character; the class's registration.
#include "UIFramework/Controls/InputField.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "Platform/ManagedRuntime/Vu2RidChar.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/Utility/SetPropertyUtility.h"
#include "UIFramework/Layout/NestedEnums.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        // The other characters an address's local part may hold.
        constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";

        bool IsAsciiLetterOrDigit(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }
        bool Contains(std::u16string_view text, char16_t c) { return text.find(c) != std::u16string_view::npos; }
    }

    void InputField::Ctor()
    {
        m_AsteriskChar = u'*';
        m_CaretColor = Color(50.0F / 255.0F, 50.0F / 255.0F, 50.0F / 255.0F, 1.0F);
        m_SelectionColor = Color(168.0F / 255.0F, 206.0F / 255.0F, 1.0F, 192.0F / 255.0F);
        m_CaretBlinkRate = 0.85F;
        m_CaretWidth = 1;
        m_Text = System::String::get_Empty();
        m_OriginalText = System::String::get_Empty();
        m_OnEndEdit = Vu2Rid::New<SubmitEvent>();
        m_OnValueChanged = Vu2Rid::New<OnChangeEvent>();
        m_ProcessingEvent = Vu2Rid::New<Event>();
        m_MarkGeometryAsDirtyCallback = Vu2Rid::NewDelegate<DirtyCallback, &InputField::MarkGeometryAsDirty>(this);
        m_UpdateLabelCallback = Vu2Rid::NewDelegate<DirtyCallback, &InputField::UpdateLabel>(this);
        Super::Ctor();
    }

    System::String* InputField::get_text()
    {
        if (m_Keyboard != nullptr && m_Keyboard->get_active() && IsOnScreenKeyboardPlatform())
        {
            EventSystems::EventSystem* current = EventSystems::EventSystem::get_current();
            if (ObjectRef<EventSystems::EventSystem>(current) &&
                ObjectRef<GameObject>(current->get_currentSelectedGameObject()) == ObjectRef<GameObject>(get_gameObject()))
                return m_Keyboard->TextEquals(m_Text) ? m_Text : m_Keyboard->get_text();
        }
        return m_Text;
    }

    void InputField::set_text(System::String* value)
    {
        if (value == nullptr)
            value = System::String::get_Empty();
        if (System::String::Equals(get_text(), value))
            return;
        m_Text = value;
        if (m_Keyboard != nullptr)
            m_Keyboard->set_text(m_Text);
        // Both ends of the selection stay inside the new text, so that copy,
        // cut and delete never read past it.
        int32_t length = m_Text->get_Length();
        if (m_CaretPosition > length || m_CaretSelectPosition > length)
        {
            m_CaretPosition = Mathf::Clamp(m_CaretPosition, 0, length);
            m_CaretSelectPosition = Mathf::Clamp(m_CaretSelectPosition, 0, length);
        }
        SendOnValueChanged();
        UpdateLabel();
    }

    void InputField::set_caretBlinkRate(float value)
    {
        if (m_CaretBlinkRate == value)
            return;
        m_CaretBlinkRate = value;
        if (m_AllowInput)
            SetCaretActive();
    }

    void InputField::set_caretWidth(int32_t value)
    {
        if (m_CaretWidth == value)
            return;
        m_CaretWidth = value;
        MarkGeometryAsDirty();
    }

    Color InputField::get_caretColor()
    {
        if (m_CustomCaretColor || !m_TextComponent)
            return m_CaretColor;
        return m_TextComponent->get_color();
    }

    void InputField::set_caretColor(Color value)
    {
        if (SetPropertyUtility::SetColor(m_CaretColor, value))
            MarkGeometryAsDirty();
    }

    void InputField::set_customCaretColor(bool value)
    {
        if (m_CustomCaretColor == value)
            return;
        m_CustomCaretColor = value;
        MarkGeometryAsDirty();
    }

    void InputField::set_selectionColor(Color value)
    {
        if (SetPropertyUtility::SetColor(m_SelectionColor, value))
            MarkGeometryAsDirty();
    }

    void InputField::set_characterLimit(int32_t value)
    {
        value = value < 0 ? 0 : value;
        if (m_CharacterLimit == value)
            return;
        m_CharacterLimit = value;
        UpdateLabel();
    }

    void InputField::set_contentType(ContentType value)
    {
        if (m_ContentType == value)
            return;
        m_ContentType = value;
        EnforceContentType();
    }

    void InputField::set_lineType(LineType value)
    {
        if (m_LineType == value)
            return;
        m_LineType = value;
        if (m_ContentType != ContentType::Standard && m_ContentType != ContentType::Autocorrected)
            m_ContentType = ContentType::Custom;
    }

    void InputField::set_inputType(InputType value)
    {
        if (m_InputType == value)
            return;
        m_InputType = value;
        m_ContentType = ContentType::Custom;
    }

    void InputField::set_keyboardType(TouchScreenKeyboardType value)
    {
        if (m_KeyboardType == value)
            return;
        m_KeyboardType = value;
        m_ContentType = ContentType::Custom;
    }

    void InputField::set_characterValidation(CharacterValidation value)
    {
        if (m_CharacterValidation == value)
            return;
        m_CharacterValidation = value;
        m_ContentType = ContentType::Custom;
    }

    void InputField::set_asteriskChar(char16_t value)
    {
        if (m_AsteriskChar == value)
            return;
        m_AsteriskChar = value;
        UpdateLabel();
    }

    void InputField::EnforceContentType()
    {
        struct Preset
        {
            bool singleLine;
            InputType input;
            TouchScreenKeyboardType keyboard;
            CharacterValidation validation;
        };
        using K = TouchScreenKeyboardType;
        using V = CharacterValidation;
        static constexpr Preset kPresets[] = {
            {false, InputType::Standard, K::Default, V::None},
            {false, InputType::AutoCorrect, K::Default, V::None},
            {true, InputType::Standard, K::NumberPad, V::Integer},
            {true, InputType::Standard, K::NumbersAndPunctuation, V::Decimal},
            {true, InputType::Standard, K::ASCIICapable, V::Alphanumeric},
            {true, InputType::Standard, K::Default, V::Name},
            {true, InputType::Standard, K::EmailAddress, V::EmailAddress},
            {true, InputType::Password, K::Default, V::None},
            {true, InputType::Password, K::NumberPad, V::Integer},
        };
        int32_t index = static_cast<int32_t>(m_ContentType);
        if (index < 0 || index >= static_cast<int32_t>(sizeof(kPresets) / sizeof(kPresets[0])))
            return;  // custom (or a stored value outside the presets): nothing is enforced
        const Preset& preset = kPresets[index];
        if (preset.singleLine)
            m_LineType = LineType::SingleLine;
        m_InputType = preset.input;
        m_KeyboardType = preset.keyboard;
        m_CharacterValidation = preset.validation;
    }

    void InputField::SendOnValueChanged()
    {
        if (m_OnValueChanged != nullptr)
            m_OnValueChanged->Invoke(get_text());
    }

    void InputField::SendOnSubmit()
    {
        if (m_OnEndEdit != nullptr)
            m_OnEndEdit->Invoke(m_Text);
    }

    char16_t InputField::Validate(System::String* text, int32_t pos, char16_t ch)
    {
        return ValidateText(text != nullptr ? text->View() : std::u16string_view(), pos, ch);
    }

    char16_t InputField::ValidateText(std::u16string_view text, int32_t pos, char16_t ch)
    {
        if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
            return ch;
        return ValidateCharacter(text, pos, ch);
    }

    char16_t InputField::ValidateCharacter(std::u16string_view text, int32_t pos, char16_t ch)
    {
        const int32_t length = static_cast<int32_t>(text.size());
        switch (m_CharacterValidation)
        {
            case CharacterValidation::Integer:
            case CharacterValidation::Decimal:
            {
                if (pos == 0 && length > 0 && text[0] == u'-')
                    return 0;  // nothing before a minus sign
                if (ch >= u'0' && ch <= u'9')
                    return ch;
                if (ch == u'-' && (pos == 0 || m_CaretPosition == 0 || m_CaretSelectPosition == 0))
                    return ch;
                if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !Contains(text, u'.'))
                    return ch;
                return 0;
            }
            case CharacterValidation::Alphanumeric:
                return IsAsciiLetterOrDigit(ch) ? ch : 0;
            case CharacterValidation::Name:
            case CharacterValidation::EmailAddress:
                break;
            default:
                return ch;
        }
        const char16_t previous = length > 0 ? text[Mathf::Clamp(pos, 0, length - 1)] : u' ';
        const char16_t next = length > 0 ? text[Mathf::Clamp(pos + 1, 0, length - 1)] : u'\n';
        if (m_CharacterValidation == CharacterValidation::Name)
        {
            if (System::Char::IsLetter(ch))
            {
                if (System::Char::IsLower(ch) && previous == u' ')
                    return System::Char::ToUpper(ch);
                if (System::Char::IsUpper(ch) && previous != u' ' && previous != u'\'')
                    return System::Char::ToLower(ch);
                return ch;
            }
            if (ch == u'\'')
                return previous != u' ' && previous != u'\'' && next != u'\'' && !Contains(text, u'\'') ? ch : 0;
            if (ch == u' ')
                return previous != u' ' && previous != u'\'' && next != u' ' && next != u'\'' ? ch : 0;
            return 0;
        }
        if (IsAsciiLetterOrDigit(ch))
            return ch;
        if (ch == u'@' && !Contains(text, u'@'))
            return ch;
        if (Contains(kEmailSpecialCharacters, ch))
            return ch;
        if (ch == u'.' && previous != u'.' && next != u'.')
            return ch;
        return 0;
    }

    char16_t InputField::CheckCharacter(System::String* text, int32_t pos, char16_t ch)
    {
        if (m_OnValidateInput != nullptr)
            return m_OnValidateInput->Invoke(text, pos, ch);
        if (m_CharacterValidation != CharacterValidation::None)
            return Validate(text, pos, ch);
        return ch;
    }

    System::String* InputField::CompositionString()
    {
        // No input method composes in place beside an on-screen keyboard;
        // not asking there spares a new string at every read.
        if (IsOnScreenKeyboardPlatform())
            return nullptr;
        return Input::get_compositionString();
    }

    int32_t InputField::CompositionLength()
    {
        System::String* composition = CompositionString();
        return composition != nullptr ? composition->get_Length() : 0;
    }

    void InputField::set_caretPositionInternal(int32_t value)
    {
        m_CaretPosition = Mathf::Clamp(value, 0, get_text()->get_Length());
    }

    void InputField::set_caretSelectPositionInternal(int32_t value)
    {
        m_CaretSelectPosition = Mathf::Clamp(value, 0, get_text()->get_Length());
    }

    void RegisterInputFieldClasses(Vu2RidImage* image, const char* nameSpace)
    {
        typedef InputField F;
        Vu2RidClass* contentType = Vu2Rid::RegisterEnum<F::ContentType>(
            image, nameSpace, "ContentType",
            {{"Standard", F::ContentType::Standard}, {"Autocorrected", F::ContentType::Autocorrected},
             {"IntegerNumber", F::ContentType::IntegerNumber}, {"DecimalNumber", F::ContentType::DecimalNumber},
             {"Alphanumeric", F::ContentType::Alphanumeric}, {"Name", F::ContentType::Name}, {"EmailAddress", F::ContentType::EmailAddress},
             {"Password", F::ContentType::Password}, {"Pin", F::ContentType::Pin}, {"Custom", F::ContentType::Custom}});
        Vu2RidClass* inputType = Vu2Rid::RegisterEnum<F::InputType>(
            image, nameSpace, "InputType",
            {{"Standard", F::InputType::Standard}, {"AutoCorrect", F::InputType::AutoCorrect}, {"Password", F::InputType::Password}});
        Vu2RidClass* validation = Vu2Rid::RegisterEnum<F::CharacterValidation>(
            image, nameSpace, "CharacterValidation",
            {{"None", F::CharacterValidation::None}, {"Integer", F::CharacterValidation::Integer}, {"Decimal", F::CharacterValidation::Decimal},
             {"Alphanumeric", F::CharacterValidation::Alphanumeric}, {"Name", F::CharacterValidation::Name},
             {"EmailAddress", F::CharacterValidation::EmailAddress}});
        Vu2RidClass* lineType = Vu2Rid::RegisterEnum<F::LineType>(
            image, nameSpace, "LineType",
            {{"SingleLine", F::LineType::SingleLine}, {"MultiLineSubmit", F::LineType::MultiLineSubmit},
             {"MultiLineNewline", F::LineType::MultiLineNewline}});
        Vu2RidClass* editState =
            Vu2Rid::RegisterEnum<F::EditState>(image, nameSpace, "EditState", {{"Continue", F::EditState::Continue}, {"Finish", F::EditState::Finish}});
        Vu2Rid::RegisterClass<F::SubmitEvent>(image, nameSpace, "SubmitEvent");
        Vu2Rid::RegisterClass<F::OnChangeEvent>(image, nameSpace, "OnChangeEvent");
        Vu2Rid::RegisterClass<F::OnValidateInput>(image, nameSpace, "OnValidateInput");
        Vu2Rid::RegisterClass<F>(image, nameSpace, "InputField");
        NestIn<F>({contentType, inputType, validation, lineType, editState});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::InputField::SubmitEvent)
{
    c.NestedIn<ZuvevEngine::UI::InputField>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::InputField::OnChangeEvent)
{
    c.NestedIn<ZuvevEngine::UI::InputField>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::InputField::OnValidateInput) { c.NestedIn<ZuvevEngine::UI::InputField>(); }
VU2RID_DESCRIBE(ZuvevEngine::UI::InputField)
{
    Stored(VU2RID_PRIVATE_FIELD(m_TextComponent), "text");
    Stored(VU2RID_PRIVATE_FIELD(m_Placeholder));
    Stored(VU2RID_PRIVATE_FIELD(m_ContentType));
    Stored(VU2RID_PRIVATE_FIELD(m_InputType), "inputType");
    Stored(VU2RID_PRIVATE_FIELD(m_AsteriskChar), "asteriskChar");
    Stored(VU2RID_PRIVATE_FIELD(m_KeyboardType), "keyboardType");
    Stored(VU2RID_PRIVATE_FIELD(m_LineType));
    Stored(VU2RID_PRIVATE_FIELD(m_HideMobileInput), "hideMobileInput");
    Stored(VU2RID_PRIVATE_FIELD(m_CharacterValidation), "validation");
    Stored(VU2RID_PRIVATE_FIELD(m_CharacterLimit), "characterLimit");
    Stored(VU2RID_PRIVATE_FIELD(m_OnEndEdit));
    Stored(VU2RID_PRIVATE_FIELD(m_OnValueChanged), "onValueChange", "m_OnValueChange");
    Stored(VU2RID_PRIVATE_FIELD(m_OnValidateInput), "onValidateInput");
    Stored(VU2RID_PRIVATE_FIELD(m_CaretColor));
    Stored(VU2RID_PRIVATE_FIELD(m_CustomCaretColor));
    Stored(VU2RID_PRIVATE_FIELD(m_SelectionColor), "selectionColor");
    Stored(VU2RID_PRIVATE_FIELD(m_Text), "mValue");
    Stored(VU2RID_PRIVATE_FIELD(m_CaretBlinkRate));
    Stored(VU2RID_PRIVATE_FIELD(m_CaretWidth));
    Stored(VU2RID_PRIVATE_FIELD(m_ReadOnly));
    VU2RID_PRIVATE_FIELD(m_Keyboard);
    VU2RID_PRIVATE_FIELD(m_CaretPosition);
    VU2RID_PRIVATE_FIELD(m_CaretSelectPosition);
    VU2RID_PRIVATE_FIELD(caretRectTrans);
    VU2RID_PRIVATE_FIELD(m_CursorVerts);
    VU2RID_PRIVATE_FIELD(m_InputTextCache);
    VU2RID_PRIVATE_FIELD(m_CachedInputRenderer);
    VU2RID_PRIVATE_FIELD(m_PreventFontCallback);
    VU2RID_PRIVATE_FIELD(m_Mesh);
    VU2RID_PRIVATE_FIELD(m_AllowInput);
    VU2RID_PRIVATE_FIELD(m_ShouldActivateNextUpdate);
    VU2RID_PRIVATE_FIELD(m_UpdateDrag);
    VU2RID_PRIVATE_FIELD(m_DragPositionOutOfBounds);
    VU2RID_PRIVATE_FIELD(m_CaretVisible);
    VU2RID_PRIVATE_FIELD(m_BlinkCoroutine);
    VU2RID_PRIVATE_FIELD(m_BlinkStartTime);
    VU2RID_PRIVATE_FIELD(m_DrawStart);
    VU2RID_PRIVATE_FIELD(m_DrawEnd);
    VU2RID_PRIVATE_FIELD(m_DragCoroutine);
    VU2RID_PRIVATE_FIELD(m_OriginalText);
    VU2RID_PRIVATE_FIELD(m_WasCanceled);
    VU2RID_PRIVATE_FIELD(m_HasDoneFocusTransition);
    VU2RID_PRIVATE_FIELD(m_ProcessingEvent);
    VU2RID_PRIVATE_FIELD(m_MarkGeometryAsDirtyCallback);
    VU2RID_PRIVATE_FIELD(m_UpdateLabelCallback);
    VU2RID_PRIVATE_FIELD(m_MultiLineDragWait);
    VU2RID_PRIVATE_FIELD(m_SingleLineDragWait);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(set_text);
    VU2RID_METHOD(get_isFocused);
    VU2RID_METHOD(get_caretBlinkRate);
    VU2RID_METHOD(set_caretBlinkRate);
    VU2RID_METHOD(get_caretWidth);
    VU2RID_METHOD(set_caretWidth);
    VU2RID_METHOD(get_textComponent);
    VU2RID_METHOD(get_placeholder);
    VU2RID_METHOD(get_caretColor);
    VU2RID_METHOD(set_caretColor);
    VU2RID_METHOD(get_customCaretColor);
    VU2RID_METHOD(set_customCaretColor);
    VU2RID_METHOD(get_selectionColor);
    VU2RID_METHOD(set_selectionColor);
    VU2RID_METHOD(get_onEndEdit);
    VU2RID_METHOD(set_onEndEdit);
    VU2RID_METHOD(get_onValueChanged);
    VU2RID_METHOD(set_onValueChanged);
    VU2RID_METHOD(get_onValueChange);
    VU2RID_METHOD(set_onValueChange);
    VU2RID_METHOD(get_onValidateInput);
    VU2RID_METHOD(set_onValidateInput);
    VU2RID_METHOD(get_characterLimit);
    VU2RID_METHOD(set_characterLimit);
    VU2RID_METHOD(get_contentType);
    VU2RID_METHOD(set_contentType);
    VU2RID_METHOD(get_lineType);
    VU2RID_METHOD(set_lineType);
    VU2RID_METHOD(get_inputType);
    VU2RID_METHOD(set_inputType);
    VU2RID_METHOD(get_keyboardType);
    VU2RID_METHOD(set_keyboardType);
    VU2RID_METHOD(get_characterValidation);
    VU2RID_METHOD(set_characterValidation);
    VU2RID_METHOD(get_readOnly);
    VU2RID_METHOD(set_readOnly);
    VU2RID_METHOD(get_multiLine);
    VU2RID_METHOD(get_asteriskChar);
    VU2RID_METHOD(set_asteriskChar);
    VU2RID_METHOD(get_wasCanceled);
    VU2RID_METHOD(SendOnValueChanged);
    VU2RID_METHOD(SendOnSubmit);
    VU2RID_METHOD(Validate);
    VU2RID_METHOD(get_clipboard);
    VU2RID_METHOD(set_clipboard);
    VU2RID_METHOD(get_caretPosition);
    VU2RID_METHOD(set_caretPosition);
    VU2RID_METHOD(get_selectionAnchorPosition);
    VU2RID_METHOD(set_selectionAnchorPosition);
    VU2RID_METHOD(get_selectionFocusPosition);
    VU2RID_METHOD(set_selectionFocusPosition);
    VU2RID_VIRTUAL(OnUpdateSelected);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnEndDrag);
    VU2RID_METHOD(ProcessEvent);
    VU2RID_METHOD(KeyPressed);
    VU2RID_METHOD(SelectAll);
    VU2RID_METHOD(MoveTextStart);
    VU2RID_METHOD(MoveTextEnd);
    c.Virtual<static_cast<void (Self::*)(System::String*)>(&Self::Append)>("Append");
    c.Virtual<static_cast<void (Self::*)(char16_t)>(&Self::Append)>("Append");
    VU2RID_METHOD(ScreenToLocal);
    VU2RID_METHOD(UpdateLabel);
    VU2RID_METHOD(ForceLabelUpdate);
    VU2RID_METHOD(MarkGeometryAsDirty);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_METHOD(CaretBlink);
    VU2RID_METHOD(get_shouldHideMobileInput);
    VU2RID_METHOD(set_shouldHideMobileInput);
    VU2RID_METHOD(ActivateInputField);
    VU2RID_METHOD(DeactivateInputField);
    VU2RID_VIRTUAL(OnSelect);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnDeselect);
    VU2RID_VIRTUAL(DoStateTransition);
    VU2RID_METHOD(OnFocus);
    VU2RID_VIRTUAL(LateUpdate);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_PRIVATE_METHOD(EnforceContentType);
    VU2RID_PRIVATE_METHOD(MouseDragOutsideRect);
    VU2RID_PRIVATE_METHOD(SetCaretVisible);
    VU2RID_PRIVATE_METHOD(SetCaretActive);
    VU2RID_PRIVATE_METHOD(ActivateInputFieldInternal);
    c.Implements<ZuvevEngine::EventSystems::IUpdateSelectedHandler>();
    c.Implements<ZuvevEngine::EventSystems::IBeginDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IEndDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerClickHandler>();
    c.Implements<ZuvevEngine::EventSystems::ISubmitHandler>();
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Input Field");
}
