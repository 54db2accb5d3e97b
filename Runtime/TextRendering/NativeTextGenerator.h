#pragma once
// Lays one UTF-16 string out with one font into glyph quads: rich text,
// kerning, word wrapping, tabs, alignment, the height cut and pixel rounding,
// with per-character cursor positions, widths and per-line records. The text
// mesh generator and the script-side text generator each build one on the
// stack, run Setup and ProcessString once and copy what they need.
//
// Coordinates are pixels, x to the right and y downward; the first line's
// top is y = 0. Character i owns vertices 4i to 4i + 3 of the output; the
// output ends with the quad of the closing line break. Only glyph and image
// quads are indexed.
//
// Threads: main thread (the font's glyph cache).

#include <cstdint>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/UTF8.h"

namespace TextRenderingPrivate
{
    class Font;
    class TextMeshGenerator;

    struct LineInfo
    {
        int32_t startCharIdx;
        int32_t height;
        float topY;
    };

    class NativeTextGenerator
    {
    public:
        enum
        {
            kMaxMaterials = 8,
            // 4 × (characters + 1) vertices stay below 65536.
            kMaxCharacters = 16382,
        };

        // output: sized by the caller to 4 × characters + 4 and filled with its
        // default vertex; the generator writes it in place and must not outlive it.
        NativeTextGenerator(const UTF16String& text, Font& font, ColorRGBA32 color, int fontSize, float scaleFactor, Vector2f extents,
                            bool richText, int fontStyle, float lineSpacing, int alignment, int tabSize, bool pixelCorrect,
                            float pixelsPerPoint, float sizeScale, bool generateOutOfBounds, bool alignByGeometry,
                            dynamic_array<UI::UIVertex>& output);
        NativeTextGenerator(const NativeTextGenerator&) = delete;
        NativeTextGenerator& operator=(const NativeTextGenerator&) = delete;

        // Parses the markup, caches the glyphs; true when one base line fits the height.
        bool Setup();
        // Lays the text out; true when all of it fitted the extents.
        bool ProcessString();
        // The laid-out block (x, y, width, height) in generator coordinates.
        Rectf GetBounds() const;

        // Writes the result into the text mesh generator's mesh (made on
        // first use) and keeps its cursor positions.
        void SetMeshData(TextMeshGenerator& generator) const;

        // Material 0's indices go into this caller's memory (capacity
        // entries) until it is full; call between Setup and ProcessString.
        void SetMaterial0IndexBuffer(uint16_t* buffer, size_t capacity);

        // ---- results
        // Vertices written: 4 × (characters kept + 1).
        int GetVertexCount() const { return m_VertexCount; }
        int GetMaterialCount() const { return m_MaterialCount; }
        const dynamic_array<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
        // One entry per character kept and one for the closing line break.
        const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
        const dynamic_array<float>& GetCharacterWidths() const { return m_CharacterWidths; }
        const dynamic_array<float>& GetCharacterLineHeights() const { return m_CharacterLineHeights; }
        const dynamic_array<LineInfo>& GetLines() const { return m_Lines; }
        int GetBaseSize() const { return m_BaseSize; }
        // The height of the line the layout ended on (the base line height
        // after a completed final line break).
        float GetCurrentLineHeight() const { return m_LineMaxHeight; }

    private:
        float Round(float value) const;
    public:
        float LineHeightOfSize(int size) const;

    private:
        float AscentOffset(float lineHeight) const;

        bool ProcessFormatForPosition();
        void InsertImageQuad(const TextFormatChange& change);
        bool InsertCharacter(uint16_t character);
        void InsertSpace();
        bool InsertTab();
        bool InsertLineBreak();
        bool WordWrap();
        void FixLineHorizontalOffset(int first, int last, int lastMoved);
        void OffsetCharacters(int first, int last, Vector2f offset);
        void MoveDown(int first, int last, float offset);
        void EmptyQuad(int character);
        void AddQuadIndices(int material, int character);
        // Keeps characters 0 to lastKept (its quad the trailing, undrawn one).
        void CutAfter(int lastKept);

        UTF16String m_Text;
        Font& m_Font;
        ColorRGBA32 m_Color;
        float m_ScaleFactor;
        Vector2f m_Extents;
        bool m_RichText;
        int m_FontStyle;
        float m_LineSpacing;
        int m_Alignment;
        int m_TabSize;
        bool m_PixelCorrect;
        float m_PixelsPerPoint;
        float m_SizeScale;
        bool m_GenerateOutOfBounds;
        bool m_AlignByGeometry;
        dynamic_array<UI::UIVertex>& m_Output;
        int m_BaseSize;

        std::vector<TextFormatChange> m_Formats;
        FormatStack m_FormatStack;
        dynamic_array<uint16_t> m_Indices[kMaxMaterials];
        dynamic_array<Vector2f> m_CursorPositions;
        dynamic_array<float> m_CharacterWidths;
        dynamic_array<float> m_CharacterLineHeights;
        dynamic_array<LineInfo> m_Lines;
        int m_MaterialCount = 1;
        int m_VertexCount = 0;

        // Layout state.
        Vector2f m_Cursor;
        int m_Index = 0;
        size_t m_NextFormat = 0;
        int m_LineStart = 0;
        int m_WordStart = 0;
        float m_WordStartX = 0.0F;
        int m_LastAlignedCharacter = 0;
        int m_PreviousCharacter = -1;
        float m_LineWidth = 0.0F;
        float m_WordWidth = 0.0F;
        float m_MaxLineWidth = 0.0F;
        int m_SpaceCount = 0;
        float m_LineMaxHeight = 0.0F;
        float m_BaseLineHeight = 0.0F;
        float m_ExtraLineSpacing = 0.0F;
        float m_TabWidth = 0.0F;
        int m_CharacterLimit = 0;
        bool m_Fits = true;
    };
}
