#include "UIFramework/Layout/HorizontalOrVerticalLayoutGroup.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/LayoutUtility.h"

namespace ZuvevEngine::UI
{
    void HorizontalOrVerticalLayoutGroup::Ctor()
    {
        m_ChildForceExpandWidth = true;
        m_ChildForceExpandHeight = true;
        Super::Ctor();
    }

    void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible)
    {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
        if (axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight)
            flexible = Mathf::Max(flexible, 1.0F);
    }

    void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
    {
        const float combinedPadding = static_cast<float>(PaddingAlong(axis));
        float totalMin = combinedPadding;
        float totalPreferred = combinedPadding;
        float totalFlexible = 0.0F;
        const bool alongOtherAxis = isVertical != (axis == 1);
        const int32_t count = m_RectChildren->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            float min, preferred, flexible;
            ChildSizes(m_RectChildren->get_Item(i), axis, min, preferred, flexible);
            if (alongOtherAxis)
            {
                totalMin = Mathf::Max(min + combinedPadding, totalMin);
                totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
                totalFlexible = Mathf::Max(flexible, totalFlexible);
            }
            else
            {
                totalMin += min + m_Spacing;
                totalPreferred += preferred + m_Spacing;
                totalFlexible += flexible;
            }
        }
        if (!alongOtherAxis && count > 0)
        {
            totalMin -= m_Spacing;
            totalPreferred -= m_Spacing;
        }
        totalPreferred = Mathf::Max(totalMin, totalPreferred);
        SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
    }

    void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
    {
        const float size = SizeAlong(axis);
        const bool alongOtherAxis = isVertical != (axis == 1);
        const int32_t count = m_RectChildren->get_Count();
        if (alongOtherAxis)
        {
            const float innerSize = size - static_cast<float>(PaddingAlong(axis));
            for (int32_t i = 0; i < count; ++i)
            {
                RectTransform* child = m_RectChildren->get_Item(i);
                float min, preferred, flexible;
                ChildSizes(child, axis, min, preferred, flexible);
                const float requiredSpace = Mathf::Clamp(innerSize, min, flexible > 0.0F ? size : preferred);
                SetChildAlongAxis(child, axis, GetStartOffset(axis, requiredSpace), requiredSpace);
            }
            return;
        }
        const float totalMin = GetTotalMinSize(axis);
        const float totalPreferred = GetTotalPreferredSize(axis);
        const float totalFlexible = GetTotalFlexibleSize(axis);
        float pos = static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
        if (totalFlexible == 0.0F && totalPreferred < size)
            pos = GetStartOffset(axis, totalPreferred - static_cast<float>(PaddingAlong(axis)));
        float minMaxLerp = 0.0F;
        if (totalMin != totalPreferred)
            minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
        float itemFlexibleMultiplier = 0.0F;
        if (size > totalPreferred && totalFlexible > 0.0F)
            itemFlexibleMultiplier = (size - totalPreferred) / totalFlexible;
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
            SetChildAlongAxis(child, axis, pos, childSize);
            pos += childSize + m_Spacing;
        }
    }

    void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
    {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }

    void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
    {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }

    void RegisterLinearLayoutGroups(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<HorizontalOrVerticalLayoutGroup>(image, nameSpace, "HorizontalOrVerticalLayoutGroup");
        Vu2Rid::RegisterClass<HorizontalLayoutGroup>(image, nameSpace, "HorizontalLayoutGroup");
        Vu2Rid::RegisterClass<VerticalLayoutGroup>(image, nameSpace, "VerticalLayoutGroup");
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::HorizontalOrVerticalLayoutGroup)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Spacing));
    Stored(VU2RID_PRIVATE_FIELD(m_ChildForceExpandWidth));
    Stored(VU2RID_PRIVATE_FIELD(m_ChildForceExpandHeight));
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_spacing);
    VU2RID_METHOD(set_spacing);
    VU2RID_METHOD(get_childForceExpandWidth);
    VU2RID_METHOD(set_childForceExpandWidth);
    VU2RID_METHOD(get_childForceExpandHeight);
    VU2RID_METHOD(set_childForceExpandHeight);
    VU2RID_PRIVATE_METHOD(CalcAlongAxis);
    VU2RID_PRIVATE_METHOD(SetChildrenAlongAxis);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::HorizontalLayoutGroup)
{
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Horizontal Layout Group", 150);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::VerticalLayoutGroup)
{
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Vertical Layout Group", 151);
}
