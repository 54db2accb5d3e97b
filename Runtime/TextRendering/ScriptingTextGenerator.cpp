#include "Runtime/TextRendering/ScriptingTextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/Utilities/UTF8.h"

namespace TextRenderingPrivate
{
    namespace
    {
        // Points to whole pixels, capped at the largest size that counts;
        // bounded before the cast, since the values come from scripts.
        int PixelSize(float points)
        {
            const float pixels = std::floor(points);
            if (!std::isfinite(pixels))
                return pixels > 0.0F ? 500 : pixels < 0.0F ? -500 : 0;
            return (int)std::clamp(pixels, -500.0F, 500.0F);
        }

        const UI::UIVertex kDefaultVertex = {Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, -1.0F), ColorRGBA32(255, 255, 255, 255),
                                             Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), Vector4f(1.0F, 0.0F, 0.0F, -1.0F)};

        int ColumnOf(int anchor) { return anchor >= 0 && anchor <= 8 ? anchor % 3 : 0; }
        int RowOf(int anchor) { return anchor >= 0 && anchor <= 8 ? anchor / 3 : 0; }
    }

    static_assert(sizeof(CharInfo) == 12 && sizeof(LineInfo) == 12, "copied whole into the script-side UICharInfo and UILineInfo");

    ScriptingTextGenerator::ScriptingTextGenerator() : m_Vertices(kMemFont), m_Characters(kMemFont), m_Lines(kMemFont), m_RectExtents(0.0F, 0.0F) {}

    Vector3f ScriptingTextGenerator::GetTextOffset(Vector2f size, float freeHeight, int anchor, Vector2f pivot, bool round)
    {
        const int column = ColumnOf(anchor), row = RowOf(anchor);
        float x = column == 0 ? 0.0F : column == 1 ? size.x * 0.5F : size.x;
        float y = row == 0 ? 0.0F : row == 1 ? freeHeight * 0.5F : freeHeight;
        if (round)
        {
            if (x != 0.0F)
                x = std::floor(x + 0.5F);
            if (y != 0.0F)
                y = std::floor(y + 0.5F);
        }
        return Vector3f(x - pivot.x * size.x, y - (1.0F - pivot.y) * size.y, 0.0F);
    }

    bool ScriptingTextGenerator::GetStringRenderInfo(const UTF16String& text, Font* font, ColorRGBA32 color, int fontSize, float scaleFactor,
                                                     float lineSpacing, int fontStyle, bool richText, bool resizeTextForBestFit,
                                                     int resizeTextMinSize, int resizeTextMaxSize, int verticalOverflow,
                                                     int horizontalOverflow, bool updateBounds, int textAnchor, Vector2f extents,
                                                     Vector2f pivot, bool generateOutOfBounds, bool alignByGeometry)
    {
        m_Valid = false;
        if (font == nullptr)
            return false;

        const int alignment = ColumnOf(textAnchor);
        const float ex = extents.x * scaleFactor + 0.0001F;
        const float ey = extents.y * scaleFactor + 0.0001F;
        const Vector2f available(horizontalOverflow == 1 ? std::numeric_limits<float>::max() : ex,
                                 verticalOverflow == 1 ? std::numeric_limits<float>::max() : ey);

        const int baseSize = PixelSize((float)fontSize * scaleFactor);
        int lo = PixelSize((float)resizeTextMinSize * scaleFactor);
        int hi = PixelSize((float)std::max(resizeTextMinSize, resizeTextMaxSize) * scaleFactor);
        const bool bestFit = resizeTextForBestFit && !(verticalOverflow == 1 && horizontalOverflow == 1);
        const int startSize = bestFit ? std::clamp(baseSize, lo, std::max(lo, hi)) : baseSize;

        // One vertex quad per unit and the closing line break's.
        const size_t vertexCapacity = 4 * (size_t)std::max(text.length, 0) + 4;
        std::optional<NativeTextGenerator> generator;
        int size = startSize;
        for (;;)
        {
            m_Vertices.resize_uninitialized(vertexCapacity);
            std::fill(m_Vertices.begin(), m_Vertices.end(), kDefaultVertex);
            const float sizeScale = startSize != 0 ? (float)size / (float)startSize : 1.0F;
            generator.emplace(text, *font, color, startSize, scaleFactor, available, richText, fontStyle, lineSpacing, alignment, 4, true, 1.0F,
                              sizeScale, generateOutOfBounds, alignByGeometry, m_Vertices);
            const bool fits = generator->Setup() && generator->ProcessString();
            if (!bestFit || lo >= hi)
                break;
            if (fits)
                lo = size;
            else
                hi = size - 1;
            size = lo + (hi >= lo ? (hi - lo + 1) / 2 : 0);
        }

        int anchor = textAnchor;
        if (generator->GetCurrentLineHeight() > available.y && anchor >= 3 && anchor <= 8)
            anchor %= 3;   // taller than its rectangle: it hangs from the top

        const Rectf bounds = generator->GetBounds();
        m_RectExtents = Vector2f(horizontalOverflow == 1 && updateBounds ? bounds.width : ex,
                                 verticalOverflow == 1 && updateBounds ? bounds.height : ey);
        const Vector3f offset = GetTextOffset(m_RectExtents, m_RectExtents.y - bounds.height, anchor, pivot, true);

        m_VertexCount = generator->GetVertexCount();
        m_Vertices.resize_uninitialized((size_t)m_VertexCount);
        for (UI::UIVertex& vertex : m_Vertices)
        {
            vertex.position.x += offset.x;
            vertex.position.y = -(vertex.position.y + offset.y);
            vertex.position.z += offset.z;
        }

        const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
        const dynamic_array<float>& widths = generator->GetCharacterWidths();
        m_Characters.resize_uninitialized(cursors.size());
        for (size_t i = 0; i < cursors.size(); ++i)
            m_Characters[i] = CharInfo{Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y)), widths[i]};
        const dynamic_array<LineInfo>& lines = generator->GetLines();
        m_Lines.resize_uninitialized(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            m_Lines[i] = LineInfo{lines[i].startCharIdx, lines[i].height, -(lines[i].topY + offset.y)};
        m_Valid = true;
        return true;
    }
}
