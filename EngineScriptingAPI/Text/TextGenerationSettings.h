#pragma once
// ZuvevEngine.TextGenerationSettings: what a text generator lays a text out
// with, passed by value, and the enums of its fields. A default record has
// every field zero, false or null.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Font;

    enum class FontStyle : int32_t
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    };

    enum class TextAnchor : int32_t
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };

    enum class VerticalWrapMode : int32_t
    {
        Truncate = 0,
        Overflow = 1,
    };

    enum class HorizontalWrapMode : int32_t
    {
        Wrap = 0,
        Overflow = 1,
    };

    struct TextGenerationSettings
    {
        VU2RID_STRUCT(TextGenerationSettings);
        ObjectRef<Font> font;
        Color color;
        // 0: the font's own size.
        int32_t fontSize;
        float lineSpacing;
        bool richText;
        // The user-interface text passes its pixels per unit.
        float scaleFactor;
        FontStyle fontStyle;
        TextAnchor textAnchor;
        bool alignByGeometry;
        bool resizeTextForBestFit;
        int32_t resizeTextMinSize;
        int32_t resizeTextMaxSize;
        bool updateBounds;
        VerticalWrapMode verticalOverflow;
        HorizontalWrapMode horizontalOverflow;
        Vector2 generationExtents;
        Vector2 pivot;
        // Takes no part in Equals.
        bool generateOutOfBounds;

        // Every field but generateOutOfBounds: the colour, scale factor, line
        // spacing, extents and pivot under Mathf.Approximately, the font
        // under the object rule (a destroyed font equals null), the rest
        // exactly; stops at the first difference.
        bool Equals(TextGenerationSettings other) const;

    private:
        static bool CompareColors(Color left, Color right);
        static bool CompareVector2(Vector2 left, Vector2 right);
    };
}
