#include "UIFramework/Layout/AspectRatioFitter.h"

#include <cmath>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/DrivenRect.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    void AspectRatioFitter::Ctor()
    {
        m_AspectRatio = 1.0F;
        Super::Ctor();
    }

    RectTransform* AspectRatioFitter::get_rectTransform() { return Detail::CachedRectTransform(this, m_Rect); }

    void AspectRatioFitter::set_aspectMode(AspectMode value)
    {
        if (SetPropertyUtility::SetStruct(m_AspectMode, value))
            SetDirty();
    }

    void AspectRatioFitter::set_aspectRatio(float value)
    {
        if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
            SetDirty();
    }

    void AspectRatioFitter::OnEnable()
    {
        Super::OnEnable();
        SetDirty();
    }

    void AspectRatioFitter::OnDisable()
    {
        Detail::ReleaseDrivenRect(m_Tracker, get_rectTransform());
        Super::OnDisable();
    }

    void AspectRatioFitter::SetDirty()
    {
        if (!IsActive())
            return;
        UpdateRect();
    }

    float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
    {
        RectTransform* rect = get_rectTransform();
        const Vector2 parentSize = rect->GetParentSize();
        const Vector2 anchorMin = rect->get_anchorMin();
        const Vector2 anchorMax = rect->get_anchorMax();
        return axis == 0 ? size - parentSize.x * (anchorMax.x - anchorMin.x) : size - parentSize.y * (anchorMax.y - anchorMin.y);
    }

    void AspectRatioFitter::UpdateRect()
    {
        if (!IsActive())
            return;
        m_Tracker.Clear();
        // Every mode divides by the ratio or scales by it: 0, a negative or
        // a non-finite ratio would write infinite or negative sizes.
        if (!(std::isfinite(m_AspectRatio) && m_AspectRatio > 0.0F))
            return;
        RectTransform* rect = get_rectTransform();
        switch (m_AspectMode)
        {
        case AspectMode::WidthControlsHeight:
            m_Tracker.Add(this, rect, DrivenTransformProperties::All);
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->get_rect().width / m_AspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            m_Tracker.Add(this, rect, DrivenTransformProperties::All);
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->get_rect().height * m_AspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent:
        {
            m_Tracker.Add(this, rect, DrivenTransformProperties::All);
            rect->set_anchorMin(Vector2::get_zero());
            rect->set_anchorMax(Vector2::get_one());
            rect->set_anchoredPosition(Vector2::get_zero());
            Vector2 sizeDelta = Vector2::get_zero();
            const Vector2 parentSize = rect->GetParentSize();
            if ((parentSize.y * m_AspectRatio < parentSize.x) != (m_AspectMode == AspectMode::FitInParent))
                sizeDelta.y = GetSizeDeltaToProduceSize(parentSize.x / m_AspectRatio, 1);
            else
                sizeDelta.x = GetSizeDeltaToProduceSize(parentSize.y * m_AspectRatio, 0);
            rect->set_sizeDelta(sizeDelta);
            break;
        }
        default:
            break;
        }
    }

    void RegisterAspectRatioFitter(Vu2RidImage* image, const char* nameSpace)
    {
        typedef AspectRatioFitter::AspectMode Mode;
        Vu2RidClass* mode = Vu2Rid::RegisterEnum<Mode>(image, nameSpace, "AspectMode",
                                                       {{"None", Mode::None},
                                                        {"WidthControlsHeight", Mode::WidthControlsHeight},
                                                        {"HeightControlsWidth", Mode::HeightControlsWidth},
                                                        {"FitInParent", Mode::FitInParent},
                                                        {"EnvelopeParent", Mode::EnvelopeParent}});
        Vu2Rid::RegisterClass<AspectRatioFitter>(image, nameSpace, "AspectRatioFitter");
        NestIn<AspectRatioFitter>({mode});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::AspectRatioFitter)
{
    Stored(VU2RID_PRIVATE_FIELD(m_AspectMode));
    Stored(VU2RID_PRIVATE_FIELD(m_AspectRatio));
    VU2RID_PRIVATE_FIELD(m_Rect);
    VU2RID_PRIVATE_FIELD(m_Tracker);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_aspectMode);
    VU2RID_METHOD(set_aspectMode);
    VU2RID_METHOD(get_aspectRatio);
    VU2RID_METHOD(set_aspectRatio);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    VU2RID_PRIVATE_METHOD(SetDirty);
    VU2RID_PRIVATE_METHOD(get_rectTransform);
    VU2RID_PRIVATE_METHOD(UpdateRect);
    VU2RID_PRIVATE_METHOD(GetSizeDeltaToProduceSize);
    c.Implements<ZuvevEngine::UI::ILayoutController>();
    c.Implements<ZuvevEngine::UI::ILayoutSelfController>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Aspect Ratio Fitter", 142);
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}
