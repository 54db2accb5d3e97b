#include "UIFramework/Text/Text.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Layout/LayoutInterfaces.h"

namespace ZuvevEngine::UI
{
    void Text::Ctor()
    {
        m_FontData = FontData::get_defaultFontData();
        m_Text = System::String::get_Empty();
        m_QuadScratch = Vu2Rid::ArrayOf<UIVertex>::New(4);
        Super::Ctor();
        m_UseLegacyMeshGeneration = false;
    }

    TextGenerator* Text::get_cachedTextGenerator()
    {
        if (m_GeneratorCache == nullptr)
        {
            int32_t length = m_Text == nullptr ? 0 : m_Text->get_Length();
            m_GeneratorCache = length != 0 ? Vu2Rid::New<TextGenerator>(length) : Vu2Rid::New<TextGenerator>();
        }
        return m_GeneratorCache;
    }

    TextGenerator* Text::get_cachedTextGeneratorForLayout()
    {
        if (m_LayoutGeneratorCache == nullptr)
            m_LayoutGeneratorCache = Vu2Rid::New<TextGenerator>();
        return m_LayoutGeneratorCache;
    }

    void Text::set_font(Font* value)
    {
        if (ZuvevEngine::Object::op_Equality(m_FontData->m_Font.Get(), value))
            return;
        FontUpdateTracker::UntrackText(this);
        m_FontData->m_Font = value;
        FontUpdateTracker::TrackText(this);
        SetAllDirty();
    }

    void Text::set_text(System::String* value)
    {
        if (System::String::IsNullOrEmpty(value))
        {
            if (System::String::IsNullOrEmpty(m_Text))
                return;
            m_Text = System::String::get_Empty();
        }
        else if (System::String::Equals(m_Text, value))
            return;
        else
            m_Text = value;
        // Both a clear and a change alter the preferred size.
        SetVerticesDirty();
        SetLayoutDirty();
    }

    template <typename T>
    void Text::SetLaidOut(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }

    void Text::set_supportRichText(bool value) { SetLaidOut(m_FontData->m_RichText, value); }
    void Text::set_resizeTextForBestFit(bool value) { SetLaidOut(m_FontData->m_BestFit, value); }
    void Text::set_resizeTextMinSize(int32_t value) { SetLaidOut(m_FontData->m_MinSize, value); }
    void Text::set_resizeTextMaxSize(int32_t value) { SetLaidOut(m_FontData->m_MaxSize, value); }
    void Text::set_alignment(TextAnchor value) { SetLaidOut(m_FontData->m_Alignment, value); }
    void Text::set_fontSize(int32_t value) { SetLaidOut(m_FontData->m_FontSize, value); }
    void Text::set_horizontalOverflow(HorizontalWrapMode value) { SetLaidOut(m_FontData->m_HorizontalOverflow, value); }
    void Text::set_verticalOverflow(VerticalWrapMode value) { SetLaidOut(m_FontData->m_VerticalOverflow, value); }
    void Text::set_lineSpacing(float value) { SetLaidOut(m_FontData->m_LineSpacing, value); }
    void Text::set_fontStyle(FontStyle value) { SetLaidOut(m_FontData->m_FontStyle, value); }

    void Text::set_alignByGeometry(bool value)
    {
        if (m_FontData->m_AlignByGeometry == value)
            return;
        m_FontData->m_AlignByGeometry = value;
        SetVerticesDirty();
    }

    void Text::FontTextureChanged()
    {
        if (IsDestroyed())
        {
            FontUpdateTracker::UntrackText(this);
            return;
        }
        if (m_SuppressFontRebuildCallback)
            return;
        get_cachedTextGenerator()->Invalidate();
        if (!IsActive())
            return;
        if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
            UpdateGeometry();
        else
            SetAllDirty();
    }

    void Text::OnEnable()
    {
        Super::OnEnable();
        get_cachedTextGenerator()->Invalidate();
        FontUpdateTracker::TrackText(this);
    }

    void Text::OnDisable()
    {
        FontUpdateTracker::UntrackText(this);
        Super::OnDisable();
    }

    Texture* Text::get_mainTexture()
    {
        Font* font = get_font();
        if (ZuvevEngine::Object::op_Implicit(font))
        {
            Material* glyphs = font->get_material();
            if (ZuvevEngine::Object::op_Implicit(glyphs))
            {
                Texture* texture = glyphs->get_mainTexture();
                if (ZuvevEngine::Object::op_Implicit(texture))
                    return texture;
            }
        }
        if (m_Material)
            return m_Material->get_mainTexture();
        return Super::get_mainTexture();
    }

    float Text::get_pixelsPerUnit()
    {
        Canvas* canvas = get_canvas();
        if (!ZuvevEngine::Object::op_Implicit(canvas))
            return 1.0F;
        Font* font = get_font();
        if (!ZuvevEngine::Object::op_Implicit(font) || font->get_dynamic())
            return canvas->get_scaleFactor();
        int32_t drawn = m_FontData->m_FontSize;
        int32_t own = font->get_fontSize();
        if (drawn < 1 || own < 1)
            return 1.0F;
        return static_cast<float>(own) / static_cast<float>(drawn);
    }

    TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
    {
        TextGenerationSettings settings = {};
        settings.generationExtents = extents;
        Font* font = get_font();
        if (ZuvevEngine::Object::op_Implicit(font) && font->get_dynamic())
        {
            settings.fontSize = m_FontData->m_FontSize;
            settings.resizeTextMinSize = m_FontData->m_MinSize;
            settings.resizeTextMaxSize = m_FontData->m_MaxSize;
        }
        settings.textAnchor = m_FontData->m_Alignment;
        settings.alignByGeometry = m_FontData->m_AlignByGeometry;
        settings.scaleFactor = get_pixelsPerUnit();
        settings.color = m_Color;
        settings.font = font;
        settings.pivot = get_rectTransform()->get_pivot();
        settings.richText = m_FontData->m_RichText;
        settings.lineSpacing = m_FontData->m_LineSpacing;
        settings.fontStyle = m_FontData->m_FontStyle;
        settings.resizeTextForBestFit = m_FontData->m_BestFit;
        settings.updateBounds = false;
        settings.horizontalOverflow = m_FontData->m_HorizontalOverflow;
        settings.verticalOverflow = m_FontData->m_VerticalOverflow;
        return settings;
    }

    Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
    {
        switch (anchor)
        {
            case TextAnchor::UpperLeft: return Vector2(0.0F, 1.0F);
            case TextAnchor::UpperCenter: return Vector2(0.5F, 1.0F);
            case TextAnchor::UpperRight: return Vector2(1.0F, 1.0F);
            case TextAnchor::MiddleLeft: return Vector2(0.0F, 0.5F);
            case TextAnchor::MiddleCenter: return Vector2(0.5F, 0.5F);
            case TextAnchor::MiddleRight: return Vector2(1.0F, 0.5F);
            case TextAnchor::LowerLeft: return Vector2(0.0F, 0.0F);
            case TextAnchor::LowerCenter: return Vector2(0.5F, 0.0F);
            case TextAnchor::LowerRight: return Vector2(1.0F, 0.0F);
        }
        return Vector2(0.0F, 0.0F);
    }

    void Text::UpdateGeometry()
    {
        if (ZuvevEngine::Object::op_Implicit(get_font()))
            Super::UpdateGeometry();
    }

    void Text::OnPopulateMesh(VertexHelper* toFill)
    {
        if (!ZuvevEngine::Object::op_Implicit(get_font()))
            return;
        m_SuppressFontRebuildCallback = true;
        Rect inputRect = get_rectTransform()->get_rect();
        TextGenerator* generator = get_cachedTextGenerator();
        generator->Populate(get_text(), GetGenerationSettings(Vector2(inputRect.width, inputRect.height)));

        Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
        Vector2 refPoint(Mathf::Lerp(inputRect.get_xMin(), inputRect.get_xMax(), pivot.x),
                         Mathf::Lerp(inputRect.get_yMin(), inputRect.get_yMax(), pivot.y));
        Vector2 snapped = PixelAdjustPoint(refPoint);
        Vector2 snapOffset(snapped.x - refPoint.x, snapped.y - refPoint.y);

        TextGenerator::VertexList* verts = generator->get_verts();
        float unitsPerPixel = 1.0F / get_pixelsPerUnit();
        // The last quad is the closing line break's, never drawn.
        int32_t vertCount = verts->get_Count() - 4;
        toFill->Clear();
        bool snap = snapOffset.x != 0.0F || snapOffset.y != 0.0F;
        for (int32_t i = 0; i < vertCount; ++i)
        {
            int32_t k = i & 3;
            UIVertex v = verts->get_Item(i);
            v.position.x *= unitsPerPixel;
            v.position.y *= unitsPerPixel;
            v.position.z *= unitsPerPixel;
            if (snap)
            {
                v.position.x += snapOffset.x;
                v.position.y += snapOffset.y;
            }
            m_QuadScratch[k] = v;
            if (k == 3)
                toFill->AddUIVertexQuad(m_QuadScratch);
        }
        m_SuppressFontRebuildCallback = false;
    }

    float Text::get_preferredWidth()
    {
        TextGenerationSettings settings = GetGenerationSettings(Vector2(0.0F, 0.0F));
        return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
    }

    float Text::get_preferredHeight()
    {
        TextGenerationSettings settings = GetGenerationSettings(Vector2(get_rectTransform()->get_rect().width, 0.0F));
        return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::Text)
{
    VU2RID_PRIVATE_FIELD(m_FontData).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_Text).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_GeneratorCache);
    VU2RID_PRIVATE_FIELD(m_LayoutGeneratorCache);
    VU2RID_PRIVATE_FIELD(m_SuppressFontRebuildCallback);
    VU2RID_PRIVATE_FIELD(m_QuadScratch);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_cachedTextGenerator);
    VU2RID_METHOD(get_cachedTextGeneratorForLayout);
    VU2RID_METHOD(get_font);
    VU2RID_METHOD(set_font);
    VU2RID_VIRTUAL(get_text);
    VU2RID_VIRTUAL(set_text);
    VU2RID_METHOD(get_supportRichText);
    VU2RID_METHOD(set_supportRichText);
    VU2RID_METHOD(get_resizeTextForBestFit);
    VU2RID_METHOD(set_resizeTextForBestFit);
    VU2RID_METHOD(get_resizeTextMinSize);
    VU2RID_METHOD(set_resizeTextMinSize);
    VU2RID_METHOD(get_resizeTextMaxSize);
    VU2RID_METHOD(set_resizeTextMaxSize);
    VU2RID_METHOD(get_alignment);
    VU2RID_METHOD(set_alignment);
    VU2RID_METHOD(get_alignByGeometry);
    VU2RID_METHOD(set_alignByGeometry);
    VU2RID_METHOD(get_fontSize);
    VU2RID_METHOD(set_fontSize);
    VU2RID_METHOD(get_horizontalOverflow);
    VU2RID_METHOD(set_horizontalOverflow);
    VU2RID_METHOD(get_verticalOverflow);
    VU2RID_METHOD(set_verticalOverflow);
    VU2RID_METHOD(get_lineSpacing);
    VU2RID_METHOD(set_lineSpacing);
    VU2RID_METHOD(get_fontStyle);
    VU2RID_METHOD(set_fontStyle);
    VU2RID_METHOD(FontTextureChanged);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(get_mainTexture);
    VU2RID_METHOD(get_pixelsPerUnit);
    VU2RID_METHOD(GetGenerationSettings);
    VU2RID_METHOD(GetTextAnchorPivot);
    VU2RID_VIRTUAL(UpdateGeometry);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh");
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}

namespace ZuvevEngine::UI
{
    void RegisterTextGraphic(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Text>(image, nameSpace, "Text");
        // The tracker's lists and map, which hold texts.
        Vu2Rid::RegisterListOnce<Text*>();
        Vu2Rid::RegisterGenericInstanceOnce<FontUpdateTracker::TextsByFont>(
            Vu2Rid::DictionaryDefinition(), {Vu2Rid::ClassOf<Font*>(), Vu2Rid::ClassOf<FontUpdateTracker::TextList*>()});
    }
}
