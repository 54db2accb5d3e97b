// InputField: the in-place editor. The selection, the edits, the keys of the
// GUI event queue while the field is the selected object, and the pointer
// that places the caret and drags a selection. It edits only where the
// platform has no on-screen keyboard; elsewhere the keyboard does
// (InputFieldKeyboard.cpp).
#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Plane.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/EventSystem/EventSystem.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        // The key codes the editor handles.
        enum Key : int32_t
        {
            kBackspace = 8,
            kReturn = 13,
            kEscape = 27,
            kA = 97,
            kC = 99,
            kV = 118,
            kX = 120,
            kDelete = 127,
            kUpArrow = 273,
            kDownArrow = 274,
            kRightArrow = 275,
            kLeftArrow = 276,
            kKeypadEnter = 271,
            kHome = 278,
            kEnd = 279,
        };

        bool Has(EventModifiers modifiers, EventModifiers flag) { return (static_cast<int32_t>(modifiers) & static_cast<int32_t>(flag)) != 0; }
    }

    System::String* InputField::get_clipboard() { return GUIUtility::get_systemCopyBuffer(); }
    void InputField::set_clipboard(System::String* value) { GUIUtility::set_systemCopyBuffer(value); }

    void InputField::set_caretPosition(int32_t value)
    {
        set_selectionAnchorPosition(value);
        set_selectionFocusPosition(value);
    }

    void InputField::set_selectionAnchorPosition(int32_t value)
    {
        if (CompositionLength() != 0)
            return;
        set_caretPositionInternal(value);
    }

    void InputField::set_selectionFocusPosition(int32_t value)
    {
        if (CompositionLength() != 0)
            return;
        set_caretSelectPositionInternal(value);
    }

    void InputField::OnUpdateSelected(EventSystems::BaseEventData* eventData)
    {
        if (!get_isFocused())
            return;
        bool consumedEvent = false;
        while (Event::PopEvent(m_ProcessingEvent))
        {
            EventType type = m_ProcessingEvent->get_rawType();
            if (type == EventType::KeyDown)
            {
                consumedEvent = true;
                if (KeyPressed(m_ProcessingEvent) == EditState::Finish)
                {
                    DeactivateInputField();
                    break;
                }
            }
            else if (type == EventType::ValidateCommand || type == EventType::ExecuteCommand)
            {
                System::String* command = m_ProcessingEvent->get_commandName();
                if (command != nullptr && command->View() == kSelectAllCommand)
                {
                    SelectAll();
                    consumedEvent = true;
                }
            }
        }
        if (consumedEvent)
            UpdateLabel();
        if (eventData != nullptr)
            eventData->Use();
    }

    InputField::EditState InputField::KeyPressed(Event* evt)
    {
        EventModifiers currentEventModifiers = evt->get_modifiers();
        int32_t platform = Application::get_platform();
        bool isMac = platform == 0 || platform == 1 || platform == 3;
        bool ctrl = isMac ? Has(currentEventModifiers, EventModifiers::Command) : Has(currentEventModifiers, EventModifiers::Control);
        bool shift = Has(currentEventModifiers, EventModifiers::Shift);
        bool alt = Has(currentEventModifiers, EventModifiers::Alt);
        bool ctrlOnly = ctrl && !alt && !shift;

        switch (static_cast<int32_t>(evt->get_keyCode()))
        {
            case kBackspace:
                Backspace();
                return EditState::Continue;
            case kDelete:
                ForwardSpace();
                return EditState::Continue;
            case kHome:
                MoveTextStart(shift);
                return EditState::Continue;
            case kEnd:
                MoveTextEnd(shift);
                return EditState::Continue;
            case kA:
                if (ctrlOnly)
                {
                    SelectAll();
                    return EditState::Continue;
                }
                break;
            case kC:
                if (ctrlOnly)
                {
                    set_clipboard(m_InputType != InputType::Password ? GetSelectedString() : System::String::get_Empty());
                    return EditState::Continue;
                }
                break;
            case kV:
                if (ctrlOnly)
                {
                    Append(get_clipboard());
                    return EditState::Continue;
                }
                break;
            case kX:
                if (ctrlOnly)
                {
                    set_clipboard(m_InputType != InputType::Password ? GetSelectedString() : System::String::get_Empty());
                    Delete();
                    SendOnValueChanged();
                    UpdateLabel();
                    return EditState::Continue;
                }
                break;
            case kLeftArrow:
                MoveLeft(shift, ctrl);
                return EditState::Continue;
            case kRightArrow:
                MoveRight(shift, ctrl);
                return EditState::Continue;
            case kUpArrow:
                MoveUp(shift, true);
                return EditState::Continue;
            case kDownArrow:
                MoveDown(shift, true);
                return EditState::Continue;
            case kReturn:
            case kKeypadEnter:
                if (m_LineType != LineType::MultiLineNewline)
                    return EditState::Finish;
                break;
            case kEscape:
                m_WasCanceled = true;
                return EditState::Finish;
            default:
                break;
        }

        char16_t c = evt->get_character();
        if (!get_multiLine() && (c == u'\t' || c == u'\r' || c == u'\n'))
            return EditState::Continue;
        if (c == u'\r' || c == 3)
            c = u'\n';
        if (IsValidChar(c))
            Append(c);
        if (c == 0 && CompositionLength() > 0)
            UpdateLabel();
        return EditState::Continue;
    }

    bool InputField::IsValidChar(char16_t c)
    {
        if (c == 127)
            return false;
        if (c == u'\t' || c == u'\n')
            return true;
        return m_TextComponent && ObjectRef<Font>(m_TextComponent->get_font()) && m_TextComponent->get_font()->HasCharacter(c);
    }

    void InputField::Append(System::String* input)
    {
        if (m_ReadOnly || IsOnScreenKeyboardPlatform() || input == nullptr)
            return;
        for (int32_t i = 0; i < input->get_Length(); ++i)
        {
            char16_t c = input->Chars()[i];
            if (c >= u' ' || c == u'\t' || c == u'\r' || c == u'\n')
                Append(c);
        }
    }

    void InputField::Append(char16_t input)
    {
        if (m_ReadOnly || IsOnScreenKeyboardPlatform())
            return;
        input = CheckCharacter(get_text(), get_caretPositionInternal(), input);
        if (input == 0)
            return;
        Insert(input);
    }

    void InputField::Insert(char16_t c)
    {
        if (m_ReadOnly)
            return;
        Delete();
        if (m_CharacterLimit > 0 && get_text()->get_Length() >= m_CharacterLimit)
            return;
        int32_t at = Mathf::Clamp(m_CaretPosition, 0, m_Text->get_Length());
        m_Text = m_Text->Insert(at, System::String::New(&c, 1));
        int32_t caret = get_caretPositionInternal() + 1;
        set_caretPositionInternal(caret);
        set_caretSelectPositionInternal(caret);
        SendOnValueChanged();
    }

    void InputField::Delete()
    {
        if (m_ReadOnly || !get_hasSelection())
            return;
        int32_t length = m_Text->get_Length();
        int32_t a = Mathf::Clamp(get_caretPositionInternal(), 0, length);
        int32_t b = Mathf::Clamp(get_caretSelectPositionInternal(), 0, length);
        int32_t from = a < b ? a : b;
        int32_t to = a < b ? b : a;
        m_Text = m_Text->Remove(from, to - from);
        set_caretPositionInternal(from);
        set_caretSelectPositionInternal(from);
    }

    void InputField::Backspace()
    {
        if (m_ReadOnly)
            return;
        if (get_hasSelection())
            Delete();
        else
        {
            int32_t caret = get_caretPositionInternal();
            if (caret <= 0 || caret > m_Text->get_Length())
                return;
            m_Text = m_Text->Remove(caret - 1, 1);
            set_caretPositionInternal(caret - 1);
            set_caretSelectPositionInternal(caret - 1);
        }
        SendOnValueChanged();
        UpdateLabel();
    }

    void InputField::ForwardSpace()
    {
        if (m_ReadOnly)
            return;
        if (get_hasSelection())
            Delete();
        else
        {
            int32_t caret = get_caretPositionInternal();
            if (caret < 0 || caret >= m_Text->get_Length())
                return;
            m_Text = m_Text->Remove(caret, 1);
        }
        SendOnValueChanged();
        UpdateLabel();
    }

    System::String* InputField::GetSelectedString()
    {
        if (!get_hasSelection())
            return System::String::get_Empty();
        System::String* current = get_text();
        int32_t length = current->get_Length();
        int32_t a = Mathf::Clamp(get_caretPositionInternal(), 0, length);
        int32_t b = Mathf::Clamp(get_caretSelectPositionInternal(), 0, length);
        int32_t from = a < b ? a : b;
        int32_t to = a < b ? b : a;
        return current->Substring(from, to - from);
    }

    void InputField::SelectAll()
    {
        set_caretPositionInternal(get_text()->get_Length());
        set_caretSelectPositionInternal(0);
    }

    void InputField::MoveCaretTo(int32_t position, bool shift)
    {
        if (!shift)
            set_caretPositionInternal(position);
        set_caretSelectPositionInternal(position);
    }

    void InputField::CollapseSelection(bool toLarger)
    {
        int32_t a = get_caretPositionInternal();
        int32_t b = get_caretSelectPositionInternal();
        int32_t position = toLarger ? Mathf::Max(a, b) : Mathf::Min(a, b);
        set_caretPositionInternal(position);
        set_caretSelectPositionInternal(position);
    }

    void InputField::MoveTextEnd(bool shift)
    {
        int32_t position = get_text()->get_Length();
        MoveCaretTo(position, shift);
        UpdateLabel();
    }

    void InputField::MoveTextStart(bool shift)
    {
        MoveCaretTo(shift ? 0 : CompositionLength(), shift);
        UpdateLabel();
    }

    int32_t InputField::FindtNextWordBegin()
    {
        System::String* current = get_text();
        int32_t length = current->get_Length();
        int32_t from = get_caretSelectPositionInternal() + 1;
        if (from >= length)
            return length;
        std::u16string_view separators(kSeparators, 3);
        size_t found = current->View().find_first_of(separators, static_cast<size_t>(from));
        return found == std::u16string_view::npos ? length : static_cast<int32_t>(found) + 1;
    }

    int32_t InputField::FindtPrevWordBegin()
    {
        int32_t from = get_caretSelectPositionInternal() - 2;
        if (from < 0)
            return 0;
        System::String* current = get_text();
        if (from >= current->get_Length())
            from = current->get_Length() - 1;
        std::u16string_view separators(kSeparators, 3);
        size_t found = current->View().find_last_of(separators, static_cast<size_t>(from));
        return found == std::u16string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
    }

    void InputField::MoveRight(bool shift, bool ctrl)
    {
        if (get_hasSelection() && !shift)
        {
            CollapseSelection(true);
            return;
        }
        int32_t position = ctrl ? FindtNextWordBegin() : get_caretSelectPositionInternal() + 1;
        MoveCaretTo(position, shift);
    }

    void InputField::MoveLeft(bool shift, bool ctrl)
    {
        if (get_hasSelection() && !shift)
        {
            CollapseSelection(false);
            return;
        }
        int32_t position = ctrl ? FindtPrevWordBegin() : get_caretSelectPositionInternal() - 1;
        MoveCaretTo(position, shift);
    }

    int32_t InputField::DetermineCharacterLine(int32_t charPos, TextGenerator* generator)
    {
        TextGenerator::LineList* lines = generator->get_lines();
        int32_t count = lines->get_Count();
        for (int32_t i = 0; i < count - 1; ++i)
            if (lines->get_Item(i + 1).startCharacterIndex > charPos)
                return i;
        return count - 1;
    }

    int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
    {
        TextGenerator* generator = get_cachedInputTextGenerator();
        if (originalPos >= generator->get_characterCountVisible())
            return 0;
        TextGenerator::CharacterList* characters = generator->get_characters();
        TextGenerator::LineList* lines = generator->get_lines();
        if (originalPos < 0 || originalPos >= characters->get_Count())
            return 0;
        UICharInfo originChar = characters->get_Item(originalPos);
        int32_t originLine = DetermineCharacterLine(originalPos, generator);
        if (originLine <= 0)
            return goToFirstChar ? 0 : originalPos;
        int32_t endCharIdx = lines->get_Item(originLine).startCharacterIndex - 1;
        for (int32_t i = lines->get_Item(originLine - 1).startCharacterIndex; i < endCharIdx && i < characters->get_Count(); ++i)
            if (characters->get_Item(i).cursorPosition.x >= originChar.cursorPosition.x)
                return i;
        return endCharIdx;
    }

    int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
    {
        TextGenerator* generator = get_cachedInputTextGenerator();
        int32_t length = get_text()->get_Length();
        if (originalPos >= generator->get_characterCountVisible())
            return length;
        TextGenerator::CharacterList* characters = generator->get_characters();
        TextGenerator::LineList* lines = generator->get_lines();
        if (originalPos < 0 || originalPos >= characters->get_Count())
            return length;
        UICharInfo originChar = characters->get_Item(originalPos);
        int32_t originLine = DetermineCharacterLine(originalPos, generator);
        if (originLine + 1 >= lines->get_Count())
            return goToLastChar ? length : originalPos;
        int32_t endCharIdx = GetLineEndPosition(generator, originLine + 1);
        for (int32_t i = lines->get_Item(originLine + 1).startCharacterIndex; i < endCharIdx && i < characters->get_Count(); ++i)
            if (characters->get_Item(i).cursorPosition.x >= originChar.cursorPosition.x)
                return i;
        return endCharIdx;
    }

    void InputField::MoveDown(bool shift, bool goToLastChar)
    {
        if (get_hasSelection() && !shift)
            CollapseSelection(true);
        int32_t position = get_multiLine() ? LineDownCharacterPosition(get_caretSelectPositionInternal(), goToLastChar) : get_text()->get_Length();
        MoveCaretTo(position, shift);
    }

    void InputField::MoveUp(bool shift, bool goToFirstChar)
    {
        if (get_hasSelection() && !shift)
            CollapseSelection(false);
        int32_t position = get_multiLine() ? LineUpCharacterPosition(get_caretSelectPositionInternal(), goToFirstChar) : 0;
        MoveCaretTo(position, shift);
    }

    bool InputField::MayDrag(EventSystems::PointerEventData* eventData)
    {
        return IsActive() && IsInteractable() && eventData->get_button() == EventSystems::InputButton::Left && m_TextComponent &&
               m_Keyboard == nullptr;
    }

    void InputField::OnPointerDown(EventSystems::PointerEventData* eventData)
    {
        if (!MayDrag(eventData))
            return;
        EventSystems::EventSystem* current = EventSystems::EventSystem::get_current();
        if (ObjectRef<EventSystems::EventSystem>(current))
            current->SetSelectedGameObject(get_gameObject(), eventData);
        bool hadFocusBefore = m_AllowInput;
        Super::OnPointerDown(eventData);
        if (!InPlaceEditing() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
        {
            OnSelect(eventData);
            return;
        }
        if (hadFocusBefore)
        {
            Vector2 pos = ScreenToLocal(eventData->get_position());
            int32_t index = GetCharacterIndexFromPosition(pos) + m_DrawStart;
            set_caretPositionInternal(index);
            set_caretSelectPositionInternal(index);
        }
        UpdateLabel();
        eventData->Use();
    }

    void InputField::OnBeginDrag(EventSystems::PointerEventData* eventData)
    {
        if (MayDrag(eventData))
            m_UpdateDrag = true;
    }

    void InputField::OnEndDrag(EventSystems::PointerEventData* eventData)
    {
        if (MayDrag(eventData))
            m_UpdateDrag = false;
    }

    void InputField::OnDrag(EventSystems::PointerEventData* eventData)
    {
        if (!MayDrag(eventData))
            return;
        RectTransform* textRect = m_TextComponent->get_rectTransform();
        Vector2 localMousePos;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->get_position(), eventData->get_pressEventCamera(),
                                                                 localMousePos);
        set_caretSelectPositionInternal(GetCharacterIndexFromPosition(localMousePos) + m_DrawStart);
        MarkGeometryAsDirty();
        m_DragPositionOutOfBounds =
            !RectTransformUtility::RectangleContainsScreenPoint(textRect, eventData->get_position(), eventData->get_pressEventCamera());
        if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
            m_DragCoroutine = StartCoroutine(static_cast<System::Object*>(MouseDragOutsideRect(eventData)));
        eventData->Use();
    }

    System::Collections::IEnumerator* InputField::MouseDragOutsideRect(EventSystems::PointerEventData* eventData)
    {
        while (m_UpdateDrag && m_DragPositionOutOfBounds)
        {
            Vector2 localMousePos;
            RectTransform* textRect = m_TextComponent->get_rectTransform();
            RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->get_position(), eventData->get_pressEventCamera(),
                                                                     localMousePos);
            Rect rect = textRect->get_rect();
            if (get_multiLine())
            {
                if (localMousePos.y > rect.get_yMax())
                    MoveUp(true, true);
                else if (localMousePos.y < rect.get_yMin())
                    MoveDown(true, true);
            }
            else
            {
                if (localMousePos.x < rect.get_xMin())
                    MoveLeft(true, false);
                else if (localMousePos.x > rect.get_xMax())
                    MoveRight(true, false);
            }
            UpdateLabel();
            if (get_multiLine())
            {
                if (m_MultiLineDragWait == nullptr)
                    m_MultiLineDragWait = Vu2Rid::New<WaitForSeconds>(0.1F);
                co_yield m_MultiLineDragWait;
            }
            else
            {
                if (m_SingleLineDragWait == nullptr)
                    m_SingleLineDragWait = Vu2Rid::New<WaitForSeconds>(0.05F);
                co_yield m_SingleLineDragWait;
            }
        }
        m_DragCoroutine = nullptr;
    }

    int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator)
    {
        if (!get_multiLine())
            return 0;
        TextGenerator::LineList* lines = generator->get_lines();
        float y = pos.y * m_TextComponent->get_pixelsPerUnit();
        float lastBottomY = 0.0F;
        for (int32_t i = 0; i < lines->get_Count(); ++i)
        {
            UILineInfo line = lines->get_Item(i);
            float topY = line.top;
            float bottomY = topY - static_cast<float>(line.height);
            if (y > topY)
            {
                float leading = topY - lastBottomY;
                return y > topY - 0.5F * leading ? i - 1 : i;
            }
            if (y > bottomY)
                return i;
            lastBottomY = bottomY;
        }
        return lines->get_Count();
    }

    int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos)
    {
        TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
        if (gen->get_lineCount() == 0)
            return 0;
        int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
        if (line < 0)
            return 0;
        if (line >= gen->get_lineCount())
            return gen->get_characterCountVisible();
        int32_t startCharIndex = gen->get_lines()->get_Item(line).startCharacterIndex;
        int32_t endCharIndex = GetLineEndPosition(gen, line);
        TextGenerator::CharacterList* characters = gen->get_characters();
        float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
        for (int32_t i = startCharIndex; i < endCharIndex && i < characters->get_Count(); ++i)
        {
            if (i >= gen->get_characterCountVisible())
                break;
            UICharInfo charInfo = characters->get_Item(i);
            Vector2 charPos = charInfo.cursorPosition / pixelsPerUnit;
            float distToCharStart = pos.x - charPos.x;
            float distToCharEnd = charPos.x + charInfo.characterWidth / pixelsPerUnit - pos.x;
            if (distToCharStart < distToCharEnd)
                return i;
        }
        return endCharIndex;
    }

    Vector2 InputField::ScreenToLocal(Vector2 screen)
    {
        Canvas* theCanvas = m_TextComponent->get_canvas();
        if (!ObjectRef<Canvas>(theCanvas))
            return screen;
        Vector3 pos = Vector3::get_zero();
        Transform* textTransform = m_TextComponent->get_transform();
        if (theCanvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
            pos = textTransform->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0F));
        else if (ObjectRef<Camera>(theCanvas->get_worldCamera()))
        {
            Ray mouseRay = theCanvas->get_worldCamera()->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0F));
            Plane plane(textTransform->get_forward(), textTransform->get_position());
            float dist = 0.0F;
            plane.Raycast(mouseRay, dist);
            pos = textTransform->InverseTransformPoint(mouseRay.GetPoint(dist));
        }
        return Vector2(pos.x, pos.y);
    }
}
