#pragma once
// ZuvevEngine.UI.Text: a maskable graphic that draws a string with a font.
// Its settings live in a FontData record; it follows rebuilds of its font's
// glyph texture through FontUpdateTracker while enabled. Main thread.

#include "EngineScriptingAPI/Text/TextGenerator.h"
#include "UIFramework/Graphics/MaskableGraphic.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Text/FontData.h"

namespace ZuvevEngine::UI
{
    class Text : public MaskableGraphic
    {
        VU2RID_CLASS(Text, MaskableGraphic)
    public:
        FontData* m_FontData;
        System::String* m_Text;
        TextGenerator* m_GeneratorCache;
        TextGenerator* m_LayoutGeneratorCache;
        bool m_SuppressFontRebuildCallback;
        Vu2Rid::ArrayOf<UIVertex> m_QuadScratch;

        // The default font data and an empty string; then MaskableGraphic's.
        void Ctor();

        // The drawing generator, made on first use (room for the text).
        TextGenerator* get_cachedTextGenerator();
        // The layout queries' own generator, made on first use.
        TextGenerator* get_cachedTextGeneratorForLayout();

        Font* get_font() { return m_FontData->m_Font.Get(); }
        void set_font(Font* value);
        virtual System::String* get_text() { return m_Text; }
        // Null or empty clears a non-empty text; both clears and changes mark
        // the vertices and the layout.
        virtual void set_text(System::String* value);

        bool get_supportRichText() { return m_FontData->m_RichText; }
        void set_supportRichText(bool value);
        bool get_resizeTextForBestFit() { return m_FontData->m_BestFit; }
        void set_resizeTextForBestFit(bool value);
        int32_t get_resizeTextMinSize() { return m_FontData->m_MinSize; }
        void set_resizeTextMinSize(int32_t value);
        int32_t get_resizeTextMaxSize() { return m_FontData->m_MaxSize; }
        void set_resizeTextMaxSize(int32_t value);
        TextAnchor get_alignment() { return m_FontData->m_Alignment; }
        void set_alignment(TextAnchor value);
        bool get_alignByGeometry() { return m_FontData->m_AlignByGeometry; }
        // Marks the vertices only.
        void set_alignByGeometry(bool value);
        int32_t get_fontSize() { return m_FontData->m_FontSize; }
        void set_fontSize(int32_t value);
        HorizontalWrapMode get_horizontalOverflow() { return m_FontData->m_HorizontalOverflow; }
        void set_horizontalOverflow(HorizontalWrapMode value);
        VerticalWrapMode get_verticalOverflow() { return m_FontData->m_VerticalOverflow; }
        void set_verticalOverflow(VerticalWrapMode value);
        float get_lineSpacing() { return m_FontData->m_LineSpacing; }
        void set_lineSpacing(float value);
        FontStyle get_fontStyle() { return m_FontData->m_FontStyle; }
        void set_fontStyle(FontStyle value);

        // The tracker's call after the font's glyph texture was rebuilt: a
        // destroyed text untracks; the text's own generation is ignored;
        // during a canvas pass the geometry follows at once, else all is marked.
        void FontTextureChanged();

        void OnEnable() override;
        void OnDisable() override;

        // The font's glyph texture, else the own material's, else white.
        Texture* get_mainTexture() override;
        // 1 without a canvas; the canvas's scale factor for a dynamic font (or
        // none); for a bitmap font its own size over the drawn size (1 when
        // either is below 1).
        float get_pixelsPerUnit();
        TextGenerationSettings GetGenerationSettings(Vector2 extents);
        // The point of the rect an anchor names, (0, 0) for others.
        static Vector2 GetTextAnchorPivot(TextAnchor anchor);
        // A text without a font keeps its mesh.
        void UpdateGeometry() override;
        using MaskableGraphic::OnPopulateMesh;
        // The generator's quads, the closing line break's dropped, in units
        // and shifted by the anchor point's pixel snap.
        void OnPopulateMesh(VertexHelper* toFill) override;

        // ILayoutElement, measured with the layout generator.
        virtual void CalculateLayoutInputHorizontal() {}
        virtual void CalculateLayoutInputVertical() {}
        virtual float get_minWidth() { return 0.0F; }
        virtual float get_preferredWidth();
        virtual float get_flexibleWidth() { return -1.0F; }
        virtual float get_minHeight() { return 0.0F; }
        virtual float get_preferredHeight();
        virtual float get_flexibleHeight() { return -1.0F; }
        virtual int32_t get_layoutPriority() { return 0; }

    private:
        // Stores a changed value and marks the vertices and the layout.
        template <typename T>
        void SetLaidOut(T& field, T value);
    };

    // Registers Text.
    void RegisterTextGraphic(Vu2RidImage* image, const char* nameSpace);
}
