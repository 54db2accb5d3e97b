#pragma once
// ZuvevEngine.UI.InputField: a selectable that holds a single-line or
// multi-line text value. It enforces its content type's preset and the
// per-character validation, writes the visible part of the processed text
// into the Text component it drives (and shows a placeholder while empty),
// and draws the caret and the selection highlight into a caret object of its
// own beside the text.
//
// Where the platform has an on-screen keyboard (this player), focusing the
// field opens a TouchScreenKeyboard and the late update copies what was typed
// into the field once a frame, through the same validation and limit. On
// other platforms the field edits in place from the GUI event queue, with the
// clipboard and mouse selection.
//
// The operations live in one file per role: InputField.cpp (data model,
// presets, validation), InputFieldEditing.cpp, InputFieldLabel.cpp and
// InputFieldKeyboard.cpp (focus and the keyboard). Main thread.

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/Input/TouchScreenKeyboard.h"
#include "EngineScriptingAPI/Text/TextGenerator.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Text/Text.h"

namespace ZuvevEngine::UI
{
    class InputField : public Selectable
    {
        VU2RID_CLASS(InputField, Selectable)
    public:
        enum class ContentType : int32_t
        {
            Standard = 0,
            Autocorrected = 1,
            IntegerNumber = 2,
            DecimalNumber = 3,
            Alphanumeric = 4,
            Name = 5,
            EmailAddress = 6,
            Password = 7,
            Pin = 8,
            Custom = 9,
        };
        enum class InputType : int32_t
        {
            Standard = 0,
            AutoCorrect = 1,
            Password = 2,
        };
        enum class CharacterValidation : int32_t
        {
            None = 0,
            Integer = 1,
            Decimal = 2,
            Alphanumeric = 3,
            Name = 4,
            EmailAddress = 5,
        };
        enum class LineType : int32_t
        {
            SingleLine = 0,
            MultiLineSubmit = 1,
            MultiLineNewline = 2,
        };
        // The result of one key.
        enum class EditState : int32_t
        {
            Continue = 0,
            Finish = 1,
        };

        // Raised with the text when editing ends.
        class SubmitEvent : public Events::ZuvevEvent<System::String*>
        {
            VU2RID_CLASS(SubmitEvent, Events::ZuvevEvent<System::String*>)
        };
        // Raised with the text after every change.
        class OnChangeEvent : public Events::ZuvevEvent<System::String*>
        {
            VU2RID_CLASS(OnChangeEvent, Events::ZuvevEvent<System::String*>)
        };
        // (text, index of the new character, the character): the character to
        // add, or 0 to refuse it.
        class OnValidateInput : public Vu2Rid::DelegateOf<char16_t(System::String*, int32_t, char16_t)>
        {
            VU2RID_CLASS(OnValidateInput, Vu2Rid::DelegateOf<char16_t(System::String*, int32_t, char16_t)>)
        };
        typedef System::Action<> DirtyCallback;

        // The name of the select-all command of validate and execute command events.
        static constexpr const char16_t* kSelectAllCommand = u"SelectAll";
        // The caret object's name is the field's object's name and this.
        static constexpr const char* kCaretSuffix = " Caret";

        // Stored, in this order (former names in the description).
        ObjectRef<Text> m_TextComponent;
        ObjectRef<Graphic> m_Placeholder;
        ContentType m_ContentType;
        InputType m_InputType;
        char16_t m_AsteriskChar;
        TouchScreenKeyboardType m_KeyboardType;
        LineType m_LineType;
        bool m_HideMobileInput;
        CharacterValidation m_CharacterValidation;
        int32_t m_CharacterLimit;
        SubmitEvent* m_OnEndEdit;
        OnChangeEvent* m_OnValueChanged;
        OnValidateInput* m_OnValidateInput;
        Color m_CaretColor;
        bool m_CustomCaretColor;
        Color m_SelectionColor;
        System::String* m_Text;
        float m_CaretBlinkRate;
        int32_t m_CaretWidth;
        bool m_ReadOnly;

        // Run time.
        TouchScreenKeyboard* m_Keyboard;
        // The selection anchor and focus (the caret), indexes into m_Text.
        int32_t m_CaretPosition;
        int32_t m_CaretSelectPosition;
        ObjectRef<RectTransform> caretRectTrans;
        Vu2Rid::ArrayOf<UIVertex> m_CursorVerts;
        TextGenerator* m_InputTextCache;
        ObjectRef<CanvasRenderer> m_CachedInputRenderer;
        bool m_PreventFontCallback;
        ObjectRef<Mesh> m_Mesh;
        bool m_AllowInput;
        bool m_ShouldActivateNextUpdate;
        bool m_UpdateDrag;
        bool m_DragPositionOutOfBounds;
        bool m_CaretVisible;
        Coroutine* m_BlinkCoroutine;
        float m_BlinkStartTime;
        int32_t m_DrawStart;
        int32_t m_DrawEnd;
        Coroutine* m_DragCoroutine;
        System::String* m_OriginalText;
        bool m_WasCanceled;
        bool m_HasDoneFocusTransition;
        Event* m_ProcessingEvent;
        // The text component's dirty-vertices callbacks, made once.
        DirtyCallback* m_MarkGeometryAsDirtyCallback;
        DirtyCallback* m_UpdateLabelCallback;
        // The drag's waits, made once.
        WaitForSeconds* m_MultiLineDragWait;
        WaitForSeconds* m_SingleLineDragWait;

        // Where a word jump stops.
        static constexpr char16_t kSeparators[3] = {u' ', u'.', u','};

        // InputField.cpp: the data model.
        void Ctor();

        // The keyboard's text while it edits this field, else m_Text.
        System::String* get_text();
        // Not validated nor cut to the limit; the selection is clamped to it.
        void set_text(System::String* value);
        bool get_isFocused() { return m_AllowInput; }
        float get_caretBlinkRate() { return m_CaretBlinkRate; }
        void set_caretBlinkRate(float value);
        int32_t get_caretWidth() { return m_CaretWidth; }
        void set_caretWidth(int32_t value);
        Text* get_textComponent() { return m_TextComponent.Get(); }
        Graphic* get_placeholder() { return m_Placeholder.Get(); }
        Color get_caretColor();
        void set_caretColor(Color value);
        bool get_customCaretColor() { return m_CustomCaretColor; }
        void set_customCaretColor(bool value);
        Color get_selectionColor() { return m_SelectionColor; }
        void set_selectionColor(Color value);
        SubmitEvent* get_onEndEdit() { return m_OnEndEdit; }
        void set_onEndEdit(SubmitEvent* value) { m_OnEndEdit = value; }
        OnChangeEvent* get_onValueChanged() { return m_OnValueChanged; }
        void set_onValueChanged(OnChangeEvent* value) { m_OnValueChanged = value; }
        // Obsolete: "onValueChange has been renamed to onValueChanged".
        OnChangeEvent* get_onValueChange() { return m_OnValueChanged; }
        void set_onValueChange(OnChangeEvent* value) { m_OnValueChanged = value; }
        OnValidateInput* get_onValidateInput() { return m_OnValidateInput; }
        void set_onValidateInput(OnValidateInput* value) { m_OnValidateInput = value; }
        int32_t get_characterLimit() { return m_CharacterLimit; }
        // Raised to at least 0 (0: unlimited).
        void set_characterLimit(int32_t value);
        ContentType get_contentType() { return m_ContentType; }
        void set_contentType(ContentType value);
        LineType get_lineType() { return m_LineType; }
        void set_lineType(LineType value);
        InputType get_inputType() { return m_InputType; }
        void set_inputType(InputType value);
        TouchScreenKeyboardType get_keyboardType() { return m_KeyboardType; }
        void set_keyboardType(TouchScreenKeyboardType value);
        CharacterValidation get_characterValidation() { return m_CharacterValidation; }
        void set_characterValidation(CharacterValidation value);
        bool get_readOnly() { return m_ReadOnly; }
        void set_readOnly(bool value) { m_ReadOnly = value; }
        bool get_multiLine() { return m_LineType != LineType::SingleLine; }
        char16_t get_asteriskChar() { return m_AsteriskChar; }
        void set_asteriskChar(char16_t value);
        bool get_wasCanceled() { return m_WasCanceled; }

        void SendOnValueChanged();
        void SendOnSubmit();
        // The built-in check of ch at pos of text: the character, changed or
        // as it is, or 0 when refused.
        char16_t Validate(System::String* text, int32_t pos, char16_t ch);

        // InputFieldEditing.cpp: the selection, the edits and the pointer.
        static System::String* get_clipboard();
        static void set_clipboard(System::String* value);
        int32_t get_caretPosition() { return m_CaretSelectPosition + CompositionLength(); }
        void set_caretPosition(int32_t value);
        int32_t get_selectionAnchorPosition() { return m_CaretPosition + CompositionLength(); }
        void set_selectionAnchorPosition(int32_t value);
        int32_t get_selectionFocusPosition() { return m_CaretSelectPosition + CompositionLength(); }
        void set_selectionFocusPosition(int32_t value);

        virtual void OnUpdateSelected(EventSystems::BaseEventData* eventData);
        void OnPointerDown(EventSystems::PointerEventData* eventData) override;
        virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
        virtual void OnDrag(EventSystems::PointerEventData* eventData);
        virtual void OnEndDrag(EventSystems::PointerEventData* eventData);
        void ProcessEvent(Event* e) { KeyPressed(e); }
        EditState KeyPressed(Event* evt);
        void SelectAll();
        void MoveTextStart(bool shift);
        void MoveTextEnd(bool shift);
        virtual void Append(System::String* input);
        virtual void Append(char16_t input);
        Vector2 ScreenToLocal(Vector2 screen);

        // InputFieldLabel.cpp: the label, the caret and the highlight.
        void UpdateLabel();
        void ForceLabelUpdate() { UpdateLabel(); }
        void MarkGeometryAsDirty();
        virtual void Rebuild(CanvasUpdate update);
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}
        System::Collections::IEnumerator* CaretBlink();

        // InputFieldKeyboard.cpp: focus and the on-screen keyboard.
        bool get_shouldHideMobileInput();
        void set_shouldHideMobileInput(bool value);
        void ActivateInputField();
        void DeactivateInputField();
        void OnSelect(EventSystems::BaseEventData* eventData) override;
        virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
        virtual void OnSubmit(EventSystems::BaseEventData* eventData);
        void OnDeselect(EventSystems::BaseEventData* eventData) override;
        void DoStateTransition(SelectionState state, bool instant) override;
        void OnFocus() { SelectAll(); }
        virtual void LateUpdate();
        void OnEnable() override;
        void OnDisable() override;

    private:
        // InputField.cpp.
        void EnforceContentType();
        // The callback when set, else the validation when not 0, else ch.
        char16_t CheckCharacter(System::String* text, int32_t pos, char16_t ch);
        // Validate over a view of the text (no managed text needed).
        char16_t ValidateText(std::u16string_view text, int32_t pos, char16_t ch);
        // The validation's rule alone: for a caller that checked the validation and enabled state once.
        char16_t ValidateCharacter(std::u16string_view text, int32_t pos, char16_t ch);
        bool get_hasSelection() { return get_caretPositionInternal() != get_caretSelectPositionInternal(); }
        int32_t get_caretPositionInternal() { return m_CaretPosition + CompositionLength(); }
        void set_caretPositionInternal(int32_t value);
        int32_t get_caretSelectPositionInternal() { return m_CaretSelectPosition + CompositionLength(); }
        void set_caretSelectPositionInternal(int32_t value);
        // The input method's composition string (null where there is none to ask), and its length.
        static System::String* CompositionString();
        static int32_t CompositionLength();
        static bool IsOnScreenKeyboardPlatform() { return TouchScreenKeyboard::get_isSupported(); }

        // InputFieldEditing.cpp.
        bool MayDrag(EventSystems::PointerEventData* eventData);
        System::Collections::IEnumerator* MouseDragOutsideRect(EventSystems::PointerEventData* eventData);
        System::String* GetSelectedString();
        // Shift moves the focus alone, else both ends.
        void MoveCaretTo(int32_t position, bool shift);
        // Both ends to the larger or the smaller one.
        void CollapseSelection(bool toLarger);
        int32_t FindtNextWordBegin();
        void MoveRight(bool shift, bool ctrl);
        int32_t FindtPrevWordBegin();
        void MoveLeft(bool shift, bool ctrl);
        int32_t DetermineCharacterLine(int32_t charPos, TextGenerator* generator);
        int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
        int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
        void MoveDown(bool shift, bool goToLastChar);
        void MoveUp(bool shift, bool goToFirstChar);
        void Delete();
        void ForwardSpace();
        void Backspace();
        void Insert(char16_t c);
        bool IsValidChar(char16_t c);
        int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator);
        int32_t GetCharacterIndexFromPosition(Vector2 pos);

        // InputFieldLabel.cpp.
        TextGenerator* get_cachedInputTextGenerator();
        static int32_t GetLineStartPosition(TextGenerator* gen, int32_t line);
        static int32_t GetLineEndPosition(TextGenerator* gen, int32_t line);
        void SetDrawRangeToContainCaretPosition(int32_t caretPos);
        void SetCaretVisible();
        void SetCaretActive();
        void UpdateGeometry();
        void AssignPositioningIfNeeded();
        void OnFillVBO(Mesh* vbo);
        void GenerateCaret(VertexHelper* vbo, Vector2 roundingOffset);
        void CreateCursorVerts();
        void GenerateHightlight(VertexHelper* vbo, Vector2 roundingOffset);

        // InputFieldKeyboard.cpp.
        bool InPlaceEditing() { return !IsOnScreenKeyboardPlatform(); }
        void ActivateInputFieldInternal();
        // The keyboard's text through the check, line feeds and limit, into
        // m_Text; false when a return in a submitting field ended the edit.
        bool TakeKeyboardText(System::String* keyboardText);
    };

    void RegisterInputFieldClasses(Vu2RidImage* image, const char* nameSpace);
}
