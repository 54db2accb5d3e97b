#include "EngineScriptingAPI/IMGUI/GUILayoutEntry.h"

#include <string>

#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"

VU2RID_DESCRIBE(ZuvevEngine::GUILayoutEntry)
{
    c.Constructor<static_cast<void (Self::*)(float, float, float, float, ZuvevEngine::GUIStyle*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(float, float, float, float, ZuvevEngine::GUIStyle*, Vu2Rid::ArrayOf<ZuvevEngine::GUILayoutOption*>)>(
        &Self::Ctor)>();
    VU2RID_FIELD(minWidth);
    VU2RID_FIELD(maxWidth);
    VU2RID_FIELD(minHeight);
    VU2RID_FIELD(maxHeight);
    VU2RID_FIELD(rect);
    VU2RID_FIELD(stretchWidth);
    VU2RID_FIELD(stretchHeight);
    VU2RID_FIELD(m_Style);
    VU2RID_STATIC_FIELD(debugIndent);
    VU2RID_METHOD(get_style);
    VU2RID_METHOD(set_style);
    VU2RID_METHOD(get_margin);
    VU2RID_METHOD(CalcWidth);
    VU2RID_METHOD(CalcHeight);
    VU2RID_METHOD(SetHorizontal);
    VU2RID_METHOD(SetVertical);
    VU2RID_METHOD(ApplyStyleSettings);
    VU2RID_METHOD(ApplyOptions);
}

VU2RID_DESCRIBE(ZuvevEngine::GUIWordWrapSizer)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(m_Content);
    VU2RID_FIELD(m_ForcedMinHeight);
    VU2RID_FIELD(m_ForcedMaxHeight);
}

namespace ZuvevEngine
{
    int32_t GUILayoutEntry::debugIndent = 0;

    float GUILayoutOption::FloatValue() const { return Vu2Rid::Unbox<float>(value); }
    int32_t GUILayoutOption::IntValue() const { return Vu2Rid::Unbox<int32_t>(value); }

    void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style)
    {
        rect = Rect(0.0F, 0.0F, 0.0F, 0.0F);
        m_Style = GUIStyle::get_none();
        minWidth = minW;
        maxWidth = maxW;
        minHeight = minH;
        maxHeight = maxH;
        set_style(style != nullptr ? style : GUIStyle::get_none());
    }

    void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        Ctor(minW, maxW, minH, maxH, style);
        ApplyOptions(options);
    }

    void GUILayoutEntry::set_style(GUIStyle* value)
    {
        m_Style = value;
        ApplyStyleSettings(value);
    }

    bool GUILayoutEntry::IsSpace() const { return m_Style != nullptr && m_Style == GUILayoutUtility::s_SpaceStyle; }

    RectOffset* GUILayoutEntry::get_margin()
    {
        if (m_Style == nullptr)
            Vu2Rid::RaiseNullReference();
        return m_Style->get_margin();
    }

    void GUILayoutEntry::SetHorizontal(float x, float width)
    {
        rect.x = x;
        rect.width = width;
    }

    void GUILayoutEntry::SetVertical(float y, float height)
    {
        rect.y = y;
        rect.height = height;
    }

    void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style)
    {
        if (style == nullptr)
            Vu2Rid::RaiseNullReference();
        stretchWidth = style->get_fixedWidth() == 0.0F && style->get_stretchWidth() ? 1 : 0;
        stretchHeight = style->get_fixedHeight() == 0.0F && style->get_stretchHeight() ? 1 : 0;
        m_Style = style;
    }

    void GUILayoutEntry::ApplyOptions(Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        if (!options)
            return;
        for (uintptr_t i = 0; i < options.Length(); ++i)
        {
            GUILayoutOption* option = options[i];
            if (option == nullptr)
                Vu2Rid::RaiseNullReference();
            switch (option->type)
            {
                case GUILayoutOption::fixedWidth:
                    minWidth = maxWidth = option->FloatValue();
                    stretchWidth = 0;
                    break;
                case GUILayoutOption::fixedHeight:
                    minHeight = maxHeight = option->FloatValue();
                    stretchHeight = 0;
                    break;
                case GUILayoutOption::minWidth:
                    minWidth = option->FloatValue();
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case GUILayoutOption::maxWidth:
                    maxWidth = option->FloatValue();
                    if (minWidth > maxWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case GUILayoutOption::minHeight:
                    minHeight = option->FloatValue();
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case GUILayoutOption::maxHeight:
                    maxHeight = option->FloatValue();
                    if (minHeight > maxHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case GUILayoutOption::stretchWidth: stretchWidth = option->IntValue(); break;
                case GUILayoutOption::stretchHeight: stretchHeight = option->IntValue(); break;
                default: break;
            }
        }
        if (maxWidth != 0.0F && maxWidth < minWidth)
            maxWidth = minWidth;
        if (maxHeight != 0.0F && maxHeight < minHeight)
            maxHeight = minHeight;
    }

    System::String* GUILayoutEntry::Describe()
    {
        std::string line(debugIndent > 0 ? (size_t)debugIndent : 0, ' ');
        System::String* styleName = m_Style != nullptr ? m_Style->get_name() : nullptr;
        line += styleName != nullptr ? styleName->ToUTF8() : std::string("<NULL>");
        line += std::string(" ") + vu2rid_class_get_name(vu2rid_object_get_class(this)) + " (x " + std::to_string(rect.x) + " - " + std::to_string(rect.get_xMax());
        line += ", y " + std::to_string(rect.y) + " - " + std::to_string(rect.get_yMax()) + ") width " + std::to_string(minWidth) + " - ";
        line += std::to_string(maxWidth) + (stretchWidth != 0 ? "+" : "") + ", height " + std::to_string(minHeight) + " - " + std::to_string(maxHeight);
        line += stretchHeight != 0 ? "+" : "";
        return Vu2Rid::NewString(line.c_str());
    }

    System::String* GUILayoutEntry::ToString() { return Describe(); }

    void GUIWordWrapSizer::Ctor(GUIStyle* style, GUIContent* content, Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        GUILayoutEntry::Ctor(0.0F, 0.0F, 0.0F, 0.0F, style);
        m_Content = Vu2Rid::New<GUIContent>(content);
        ApplyOptions(options);
        m_ForcedMinHeight = minHeight;
        m_ForcedMaxHeight = maxHeight;
    }

    void GUIWordWrapSizer::CalcWidth()
    {
        if (minWidth != 0.0F && maxWidth != 0.0F)
            return;
        float measuredMin = 0.0F;
        float measuredMax = 0.0F;
        m_Style->CalcMinMaxWidth(m_Content, &measuredMin, &measuredMax);
        if (minWidth == 0.0F)
            minWidth = measuredMin;
        if (maxWidth == 0.0F)
            maxWidth = measuredMax;
    }

    void GUIWordWrapSizer::CalcHeight()
    {
        if (m_ForcedMinHeight != 0.0F && m_ForcedMaxHeight != 0.0F)
            return;
        const float height = m_Style->CalcHeight(m_Content, rect.width);
        minHeight = m_ForcedMinHeight != 0.0F ? m_ForcedMinHeight : height;
        maxHeight = m_ForcedMaxHeight != 0.0F ? m_ForcedMaxHeight : height;
    }
}
