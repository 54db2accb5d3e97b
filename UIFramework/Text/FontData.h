#pragma once
// ZuvevEngine.UI.FontData: the stored font settings of a text graphic (font,
// size, style, best fit, alignment, rich text, overflow, line spacing). The
// properties are plain field access; the text dirties itself around each
// set. After loading, 0 <= min size <= size <= max size <= 300.
//
// ZuvevEngine.UI.FontUpdateTracker: per font, the texts drawn with it. When
// the engine rebuilds a font's glyph texture, each of its texts hears
// FontTextureChanged. It listens to Font.textureRebuilt exactly while it
// tracks any text. Main thread.

#include "EngineScriptingAPI/Text/Font.h"
#include "EngineScriptingAPI/Text/TextGenerationSettings.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine::UI
{
    class Text;

    class FontData : public System::Object
    {
        VU2RID_CLASS(FontData, System::Object)
    public:
        static constexpr int32_t kLargestSize = 300;

        ObjectRef<Font> m_Font;
        int32_t m_FontSize;
        FontStyle m_FontStyle;
        bool m_BestFit;
        int32_t m_MinSize;
        int32_t m_MaxSize;
        TextAnchor m_Alignment;
        bool m_AlignByGeometry;
        bool m_RichText;
        HorizontalWrapMode m_HorizontalOverflow;
        VerticalWrapMode m_VerticalOverflow;
        float m_LineSpacing;

        // A new record: size 14 (10 to 40), upper left, rich text, line spacing 1.
        static FontData* get_defaultFontData();

        Font* get_font() { return m_Font.Get(); }
        void set_font(Font* value) { m_Font = value; }
        int32_t get_fontSize() { return m_FontSize; }
        void set_fontSize(int32_t value) { m_FontSize = value; }
        FontStyle get_fontStyle() { return m_FontStyle; }
        void set_fontStyle(FontStyle value) { m_FontStyle = value; }
        bool get_bestFit() { return m_BestFit; }
        void set_bestFit(bool value) { m_BestFit = value; }
        int32_t get_minSize() { return m_MinSize; }
        void set_minSize(int32_t value) { m_MinSize = value; }
        int32_t get_maxSize() { return m_MaxSize; }
        void set_maxSize(int32_t value) { m_MaxSize = value; }
        TextAnchor get_alignment() { return m_Alignment; }
        void set_alignment(TextAnchor value) { m_Alignment = value; }
        bool get_alignByGeometry() { return m_AlignByGeometry; }
        void set_alignByGeometry(bool value) { m_AlignByGeometry = value; }
        bool get_richText() { return m_RichText; }
        void set_richText(bool value) { m_RichText = value; }
        HorizontalWrapMode get_horizontalOverflow() { return m_HorizontalOverflow; }
        void set_horizontalOverflow(HorizontalWrapMode value) { m_HorizontalOverflow = value; }
        VerticalWrapMode get_verticalOverflow() { return m_VerticalOverflow; }
        void set_verticalOverflow(VerticalWrapMode value) { m_VerticalOverflow = value; }
        float get_lineSpacing() { return m_LineSpacing; }
        void set_lineSpacing(float value) { m_LineSpacing = value; }

        // ISerializationCallbackReceiver.
        void OnBeforeSerialize() {}
        // Clamps the size into 0 to 300, then the min size into 0 to the
        // size and the max size into the size to 300.
        void OnAfterDeserialize();
    };

    class FontUpdateTracker : public System::Object
    {
        VU2RID_CLASS(FontUpdateTracker, System::Object)
    public:
        typedef System::Collections::Generic::List<Text*> TextList;
        typedef System::Collections::Generic::Dictionary<Font*, TextList*> TextsByFont;

        static TextsByFont* s_TextsByFont;

        // Both ignore a text without a font. Tracking twice keeps one entry.
        static void TrackText(Text* t);
        static void UntrackText(Text* t);

    private:
        // The handler of Font.textureRebuilt.
        static void RebuildForFont(Font* f);
        static TextsByFont* Texts();
    };

    // Registers FontData and FontUpdateTracker.
    void RegisterFontClasses(Vu2RidImage* image, const char* nameSpace);
}
