// InputField: the label (the processed text, the placeholder and the visible
// range that keeps the caret in view), the caret's blink, and the caret and
// selection geometry drawn by the caret object beside the text.
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/Time.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/Layout/LayoutElement.h"

namespace ZuvevEngine::UI
{
    TextGenerator* InputField::get_cachedInputTextGenerator()
    {
        if (m_InputTextCache == nullptr)
            m_InputTextCache = Vu2Rid::New<TextGenerator>();
        return m_InputTextCache;
    }

    void InputField::UpdateLabel()
    {
        if (!m_TextComponent || !ObjectRef<Font>(m_TextComponent->get_font()) || m_PreventFontCallback)
            return;
        m_PreventFontCallback = true;

        System::String* current = get_text();
        System::String* composition = CompositionString();
        System::String* fullText = current;
        if (composition != nullptr && composition->get_Length() > 0)
        {
            int32_t at = Mathf::Clamp(m_CaretPosition, 0, current->get_Length());
            fullText = System::String::Concat(current->Substring(0, at), composition, current->Substring(at));
        }

        System::String* processed = fullText;
        if (m_InputType == InputType::Password)
        {
            int32_t length = fullText->get_Length();
            processed = System::String::AllocateForFill(length);
            char16_t* out = const_cast<char16_t*>(processed->Chars());
            for (int32_t i = 0; i < length; ++i)
                out[i] = m_AsteriskChar;
        }

        bool isEmpty = fullText->get_Length() == 0;
        if (m_Placeholder)
            m_Placeholder->set_enabled(isEmpty && !m_AllowInput);
        if (!m_AllowInput)
        {
            m_DrawStart = 0;
            m_DrawEnd = m_Text->get_Length();
        }
        if (!isEmpty)
        {
            Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
            TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
            settings.generateOutOfBounds = true;
            get_cachedInputTextGenerator()->Populate(processed, settings);
            SetDrawRangeToContainCaretPosition(get_caretSelectPositionInternal());
            int32_t length = processed->get_Length();
            int32_t start = Mathf::Clamp(m_DrawStart, 0, length);
            int32_t end = Mathf::Clamp(m_DrawEnd, start, length);
            if (start != 0 || end != length)
                processed = processed->Substring(start, end - start);
            SetCaretVisible();
        }
        m_TextComponent->set_text(processed);
        MarkGeometryAsDirty();
        m_PreventFontCallback = false;
    }

    int32_t InputField::GetLineStartPosition(TextGenerator* gen, int32_t line)
    {
        TextGenerator::LineList* lines = gen->get_lines();
        line = Mathf::Clamp(line, 0, lines->get_Count() - 1);
        return lines->get_Item(line).startCharacterIndex;
    }

    int32_t InputField::GetLineEndPosition(TextGenerator* gen, int32_t line)
    {
        TextGenerator::LineList* lines = gen->get_lines();
        line = Mathf::Max(line, 0);
        if (line + 1 < lines->get_Count())
            return lines->get_Item(line + 1).startCharacterIndex;
        return gen->get_characterCountVisible();
    }

    void InputField::SetDrawRangeToContainCaretPosition(int32_t caretPos)
    {
        TextGenerator* gen = get_cachedInputTextGenerator();
        if (gen->get_lineCount() <= 0)
            return;
        Vector2 extents = gen->get_rectExtents().get_size();
        if (get_multiLine())
        {
            TextGenerator::LineList* lines = gen->get_lines();
            int32_t lineCount = lines->get_Count();
            int32_t caretLine = DetermineCharacterLine(caretPos, gen);
            int32_t height = static_cast<int32_t>(extents.y);
            if (m_DrawEnd <= caretPos)
            {
                m_DrawEnd = GetLineEndPosition(gen, caretLine);
                for (int32_t i = caretLine; i >= 0 && i < lineCount; --i)
                {
                    height -= lines->get_Item(i).height;
                    if (height < 0)
                        break;
                    m_DrawStart = GetLineStartPosition(gen, i);
                }
            }
            else
            {
                if (m_DrawStart > caretPos)
                    m_DrawStart = GetLineStartPosition(gen, caretLine);
                int32_t startLine = DetermineCharacterLine(m_DrawStart, gen);
                int32_t endLine = startLine;
                m_DrawEnd = GetLineEndPosition(gen, endLine);
                height -= lines->get_Item(endLine).height;
                while (true)
                {
                    if (endLine < lineCount - 1)
                    {
                        ++endLine;
                        if (height < lines->get_Item(endLine).height)
                            break;
                        m_DrawEnd = GetLineEndPosition(gen, endLine);
                        height -= lines->get_Item(endLine).height;
                    }
                    else if (startLine > 0)
                    {
                        --startLine;
                        if (height < lines->get_Item(startLine).height)
                            break;
                        m_DrawStart = GetLineStartPosition(gen, startLine);
                        height -= lines->get_Item(startLine).height;
                    }
                    else
                        break;
                }
            }
            return;
        }

        TextGenerator::CharacterList* characters = gen->get_characters();
        int32_t visible = Mathf::Min(gen->get_characterCountVisible(), characters->get_Count());
        if (m_DrawEnd > visible)
            m_DrawEnd = visible;
        float width = 0.0F;
        if (caretPos > m_DrawEnd || (caretPos == m_DrawEnd && m_DrawStart > 0))
        {
            m_DrawEnd = Mathf::Min(caretPos, visible);
            for (m_DrawStart = m_DrawEnd - 1; m_DrawStart >= 0; --m_DrawStart)
            {
                float charWidth = characters->get_Item(m_DrawStart).characterWidth;
                if (width + charWidth > extents.x)
                    break;
                width += charWidth;
            }
            ++m_DrawStart;
        }
        else
        {
            if (caretPos < m_DrawStart)
                m_DrawStart = caretPos;
            m_DrawEnd = m_DrawStart;
        }
        while (m_DrawEnd < visible)
        {
            width += characters->get_Item(m_DrawEnd).characterWidth;
            if (width > extents.x)
                break;
            ++m_DrawEnd;
        }
    }

    void InputField::SetCaretVisible()
    {
        if (!m_AllowInput)
            return;
        m_CaretVisible = true;
        m_BlinkStartTime = Time::get_unscaledTime();
        SetCaretActive();
    }

    void InputField::SetCaretActive()
    {
        if (!m_AllowInput)
            return;
        if (m_CaretBlinkRate > 0.0F)
        {
            if (m_BlinkCoroutine == nullptr && get_gameObject()->get_activeInHierarchy())
                m_BlinkCoroutine = StartCoroutine(static_cast<System::Object*>(CaretBlink()));
        }
        else
            m_CaretVisible = true;
    }

    System::Collections::IEnumerator* InputField::CaretBlink()
    {
        m_CaretVisible = true;
        co_yield nullptr;
        while (get_isFocused() && m_CaretBlinkRate > 0.0F)
        {
            float blinkPeriod = 1.0F / m_CaretBlinkRate;
            bool blinkState = Mathf::Repeat(Time::get_unscaledTime() - m_BlinkStartTime, blinkPeriod) < blinkPeriod * 0.5F;
            if (m_CaretVisible != blinkState)
            {
                m_CaretVisible = blinkState;
                if (!get_hasSelection())
                    MarkGeometryAsDirty();
            }
            co_yield nullptr;
        }
        m_BlinkCoroutine = nullptr;
    }

    void InputField::MarkGeometryAsDirty() { CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this); }

    void InputField::Rebuild(CanvasUpdate update)
    {
        if (update == CanvasUpdate::LatePreRender)
            UpdateGeometry();
    }

    void InputField::UpdateGeometry()
    {
        if (!get_shouldHideMobileInput())
            return;
        if (!m_CachedInputRenderer && m_TextComponent)
        {
            GameObject* go = Vu2Rid::New<GameObject>(System::String::Concat(get_gameObject()->get_name(), Vu2Rid::NewString(kCaretSuffix)));
            go->set_hideFlags(HideFlags::DontSave);
            caretRectTrans = go->AddComponent<RectTransform>();
            go->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
            go->get_transform()->SetAsFirstSibling();
            go->set_layer(get_gameObject()->get_layer());
            m_CachedInputRenderer = go->AddComponent<CanvasRenderer>();
            m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), Texture2D::get_whiteTexture());
            go->AddComponent<LayoutElement>()->set_ignoreLayout(true);
            AssignPositioningIfNeeded();
        }
        if (!m_CachedInputRenderer)
            return;
        if (!m_Mesh)
            m_Mesh = Vu2Rid::New<Mesh>();
        OnFillVBO(m_Mesh.Get());
        m_CachedInputRenderer->SetMesh(m_Mesh.Get());
    }

    void InputField::AssignPositioningIfNeeded()
    {
        if (!m_TextComponent || !caretRectTrans)
            return;
        RectTransform* text = m_TextComponent->get_rectTransform();
        RectTransform* caret = caretRectTrans.Get();
        if (caret->get_localPosition() != text->get_localPosition() || caret->get_localRotation() != text->get_localRotation() ||
            caret->get_localScale() != text->get_localScale() || caret->get_anchorMin() != text->get_anchorMin() ||
            caret->get_anchorMax() != text->get_anchorMax() || caret->get_anchoredPosition() != text->get_anchoredPosition() ||
            caret->get_sizeDelta() != text->get_sizeDelta() || caret->get_pivot() != text->get_pivot())
        {
            caret->set_localPosition(text->get_localPosition());
            caret->set_localRotation(text->get_localRotation());
            caret->set_localScale(text->get_localScale());
            caret->set_anchorMin(text->get_anchorMin());
            caret->set_anchorMax(text->get_anchorMax());
            caret->set_anchoredPosition(text->get_anchoredPosition());
            caret->set_sizeDelta(text->get_sizeDelta());
            caret->set_pivot(text->get_pivot());
        }
    }

    void InputField::OnFillVBO(Mesh* vbo)
    {
        // The graphics' shared builder: mesh generation runs one at a time.
        if (Graphic::s_SharedVertexHelper == nullptr)
            Graphic::s_SharedVertexHelper = Vu2Rid::New<VertexHelper>();
        VertexHelper* helper = Graphic::s_SharedVertexHelper;
        helper->Clear();
        if (m_AllowInput)
        {
            Rect inputRect = m_TextComponent->get_rectTransform()->get_rect();
            Vector2 extents = inputRect.get_size();
            Vector2 textAnchorPivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
            Vector2 refPoint(Mathf::Lerp(inputRect.get_xMin(), inputRect.get_xMax(), textAnchorPivot.x),
                             Mathf::Lerp(inputRect.get_yMin(), inputRect.get_yMax(), textAnchorPivot.y));
            Vector2 roundingOffset = m_TextComponent->PixelAdjustPoint(refPoint) - refPoint + Vector2::Scale(extents, textAnchorPivot);
            roundingOffset.x = roundingOffset.x - Mathf::Floor(0.5F + roundingOffset.x);
            roundingOffset.y = roundingOffset.y - Mathf::Floor(0.5F + roundingOffset.y);
            if (!get_hasSelection())
                GenerateCaret(helper, roundingOffset);
            else
                GenerateHightlight(helper, roundingOffset);
        }
        helper->FillMesh(vbo);
    }

    void InputField::CreateCursorVerts()
    {
        m_CursorVerts = Vu2Rid::ArrayOf<UIVertex>::New(4);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            m_CursorVerts[i] = UIVertex::defaultVertex;
            m_CursorVerts[i].uv0 = Vector2(0.0F, 0.0F);
        }
    }

    void InputField::GenerateCaret(VertexHelper* vbo, Vector2 roundingOffset)
    {
        if (!m_CaretVisible)
            return;
        if (m_CursorVerts.array == nullptr)
            CreateCursorVerts();
        float width = static_cast<float>(m_CaretWidth);
        int32_t adjustedPos = Mathf::Max(0, get_caretPositionInternal() - m_DrawStart);
        TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
        if (gen == nullptr || gen->get_lineCount() == 0)
            return;
        TextGenerator::CharacterList* characters = gen->get_characters();
        float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
        Vector2 startPosition(0.0F, 0.0F);
        if ((adjustedPos == 0 || adjustedPos <= gen->get_characterCountVisible()) && adjustedPos < characters->get_Count())
            startPosition.x = characters->get_Item(adjustedPos).cursorPosition.x;
        startPosition.x /= pixelsPerUnit;
        float xMax = m_TextComponent->get_rectTransform()->get_rect().get_xMax();
        if (startPosition.x > xMax)
            startPosition.x = xMax;
        int32_t characterLine = DetermineCharacterLine(adjustedPos, gen);
        UILineInfo line = gen->get_lines()->get_Item(characterLine);
        startPosition.y = line.top / pixelsPerUnit;
        float height = static_cast<float>(line.height) / pixelsPerUnit;

        Color32 color = Color32(get_caretColor());
        const Vector3 corners[4] = {
            Vector3(startPosition.x, startPosition.y - height, 0.0F),
            Vector3(startPosition.x + width, startPosition.y - height, 0.0F),
            Vector3(startPosition.x + width, startPosition.y, 0.0F),
            Vector3(startPosition.x, startPosition.y, 0.0F),
        };
        bool offset = roundingOffset != Vector2(0.0F, 0.0F);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            m_CursorVerts[i].color = color;
            m_CursorVerts[i].position = corners[i];
            if (offset)
                m_CursorVerts[i].position = m_CursorVerts[i].position + Vector3(roundingOffset.x, roundingOffset.y, 0.0F);
        }
        vbo->AddUIVertexQuad(m_CursorVerts);
        startPosition.y = static_cast<float>(Screen::get_height()) - startPosition.y;
        Input::set_compositionCursorPos(startPosition);
    }

    void InputField::GenerateHightlight(VertexHelper* vbo, Vector2 roundingOffset)
    {
        int32_t startChar = Mathf::Max(0, get_caretPositionInternal() - m_DrawStart);
        int32_t endChar = Mathf::Max(0, get_caretSelectPositionInternal() - m_DrawStart);
        if (startChar > endChar)
        {
            int32_t temp = startChar;
            startChar = endChar;
            endChar = temp;
        }
        endChar -= 1;
        TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
        if (gen->get_lineCount() <= 0)
            return;
        TextGenerator::CharacterList* characters = gen->get_characters();
        TextGenerator::LineList* lines = gen->get_lines();
        float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
        Rect textRect = m_TextComponent->get_rectTransform()->get_rect();
        int32_t visible = Mathf::Min(gen->get_characterCountVisible(), characters->get_Count());
        int32_t currentLineIndex = DetermineCharacterLine(startChar, gen);
        int32_t lastCharInLineIndex = GetLineEndPosition(gen, currentLineIndex);

        UIVertex vert = UIVertex::defaultVertex;
        vert.uv0 = Vector2(0.0F, 0.0F);
        vert.color = Color32(m_SelectionColor);
        int32_t currentChar = startChar;
        while (currentChar <= endChar && currentChar < visible)
        {
            if (currentChar == lastCharInLineIndex - 1 || currentChar == endChar)
            {
                UICharInfo startCharInfo = characters->get_Item(startChar);
                UICharInfo endCharInfo = characters->get_Item(currentChar);
                UILineInfo line = lines->get_Item(Mathf::Clamp(currentLineIndex, 0, lines->get_Count() - 1));
                Vector2 startPosition(startCharInfo.cursorPosition.x / pixelsPerUnit, line.top / pixelsPerUnit);
                Vector2 endPosition((endCharInfo.cursorPosition.x + endCharInfo.characterWidth) / pixelsPerUnit,
                                    startPosition.y - static_cast<float>(line.height) / pixelsPerUnit);
                if (endPosition.x > textRect.get_xMax() || endPosition.x < textRect.get_xMin())
                    endPosition.x = textRect.get_xMax();
                int32_t startIndex = vbo->get_currentVertCount();
                const Vector2 corners[4] = {Vector2(startPosition.x, endPosition.y), Vector2(endPosition.x, endPosition.y),
                                            Vector2(endPosition.x, startPosition.y), Vector2(startPosition.x, startPosition.y)};
                for (const Vector2& corner : corners)
                {
                    vert.position = Vector3(corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0F);
                    vbo->AddVert(vert);
                }
                vbo->AddTriangle(startIndex, startIndex + 1, startIndex + 2);
                vbo->AddTriangle(startIndex + 2, startIndex + 3, startIndex);
                startChar = currentChar + 1;
                ++currentLineIndex;
                lastCharInLineIndex = GetLineEndPosition(gen, currentLineIndex);
            }
            ++currentChar;
        }
    }
}
