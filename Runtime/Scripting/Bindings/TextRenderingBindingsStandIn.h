#pragma once
// The text classes and internal calls that the text generator of the text
// rendering area does not provide yet: a text mesh (class 102) that keeps its
// text, and a text generator over the real font (Runtime/TextRendering) that
// lays out one quad (four vertices) per UTF-16 unit at a fixed advance of one
// font size, without texture coordinates: character i owns vertices 4i to
// 4i + 3, its glyph's quad when the font has the character (a dynamic font
// caches the text's glyphs first), or an empty quad at the pen for white
// space, line breaks and glyphs the font lacks; every generation ends with
// the closing line break's empty quad. One record per character (and one
// past the last) and one per line.
//
// The generator keeps no rich-text, alignment or best-fit logic: tags are
// characters, lines start at the left edge of the extents, and the size is
// the requested one. Lines end at "\n" and, when the horizontal overflow is
// 0 (wrap) and the extents have a width, before a character that would
// cross it.
//
// Threads: main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRenderingPrivate
{
    class TextMesh : public Zuvev::Component
    {
    public:
        TextMesh(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 102; }

        // UTF-8.
        std::string m_Text;
    };

    // The records a generation produces, laid out as the script-side
    // UIVertex, UICharInfo and UILineInfo, which are copied from them.
    using UI::UIVertex;
    struct UICharInfo
    {
        Vector2f cursorPosition;
        float characterWidth;
    };
    struct UILineInfo
    {
        int startCharacterIndex;
        int height;
        float top;
    };

    // One generation's request, as the engine received it.
    struct TextGenerationSettings
    {
        Font* font = nullptr;
        ColorRGBAf color;
        int fontSize = 0;
        float scaleFactor = 0.0F;
        float lineSpacing = 0.0F;
        int fontStyle = 0;
        bool richText = false;
        bool resizeTextForBestFit = false;
        int resizeTextMinSize = 0;
        int resizeTextMaxSize = 0;
        int verticalOverflow = 0;
        int horizontalOverflow = 0;
        bool updateBounds = false;
        int textAnchor = 0;
        Vector2f generationExtents;
        Vector2f pivot;
        bool generateOutOfBounds = false;
        bool alignByGeometry = false;
    };

    class TextGenerator
    {
    public:
        // Replaces the results; false (and no results) without a font.
        bool Populate(const uint16_t* text, int length, const TextGenerationSettings& settings);

        std::vector<UIVertex> m_Vertices;
        std::vector<UICharInfo> m_Characters;
        std::vector<UILineInfo> m_Lines;
        // Width and height of the generated text when the request asked to
        // update the bounds; zero otherwise.
        Vector2f m_Extents;

        // What the last generation was asked, and how often the script side
        // came for a generation or for a result list.
        TextGenerationSettings m_LastSettings;
        int m_PopulateCalls = 0;
        int m_ListFills = 0;
    };
}

// Gives the text mesh row its stand-in.
void RegisterTextRenderingStandIn();
