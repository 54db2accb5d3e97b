#pragma once
// ZuvevEngine.UI.HorizontalOrVerticalLayoutGroup, HorizontalLayoutGroup and
// VerticalLayoutGroup: a row or a column of the children, spacing between
// them. Along the group's axis the children shrink together from preferred
// towards minimum when room is short (never below minimum: the block may
// overflow) and share what lies beyond the preferred total by their flexible
// sizes; a block that is not flexible and shorter than the group is aligned
// as a whole. Across the axis each child fills the inner size within its
// bounds and is aligned on its own. Force-expand counts every child at least
// flexible 1 on that axis. Main thread.

#include "UIFramework/Layout/LayoutGroup.h"

namespace ZuvevEngine::UI
{
    class HorizontalOrVerticalLayoutGroup : public LayoutGroup
    {
        VU2RID_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
    public:
        float m_Spacing;
        bool m_ChildForceExpandWidth;
        bool m_ChildForceExpandHeight;

        // Spacing 0, both force-expand flags on.
        void Ctor();

        float get_spacing() { return m_Spacing; }
        void set_spacing(float value) { SetProperty(m_Spacing, value); }
        bool get_childForceExpandWidth() { return m_ChildForceExpandWidth; }
        void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
        bool get_childForceExpandHeight() { return m_ChildForceExpandHeight; }
        void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }

    protected:
        // The totals along axis of a row (isVertical false) or a column.
        void CalcAlongAxis(int32_t axis, bool isVertical);
        // Places the children along axis from the stored totals.
        void SetChildrenAlongAxis(int32_t axis, bool isVertical);

    private:
        // The child's sizes along axis, force-expand applied to the flexible one.
        void ChildSizes(RectTransform* child, int32_t axis, float& min, float& preferred, float& flexible);
    };

    class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
    {
        VU2RID_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    public:
        void CalculateLayoutInputHorizontal() override;
        void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
        void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
        void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    };

    class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
    {
        VU2RID_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    public:
        void CalculateLayoutInputHorizontal() override;
        void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
        void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
        void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    };

    void RegisterLinearLayoutGroups(Vu2RidImage* image, const char* nameSpace);
}
