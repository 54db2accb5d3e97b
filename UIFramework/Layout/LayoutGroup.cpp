#include "UIFramework/Layout/LayoutGroup.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/DrivenRect.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Utility/ListPool.h"

namespace ZuvevEngine::UI
{
    namespace
    {
        constexpr DrivenTransformProperties kDrivenByGroup = DrivenTransformProperties::All;
    }

    void LayoutGroup::Ctor()
    {
        m_Padding = Vu2Rid::New<RectOffset>();
        m_RectChildren = Vu2Rid::New<RectList>();
        Super::Ctor();
    }

    RectTransform* LayoutGroup::get_rectTransform() { return Detail::CachedRectTransform(this, m_Rect); }

    void LayoutGroup::CalculateLayoutInputHorizontal()
    {
        m_RectChildren->Clear();
        LayoutRebuilder::ComponentList* components = ListPool<Component*>::Get();
        RectTransform* rect = get_rectTransform();
        const int32_t childCount = rect->get_childCount();
        for (int32_t i = 0; i < childCount; ++i)
        {
            RectTransform* child = Vu2Rid::As<RectTransform>(rect->GetChild(i));
            if (child == nullptr || !child->get_gameObject()->get_activeInHierarchy())
                continue;
            components->Clear();
            child->GetComponents<Component>(components);
            bool ignorers = false;
            bool laidOut = false;
            for (int32_t c = 0; c < components->get_Count() && !laidOut; ++c)
            {
                auto ignorer = Vu2Rid::AsInterface<ILayoutIgnorer>(components->get_Item(c));
                if (!ignorer)
                    continue;
                ignorers = true;
                laidOut = !ignorer.Call(ILayoutIgnorer::get_ignoreLayout);
            }
            if (!ignorers || laidOut)
                m_RectChildren->Add(child);
        }
        ListPool<Component*>::Release(components);
        m_Tracker.Clear();
    }

    void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
    {
        (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
        (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
        (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
    }

    float LayoutGroup::SizeAlong(int32_t axis)
    {
        const Rect rect = get_rectTransform()->get_rect();
        return axis == 0 ? rect.width : rect.height;
    }

    float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
    {
        const float requiredSpace = requiredSpaceWithoutPadding + static_cast<float>(PaddingAlong(axis));
        const float surplusSpace = SizeAlong(axis) - requiredSpace;
        const int32_t alignment = static_cast<int32_t>(m_ChildAlignment);
        const float alignmentOnAxis = axis == 0 ? static_cast<float>(alignment % 3) * 0.5F : static_cast<float>(alignment / 3) * 0.5F;
        return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplusSpace * alignmentOnAxis;
    }

    void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size)
    {
        if (rect == nullptr)
            return;
        m_Tracker.Add(this, rect, kDrivenByGroup);
        rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
    }

    bool LayoutGroup::get_isRootLayoutGroup()
    {
        Transform* parent = get_transform()->get_parent();
        if (parent == nullptr)
            return true;
        LayoutRebuilder::ComponentList* components = ListPool<Component*>::Get();
        parent->GetComponents<Component>(components);
        bool parentGroup = false;
        for (int32_t i = 0; i < components->get_Count() && !parentGroup; ++i)
            parentGroup = IsLayoutInterface<ILayoutGroup>(components->get_Item(i));
        ListPool<Component*>::Release(components);
        return !parentGroup;
    }

    void LayoutGroup::OnEnable()
    {
        Super::OnEnable();
        SetDirty();
    }

    void LayoutGroup::OnDisable()
    {
        Detail::ReleaseDrivenRect(m_Tracker, get_rectTransform());
        Super::OnDisable();
    }

    void LayoutGroup::OnDidApplyAnimationProperties() { SetDirty(); }

    void LayoutGroup::OnRectTransformDimensionsChange()
    {
        Super::OnRectTransformDimensionsChange();
        // A nested group's size comes from its parent's layout, which runs already.
        if (get_isRootLayoutGroup())
            SetDirty();
    }

    void LayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

    void LayoutGroup::SetDirty()
    {
        if (!IsActive())
            return;
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    }

    void RegisterLayoutGroup(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterListOnce<RectTransform*>();
        Vu2Rid::RegisterClass<LayoutGroup>(image, nameSpace, "LayoutGroup");
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::LayoutGroup)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Padding));
    Stored(VU2RID_PRIVATE_FIELD(m_ChildAlignment), "m_Alignment");
    VU2RID_PRIVATE_FIELD(m_Rect);
    VU2RID_PRIVATE_FIELD(m_Tracker);
    VU2RID_PRIVATE_FIELD(m_TotalMinSize);
    VU2RID_PRIVATE_FIELD(m_TotalPreferredSize);
    VU2RID_PRIVATE_FIELD(m_TotalFlexibleSize);
    VU2RID_PRIVATE_FIELD(m_RectChildren);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_padding);
    VU2RID_METHOD(set_padding);
    VU2RID_METHOD(get_childAlignment);
    VU2RID_METHOD(set_childAlignment);
    VU2RID_PRIVATE_METHOD(get_rectTransform);
    VU2RID_PRIVATE_METHOD(get_rectChildren);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    VU2RID_PRIVATE_METHOD(get_isRootLayoutGroup);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnTransformChildrenChanged);
    VU2RID_PRIVATE_METHOD(GetTotalMinSize);
    VU2RID_PRIVATE_METHOD(GetTotalPreferredSize);
    VU2RID_PRIVATE_METHOD(GetTotalFlexibleSize);
    VU2RID_PRIVATE_METHOD(SetLayoutInputForAxis);
    VU2RID_PRIVATE_METHOD(GetStartOffset);
    VU2RID_PRIVATE_METHOD(SetChildAlongAxis);
    VU2RID_PRIVATE_METHOD(SetDirty);
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
    c.Implements<ZuvevEngine::UI::ILayoutController>();
    c.Implements<ZuvevEngine::UI::ILayoutGroup>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
}
