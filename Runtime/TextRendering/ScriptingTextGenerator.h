#pragma once
// The engine object behind a script-side TextGenerator: runs the native
// generator with best fit, overflow and anchoring, turns the result into UI
// coordinates (y upward, relative to the rectangle's pivot) and keeps the
// vertices, characters and lines the script copies into its lists.
//
// Threads: main thread; a generator is plain memory that only its script
// object reaches (the finalizer may free it on its own thread).

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"

class UTF16String;

namespace TextRenderingPrivate
{
    class Font;

    // Field for field the script-side UICharInfo.
    struct CharInfo
    {
        Vector2f cursorPos;
        float charWidth;
    };

    class ScriptingTextGenerator
    {
    public:
        ScriptingTextGenerator();

        // Replaces the results and returns whether there are any: false, and
        // the previous lists kept, without a font. Sizes in points, extents
        // the rectangle's; both scaled by scaleFactor into pixels.
        bool GetStringRenderInfo(const UTF16String& text, Font* font, ColorRGBA32 color, int fontSize, float scaleFactor, float lineSpacing,
                                 int fontStyle, bool richText, bool resizeTextForBestFit, int resizeTextMinSize, int resizeTextMaxSize,
                                 int verticalOverflow, int horizontalOverflow, bool updateBounds, int textAnchor, Vector2f extents,
                                 Vector2f pivot, bool generateOutOfBounds, bool alignByGeometry);

        // Where a block of the given size goes in its rectangle for an anchor
        // (0 to 8; others count as 0) and pivot; free height is the
        // rectangle's height not taken by the text.
        static Vector3f GetTextOffset(Vector2f size, float freeHeight, int anchor, Vector2f pivot, bool round);

        int GetVertexCount() const { return m_Valid ? m_VertexCount : 0; }
        int GetLineCount() const { return m_Valid ? (int)m_Lines.size() : 0; }

        dynamic_array<UI::UIVertex> m_Vertices;
        dynamic_array<CharInfo> m_Characters;
        dynamic_array<LineInfo> m_Lines;
        bool m_Valid = false;
        Vector2f m_RectExtents;
        int m_VertexCount = 0;
    };
}
