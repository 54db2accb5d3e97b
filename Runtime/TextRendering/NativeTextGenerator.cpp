#include "Runtime/TextRendering/NativeTextGenerator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Utilities/Word.h"

namespace TextRenderingPrivate
{
    namespace
    {
        // Sizes above this count as this (the glyph cache and the line height cap there).
        const float kLargestSize = 500.0F;

        // Size × factors to a whole size; clamped first, since the product is
        // outside input (markup, script settings) and may be anything.
        int TruncatedSize(float size)
        {
            if (!std::isfinite(size))
                return size > 0.0F ? (int)kLargestSize : size < 0.0F ? -(int)kLargestSize : 0;
            return (int)std::clamp(size, -kLargestSize, kLargestSize);
        }

        int BaseSizeOf(const Font& font, int fontSize, float sizeScale)
        {
            const float size = (float)(fontSize != 0 ? fontSize : font.m_FontSize) * sizeScale;
            return TruncatedSize(std::floor(size + 0.5F));
        }

        // An image quad's attribute that is not finite (or a height not above
        // 0) keeps its default: it would otherwise reach vertices and bounds.
        void SanitizeQuad(TextFormatChange& change)
        {
            const TextFormatChange defaults;
            if (!std::isfinite(change.x))
                change.x = defaults.x;
            if (!std::isfinite(change.y))
                change.y = defaults.y;
            if (!std::isfinite(change.width))
                change.width = defaults.width;
            if (!std::isfinite(change.height) || change.height <= 0.0F)
                change.height = defaults.height;
        }
    }

    NativeTextGenerator::NativeTextGenerator(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize, float scaleFactor,
                                             Vector2f extents, bool richText, int fontStyle, float lineSpacing, int alignment, int tabSize,
                                             bool pixelCorrect, float pixelsPerPoint, float sizeScale, bool generateOutOfBounds,
                                             bool alignByGeometry, dynamic_array<UI::UIVertex>& output)
        : m_Text(text)
        , m_Font(font)
        , m_Color(color)
        , m_ScaleFactor(scaleFactor)
        , m_Extents(extents)
        , m_RichText(richText)
        , m_FontStyle(fontStyle)
        , m_LineSpacing(lineSpacing)
        , m_Alignment(alignment)
        , m_TabSize(tabSize)
        , m_PixelCorrect(pixelCorrect)
        // A grid of no size (or none at all) would turn every rounded value into NaN.
        , m_PixelsPerPoint(std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0.0F ? pixelsPerPoint : 1.0F)
        , m_SizeScale(sizeScale)
        , m_GenerateOutOfBounds(generateOutOfBounds)
        , m_AlignByGeometry(alignByGeometry)
        , m_Output(output)
        , m_BaseSize(BaseSizeOf(font, fontSize, sizeScale))
        , m_FormatStack(color, m_BaseSize, fontStyle)
        , m_CursorPositions(kMemFont)
        , m_CharacterWidths(kMemFont)
        , m_CharacterLineHeights(kMemFont)
        , m_Lines(kMemFont)
    {
        for (dynamic_array<uint16_t>& indices : m_Indices)
            indices = dynamic_array<uint16_t>(kMemFont);
    }

    void NativeTextGenerator::SetMaterial0IndexBuffer(uint16_t* buffer, size_t capacity)
    {
        m_Indices[0].assign_external(buffer, buffer + capacity);
        m_Indices[0].clear();
    }

    float NativeTextGenerator::Round(float value) const
    {
        if (!m_PixelCorrect)
            return value;
        return std::floor(value * m_PixelsPerPoint + 0.5F) / m_PixelsPerPoint;
    }

    float NativeTextGenerator::LineHeightOfSize(int size) const
    {
        if (size != 0 && m_Font.m_FontSize != 0)
            return (float)std::min(size, (int)kLargestSize) * m_Font.m_LineSpacing / (float)m_Font.m_FontSize;
        return m_Font.m_LineSpacing;
    }

    // How far a line of this height moves down to sit on its baseline; 0 for
    // a font without line spacing (stored fonts may carry 0).
    float NativeTextGenerator::AscentOffset(float lineHeight) const
    {
        if (m_Font.m_LineSpacing == 0.0F)
            return 0.0F;
        return Round(lineHeight / m_Font.m_LineSpacing * m_Font.m_Ascent);
    }

    bool NativeTextGenerator::Setup()
    {
        if (m_RichText)
            GetFormatString(m_Text.text, m_Text.length, m_Formats);

        m_MaterialCount = 1;
        for (TextFormatChange& change : m_Formats)
        {
            if (change.flags & kFormatSize)
                change.size = change.size != 0 ? TruncatedSize((float)change.size * m_ScaleFactor * m_SizeScale)
                                               : TruncatedSize((float)m_BaseSize * m_ScaleFactor);
            if (change.flags & (kFormatMaterial | kFormatQuad))
            {
                if (change.material < 0 || change.material >= kMaxMaterials)
                {
                    WarningString(Format("Only %d materials are allowed per TextMesh.", (int)kMaxMaterials).c_str());
                    change.material = 0;
                }
                m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
            }
            if (change.flags & kFormatQuad)
                SanitizeQuad(change);
        }

        {
            // Caching may rebuild the texture and call scripts; nothing they
            // destroy may go away under this call.
            const bool previous = GetDisableImmediateDestruction();
            SetDisableImmediateDestruction(true);
            const uint16_t space = ' ';
            m_Font.CacheFontForText(&space, 1, m_BaseSize, m_PixelsPerPoint, (unsigned)m_FontStyle, std::vector<TextFormatChange>());
            m_Font.CacheFontForText(m_Text.text, m_Text.length, m_BaseSize, m_PixelsPerPoint, (unsigned)m_FontStyle, m_Formats);
            SetDisableImmediateDestruction(previous);
        }

        float spaceAdvance = m_Font.GetCharacterAdvance(' ', m_BaseSize, (unsigned)m_FontStyle);
        if (spaceAdvance == 0.0F)
            spaceAdvance = 4.0F;
        // Bounded before the cast: the tab size comes from outside.
        m_TabWidth = std::trunc(std::clamp((float)m_TabSize * spaceAdvance, -1.0e9F, 1.0e9F));

        m_BaseLineHeight = LineHeightOfSize(m_BaseSize);
        m_LineMaxHeight = m_BaseLineHeight;
        m_ExtraLineSpacing = m_BaseLineHeight * (m_LineSpacing - 1.0F);

        for (dynamic_array<uint16_t>& indices : m_Indices)
            indices.clear();
        m_Lines.clear();
        m_Cursor = Vector2f(0.0F, 0.0F);

        const int outputCharacters = std::max(0, ((int)m_Output.size() - 4) / 4);
        m_CharacterLimit = std::min(outputCharacters, m_Text.length);
        if (4 * m_CharacterLimit + 4 >= 65536)
        {
            ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
            m_CharacterLimit = kMaxCharacters;
        }
        m_CursorPositions.resize_initialized(m_CharacterLimit + 1, Vector2f(0.0F, 0.0F));
        m_CharacterWidths.resize_initialized(m_CharacterLimit + 1, 0.0F);
        m_CharacterLineHeights.resize_initialized(m_CharacterLimit + 1, 0.0F);
        m_Lines.reserve(8);
        m_Indices[0].reserve(6 * (size_t)m_CharacterLimit);

        m_VertexCount = 0;
        m_Fits = Round(m_BaseLineHeight) <= m_Extents.y;
        return m_Fits;
    }

    bool NativeTextGenerator::ProcessString()
    {
        const int n = m_CharacterLimit;
        for (m_Index = 0; m_Index <= n; ++m_Index)
        {
            if (!ProcessFormatForPosition())
                return false;
            const int i = m_Index;
            m_CursorPositions[i] = m_Cursor;
            bool placed = true;
            if (i < n)
            {
                const uint16_t character = m_Text.text[i];
                if (character == '\t')
                    placed = InsertTab();
                else if (character == ' ')
                    InsertSpace();
                else if (character == '\n')
                {
                    if (!InsertLineBreak())
                    {
                        m_Fits = false;
                        return m_Fits;
                    }
                }
                else
                    placed = InsertCharacter(character);
                if (!placed)
                    return false;
            }
            else if (!InsertLineBreak())
                return m_Fits; // Only the final line was cut: the fit flag stays as it was.
        }
        return m_Fits;
    }

    bool NativeTextGenerator::ProcessFormatForPosition()
    {
        const int n = m_CharacterLimit;
        while (m_NextFormat < m_Formats.size() && m_Formats[m_NextFormat].startPosition <= m_Index &&
               m_Formats[m_NextFormat].startPosition < n)
        {
            const TextFormatChange& change = m_Formats[m_NextFormat++];
            const int end = m_Index + change.length;
            m_FormatStack.PushFormat(change);
            if ((change.flags & kFormatQuad) && !(change.flags & kFormatClose))
            {
                if (m_Index < n)
                {
                    InsertImageQuad(change);
                    const int quadIndex = m_Index;
                    if (m_Extents.x > 0.0F && m_Cursor.x + m_CharacterWidths[quadIndex] > m_Extents.x)
                    {
                        if (!WordWrap())
                            return false;
                    }
                    const float width = m_CharacterWidths[quadIndex];
                    m_LineWidth += width;
                    m_WordWidth += width;
                    m_Cursor.x += width;
                    m_PreviousCharacter = 0;
                    ++m_Index;
                }
            }
            // The tag's other characters are laid out as nothing; a tag cut
            // at the character limit stops there.
            for (; m_Index < end && m_Index < n; ++m_Index)
            {
                m_CursorPositions[m_Index] = m_Cursor;
                m_CharacterWidths[m_Index] = 0.0F;
                m_CharacterLineHeights[m_Index] = 0.0F;
                EmptyQuad(m_Index);
            }
        }
        if (m_Index <= n)
            m_CharacterLineHeights[m_Index] = LineHeightOfSize(m_FormatStack.Top().size);
        return true;
    }

    void NativeTextGenerator::InsertImageQuad(const TextFormatChange& change)
    {
        const int i = m_Index;
        const TextFormat& format = m_FormatStack.Top();
        float q = Round((float)format.size);
        if (q == 0.0F)
            q = Round(m_Font.m_FontSize != 0 ? (float)m_Font.m_FontSize : m_Font.m_Ascent);
        const float b = Round((float)m_Font.m_FontSize - m_Font.m_Ascent);
        float w = Round(q * (change.width / change.height));
        if (!std::isfinite(w))
            w = q;

        const float x = m_Cursor.x, y = m_Cursor.y + b;
        UI::UIVertex* v = &m_Output[4 * i];
        v[0].position = Vector3f(x, y - q, 0.0F);
        v[1].position = Vector3f(x + w, y - q, 0.0F);
        v[2].position = Vector3f(x + w, y, 0.0F);
        v[3].position = Vector3f(x, y, 0.0F);
        v[0].uv0 = Vector2f(change.x, change.y + change.height);
        v[1].uv0 = Vector2f(change.x + change.width, change.y + change.height);
        v[2].uv0 = Vector2f(change.x + change.width, change.y);
        v[3].uv0 = Vector2f(change.x, change.y);
        for (int k = 0; k < 4; ++k)
            v[k].color = format.color;
        AddQuadIndices(format.material, i);
        m_VertexCount = 4 * (i + 1);

        const float lineHeight = LineHeightOfSize((int)q);
        m_LineMaxHeight = std::max(m_LineMaxHeight, lineHeight);
        m_CursorPositions[i] = m_Cursor;
        m_CharacterLineHeights[i] = lineHeight;
        m_CharacterWidths[i] = w;
        if (m_SpaceCount >= 1)
        {
            m_SpaceCount = 0;
            m_WordStart = i;
            m_WordStartX = m_Cursor.x;
        }
    }

    bool NativeTextGenerator::InsertCharacter(uint16_t character)
    {
        const int i = m_Index;
        const TextFormat& format = m_FormatStack.Top();
        Rectf vert, uv;
        bool flipped = false;
        m_Font.GetCharacterRenderInfo(character, format.size, (unsigned)format.style, vert, uv, flipped);
        const float advance = Round(m_Font.GetCharacterAdvance(character, format.size, (unsigned)format.style));
        m_CharacterWidths[i] = advance;
        if (vert.width == 0.0F)
        {
            vert.width = advance;
            vert.height = 0.0F;
        }
        const float top = Round(-vert.y), bottom = Round(-(vert.y + vert.height));
        const float left = Round(vert.x), right = Round(vert.x + vert.width);

        if (!m_Font.m_KerningValues.empty() && m_PreviousCharacter != -1)
        {
            const auto found = m_Font.m_KerningValues.find(Font::KerningPair((uint16_t)m_PreviousCharacter, character));
            if (found != m_Font.m_KerningValues.end())
            {
                float kerning = found->second;
                // Kerning scales by whole multiples of the font's own size.
                if (m_BaseSize != 0 && m_Font.m_FontSize != 0)
                    kerning *= (float)(format.size / m_Font.m_FontSize);
                kerning = Round(kerning);
                m_Cursor.x += kerning;
                m_LineWidth += kerning;
                m_WordWidth += kerning;
            }
        }

        const float x = m_Cursor.x, y = m_Cursor.y;
        UI::UIVertex* v = &m_Output[4 * i];
        v[0].position = Vector3f(x + left, y + top, 0.0F);
        v[1].position = Vector3f(x + right, y + top, 0.0F);
        v[2].position = Vector3f(x + right, y + bottom, 0.0F);
        v[3].position = Vector3f(x + left, y + bottom, 0.0F);
        if (!flipped)
        {
            v[0].uv0 = Vector2f(uv.x, uv.y + uv.height);
            v[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
            v[2].uv0 = Vector2f(uv.x + uv.width, uv.y);
            v[3].uv0 = Vector2f(uv.x, uv.y);
        }
        else
        {
            v[0].uv0 = Vector2f(uv.x + uv.width, uv.y);
            v[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
            v[2].uv0 = Vector2f(uv.x, uv.y + uv.height);
            v[3].uv0 = Vector2f(uv.x, uv.y);
        }
        for (int k = 0; k < 4; ++k)
            v[k].color = format.color;
        m_VertexCount = 4 * (i + 1);
        AddQuadIndices(format.material, i);

        m_LineMaxHeight = std::max(m_LineMaxHeight, m_CharacterLineHeights[i]);
        if (m_SpaceCount >= 1)
        {
            m_SpaceCount = 0;
            m_WordStart = i;
            m_WordStartX = m_Cursor.x;
        }
        if (m_Extents.x > 0.0F && m_Cursor.x + advance > m_Extents.x)
        {
            if (!WordWrap())
                return false;
        }
        m_WordWidth += advance;
        m_Cursor.x += advance;
        m_LineWidth += advance;
        m_PreviousCharacter = character;
        return true;
    }

    void NativeTextGenerator::InsertSpace()
    {
        const int i = m_Index;
        const TextFormat& format = m_FormatStack.Top();
        const float advance = Round(m_Font.GetCharacterAdvance(' ', format.size, (unsigned)format.style));
        UI::UIVertex* v = &m_Output[4 * i];
        v[0].position = v[3].position = Vector3f(m_Cursor.x, m_Cursor.y, 0.0F);
        v[1].position = v[2].position = Vector3f(m_Cursor.x + advance, m_Cursor.y, 0.0F);
        m_VertexCount = 4 * (i + 1);
        m_CharacterWidths[i] = advance;
        if (m_SpaceCount++ == 0)
            m_LastAlignedCharacter = i - 1;
        m_LineWidth += advance;
        m_WordWidth = 0.0F;
        m_Cursor.x += advance;
    }

    bool NativeTextGenerator::InsertTab()
    {
        const int i = m_Index;
        if (m_SpaceCount++ == 0)
            m_LastAlignedCharacter = i;
        const float before = m_Cursor.x;
        // A tab width of 0 or less has no stops: the cursor stays.
        float stop = before;
        if (m_TabWidth > 0.0F)
        {
            stop = (std::floor(before / m_TabWidth) + 1.0F) * m_TabWidth;
            m_Cursor.x = Round(stop);
            m_LineWidth = m_Cursor.x;
        }
        EmptyQuad(i);
        m_CharacterWidths[i] = m_Cursor.x - before;
        m_WordWidth = 0.0F;
        if (m_Extents.x > 0.0F && stop > m_Extents.x)
            return WordWrap();
        return true;
    }

    bool NativeTextGenerator::WordWrap()
    {
        const int i = m_Index;
        if (m_WordStart == m_LineStart)
        {
            // The word began the line: no earlier break exists, so it breaks here.
            m_WordStart = i;
            m_WordWidth = 0.0F;
            m_WordStartX = m_Cursor.x;
            m_LastAlignedCharacter = i - 1;
            m_Fits = false;
        }

        float height = m_CharacterLineHeights[m_LineStart];
        for (int c = m_LineStart + 1; c < m_WordStart; ++c)
            height = std::max(height, m_CharacterLineHeights[c]);
        float nextHeight = m_BaseLineHeight;
        for (int c = m_WordStart; c <= i; ++c)
            nextHeight = std::max(nextHeight, m_CharacterLineHeights[c]);

        MoveDown(m_LineStart, m_WordStart - 1, AscentOffset(height));
        m_Lines.push_back(LineInfo{m_LineStart, (int32_t)height, m_Cursor.y});
        FixLineHorizontalOffset(m_LineStart, m_LastAlignedCharacter, m_WordStart - 1);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);

        const float advance = Round(height) + Round(m_ExtraLineSpacing);
        m_Cursor.y += advance;
        if (m_Cursor.y + Round(nextHeight) > m_Extents.y)
        {
            m_Fits = false;
            if (!m_GenerateOutOfBounds)
            {
                CutAfter(m_WordStart);
                return false;
            }
        }

        OffsetCharacters(m_WordStart, i, Vector2f(-m_WordStartX, advance));
        m_Cursor.x -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_LastAlignedCharacter = m_WordStart;
        m_WordStartX = 0.0F;
        m_LineMaxHeight = nextHeight;
        return true;
    }

    bool NativeTextGenerator::InsertLineBreak()
    {
        const int i = m_Index;
        EmptyQuad(i);
        m_CharacterWidths[i] = 0.0F;
        FixLineHorizontalOffset(m_LineStart, i - 1, i);

        const float height = m_LineMaxHeight;
        MoveDown(m_LineStart, i, AscentOffset(height));
        m_Lines.push_back(LineInfo{m_LineStart, (int32_t)height, m_Cursor.y});
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);

        if (m_Cursor.y + Round(height) > m_Extents.y && !m_GenerateOutOfBounds)
        {
            CutAfter(m_LineStart);
            return false;
        }
        m_Cursor.y += Round(height) + Round(m_ExtraLineSpacing);
        m_Cursor.x = 0.0F;
        m_LineWidth = 0.0F;
        m_WordWidth = 0.0F;
        m_WordStartX = 0.0F;
        m_SpaceCount = 0;
        m_LineMaxHeight = m_BaseLineHeight;
        m_LineStart = m_WordStart = m_LastAlignedCharacter = i + 1;
        return true;
    }

    void NativeTextGenerator::FixLineHorizontalOffset(int first, int last, int lastMoved)
    {
        if (last < first)
            return;
        float left, right;
        if (m_AlignByGeometry)
        {
            left = m_Output[4 * first].position.x;
            right = m_Output[4 * last + 1].position.x;
        }
        else
        {
            left = m_CursorPositions[first].x;
            right = m_CursorPositions[last].x + m_CharacterWidths[last];
        }
        float offset;
        switch (m_Alignment)
        {
            case 0: offset = -Round(left); break;
            case 1: offset = -Round((left + right) * 0.5F); break;
            case 2: offset = -Round(right); break;
            default: return;
        }
        OffsetCharacters(first, lastMoved, Vector2f(offset, 0.0F));
    }

    void NativeTextGenerator::OffsetCharacters(int first, int last, Vector2f offset)
    {
        for (int c = first; c <= last; ++c)
        {
            m_CursorPositions[c] += offset;
            for (int k = 0; k < 4; ++k)
            {
                m_Output[4 * c + k].position.x += offset.x;
                m_Output[4 * c + k].position.y += offset.y;
            }
        }
    }

    void NativeTextGenerator::MoveDown(int first, int last, float offset)
    {
        for (int c = 4 * first; c < 4 * (last + 1); ++c)
            m_Output[c].position.y += offset;
    }

    void NativeTextGenerator::EmptyQuad(int character)
    {
        UI::UIVertex* v = &m_Output[4 * character];
        for (int k = 0; k < 4; ++k)
            v[k].position = Vector3f(m_Cursor.x, m_Cursor.y, 0.0F);
        m_VertexCount = 4 * (character + 1);
    }

    void NativeTextGenerator::AddQuadIndices(int material, int character)
    {
        const uint16_t base = (uint16_t)(4 * character);
        const uint16_t quad[6] = {(uint16_t)(base + 1), (uint16_t)(base + 2), base, (uint16_t)(base + 2), (uint16_t)(base + 3), base};
        dynamic_array<uint16_t>& indices = m_Indices[material];
        for (uint16_t index : quad)
            indices.push_back(index);
    }

    void NativeTextGenerator::CutAfter(int lastKept)
    {
        m_VertexCount = 4 * (lastKept + 1);
        m_CursorPositions.resize_uninitialized(lastKept + 1);
        m_CharacterWidths.resize_uninitialized(lastKept + 1);
        m_CharacterLineHeights.resize_uninitialized(lastKept + 1);
        // The kept trailing quad is the first cut character's: nothing from
        // it on is drawn, so no index may reach it.
        const uint16_t firstCut = (uint16_t)(4 * lastKept);
        for (dynamic_array<uint16_t>& indices : m_Indices)
        {
            size_t kept = indices.size();
            while (kept > 0 && indices[kept - 1] >= firstCut)
                --kept;
            indices.resize_uninitialized(kept);
        }
    }

    Rectf NativeTextGenerator::GetBounds() const
    {
        const float height = m_Cursor.y - Round(m_ExtraLineSpacing);
        const float width = Round(m_MaxLineWidth);
        switch (m_Alignment)
        {
            case 0: return Rectf(0.0F, 0.0F, width, height);
            case 1: return Rectf(-Round(width * 0.5F), 0.0F, width, height);
            case 2: return Rectf(-width, 0.0F, width, height);
            default: return Rectf(0.0F, 0.0F, 0.0F, height);
        }
    }
}
