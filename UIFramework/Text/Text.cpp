#include "UIFramework/Text/Text.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"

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
