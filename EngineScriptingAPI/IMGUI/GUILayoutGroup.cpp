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
        // One child's margins, read once per child and pass.
        struct Margin
        {
            int32_t left, right, top, bottom;
        };

        Margin MarginOf(GUILayoutEntry* entry)
        {
            RectOffset* margin = entry->get_margin();
            return Margin{ margin->get_left(), margin->get_right(), margin->get_top(), margin->get_bottom() };
        }

        struct Padding
        {
            int32_t left, right, top, bottom;
        };

        Padding PaddingOf(GUIStyle* style)
        {
            RectOffset* padding = style->get_padding();
            return Padding{ padding->get_left(), padding->get_right(), padding->get_top(), padding->get_bottom() };
        }

        // The child's size across the group: the given one when it stretches, else within its range.
        float CrossSize(float size, int32_t stretch, float minimum, float maximum)
        {
            return stretch != 0 ? size : Mathf::Clamp(size, minimum, maximum);
        }

        // The children along the stacking axis (step 2.4 and its vertical mirror):
        // position, room, the children totals, and per child its range and weight.
        template<class Range, class Place, class Lead, class Trail>
        void Distribute(System::Collections::Generic::List<GUILayoutEntry*>* entries, float position, float room, float spacing,
                        float childrenMin, float childrenMax, int32_t stretchCount, Range range, Place place, Lead lead, Trail trail)
        {
            const int32_t count = entries->get_Count();
            const float available = room - spacing * (float)(count - 1);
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
                float minimum, maximum;
                int32_t stretch;
                range(child, minimum, maximum, stretch);
                const float size = Mathf::Lerp(minimum, maximum, t) + extra * (float)stretch;
                if (!child->IsSpace())
                {
                    const Margin margin = MarginOf(child);
                    position += (float)Mathf::Max(lastTrail, first ? 0 : lead(margin));
                    lastTrail = trail(margin);
                    first = false;
                }
                place(child, Mathf::Round(position), Mathf::Round(size));
                position += size + spacing;
            }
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

    void GUILayoutGroup::CalcWidth()
    {
        const int32_t count = entries->get_Count();
        const Padding padding = PaddingOf(m_Style);
        if (count == 0)
        {
            maxWidth = minWidth = (float)(padding.left + padding.right);
            return;
        }
        childrenMinWidth = childrenMaxWidth = 0.0F;
        stretchCountX = 0;
        int32_t leftMin = 0;
        int32_t rightMin = 0;
        if (isVertical)
        {
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                child->CalcWidth();
                if (!child->IsSpace())
                {
                    const Margin margin = MarginOf(child);
                    leftMin = first ? margin.left : Mathf::Min(leftMin, margin.left);
                    rightMin = first ? margin.right : Mathf::Min(rightMin, margin.right);
                    first = false;
                    childrenMinWidth = Mathf::Max(childrenMinWidth, child->minWidth + (float)(margin.left + margin.right));
                    childrenMaxWidth = Mathf::Max(childrenMaxWidth, child->maxWidth + (float)(margin.left + margin.right));
                }
                stretchCountX += child->stretchWidth;
            }
            childrenMinWidth -= (float)(leftMin + rightMin);
            childrenMaxWidth -= (float)(leftMin + rightMin);
        }
        else
        {
            int32_t lastRight = 0;
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                child->CalcWidth();
                if (!child->IsSpace())
                {
                    const Margin margin = MarginOf(child);
                    const float gap = first ? 0.0F : (float)Mathf::Max(lastRight, margin.left);
                    first = false;
                    childrenMinWidth += child->minWidth + spacing + gap;
                    childrenMaxWidth += child->maxWidth + spacing + gap;
                    lastRight = margin.right;
                }
                else
                {
                    childrenMinWidth += child->minWidth;
                    childrenMaxWidth += child->maxWidth;
                }
                stretchCountX += child->stretchWidth;
            }
            childrenMinWidth -= spacing;
            childrenMaxWidth -= spacing;
            leftMin = MarginOf(entries->get_Item(0)).left;
            rightMin = lastRight;
        }

        float leftPad = 0.0F;
        float rightPad = 0.0F;
        if (m_Style != GUIStyle::get_none() || heightOptionGiven)
        {
            leftPad = (float)Mathf::Max(padding.left, leftMin);
            rightPad = (float)Mathf::Max(padding.right, rightMin);
        }
        else
        {
            ownMargin->set_left(leftMin);
            ownMargin->set_right(rightMin);
        }
        minWidth = Mathf::Max(minWidth, childrenMinWidth + leftPad + rightPad);
        if (maxWidth == 0.0F)
        {
            stretchWidth += stretchCountX + (m_Style->get_stretchWidth() ? 1 : 0);
            maxWidth = childrenMaxWidth + leftPad + rightPad;
        }
        else
            stretchWidth = 0;
        maxWidth = Mathf::Max(maxWidth, minWidth);
        const float fixedWidth = m_Style->get_fixedWidth();
        if (fixedWidth != 0.0F)
        {
            maxWidth = minWidth = fixedWidth;
            stretchWidth = 0;
        }
    }

    void GUILayoutGroup::SetHorizontal(float x, float width)
    {
        GUILayoutEntry::SetHorizontal(x, width);
        if (localCoords)
            x = 0.0F;
        const int32_t count = entries->get_Count();
        const bool styled = m_Style != GUIStyle::get_none();
        if (isVertical)
        {
            const Padding padding = PaddingOf(m_Style);
            const int32_t ownLeft = styled ? 0 : ownMargin->get_left();
            const int32_t ownRight = styled ? 0 : ownMargin->get_right();
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                const Margin margin = MarginOf(child);
                float childX, childWidth;
                if (styled)
                {
                    const float left = (float)Mathf::Max(margin.left, padding.left);
                    childX = x + left;
                    childWidth = width - (float)Mathf::Max(margin.right, padding.right) - left;
                }
                else
                {
                    childX = x - (float)ownLeft + (float)margin.left;
                    childWidth = width + (float)(ownLeft + ownRight) - (float)(margin.left + margin.right);
                }
                child->SetHorizontal(childX, CrossSize(childWidth, child->stretchWidth, child->minWidth, child->maxWidth));
            }
            return;
        }
        if (styled)
        {
            const Padding padding = PaddingOf(m_Style);
            float leftPad = (float)padding.left;
            float rightPad = (float)padding.right;
            if (count > 0)
            {
                leftPad = Mathf::Max(leftPad, (float)MarginOf(entries->get_Item(0)).left);
                rightPad = Mathf::Max(rightPad, (float)MarginOf(entries->get_Item(count - 1)).right);
            }
            x += leftPad;
            width -= leftPad + rightPad;
        }
        Distribute(
            entries, x, width, spacing, childrenMinWidth, childrenMaxWidth, stretchCountX,
            [](GUILayoutEntry* child, float& minimum, float& maximum, int32_t& stretch) {
                minimum = child->minWidth;
                maximum = child->maxWidth;
                stretch = child->stretchWidth;
            },
            [](GUILayoutEntry* child, float position, float size) { child->SetHorizontal(position, size); },
            [](const Margin& margin) { return margin.left; }, [](const Margin& margin) { return margin.right; });
    }

    void GUILayoutGroup::CalcHeight()
    {
        const int32_t count = entries->get_Count();
        const Padding padding = PaddingOf(m_Style);
        if (count == 0)
        {
            maxHeight = minHeight = (float)(padding.top + padding.bottom);
            return;
        }
        childrenMinHeight = childrenMaxHeight = 0.0F;
        stretchCountY = 0;
        int32_t topMin = 0;
        int32_t bottomMin = 0;
        if (isVertical)
        {
            int32_t lastBottom = 0;
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                child->CalcHeight();
                if (!child->IsSpace())
                {
                    const Margin margin = MarginOf(child);
                    const float gap = first ? 0.0F : (float)Mathf::Max(lastBottom, margin.top);
                    first = false;
                    childrenMinHeight += child->minHeight + spacing + gap;
                    childrenMaxHeight += child->maxHeight + spacing + gap;
                    lastBottom = margin.bottom;
                }
                else
                {
                    childrenMinHeight += child->minHeight;
                    childrenMaxHeight += child->maxHeight;
                }
                stretchCountY += child->stretchHeight;
            }
            childrenMinHeight -= spacing;
            childrenMaxHeight -= spacing;
            topMin = MarginOf(entries->get_Item(0)).top;
            bottomMin = lastBottom;
        }
        else
        {
            bool first = true;
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                child->CalcHeight();
                if (!child->IsSpace())
                {
                    const Margin margin = MarginOf(child);
                    topMin = first ? margin.top : Mathf::Min(topMin, margin.top);
                    bottomMin = first ? margin.bottom : Mathf::Min(bottomMin, margin.bottom);
                    first = false;
                    childrenMinHeight = Mathf::Max(childrenMinHeight, child->minHeight);
                    childrenMaxHeight = Mathf::Max(childrenMaxHeight, child->maxHeight);
                }
                stretchCountY += child->stretchHeight;
            }
        }

        float topPad = 0.0F;
        float bottomPad = 0.0F;
        if (m_Style != GUIStyle::get_none() || widthOptionGiven)
        {
            topPad = (float)Mathf::Max(padding.top, topMin);
            bottomPad = (float)Mathf::Max(padding.bottom, bottomMin);
        }
        else
        {
            ownMargin->set_top(topMin);
            ownMargin->set_bottom(bottomMin);
        }
        minHeight = Mathf::Max(minHeight, childrenMinHeight + topPad + bottomPad);
        if (maxHeight == 0.0F)
        {
            stretchHeight += stretchCountY + (m_Style->get_stretchHeight() ? 1 : 0);
            maxHeight = childrenMaxHeight + topPad + bottomPad;
        }
        else
            stretchHeight = 0;
        maxHeight = Mathf::Max(maxHeight, minHeight);
        const float fixedHeight = m_Style->get_fixedHeight();
        if (fixedHeight != 0.0F)
        {
            maxHeight = minHeight = fixedHeight;
            stretchHeight = 0;
        }
    }

    void GUILayoutGroup::SetVertical(float y, float height)
    {
        GUILayoutEntry::SetVertical(y, height);
        const int32_t count = entries->get_Count();
        if (count == 0)
            return;
        if (localCoords)
            y = 0.0F;
        const bool styled = m_Style != GUIStyle::get_none();
        if (!isVertical)
        {
            const Padding padding = PaddingOf(m_Style);
            const int32_t ownTop = styled ? 0 : ownMargin->get_top();
            const int32_t ownBottom = styled ? 0 : ownMargin->get_bottom();
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = entries->get_Item(i);
                const Margin margin = MarginOf(child);
                float childY, childHeight;
                if (styled)
                {
                    const float top = (float)Mathf::Max(margin.top, padding.top);
                    childY = y + top;
                    childHeight = height - (float)Mathf::Max(margin.bottom, padding.bottom) - top;
                }
                else
                {
                    childY = y - (float)ownTop + (float)margin.top;
                    childHeight = height + (float)(ownTop + ownBottom) - (float)(margin.top + margin.bottom);
                }
                child->SetVertical(childY, CrossSize(childHeight, child->stretchHeight, child->minHeight, child->maxHeight));
            }
            return;
        }
        if (styled)
        {
            const Padding padding = PaddingOf(m_Style);
            const float topPad = Mathf::Max((float)padding.top, (float)MarginOf(entries->get_Item(0)).top);
            const float bottomPad = Mathf::Max((float)padding.bottom, (float)MarginOf(entries->get_Item(count - 1)).bottom);
            y += topPad;
            height -= topPad + bottomPad;
        }
        Distribute(
            entries, y, height, spacing, childrenMinHeight, childrenMaxHeight, stretchCountY,
            [](GUILayoutEntry* child, float& minimum, float& maximum, int32_t& stretch) {
                minimum = child->minHeight;
                maximum = child->maxHeight;
                stretch = child->stretchHeight;
            },
            [](GUILayoutEntry* child, float position, float size) { child->SetVertical(position, size); },
            [](const Margin& margin) { return margin.top; }, [](const Margin& margin) { return margin.bottom; });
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
        if (minWidth > 32.0F)
            minWidth = 32.0F;
        if (rememberedMin != 0.0F)
            minWidth = rememberedMin;
        if (rememberedMax != 0.0F)
        {
            maxWidth = rememberedMax;
            stretchWidth = 0;
        }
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
        if (minHeight > 32.0F)
            minHeight = 32.0F;
        if (rememberedMin != 0.0F)
            minHeight = rememberedMin;
        if (rememberedMax != 0.0F)
        {
            maxHeight = rememberedMax;
            stretchHeight = 0;
        }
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
