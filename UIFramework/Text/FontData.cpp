#include "UIFramework/Text/FontData.h"

#include <algorithm>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "UIFramework/Text/Text.h"

namespace ZuvevEngine::UI
{
    FontData* FontData::get_defaultFontData()
    {
        FontData* data = Vu2Rid::New<FontData>();
        data->m_FontSize = 14;
        data->m_LineSpacing = 1.0F;
        data->m_FontStyle = FontStyle::Normal;
        data->m_BestFit = false;
        data->m_MinSize = 10;
        data->m_MaxSize = 40;
        data->m_Alignment = TextAnchor::UpperLeft;
        data->m_HorizontalOverflow = HorizontalWrapMode::Wrap;
        data->m_VerticalOverflow = VerticalWrapMode::Truncate;
        data->m_RichText = true;
        data->m_AlignByGeometry = false;
        return data;
    }

    void FontData::OnAfterDeserialize()
    {
        m_FontSize = std::clamp(m_FontSize, 0, kLargestSize);
        m_MinSize = std::clamp(m_MinSize, 0, m_FontSize);
        m_MaxSize = std::clamp(m_MaxSize, m_FontSize, kLargestSize);
    }

    FontUpdateTracker::TextsByFont* FontUpdateTracker::s_TextsByFont = nullptr;

    FontUpdateTracker::TextsByFont* FontUpdateTracker::Texts()
    {
        if (s_TextsByFont == nullptr)
            s_TextsByFont = TextsByFont::New();
        return s_TextsByFont;
    }

    void FontUpdateTracker::TrackText(Text* t)
    {
        Font* font = t->get_font();
        if (!ZuvevEngine::Object::op_Implicit(font))
            return;
        TextsByFont* map = Texts();
        TextList* texts = nullptr;
        if (!map->TryGetValue(font, texts))
        {
            if (map->get_Count() == 0)
                Font::add_textureRebuilt(Vu2Rid::NewDelegate<Font::RebuiltListener, &FontUpdateTracker::RebuildForFont>());
            texts = TextList::New();
            map->Add(font, texts);
        }
        if (!texts->Contains(t))
            texts->Add(t);
    }

    void FontUpdateTracker::UntrackText(Text* t)
    {
        Font* font = t->get_font();
        if (!ZuvevEngine::Object::op_Implicit(font))
            return;
        TextsByFont* map = Texts();
        TextList* texts = nullptr;
        if (!map->TryGetValue(font, texts))
            return;
        texts->Remove(t);
        if (texts->get_Count() != 0)
            return;
        map->Remove(font);
        if (map->get_Count() == 0)
            Font::remove_textureRebuilt(Vu2Rid::NewDelegate<Font::RebuiltListener, &FontUpdateTracker::RebuildForFont>());
    }

    void FontUpdateTracker::RebuildForFont(Font* f)
    {
        TextList* texts = nullptr;
        if (!Texts()->TryGetValue(f, texts))
            return;
        // A text may untrack itself (a destroyed one does): its successor then
        // moves into its index, which is visited again.
        for (int32_t i = 0; i < texts->get_Count();)
        {
            int32_t before = texts->get_Count();
            texts->get_Item(i)->FontTextureChanged();
            if (texts->get_Count() >= before)
                ++i;
        }
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::FontData)
{
    using ZuvevEngine::SerializeField;
    using ZuvevEngine::Serialization::FormerlySerializedAsAttribute;
    VU2RID_PRIVATE_FIELD(m_Font).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("font");
    VU2RID_PRIVATE_FIELD(m_FontSize).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("fontSize");
    VU2RID_PRIVATE_FIELD(m_FontStyle).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("fontStyle");
    VU2RID_PRIVATE_FIELD(m_BestFit).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_MinSize).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_MaxSize).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_Alignment).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("alignment");
    VU2RID_PRIVATE_FIELD(m_AlignByGeometry).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_RichText).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("richText");
    VU2RID_PRIVATE_FIELD(m_HorizontalOverflow).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_VerticalOverflow).Attribute<SerializeField>();
    VU2RID_PRIVATE_FIELD(m_LineSpacing).Attribute<SerializeField>();
    VU2RID_METHOD(get_defaultFontData);
    VU2RID_METHOD(get_font);
    VU2RID_METHOD(set_font);
    VU2RID_METHOD(get_fontSize);
    VU2RID_METHOD(set_fontSize);
    VU2RID_METHOD(get_fontStyle);
    VU2RID_METHOD(set_fontStyle);
    VU2RID_METHOD(get_bestFit);
    VU2RID_METHOD(set_bestFit);
    VU2RID_METHOD(get_minSize);
    VU2RID_METHOD(set_minSize);
    VU2RID_METHOD(get_maxSize);
    VU2RID_METHOD(set_maxSize);
    VU2RID_METHOD(get_alignment);
    VU2RID_METHOD(set_alignment);
    VU2RID_METHOD(get_alignByGeometry);
    VU2RID_METHOD(set_alignByGeometry);
    VU2RID_METHOD(get_richText);
    VU2RID_METHOD(set_richText);
    VU2RID_METHOD(get_horizontalOverflow);
    VU2RID_METHOD(set_horizontalOverflow);
    VU2RID_METHOD(get_verticalOverflow);
    VU2RID_METHOD(set_verticalOverflow);
    VU2RID_METHOD(get_lineSpacing);
    VU2RID_METHOD(set_lineSpacing);
    VU2RID_METHOD(OnBeforeSerialize);
    VU2RID_METHOD(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::FontUpdateTracker)
{
    VU2RID_STATIC_FIELD(s_TextsByFont);
    VU2RID_METHOD(TrackText);
    VU2RID_METHOD(UntrackText);
    VU2RID_PRIVATE_METHOD(RebuildForFont);
}

namespace ZuvevEngine::UI
{
    void RegisterFontClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<FontData>(image, nameSpace, "FontData");
        Vu2Rid::RegisterClass<FontUpdateTracker>(image, nameSpace, "FontUpdateTracker");
    }
}
