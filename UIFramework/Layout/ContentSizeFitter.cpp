#include "UIFramework/Layout/ContentSizeFitter.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/DrivenRect.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Layout/LayoutUtility.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    RectTransform* ContentSizeFitter::get_rectTransform() { return Detail::CachedRectTransform(this, m_Rect); }

    void ContentSizeFitter::set_horizontalFit(FitMode value)
    {
        if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
            SetDirty();
    }

    void ContentSizeFitter::set_verticalFit(FitMode value)
    {
        if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
            SetDirty();
    }

    void ContentSizeFitter::OnEnable()
    {
        Super::OnEnable();
        SetDirty();
    }

    void ContentSizeFitter::OnDisable()
    {
        Detail::ReleaseDrivenRect(m_Tracker, get_rectTransform());
        Super::OnDisable();
    }

    void ContentSizeFitter::SetDirty()
    {
        if (!IsActive())
            return;
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    }

    void ContentSizeFitter::SetLayoutHorizontal()
    {
        m_Tracker.Clear();
        HandleSelfFittingAlongAxis(0);
    }

    void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

    void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
    {
        const FitMode fitting = axis == 0 ? m_HorizontalFit : m_VerticalFit;
        if (fitting == FitMode::Unconstrained)
            return;
        RectTransform* rect = get_rectTransform();
        m_Tracker.Add(this, rect, DrivenTransformProperties::All);
        const float size = fitting == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
        rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }

    void RegisterContentSizeFitter(Vu2RidImage* image, const char* nameSpace)
    {
        typedef ContentSizeFitter::FitMode Mode;
        Vu2RidClass* mode = Vu2Rid::RegisterEnum<Mode>(
            image, nameSpace, "FitMode", {{"Unconstrained", Mode::Unconstrained}, {"MinSize", Mode::MinSize}, {"PreferredSize", Mode::PreferredSize}});
        Vu2Rid::RegisterClass<ContentSizeFitter>(image, nameSpace, "ContentSizeFitter");
        NestIn<ContentSizeFitter>({mode});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::ContentSizeFitter)
{
    Stored(VU2RID_PRIVATE_FIELD(m_HorizontalFit));
    Stored(VU2RID_PRIVATE_FIELD(m_VerticalFit));
    VU2RID_PRIVATE_FIELD(m_Rect);
    VU2RID_PRIVATE_FIELD(m_Tracker);
    VU2RID_METHOD(get_horizontalFit);
    VU2RID_METHOD(set_horizontalFit);
    VU2RID_METHOD(get_verticalFit);
    VU2RID_METHOD(set_verticalFit);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    VU2RID_PRIVATE_METHOD(SetDirty);
    VU2RID_PRIVATE_METHOD(get_rectTransform);
    VU2RID_PRIVATE_METHOD(HandleSelfFittingAlongAxis);
    c.Implements<ZuvevEngine::UI::ILayoutController>();
    c.Implements<ZuvevEngine::UI::ILayoutSelfController>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Content Size Fitter", 141);
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}
