#pragma once
// ZuvevEngine.TextGenerator: lays texts out through an engine text generator
// it owns through its first field, and keeps the text and settings of the
// last generation: Populate with the same text and equal settings answers
// the last result without an engine call. The three result lists are made
// once per generator and refilled in place, lazily, after each generation.
//
// Dispose (or the finalizer) frees the engine generator; any later member
// that needs it raises NullReferenceException "GetRef". Main thread only,
// apart from the finalizer.

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Text/TextGenerationSettings.h"
#include "EngineScriptingAPI/UI/UICharInfo.h"
#include "EngineScriptingAPI/UI/UILineInfo.h"
#include "EngineScriptingAPI/UI/UIVertex.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    class TextGenerator : public System::Object
    {
        VU2RID_CLASS(TextGenerator, System::Object)
    public:
        typedef System::Collections::Generic::List<UIVertex> VertexList;
        typedef System::Collections::Generic::List<UICharInfo> CharacterList;
        typedef System::Collections::Generic::List<UILineInfo> LineList;

        // Capacity 50.
        void Ctor();
        // Room for (capacity + 1) x 4 vertices, capacity + 1 characters and 20
        // lines. A capacity whose vertex count does not fit an int raises
        // ArgumentOutOfRangeException, as does one below -1 (from the lists).
        void Ctor(int32_t capacity);

        // The next Populate generates whatever it is given; the lists stay.
        void Invalidate() { m_HasGenerated = false; }
        // Whether the text could be generated. Non-dynamic fonts (and a null
        // font) take no size, style or best fit: those are cleared for the
        // engine, with a warning at every generation, while the settings are
        // kept as given for the next comparison.
        bool Populate(System::String* str, TextGenerationSettings settings);
        // The width (height) of the text with the settings made to overflow
        // and to update the bounds; those modified settings are then the last.
        float GetPreferredWidth(System::String* str, TextGenerationSettings settings);
        float GetPreferredHeight(System::String* str, TextGenerationSettings settings);

        // x and y 0, the size of the last generated text.
        Rect get_rectExtents();
        // The same list every time, filled from the engine on the first read
        // after a generation.
        VertexList* get_verts();
        CharacterList* get_characters();
        LineList* get_lines();
        // Fill the caller's list (not null) with the last generation's records.
        void GetVertices(VertexList* vertices);
        void GetCharacters(CharacterList* characters);
        void GetLines(LineList* lines);
        int32_t get_vertexCount();
        // Characters with a quad of their own: at most the text's length.
        int32_t get_characterCountVisible();
        int32_t get_lineCount();

        void Dispose();
        // The disposal through the disposable interface, then the base finalizer.
        void Finalize() override;

        // The engine generator, null once disposed.
        void* m_Ptr;
        System::String* m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        bool m_LastValid;
        VertexList* m_Verts;
        CharacterList* m_Characters;
        LineList* m_Lines;
        bool m_CachedVerts;
        bool m_CachedCharacters;
        bool m_CachedLines;

    private:
        void Init();
        TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
        bool Populate_Internal(System::String* str, Font* font, Color color, int32_t fontSize, float scaleFactor, float lineSpacing,
                               FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                               int32_t resizeTextMaxSize, VerticalWrapMode verticalOverFlow, HorizontalWrapMode horizontalOverflow,
                               bool updateBounds, TextAnchor anchor, Vector2 extents, Vector2 pivot, bool generateOutOfBounds,
                               bool alignByGeometry);
        bool Populate_Internal_cpp(System::String* str, Font* font, Color color, int32_t fontSize, float scaleFactor, float lineSpacing,
                                   FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                   int32_t resizeTextMaxSize, int32_t verticalOverFlow, int32_t horizontalOverflow, bool updateBounds,
                                   TextAnchor anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds,
                                   bool alignByGeometry);
    };
}
