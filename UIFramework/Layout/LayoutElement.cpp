#include "UIFramework/Layout/LayoutElement.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    void LayoutElement::Ctor()
    {
        m_MinWidth = m_MinHeight = m_PreferredWidth = m_PreferredHeight = m_FlexibleWidth = m_FlexibleHeight = -1.0F;
        Super::Ctor();
    }

    void LayoutElement::set_ignoreLayout(bool value)
    {
        if (SetPropertyUtility::SetStruct(m_IgnoreLayout, value))
            SetDirty();
    }

    void LayoutElement::Set(float& field, float value)
    {
        if (SetPropertyUtility::SetStruct(field, value))
            SetDirty();
    }

    void LayoutElement::set_minWidth(float value) { Set(m_MinWidth, value); }
    void LayoutElement::set_minHeight(float value) { Set(m_MinHeight, value); }
    void LayoutElement::set_preferredWidth(float value) { Set(m_PreferredWidth, value); }
    void LayoutElement::set_preferredHeight(float value) { Set(m_PreferredHeight, value); }
    void LayoutElement::set_flexibleWidth(float value) { Set(m_FlexibleWidth, value); }
    void LayoutElement::set_flexibleHeight(float value) { Set(m_FlexibleHeight, value); }

    void LayoutElement::OnEnable()
    {
        Super::OnEnable();
        SetDirty();
    }
    void LayoutElement::OnTransformParentChanged() { SetDirty(); }
    void LayoutElement::OnDisable()
    {
        SetDirty();
        Super::OnDisable();
    }
    void LayoutElement::OnDidApplyAnimationProperties() { SetDirty(); }
    void LayoutElement::OnBeforeTransformParentChanged() { SetDirty(); }

    void LayoutElement::SetDirty()
    {
        if (!IsActive())
            return;
        LayoutRebuilder::MarkLayoutForRebuild(Vu2Rid::As<RectTransform>(get_transform()));
    }

    void RegisterLayoutElement(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<LayoutElement>(image, nameSpace, "LayoutElement"); }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::LayoutElement)
{
    Stored(VU2RID_PRIVATE_FIELD(m_IgnoreLayout));
    Stored(VU2RID_PRIVATE_FIELD(m_MinWidth));
    Stored(VU2RID_PRIVATE_FIELD(m_MinHeight));
    Stored(VU2RID_PRIVATE_FIELD(m_PreferredWidth));
    Stored(VU2RID_PRIVATE_FIELD(m_PreferredHeight));
    Stored(VU2RID_PRIVATE_FIELD(m_FlexibleWidth));
    Stored(VU2RID_PRIVATE_FIELD(m_FlexibleHeight));
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_ignoreLayout);
    VU2RID_VIRTUAL(set_ignoreLayout);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(set_minWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(set_minHeight);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(set_preferredWidth);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(set_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(set_flexibleWidth);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(set_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    VU2RID_PRIVATE_METHOD(SetDirty);
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
    c.Implements<ZuvevEngine::UI::ILayoutIgnorer>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("Layout/Layout Element");
}
