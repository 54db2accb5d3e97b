// The text mesh's, the font's and the text generator's internal calls over
// the text rendering area (Runtime/TextRendering).

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/Utilities/UTF8.h"

using TextRenderingPrivate::ScriptingTextGenerator;

namespace
{
    typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::Font> FontArgument;
    typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::TextMesh> TextMeshArgument;
    typedef ScriptingObjectWithIntPtrField<ScriptingTextGenerator> TextGeneratorArgument;

    template<class Record>
    void FillResults(TextGeneratorArgument self, ScriptingObjectPtr list, const dynamic_array<Record> ScriptingTextGenerator::*results)
    {
        ScriptingTextGenerator& generator = self.GetReference();
        if (list == nullptr)
            Scripting::RaiseArgumentException("The results list cannot be null");
        const dynamic_array<Record>& records = generator.*results;
        FillScriptingValueList(list, records.data(), (int)records.size(), (int)sizeof(Record));
    }
}

static ScriptingStringPtr TextMesh_Get_Custom_PropText(TextMeshArgument self)
{
    const std::string& text = self->GetText();
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static void TextMesh_Set_Custom_PropText(TextMeshArgument self, ICallString text) { self->SetText(text.AsStdString()); }

static ScriptingObjectPtr Font_Get_Custom_PropMaterial(FontArgument self)
{
    return Scripting::ScriptingWrapperFor(static_cast<Zuvev::Material*>(self->m_DefaultMaterial));
}
static bool Font_CUSTOM_HasCharacter(FontArgument self, char16_t unit) { return self->HasCharacter(unit, 0, 0); }
static bool Font_Get_Custom_PropDynamic(FontArgument self) { return self->IsDynamic(); }
static int Font_Get_Custom_PropFontSize(FontArgument self) { return self->m_FontSize; }

static void TextGenerator_CUSTOM_Init(TextGeneratorArgument self)
{
    // A second Init replaces the generator rather than leaking the first one.
    ScriptingTextGenerator* previous = self.GetPtr();
    ZUVEV_DELETE(previous, kMemFont);
    self.SetPtr(ZUVEV_NEW(ScriptingTextGenerator, kMemFont)());
}

// Also the finalizer's call, on the finalizer thread: the generator is
// plain memory that only its script object reaches.
static void TextGenerator_CUSTOM_Dispose_cpp(TextGeneratorArgument self)
{
    ScriptingTextGenerator* generator = self.GetPtr();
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
    ScriptingTextGenerator& generator = self.GetReference();
    UTF16String units;
    BorrowManagedString(units, text.str);
    return generator.GetStringRenderInfo(units, font.GetPtr(), ColorRGBA32(*color), fontSize, scaleFactor, lineSpacing, fontStyle, richText,
                                         resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, verticalOverflow, horizontalOverflow,
                                         updateBounds, textAnchor, Vector2f(extentsX, extentsY), Vector2f(pivotX, pivotY), generateOutOfBounds,
                                         alignByGeometry);
}

static void TextGenerator_CUSTOM_INTERNAL_get_rectExtents(TextGeneratorArgument self, Rectf* extents)
{
    const Vector2f size = self->m_RectExtents;
    *extents = Rectf(0.0F, 0.0F, size.x, size.y);
}
static int TextGenerator_Get_Custom_PropVertexCount(TextGeneratorArgument self) { return self->GetVertexCount(); }
static int TextGenerator_Get_Custom_PropLineCount(TextGeneratorArgument self) { return self->GetLineCount(); }

static void TextGenerator_CUSTOM_GetVerticesInternal(TextGeneratorArgument self, ScriptingObjectPtr vertices)
{
    FillResults(self, vertices, &ScriptingTextGenerator::m_Vertices);
}
static void TextGenerator_CUSTOM_GetCharactersInternal(TextGeneratorArgument self, ScriptingObjectPtr characters)
{
    FillResults(self, characters, &ScriptingTextGenerator::m_Characters);
}
static void TextGenerator_CUSTOM_GetLinesInternal(TextGeneratorArgument self, ScriptingObjectPtr lines)
{
    FillResults(self, lines, &ScriptingTextGenerator::m_Lines);
}

ZUVEV_BINDING(ZuvevEngine_TextMesh_get_text, "ZuvevEngine.TextMesh::get_text", &TextMesh_Get_Custom_PropText)
ZUVEV_BINDING(ZuvevEngine_TextMesh_set_text, "ZuvevEngine.TextMesh::set_text", &TextMesh_Set_Custom_PropText)
ZUVEV_BINDING(ZuvevEngine_Font_get_material, "ZuvevEngine.Font::get_material", &Font_Get_Custom_PropMaterial)
ZUVEV_BINDING(ZuvevEngine_Font_HasCharacter, "ZuvevEngine.Font::HasCharacter", &Font_CUSTOM_HasCharacter)
ZUVEV_BINDING(ZuvevEngine_Font_get_dynamic, "ZuvevEngine.Font::get_dynamic", &Font_Get_Custom_PropDynamic)
ZUVEV_BINDING(ZuvevEngine_Font_get_fontSize, "ZuvevEngine.Font::get_fontSize", &Font_Get_Custom_PropFontSize)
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
