#pragma once
// A cache of generated text meshes keyed by string and settings: the
// immediate-mode GUI asks for one every time it draws or measures a label,
// text meshes ask for theirs. A generator is made on the first request for a
// combination, reused by equal ones, collected when unused for more than 5
// frames and flushed when fonts change. Coordinates are the native
// generator's: pixels, y downward.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/UTF8.h"

class Mesh;

namespace TextRenderingPrivate
{
    class Font;
    class NativeTextGenerator;

    // Anchor 0 to 8 to the alignment of its column.
    extern const int kTextAnchorToAlignment[9];

    // The built-in "Arial.ttf", looked up once and kept; null when there is none.
    Font* GetBuiltinFont();

    class TextMeshGenerator
    {
    public:
        // The cached or new generator; owned by the cache and valid until
        // the next collection or flush. Null when there is no font: none
        // given and no built-in "Arial.ttf". Anchor 9 matches any anchor and
        // alignment; alignment 3 follows the anchor.
        static TextMeshGenerator* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth, float tabSize,
                                      float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint,
                                      int fontSize, int fontStyle);
        // Destroys the generators unused for more than 5 frames.
        static void GarbageCollect();
        // Destroys every generator.
        static void Flush();
        // Generators in the cache (tests, statistics).
        static size_t CachedCount();

        ~TextMeshGenerator();

        // Where the block's top left goes in a GUI rectangle (y downward).
        Vector2f GetTextOffset(const Rectf& rect) const;
        // The pen position of a character in the rectangle.
        Vector2f GetCursorPosition(const Rectf& rect, int index) const;
        // The character index nearest to a point in the rectangle.
        int GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const;

        Mesh* GetMesh() const { return m_Mesh; }
        // The laid-out block (x, y, width, height) in generator pixels.
        const Rectf& GetBounds() const { return m_Rect; }
        int GetAnchor() const { return m_Anchor; }
        int GetAlignment() const { return m_Alignment; }
        int GetLastUsedFrame() const { return m_LastUsedFrame; }

    private:
        friend class NativeTextGenerator;
        TextMeshGenerator(const UTF16String& text, Font& font, int anchor, int alignment, float wrapWidth, float tabSize, float lineSpacing,
                          bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint, int fontSize, int fontStyle);
        bool Matches(const UTF16String& text, int fontID, int anchor, int alignment, float wrapWidth, float tabSize, float lineSpacing,
                     bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint, int fontSize, int fontStyle) const;
        void Generate();
        float Round(float value) const;

        Mesh* m_Mesh = nullptr;
        PPtr<Font> m_Font;
        Rectf m_Rect;
        int m_Anchor;
        bool m_PixelCorrect;
        float m_WrapWidth;
        int m_Alignment;
        float m_LineSpacing;
        float m_TabSize;
        bool m_RichText;
        int m_FontSize;
        float m_PixelsPerPoint;
        int m_FontStyle;
        ColorRGBA32 m_Color;
        UTF16String m_Text;
        dynamic_array<Vector2f> m_CursorPositions;
        int m_LastUsedFrame = 0;
    };
}
