#include "EngineScriptingAPI/Text/TextGenerator.h"

#include <algorithm>
#include <limits>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

namespace TextRenderingPrivate
{
    class Font;
    class ScriptingTextGenerator;
}

VU2RID_DESCRIBE(ZuvevEngine::TextGenerator)
{
    VU2RID_PRIVATE_FIELD(m_Ptr);
    VU2RID_PRIVATE_FIELD(m_LastString);
    VU2RID_PRIVATE_FIELD(m_LastSettings);
    VU2RID_PRIVATE_FIELD(m_HasGenerated);
    VU2RID_PRIVATE_FIELD(m_LastValid);
    VU2RID_PRIVATE_FIELD(m_Verts);
    VU2RID_PRIVATE_FIELD(m_Characters);
    VU2RID_PRIVATE_FIELD(m_Lines);
    VU2RID_PRIVATE_FIELD(m_CachedVerts);
    VU2RID_PRIVATE_FIELD(m_CachedCharacters);
    VU2RID_PRIVATE_FIELD(m_CachedLines);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(int32_t)>(&Self::Ctor)>();
    VU2RID_PRIVATE_METHOD(Init);
    VU2RID_METHOD(Invalidate);
    VU2RID_METHOD(Populate);
    VU2RID_METHOD(GetPreferredWidth);
    VU2RID_METHOD(GetPreferredHeight);
    VU2RID_PRIVATE_METHOD(ValidatedSettings);
    VU2RID_PRIVATE_METHOD(Populate_Internal);
    VU2RID_PRIVATE_METHOD(Populate_Internal_cpp);
    VU2RID_METHOD(get_rectExtents);
    VU2RID_METHOD(get_verts);
    VU2RID_METHOD(get_characters);
    VU2RID_METHOD(get_lines);
    VU2RID_METHOD(GetVertices);
    VU2RID_METHOD(GetCharacters);
    VU2RID_METHOD(GetLines);
    VU2RID_METHOD(get_vertexCount);
    VU2RID_METHOD(get_characterCountVisible);
    VU2RID_METHOD(get_lineCount);
    VU2RID_METHOD(Dispose);
    VU2RID_VIRTUAL(Finalize);
    c.Implements<System::IDisposable>();
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<TextRenderingPrivate::ScriptingTextGenerator> GeneratorArgument;
        typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::Font> FontArgument;

        GeneratorArgument Argument(TextGenerator* generator) { return GeneratorArgument(reinterpret_cast<ScriptingObjectPtr>(generator)); }

        auto DisposeCall() { return ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument), "ZuvevEngine.TextGenerator::Dispose_cpp()"); }

        constexpr int32_t kDefaultCapacity = 50;
        constexpr int32_t kLineCapacity = 20;

        void FillVertices(TextGenerator* generator, TextGenerator::VertexList* vertices)
        {
            ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument, ScriptingObjectPtr), "ZuvevEngine.TextGenerator::GetVerticesInternal(System.Object)")(
                Argument(generator), Detail::Handle(vertices));
        }
        void FillCharacters(TextGenerator* generator, TextGenerator::CharacterList* characters)
        {
            ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument, ScriptingObjectPtr), "ZuvevEngine.TextGenerator::GetCharactersInternal(System.Object)")(
                Argument(generator), Detail::Handle(characters));
        }
        void FillLines(TextGenerator* generator, TextGenerator::LineList* lines)
        {
            ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument, ScriptingObjectPtr), "ZuvevEngine.TextGenerator::GetLinesInternal(System.Object)")(
                Argument(generator), Detail::Handle(lines));
        }
    }

    void TextGenerator::Ctor() { Ctor(kDefaultCapacity); }

    void TextGenerator::Ctor(int32_t capacity)
    {
        // The vertex capacity must not wrap around to a small or negative list.
        if (capacity > std::numeric_limits<int32_t>::max() / 4 - 1)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "The capacity is too large for the vertex list.");
        m_Verts = VertexList::New((capacity + 1) * 4);
        m_Characters = CharacterList::New(capacity + 1);
        m_Lines = LineList::New(kLineCapacity);
        Init();
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)DisposeCall();
    }

    void TextGenerator::Init() { ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument), "ZuvevEngine.TextGenerator::Init()")(Argument(this)); }

    void TextGenerator::Dispose() { DisposeCall()(Argument(this)); }

    void TextGenerator::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] { Vu2Rid::AsInterface<System::IDisposable>(this).Call(System::IDisposable::Dispose); });
    }

    bool TextGenerator::Populate(System::String* str, TextGenerationSettings settings)
    {
        if (m_HasGenerated && System::String::Equals(str, m_LastString) && settings.Equals(m_LastSettings))
            return m_LastValid;
        m_LastString = str;
        m_HasGenerated = true;
        m_CachedVerts = false;
        m_CachedCharacters = false;
        m_CachedLines = false;
        m_LastSettings = settings;
        const TextGenerationSettings valid = ValidatedSettings(settings);
        m_LastValid = Populate_Internal(str, valid.font.Get(), valid.color, valid.fontSize, valid.scaleFactor, valid.lineSpacing, valid.fontStyle,
                                        valid.richText, valid.resizeTextForBestFit, valid.resizeTextMinSize, valid.resizeTextMaxSize,
                                        valid.verticalOverflow, valid.horizontalOverflow, valid.updateBounds, valid.textAnchor,
                                        valid.generationExtents, valid.pivot, valid.generateOutOfBounds, valid.alignByGeometry);
        return m_LastValid;
    }

    TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
    {
        if (settings.font != nullptr && settings.font->get_dynamic())
            return settings;
        if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
        {
            Debug::LogWarning(Vu2Rid::NewString("Font size and style overrides are only supported for dynamic fonts."));
            settings.fontSize = 0;
            settings.fontStyle = FontStyle::Normal;
        }
        if (settings.resizeTextForBestFit)
        {
            Debug::LogWarning(Vu2Rid::NewString("BestFit is only supported for dynamic fonts."));
            settings.resizeTextForBestFit = false;
        }
        return settings;
    }

    bool TextGenerator::Populate_Internal(System::String* str, Font* font, Color color, int32_t fontSize, float scaleFactor, float lineSpacing,
                                          FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                          int32_t resizeTextMaxSize, VerticalWrapMode verticalOverFlow, HorizontalWrapMode horizontalOverflow,
                                          bool updateBounds, TextAnchor anchor, Vector2 extents, Vector2 pivot, bool generateOutOfBounds,
                                          bool alignByGeometry)
    {
        return Populate_Internal_cpp(str, font, color, fontSize, scaleFactor, lineSpacing, style, richText, resizeTextForBestFit,
                                     resizeTextMinSize, resizeTextMaxSize, static_cast<int32_t>(verticalOverFlow),
                                     static_cast<int32_t>(horizontalOverflow), updateBounds, anchor, extents.x, extents.y, pivot.x, pivot.y,
                                     generateOutOfBounds, alignByGeometry);
    }

    bool TextGenerator::Populate_Internal_cpp(System::String* str, Font* font, Color color, int32_t fontSize, float scaleFactor,
                                              float lineSpacing, FontStyle style, bool richText, bool resizeTextForBestFit,
                                              int32_t resizeTextMinSize, int32_t resizeTextMaxSize, int32_t verticalOverFlow,
                                              int32_t horizontalOverflow, bool updateBounds, TextAnchor anchor, float extentsX, float extentsY,
                                              float pivotX, float pivotY, bool generateOutOfBounds, bool alignByGeometry)
    {
        return ZUVEV_INTERNAL_CALL(
            bool (*)(GeneratorArgument, ICallString, FontArgument, const ColorRGBAf*, int, float, float, int, bool, bool, int, int, int, int, bool,
                     int, float, float, float, float, bool, bool),
            "ZuvevEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(ZuvevEngine.TextGenerator,System.String,ZuvevEngine.Font,"
            "ZuvevEngine.Color&,System.Int32,System.Single,System.Single,ZuvevEngine.FontStyle,System.Boolean,System.Boolean,System.Int32,"
            "System.Int32,ZuvevEngine.VerticalWrapMode,ZuvevEngine.HorizontalWrapMode,System.Boolean,ZuvevEngine.TextAnchor,System.Single,"
            "System.Single,System.Single,System.Single,System.Boolean,System.Boolean)")(
            Argument(this), Detail::Text(str), Detail::Handle(font), reinterpret_cast<const ColorRGBAf*>(&color), fontSize, scaleFactor,
            lineSpacing, static_cast<int>(style), richText, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, verticalOverFlow,
            horizontalOverflow, updateBounds, static_cast<int>(anchor), extentsX, extentsY, pivotX, pivotY, generateOutOfBounds, alignByGeometry);
    }

    float TextGenerator::GetPreferredWidth(System::String* str, TextGenerationSettings settings)
    {
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        settings.updateBounds = true;
        Populate(str, settings);
        return get_rectExtents().width;
    }

    float TextGenerator::GetPreferredHeight(System::String* str, TextGenerationSettings settings)
    {
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        settings.updateBounds = true;
        Populate(str, settings);
        return get_rectExtents().height;
    }

    Rect TextGenerator::get_rectExtents()
    {
        static_assert(sizeof(Rect) == sizeof(Rectf));
        Rect extents;
        ZUVEV_INTERNAL_CALL(void (*)(GeneratorArgument, Rectf*), "ZuvevEngine.TextGenerator::INTERNAL_get_rectExtents(ZuvevEngine.Rect&)")(
            Argument(this), reinterpret_cast<Rectf*>(&extents));
        return extents;
    }

    TextGenerator::VertexList* TextGenerator::get_verts()
    {
        if (!m_CachedVerts)
        {
            FillVertices(this, m_Verts);
            m_CachedVerts = true;
        }
        return m_Verts;
    }

    TextGenerator::CharacterList* TextGenerator::get_characters()
    {
        if (!m_CachedCharacters)
        {
            FillCharacters(this, m_Characters);
            m_CachedCharacters = true;
        }
        return m_Characters;
    }

    TextGenerator::LineList* TextGenerator::get_lines()
    {
        if (!m_CachedLines)
        {
            FillLines(this, m_Lines);
            m_CachedLines = true;
        }
        return m_Lines;
    }

    void TextGenerator::GetVertices(VertexList* vertices) { FillVertices(this, vertices); }
    void TextGenerator::GetCharacters(CharacterList* characters) { FillCharacters(this, characters); }
    void TextGenerator::GetLines(LineList* lines) { FillLines(this, lines); }

    int32_t TextGenerator::get_vertexCount()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(GeneratorArgument), "ZuvevEngine.TextGenerator::get_vertexCount()")(Argument(this));
    }

    int32_t TextGenerator::get_characterCountVisible()
    {
        if (System::String::IsNullOrEmpty(m_LastString))
            return 0;
        return std::min(m_LastString->get_Length(), std::max(0, (get_vertexCount() - 4) / 4));
    }

    int32_t TextGenerator::get_lineCount()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(GeneratorArgument), "ZuvevEngine.TextGenerator::get_lineCount()")(Argument(this));
    }
}
