#include "Runtime/Scripting/Bindings/TextRenderingBindingsStandIn.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/UTF8.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextGenerator;
using TextRenderingPrivate::TextMesh;

static_assert(sizeof(TextRenderingPrivate::UIVertex) == 60 && sizeof(TextRenderingPrivate::UICharInfo) == 12 &&
              sizeof(TextRenderingPrivate::UILineInfo) == 12, "the script-side records are copied as they are");

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Font> FontArgument;
    typedef ReadOnlyScriptingObjectOfType<TextMesh> TextMeshArgument;
    typedef ScriptingObjectWithIntPtrField<TextGenerator> TextGeneratorArgument;

    bool IsBlank(uint16_t unit) { return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n'; }

    // The quad of one character: bottom left, top left, top right, bottom right.
    void AddQuad(std::vector<TextRenderingPrivate::UIVertex>& vertices, float x, float top, float advance, float size, ColorRGBA32 color)
    {
        const Vector2f corners[4] = {Vector2f(x, top - size), Vector2f(x, top), Vector2f(x + advance, top), Vector2f(x + advance, top - size)};
        for (const Vector2f& corner : corners)
            vertices.push_back({Vector3f(corner.x, corner.y, 0.0F), Vector3f(0.0F, 0.0F, -1.0F), color, Vector2f(0.0F, 0.0F),
                                Vector2f(0.0F, 0.0F), Vector4f(1.0F, 0.0F, 0.0F, -1.0F)});
    }

    template<class Record>
    void FillResults(TextGeneratorArgument self, ScriptingObjectPtr list, const std::vector<Record> TextGenerator::*results)
    {
        TextGenerator& generator = self.GetReference();
        if (list == nullptr)
            Scripting::RaiseArgumentException("The results list cannot be null");
        ++generator.m_ListFills;
        const std::vector<Record>& records = generator.*results;
        FillScriptingValueList(list, records.data(), (int)records.size(), (int)sizeof(Record));
    }
}

namespace TextRenderingPrivate
{
    bool TextGenerator::Populate(const uint16_t* text, int length, const TextGenerationSettings& settings)
    {
        ++m_PopulateCalls;
        m_LastSettings = settings;
        m_Vertices.clear();
        m_Characters.clear();
        m_Lines.clear();
        m_Extents = Vector2f(0.0F, 0.0F);
        Font* font = settings.font;
        if (font == nullptr)
            return false;
        if (font->IsDynamic())
        {
            // A rebuilt cache notifies script listeners: the font may be gone afterwards.
            const int fontID = font->GetInstanceID();
            font->CacheFontForText(text, length, settings.fontSize, 1.0F, (unsigned)settings.fontStyle, std::vector<TextRenderingPrivate::TextFormatChange>());
            font = dynamic_cast<Font*>(Object::IDToPointer(fontID));
            m_LastSettings.font = font;
            if (font == nullptr)
                return false;
        }

        const float size = (float)(settings.fontSize > 0 ? settings.fontSize : font->m_FontSize);
        const float advance = size;
        const float lineHeight = size * settings.lineSpacing;
        const Vector2f extents = settings.generationExtents;
        const bool wrap = settings.horizontalOverflow == 0 && extents.x > 0.0F;
        const float left = -settings.pivot.x * extents.x;
        const ColorRGBA32 color(settings.color);
        float x = left;
        float top = (1.0F - settings.pivot.y) * extents.y;
        float widest = 0.0F;
        m_Lines.push_back({0, (int)size, top});
        auto startLine = [&](int firstCharacter) {
            widest = std::max(widest, x - left);
            x = left;
            top -= lineHeight;
            m_Lines.push_back({firstCharacter, (int)size, top});
        };
        for (int i = 0; i < length; ++i)
        {
            const uint16_t unit = text[i];
            if (unit == '\n')
            {
                m_Characters.push_back({Vector2f(x, top), 0.0F});
                AddQuad(m_Vertices, x, top, 0.0F, 0.0F, color);
                startLine(i + 1);
                continue;
            }
            if (wrap && x > left && x + advance > left + extents.x)
                startLine(i);
            m_Characters.push_back({Vector2f(x, top), advance});
            // Character i owns vertices 4i to 4i + 3: blanks and missing
            // glyphs get an empty quad at the pen.
            if (!IsBlank(unit) && font->HasCharacter(unit, 0, 0))
                AddQuad(m_Vertices, x, top, advance, size, color);
            else
                AddQuad(m_Vertices, x, top, 0.0F, 0.0F, color);
            x += advance;
        }
        // The closing line break's empty quad.
        m_Characters.push_back({Vector2f(x, top), 0.0F});
        AddQuad(m_Vertices, x, top, 0.0F, 0.0F, color);
        widest = std::max(widest, x - left);
        if (settings.updateBounds)
            m_Extents = Vector2f(widest, (float)m_Lines.size() * lineHeight);
        return true;
    }
}

void RegisterTextRenderingStandIn()
{
    SetClassTableStandIn(TextMesh::GetClassIDStatic(), &ProduceObject<TextMesh>, (int)sizeof(TextMesh));
}

static ScriptingStringPtr TextMesh_Get_Custom_PropText(TextMeshArgument self)
{
    const std::string& text = self->m_Text;
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static void TextMesh_Set_Custom_PropText(TextMeshArgument self, ICallString text) { self->m_Text = text.AsStdString(); }

static void TextGenerator_CUSTOM_Init(TextGeneratorArgument self)
{
    // A second Init replaces the generator rather than leaking the first one.
    TextGenerator* previous = self.GetPtr();
    ZUVEV_DELETE(previous, kMemFont);
    self.SetPtr(ZUVEV_NEW(TextGenerator, kMemFont)());
}

// Also the finalizer's call, on the finalizer thread: the generator is
// plain memory that only its script object reaches.
static void TextGenerator_CUSTOM_Dispose_cpp(TextGeneratorArgument self)
{
    TextGenerator* generator = self.GetPtr();
    if (generator == nullptr)
        return;
    self.SetPtr(nullptr);
    ZUVEV_DELETE(generator, kMemFont);
}

static bool TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp(
    TextGeneratorArgument self, ICallString text, FontArgument font, const ColorRGBAf* color, int fontSize, float scaleFactor, float lineSpacing,
    int fontStyle, bool richText, bool resizeTextForBestFit, int resizeTextMinSize, int resizeTextMaxSize, int verticalOverflow,
    int horizontalOverflow, bool updateBounds, int textAnchor, float extentsX, float extentsY, float pivotX, float pivotY,
    bool generateOutOfBounds, bool alignByGeometry)
{
    TextGenerator& generator = self.GetReference();
    TextRenderingPrivate::TextGenerationSettings settings;
    settings.font = font.GetPtr();
    settings.color = *color;
    settings.fontSize = fontSize;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.resizeTextForBestFit = resizeTextForBestFit;
    settings.resizeTextMinSize = resizeTextMinSize;
    settings.resizeTextMaxSize = resizeTextMaxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds;
    settings.textAnchor = textAnchor;
    settings.generationExtents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds;
    settings.alignByGeometry = alignByGeometry;
    UTF16String units;
    BorrowManagedString(units, text.str);
    return generator.Populate(units.text, units.length, settings);
}

static void TextGenerator_CUSTOM_INTERNAL_get_rectExtents(TextGeneratorArgument self, Rectf* extents)
{
    const Vector2f size = self->m_Extents;
    *extents = Rectf(0.0F, 0.0F, size.x, size.y);
}
static int TextGenerator_Get_Custom_PropVertexCount(TextGeneratorArgument self) { return (int)self->m_Vertices.size(); }
static int TextGenerator_Get_Custom_PropLineCount(TextGeneratorArgument self) { return (int)self->m_Lines.size(); }

static void TextGenerator_CUSTOM_GetVerticesInternal(TextGeneratorArgument self, ScriptingObjectPtr vertices)
{
    FillResults(self, vertices, &TextGenerator::m_Vertices);
}
static void TextGenerator_CUSTOM_GetCharactersInternal(TextGeneratorArgument self, ScriptingObjectPtr characters)
{
    FillResults(self, characters, &TextGenerator::m_Characters);
}
static void TextGenerator_CUSTOM_GetLinesInternal(TextGeneratorArgument self, ScriptingObjectPtr lines)
{
    FillResults(self, lines, &TextGenerator::m_Lines);
}

ZUVEV_BINDING(ZuvevEngine_TextMesh_get_text, "ZuvevEngine.TextMesh::get_text", &TextMesh_Get_Custom_PropText)
ZUVEV_BINDING(ZuvevEngine_TextMesh_set_text, "ZuvevEngine.TextMesh::set_text", &TextMesh_Set_Custom_PropText)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_Init, "ZuvevEngine.TextGenerator::Init", &TextGenerator_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_Dispose_cpp, "ZuvevEngine.TextGenerator::Dispose_cpp", &TextGenerator_CUSTOM_Dispose_cpp)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_INTERNAL_CALL_Populate_Internal_cpp, "ZuvevEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp",
              &TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_INTERNAL_get_rectExtents, "ZuvevEngine.TextGenerator::INTERNAL_get_rectExtents",
              &TextGenerator_CUSTOM_INTERNAL_get_rectExtents)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_get_vertexCount, "ZuvevEngine.TextGenerator::get_vertexCount", &TextGenerator_Get_Custom_PropVertexCount)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_get_lineCount, "ZuvevEngine.TextGenerator::get_lineCount", &TextGenerator_Get_Custom_PropLineCount)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_GetVerticesInternal, "ZuvevEngine.TextGenerator::GetVerticesInternal", &TextGenerator_CUSTOM_GetVerticesInternal)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_GetCharactersInternal, "ZuvevEngine.TextGenerator::GetCharactersInternal",
              &TextGenerator_CUSTOM_GetCharactersInternal)
ZUVEV_BINDING(ZuvevEngine_TextGenerator_GetLinesInternal, "ZuvevEngine.TextGenerator::GetLinesInternal", &TextGenerator_CUSTOM_GetLinesInternal)
