#include "EngineScriptingAPI/IMGUI/GUILayoutGroup.h"

#include <string>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Math/Mathf.h"

VU2RID_DESCRIBE(ZuvevEngine::GUILayoutGroup)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(entries);
    VU2RID_FIELD(isVertical);
    VU2RID_FIELD(localCoords);
    VU2RID_FIELD(spacing);
    VU2RID_FIELD(isWindow);
    VU2RID_FIELD(windowId);
    VU2RID_FIELD(cursor);
    VU2RID_FIELD(stretchCountX);
    VU2RID_FIELD(stretchCountY);
    VU2RID_FIELD(heightOptionGiven);
    VU2RID_FIELD(widthOptionGiven);
    VU2RID_FIELD(childrenMinWidth);
    VU2RID_FIELD(childrenMaxWidth);
    VU2RID_FIELD(childrenMinHeight);
    VU2RID_FIELD(childrenMaxHeight);
    VU2RID_FIELD(ownMargin);
    VU2RID_METHOD(ResetCursor);
    VU2RID_METHOD(Add);
    VU2RID_METHOD(GetNext);
}

VU2RID_DESCRIBE(ZuvevEngine::GUIScrollGroup)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(contentMinWidth);
    VU2RID_FIELD(contentMaxWidth);
    VU2RID_FIELD(contentMinHeight);
    VU2RID_FIELD(contentMaxHeight);
    VU2RID_FIELD(clientWidth);
    VU2RID_FIELD(clientHeight);
    VU2RID_FIELD(allowHorizontalScroll);
    VU2RID_FIELD(allowVerticalScroll);
    VU2RID_FIELD(needsHorizontalScrollbar);
    VU2RID_FIELD(needsVerticalScrollbar);
    VU2RID_FIELD(horizontalScrollbar);
    VU2RID_FIELD(verticalScrollbar);
}

namespace ZuvevEngine
{
    namespace
    {
        // An entry's or a style's four insets, read once per child and pass.
        struct Insets
        {
            int32_t left, right, top, bottom;
        };

        Insets InsetsOf(RectOffset* offset) { return Insets{ offset->get_left(), offset->get_right(), offset->get_top(), offset->get_bottom() }; }
    }

    // The fields of one axis: the passes along x and along y are one code
    // over two of these (the width pass and horizontal placement, the height
    // pass and vertical placement).
    struct GUILayoutGroup::Axis
    {
        float GUILayoutEntry::*min;
        float GUILayoutEntry::*max;
        int32_t GUILayoutEntry::*stretch;
        float GUILayoutGroup::*childrenMin;
        float GUILayoutGroup::*childrenMax;
        int32_t GUILayoutGroup::*stretchCount;
        int32_t Insets::*lead;   // the left or top inset
        int32_t Insets::*trail;  // the right or bottom inset
        bool GUILayoutGroup::*optionGiven;  // the other axis's flag: the passes consult it
        bool vertical;           // the y axis
    };

    namespace
    {
        const GUILayoutGroup::Axis kX = { &GUILayoutEntry::minWidth, &GUILayoutEntry::maxWidth, &GUILayoutEntry::stretchWidth,
                                          &GUILayoutGroup::childrenMinWidth, &GUILayoutGroup::childrenMaxWidth, &GUILayoutGroup::stretchCountX,
                                          &Insets::left, &Insets::right, &GUILayoutGroup::heightOptionGiven, false };
        const GUILayoutGroup::Axis kY = { &GUILayoutEntry::minHeight, &GUILayoutEntry::maxHeight, &GUILayoutEntry::stretchHeight,
                                          &GUILayoutGroup::childrenMinHeight, &GUILayoutGroup::childrenMaxHeight, &GUILayoutGroup::stretchCountY,
                                          &Insets::top, &Insets::bottom, &GUILayoutGroup::widthOptionGiven, true };

        void Place(GUILayoutEntry* child, const GUILayoutGroup::Axis& axis, float position, float size)
        {
            if (axis.vertical)
                child->SetVertical(position, size);
            else
                child->SetHorizontal(position, size);
        }

        void CallMeasure(GUILayoutEntry* child, const GUILayoutGroup::Axis& axis)
        {
            if (axis.vertical)
                child->CalcHeight();
            else
                child->CalcWidth();
        }
    }

    void GUILayoutGroup::Ctor()
    {
        GUILayoutEntry::Ctor(0.0F, 0.0F, 0.0F, 0.0F, GUIStyle::get_none());
        entries = Vu2Rid::New<System::Collections::Generic::List<GUILayoutEntry*>>();
        isVertical = true;
        localCoords = false;
        spacing = 0.0F;
        isWindow = false;
        windowId = -1;
        cursor = 0;
        stretchCountX = stretchCountY = 0;
        heightOptionGiven = widthOptionGiven = false;
        childrenMinWidth = childrenMaxWidth = childrenMinHeight = childrenMaxHeight = 0.0F;
        if (ownMargin == nullptr)
            ownMargin = Vu2Rid::New<RectOffset>();
    }

    void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style)
    {
        GUILayoutEntry::ApplyStyleSettings(style);
        // The entry constructor sets the style before this group's own fields exist.
        if (ownMargin == nullptr)
            ownMargin = Vu2Rid::New<RectOffset>();
        RectOffset* margin = style->get_margin();
        ownMargin->set_left(margin->get_left());
        ownMargin->set_right(margin->get_right());
        ownMargin->set_top(margin->get_top());
        ownMargin->set_bottom(margin->get_bottom());
    }

    void GUILayoutGroup::ApplyOptions(Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        if (!options)
            return;
        GUILayoutEntry::ApplyOptions(options);
        for (uintptr_t i = 0; i < options.Length(); ++i)
        {
            GUILayoutOption* option = options[i];
            switch (option->type)
            {
                case GUILayoutOption::fixedWidth:
                case GUILayoutOption::minWidth:
                case GUILayoutOption::maxWidth: widthOptionGiven = true; break;
                case GUILayoutOption::fixedHeight:
                case GUILayoutOption::minHeight:
                case GUILayoutOption::maxHeight: heightOptionGiven = true; break;
                case GUILayoutOption::spacing: spacing = (float)option->IntValue(); break;
                default: break;
            }
        }
    }

    GUILayoutEntry* GUILayoutGroup::GetNext()
    {
        const int32_t count = entries->get_Count();
        if (cursor < count)
            return entries->get_Item(cursor++);
        const std::string message = "Getting control " + std::to_string(cursor) + "'s position in a group with only " + std::to_string(count) +
                                    " controls when doing " + std::to_string((int)Event::get_current()->get_rawType()) +
                                    ": the calls of this event do not match those of the layout event";
        Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
    }

    void GUILayoutGroup::Measure(const Axis& axis)
    {
        const int32_t count = entries->get_Count();
        const Insets padding = InsetsOf(m_Style->get_padding());
        if (count == 0)
        {
            this->*axis.max = this->*axis.min = (float)(padding.*axis.lead + padding.*axis.trail);
            return;
        }
        float& childrenMin = this->*axis.childrenMin;
        float& childrenMax = this->*axis.childrenMax;
        int32_t& stretchCount = this->*axis.stretchCount;
        childrenMin = childrenMax = 0.0F;
        stretchCount = 0;
        int32_t leadMin = 0;
        int32_t trailMin = 0;
        bool first = true;
        if (isVertical == axis.vertical)
        {
            // Along the stacking axis: spacing and the larger margin between neighbours.
            int32_t lastTrail = 0;
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                CallMeasure(child, axis);
                if (!child->IsSpace())
                {
                    const Insets margin = InsetsOf(child->get_margin());
                    const float gap = first ? 0.0F : (float)Mathf::Max(lastTrail, margin.*axis.lead);
                    first = false;
                    childrenMin += child->*axis.min + spacing + gap;
                    childrenMax += child->*axis.max + spacing + gap;
                    lastTrail = margin.*axis.trail;
                }
                else
                {
                    childrenMin += child->*axis.min;
                    childrenMax += child->*axis.max;
                }
                stretchCount += child->*axis.stretch;
            }
            childrenMin -= spacing;
            childrenMax -= spacing;
            leadMin = InsetsOf(entries->get_Item(0)->get_margin()).*axis.lead;
            trailMin = lastTrail;
        }
        else
        {
            // Across: the largest child; widths count the margins beyond the smallest ones.
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                CallMeasure(child, axis);
                if (!child->IsSpace())
                {
                    const Insets margin = InsetsOf(child->get_margin());
                    leadMin = first ? margin.*axis.lead : Mathf::Min(leadMin, margin.*axis.lead);
                    trailMin = first ? margin.*axis.trail : Mathf::Min(trailMin, margin.*axis.trail);
                    first = false;
                    const float margins = axis.vertical ? 0.0F : (float)(margin.*axis.lead + margin.*axis.trail);
                    childrenMin = Mathf::Max(childrenMin, child->*axis.min + margins);
                    childrenMax = Mathf::Max(childrenMax, child->*axis.max + margins);
                }
                stretchCount += child->*axis.stretch;
            }
            if (!axis.vertical)
            {
                childrenMin -= (float)(leadMin + trailMin);
                childrenMax -= (float)(leadMin + trailMin);
            }
        }

        float leadPad = 0.0F;
        float trailPad = 0.0F;
        if (m_Style != GUIStyle::get_none() || this->*axis.optionGiven)
        {
            leadPad = (float)Mathf::Max(padding.*axis.lead, leadMin);
            trailPad = (float)Mathf::Max(padding.*axis.trail, trailMin);
        }
        else if (axis.vertical)
        {
            ownMargin->set_top(leadMin);
            ownMargin->set_bottom(trailMin);
        }
        else
        {
            ownMargin->set_left(leadMin);
            ownMargin->set_right(trailMin);
        }
        float& minimum = this->*axis.min;
        float& maximum = this->*axis.max;
        int32_t& stretch = this->*axis.stretch;
        minimum = Mathf::Max(minimum, childrenMin + leadPad + trailPad);
        if (maximum == 0.0F)
        {
            stretch += stretchCount + ((axis.vertical ? m_Style->get_stretchHeight() : m_Style->get_stretchWidth()) ? 1 : 0);
            maximum = childrenMax + leadPad + trailPad;
        }
        else
            stretch = 0;
        maximum = Mathf::Max(maximum, minimum);
        const float fixedSize = axis.vertical ? m_Style->get_fixedHeight() : m_Style->get_fixedWidth();
        if (fixedSize != 0.0F)
        {
            maximum = minimum = fixedSize;
            stretch = 0;
        }
    }

    void GUILayoutGroup::Arrange(const Axis& axis, float position, float size)
    {
        const int32_t count = entries->get_Count();
        if (localCoords)
            position = 0.0F;
        const bool styled = m_Style != GUIStyle::get_none();
        const Insets padding = InsetsOf(m_Style->get_padding());
        if (isVertical != axis.vertical)
        {
            // Across: every child the group's full extent within margins and padding.
            const Insets own = styled ? Insets{ 0, 0, 0, 0 } : InsetsOf(ownMargin);
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                const Insets margin = InsetsOf(child->get_margin());
                float childPosition, childSize;
                if (styled)
                {
                    const float lead = (float)Mathf::Max(margin.*axis.lead, padding.*axis.lead);
                    childPosition = position + lead;
                    childSize = size - (float)Mathf::Max(margin.*axis.trail, padding.*axis.trail) - lead;
                }
                else
                {
                    childPosition = position - (float)(own.*axis.lead) + (float)(margin.*axis.lead);
                    childSize = size + (float)(own.*axis.lead + own.*axis.trail) - (float)(margin.*axis.lead + margin.*axis.trail);
                }
                if (child->*axis.stretch == 0)
                    childSize = Mathf::Clamp(childSize, child->*axis.min, child->*axis.max);
                Place(child, axis, childPosition, childSize);
            }
            return;
        }

        // Along: one fraction of every child's range, the surplus by stretch
        // weight, positions and sizes rounded (halves to even) while the
        // running position advances by the unrounded sizes.
        if (styled)
        {
            float leadPad = (float)(padding.*axis.lead);
            float trailPad = (float)(padding.*axis.trail);
            if (count > 0)
            {
                leadPad = Mathf::Max(leadPad, (float)(InsetsOf(entries->get_Item(0)->get_margin()).*axis.lead));
                trailPad = Mathf::Max(trailPad, (float)(InsetsOf(entries->get_Item(count - 1)->get_margin()).*axis.trail));
            }
            position += leadPad;
            size -= leadPad + trailPad;
        }
        const float childrenMin = this->*axis.childrenMin;
        const float childrenMax = this->*axis.childrenMax;
        const int32_t stretchCount = this->*axis.stretchCount;
        const float available = size - spacing * (float)(count - 1);
        float t = 0.0F;
        if (childrenMin != childrenMax)
            t = Mathf::Clamp01((available - childrenMin) / (childrenMax - childrenMin));
        float extra = 0.0F;
        if (available > childrenMax && stretchCount > 0)
            extra = (available - childrenMax) / (float)stretchCount;
        int32_t lastTrail = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* child = entries->get_Item(i);
            const float childSize = Mathf::Lerp(child->*axis.min, child->*axis.max, t) + extra * (float)(child->*axis.stretch);
            if (!child->IsSpace())
            {
                const Insets margin = InsetsOf(child->get_margin());
                position += (float)Mathf::Max(lastTrail, first ? 0 : margin.*axis.lead);
                lastTrail = margin.*axis.trail;
                first = false;
            }
            Place(child, axis, Mathf::Round(position), Mathf::Round(childSize));
            position += childSize + spacing;
        }
    }

    void GUILayoutGroup::CalcWidth() { Measure(kX); }
    void GUILayoutGroup::CalcHeight() { Measure(kY); }

    void GUILayoutGroup::SetHorizontal(float x, float width)
    {
        GUILayoutEntry::SetHorizontal(x, width);
        Arrange(kX, x, width);
    }

    void GUILayoutGroup::SetVertical(float y, float height)
    {
        GUILayoutEntry::SetVertical(y, height);
        if (entries->get_Count() == 0)
            return;
        Arrange(kY, y, height);
    }

    System::String* GUILayoutGroup::ToString()
    {
        std::string text = Describe()->ToUTF8() + " children height " + std::to_string(childrenMinHeight) + " {\n";
        debugIndent += 4;
        for (int32_t i = 0; i < entries->get_Count(); ++i)
            text += entries->get_Item(i)->ToString()->ToUTF8() + "\n";
        debugIndent -= 4;
        text += std::string(debugIndent > 0 ? (size_t)debugIndent : 0, ' ') + "}";
        return Vu2Rid::NewString(text.c_str());
    }

    // ---------------------------------------------------------------- scroll group

    void GUIScrollGroup::Ctor()
    {
        GUILayoutGroup::Ctor();
        contentMinWidth = contentMaxWidth = contentMinHeight = contentMaxHeight = 0.0F;
        clientWidth = clientHeight = 0.0F;
        allowHorizontalScroll = allowVerticalScroll = true;
        needsHorizontalScrollbar = needsVerticalScrollbar = false;
        horizontalScrollbar = verticalScrollbar = nullptr;
    }

    // Along an axis that scrolls, the group asks for at most 32 pixels, unless
    // its options fixed a minimum or a maximum (a maximum also stops it
    // stretching).
    static void LimitScrolledSize(float& minSize, float& maxSize, int32_t& stretch, float fixedMin, float fixedMax)
    {
        if (minSize > 32.0F)
            minSize = 32.0F;
        if (fixedMin != 0.0F)
            minSize = fixedMin;
        if (fixedMax != 0.0F)
        {
            maxSize = fixedMax;
            stretch = 0;
        }
    }

    void GUIScrollGroup::CalcWidth()
    {
        const float rememberedMin = minWidth;
        const float rememberedMax = maxWidth;
        if (allowHorizontalScroll)
            minWidth = maxWidth = 0.0F;
        GUILayoutGroup::CalcWidth();
        contentMinWidth = minWidth;
        contentMaxWidth = maxWidth;
        if (!allowHorizontalScroll)
            return;
        LimitScrolledSize(minWidth, maxWidth, stretchWidth, rememberedMin, rememberedMax);
    }

    void GUIScrollGroup::SetHorizontal(float x, float width)
    {
        float client = width;
        if (needsVerticalScrollbar)
        {
            if (verticalScrollbar == nullptr)
                Vu2Rid::RaiseNullReference();
            client -= verticalScrollbar->get_fixedWidth() + (float)verticalScrollbar->get_margin()->get_left();
        }
        if (allowHorizontalScroll && client < contentMinWidth)
        {
            needsHorizontalScrollbar = true;
            minWidth = contentMinWidth;
            maxWidth = contentMaxWidth;
            GUILayoutGroup::SetHorizontal(x, contentMinWidth);
            clientWidth = contentMinWidth;
        }
        else
        {
            needsHorizontalScrollbar = false;
            if (allowHorizontalScroll)
            {
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
            }
            GUILayoutGroup::SetHorizontal(x, client);
            clientWidth = client;
        }
        rect.width = width;
    }

    void GUIScrollGroup::CalcHeight()
    {
        const float rememberedMin = minHeight;
        const float rememberedMax = maxHeight;
        if (allowVerticalScroll)
            minHeight = maxHeight = 0.0F;
        GUILayoutGroup::CalcHeight();
        contentMinHeight = minHeight;
        contentMaxHeight = maxHeight;
        if (needsHorizontalScrollbar)
        {
            if (horizontalScrollbar == nullptr)
                Vu2Rid::RaiseNullReference();
            const float reserved = horizontalScrollbar->get_fixedHeight() + (float)horizontalScrollbar->get_margin()->get_top();
            minHeight += reserved;
            maxHeight += reserved;
        }
        if (!allowVerticalScroll)
            return;
        LimitScrolledSize(minHeight, maxHeight, stretchHeight, rememberedMin, rememberedMax);
    }

    void GUIScrollGroup::SetVertical(float y, float height)
    {
        float client = height;
        if (needsHorizontalScrollbar)
            client -= horizontalScrollbar->get_fixedHeight() + (float)horizontalScrollbar->get_margin()->get_top();
        if (allowVerticalScroll && client < contentMinHeight)
        {
            if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
            {
                if (verticalScrollbar == nullptr)
                    Vu2Rid::RaiseNullReference();
                clientWidth = rect.width - verticalScrollbar->get_fixedWidth() - (float)verticalScrollbar->get_margin()->get_left();
                if (clientWidth < contentMinWidth)
                    clientWidth = contentMinWidth;
                const float outerWidth = rect.width;
                SetHorizontal(rect.x, clientWidth);
                CalcHeight();
                rect.width = outerWidth;
            }
            const float oldMin = minHeight;
            const float oldMax = maxHeight;
            minHeight = contentMinHeight;
            maxHeight = contentMaxHeight;
            GUILayoutGroup::SetVertical(y, contentMinHeight);
            minHeight = oldMin;
            maxHeight = oldMax;
            rect.height = height;
            clientHeight = contentMinHeight;
        }
        else
        {
            if (allowVerticalScroll)
            {
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
            }
            GUILayoutGroup::SetVertical(y, client);
            rect.height = height;
            clientHeight = client;
        }
    }
}
