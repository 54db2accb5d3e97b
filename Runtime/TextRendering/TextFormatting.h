#pragma once
// Rich-text markup: "<b>", "<i>", "<color=...>", "<size=...>",
// "<material=...>" and the self-closing "<quad .../>" turn into an ordered
// list of format changes that the text generator and the glyph cache apply
// through a format stack. Markup that is not well nested is dropped whole:
// the list comes back empty and the string is drawn as typed.
//
// Threads: any; no shared state.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

class UTF16String;

namespace TextRenderingPrivate
{
    enum TextFormatFlags
    {
        kFormatBold = 1,
        kFormatItalic = 2,
        kFormatColor = 4,
        kFormatSize = 8,
        kFormatMaterial = 16,
        kFormatQuad = 32,
        kFormatClose = 0x8000,
    };

    // One tag: where its "<" is (UTF-16 units), how many units it covers and what it does.
    struct TextFormatChange
    {
        int startPosition = 0;
        int length = 0;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        int size = 0;
        int material = 0;
        float x = 0.0F, y = 0.0F, width = 1.0F, height = 1.0F;
        int flags = 0;
    };

    struct TextFormat
    {
        int style;
        ColorRGBA32 color;
        int size;
        int material;
    };

    // Never empty: the bottom is the base format, the top the current one.
    class FormatStack
    {
    public:
        FormatStack(ColorRGBA32 color, int size, int style);
        // A closing change pops; any other pushes the top with its changes applied.
        void PushFormat(const TextFormatChange& change);
        const TextFormat& Top() const { return m_Formats.back(); }
        size_t Depth() const { return m_Formats.size(); }

    private:
        std::vector<TextFormat> m_Formats;
    };

    // Appends the text's changes in tag order; empties the list when the
    // markup is not well nested.
    void GetFormatString(const UTF16String& text, std::vector<TextFormatChange>& changes);
    void GetFormatString(const uint16_t* text, int length, std::vector<TextFormatChange>& changes);
    bool ValidateFormat(const std::vector<TextFormatChange>& changes);
}
