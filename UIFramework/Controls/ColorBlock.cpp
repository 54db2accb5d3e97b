#include "UIFramework/Controls/ColorBlock.h"

#include "UIFramework/Controls/StoredField.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        Color Bytes(float r, float g, float b, float a) { return Color(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }
    }

    ColorBlock ColorBlock::get_defaultColorBlock()
    {
        ColorBlock block{};
        block.m_NormalColor = Bytes(255, 255, 255, 255);
        block.m_HighlightedColor = Bytes(245, 245, 245, 255);
        block.m_PressedColor = Bytes(200, 200, 200, 255);
        block.m_DisabledColor = Bytes(200, 200, 200, 128);
        block.m_ColorMultiplier = 1.0F;
        block.m_FadeDuration = 0.1F;
        return block;
    }

    void AnimationTriggers::Ctor()
    {
        m_NormalTrigger = Vu2Rid::NewString("Normal");
        m_HighlightedTrigger = Vu2Rid::NewString("Highlighted");
        m_PressedTrigger = Vu2Rid::NewString("Pressed");
        m_DisabledTrigger = Vu2Rid::NewString("Disabled");
    }

    void RegisterColorBlockClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterValueType<ColorBlock>(image, nameSpace, "ColorBlock");
        Vu2Rid::RegisterClass<AnimationTriggers>(image, nameSpace, "AnimationTriggers");
    }
}


VU2RID_DESCRIBE(ZuvevEngine::UI::ColorBlock)
{
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_NormalColor), "normalColor");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_HighlightedColor), "m_SelectedColor", "highlightedColor");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_PressedColor), "pressedColor");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_DisabledColor), "disabledColor");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_ColorMultiplier));
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_FadeDuration), "fadeDuration");
    VU2RID_METHOD(get_normalColor);
    VU2RID_METHOD(set_normalColor);
    VU2RID_METHOD(get_highlightedColor);
    VU2RID_METHOD(set_highlightedColor);
    VU2RID_METHOD(get_pressedColor);
    VU2RID_METHOD(set_pressedColor);
    VU2RID_METHOD(get_disabledColor);
    VU2RID_METHOD(set_disabledColor);
    VU2RID_METHOD(get_colorMultiplier);
    VU2RID_METHOD(set_colorMultiplier);
    VU2RID_METHOD(get_fadeDuration);
    VU2RID_METHOD(set_fadeDuration);
    VU2RID_METHOD(get_defaultColorBlock);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::AnimationTriggers)
{
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_NormalTrigger), "normalTrigger");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_HighlightedTrigger), "m_SelectedTrigger", "highlightedTrigger");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_PressedTrigger), "pressedTrigger");
    ZuvevEngine::UI::Detail::Stored(VU2RID_PRIVATE_FIELD(m_DisabledTrigger), "disabledTrigger");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_normalTrigger);
    VU2RID_METHOD(set_normalTrigger);
    VU2RID_METHOD(get_highlightedTrigger);
    VU2RID_METHOD(set_highlightedTrigger);
    VU2RID_METHOD(get_pressedTrigger);
    VU2RID_METHOD(set_pressedTrigger);
    VU2RID_METHOD(get_disabledTrigger);
    VU2RID_METHOD(set_disabledTrigger);
    c.Flags(kVu2RidTypeSerializable);
}
