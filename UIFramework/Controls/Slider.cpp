#include "UIFramework/Controls/Slider.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    using Detail::On;
    using EventSystems::PointerEventData;

    void Slider::Ctor()
    {
        m_MaxValue = 1.0F;
        m_OnValueChanged = Vu2Rid::New<SliderEvent>();
        Super::Ctor();
    }

    void Slider::set_fillRect(RectTransform* value)
    {
        if (!SetPropertyUtility::SetClass(m_FillRect, value))
            return;
        UpdateCachedReferences();
        UpdateVisuals();
    }

    void Slider::set_handleRect(RectTransform* value)
    {
        if (!SetPropertyUtility::SetClass(m_HandleRect, value))
            return;
        UpdateCachedReferences();
        UpdateVisuals();
    }

    void Slider::set_direction(Direction value)
    {
        if (SetPropertyUtility::SetStruct(m_Direction, value))
            UpdateVisuals();
    }

    void Slider::Reclamp()
    {
        Set(m_Value, true);
        UpdateVisuals();
    }

    void Slider::set_minValue(float value)
    {
        if (SetPropertyUtility::SetStruct(m_MinValue, value))
            Reclamp();
    }

    void Slider::set_maxValue(float value)
    {
        if (SetPropertyUtility::SetStruct(m_MaxValue, value))
            Reclamp();
    }

    void Slider::set_wholeNumbers(bool value)
    {
        if (SetPropertyUtility::SetStruct(m_WholeNumbers, value))
            Reclamp();
    }

    float Slider::get_value() { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

    float Slider::get_normalizedValue()
    {
        if (Mathf::Approximately(m_MinValue, m_MaxValue))
            return 0.0F;
        return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
    }

    void Slider::set_normalizedValue(float value) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

    void Slider::SetDirection(Direction direction, bool includeRectLayouts)
    {
        Direction old = m_Direction;
        set_direction(direction);
        if (includeRectLayouts)
            Detail::FlipRectForDirection(Vu2Rid::Cast<RectTransform>(get_transform()), static_cast<int32_t>(old), static_cast<int32_t>(direction));
    }

    float Slider::ClampValue(float input)
    {
        float clamped = Mathf::Clamp(input, m_MinValue, m_MaxValue);
        return m_WholeNumbers ? Mathf::Round(clamped) : clamped;
    }

    void Slider::Set(float input, bool sendCallback)
    {
        float newValue = ClampValue(input);
        if (m_Value == newValue)
            return;
        m_Value = newValue;
        UpdateVisuals();
        if (sendCallback)
            m_OnValueChanged->Invoke(newValue);
    }

    void Slider::OnEnable()
    {
        Super::OnEnable();
        UpdateCachedReferences();
        Set(m_Value, false);
        UpdateVisuals();
    }

    void Slider::OnDisable()
    {
        m_DrivenTracker.Clear();
        Super::OnDisable();
    }

    void Slider::OnRectTransformDimensionsChange()
    {
        Super::OnRectTransformDimensionsChange();
        if (IsActive())
            UpdateVisuals();
    }

    void Slider::OnDidApplyAnimationProperties()
    {
        m_Value = ClampValue(m_Value);
        float old = get_normalizedValue();
        int32_t axis = Axis();
        if (m_FillTrack)
        {
            if (m_CachedFillImage && m_CachedFillImage->get_type() == Image::Type::Filled)
                old = m_CachedFillImage->get_fillAmount();
            else
                old = ReverseValue() ? 1.0F - On(m_FillRect->get_anchorMin(), axis) : On(m_FillRect->get_anchorMax(), axis);
        }
        else if (m_HandleTrack)
            old = ReverseValue() ? 1.0F - On(m_HandleRect->get_anchorMin(), axis) : On(m_HandleRect->get_anchorMin(), axis);
        UpdateVisuals();
        if (old != get_normalizedValue())
            m_OnValueChanged->Invoke(m_Value);
    }

    void Slider::UpdateCachedReferences()
    {
        if (m_FillRect)
        {
            m_CachedFillTransform = m_FillRect.Get();
            m_CachedFillImage = m_FillRect->GetComponent<Image>();
            if (ObjectRef<Transform>(m_CachedFillTransform->get_parent()))
                m_FillTrack = m_CachedFillTransform->get_parent()->GetComponent<RectTransform>();
        }
        else
        {
            m_FillTrack = nullptr;
            m_CachedFillImage = nullptr;
        }
        if (m_HandleRect)
        {
            m_CachedHandleTransform = m_HandleRect.Get();
            if (ObjectRef<Transform>(m_CachedHandleTransform->get_parent()))
                m_HandleTrack = m_CachedHandleTransform->get_parent()->GetComponent<RectTransform>();
        }
        else
            m_HandleTrack = nullptr;
    }

    void Slider::UpdateVisuals()
    {
        m_DrivenTracker.Clear();
        float n = get_normalizedValue();
        int32_t axis = Axis();
        bool reverse = ReverseValue();
        if (m_FillTrack)
        {
            m_DrivenTracker.Add(this, m_FillRect.Get(), static_cast<DrivenTransformProperties>(0xF00));
            Vector2 anchorMin(0.0F, 0.0F);
            Vector2 anchorMax(1.0F, 1.0F);
            if (m_CachedFillImage && m_CachedFillImage->get_type() == Image::Type::Filled)
                m_CachedFillImage->set_fillAmount(n);
            else if (reverse)
                On(anchorMin, axis) = 1.0F - n;
            else
                On(anchorMax, axis) = n;
            m_FillRect->set_anchorMin(anchorMin);
            m_FillRect->set_anchorMax(anchorMax);
        }
        if (m_HandleTrack)
        {
            m_DrivenTracker.Add(this, m_HandleRect.Get(), static_cast<DrivenTransformProperties>(0xF00));
            Vector2 anchorMin(0.0F, 0.0F);
            Vector2 anchorMax(1.0F, 1.0F);
            On(anchorMin, axis) = On(anchorMax, axis) = reverse ? 1.0F - n : n;
            m_HandleRect->set_anchorMin(anchorMin);
            m_HandleRect->set_anchorMax(anchorMax);
        }
    }

    bool Slider::MayDrag(PointerEventData* eventData)
    {
        return IsActive() && IsInteractable() && eventData->get_button() == EventSystems::InputButton::Left;
    }

    void Slider::OnPointerDown(PointerEventData* eventData)
    {
        if (!MayDrag(eventData))
            return;
        Super::OnPointerDown(eventData);
        m_PressOffset = Vector2(0.0F, 0.0F);
        if (m_HandleTrack &&
            RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.Get(), eventData->get_position(), eventData->get_enterEventCamera()))
        {
            Vector2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->get_position(),
                                                                         eventData->get_pressEventCamera(), local))
                m_PressOffset = local;
        }
        else
            UpdateDrag(eventData, eventData->get_pressEventCamera());
    }

    void Slider::OnDrag(PointerEventData* eventData)
    {
        if (MayDrag(eventData))
            UpdateDrag(eventData, eventData->get_pressEventCamera());
    }

    void Slider::UpdateDrag(PointerEventData* eventData, Camera* cam)
    {
        ObjectRef<RectTransform> clickRect = m_HandleTrack ? m_HandleTrack : m_FillTrack;
        int32_t axis = Axis();
        if (!clickRect || !(On(clickRect->get_rect().get_size(), axis) > 0.0F))
            return;
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect.Get(), eventData->get_position(), cam, local))
            return;
        local = local - clickRect->get_rect().get_position();
        float t = Mathf::Clamp01(On(local - m_PressOffset, axis) / On(clickRect->get_rect().get_size(), axis));
        set_normalizedValue(ReverseValue() ? 1.0F - t : t);
    }

    void Slider::OnMove(EventSystems::AxisEventData* eventData)
    {
        float step = m_WholeNumbers ? 1.0F : (m_MaxValue - m_MinValue) * 0.1F;
        float newValue = 0.0F;
        if (!IsActive() || !IsInteractable() || !Detail::StepAlongAxis(this, eventData, Axis(), ReverseValue(), get_value(), step, newValue))
        {
            Super::OnMove(eventData);
            return;
        }
        Set(newValue, true);
    }

    Selectable* Slider::FindSelectableOnLeft()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 0) ? nullptr : Super::FindSelectableOnLeft();
    }
    Selectable* Slider::FindSelectableOnRight()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 0) ? nullptr : Super::FindSelectableOnRight();
    }
    Selectable* Slider::FindSelectableOnUp()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 1) ? nullptr : Super::FindSelectableOnUp();
    }
    Selectable* Slider::FindSelectableOnDown()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 1) ? nullptr : Super::FindSelectableOnDown();
    }

    void RegisterSliderClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* direction = Detail::RegisterDirection<Slider::Direction>(image, nameSpace);
        Vu2Rid::RegisterClass<SliderEvent>(image, nameSpace, "SliderEvent");
        Vu2Rid::RegisterClass<Slider>(image, nameSpace, "Slider");
        NestIn<Slider>({direction});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::SliderEvent) { c.Flags(kVu2RidTypeSerializable); }
VU2RID_DESCRIBE(ZuvevEngine::UI::Slider)
{
    Stored(VU2RID_PRIVATE_FIELD(m_FillRect));
    Stored(VU2RID_PRIVATE_FIELD(m_HandleRect));
    Stored(VU2RID_PRIVATE_FIELD(m_Direction));
    Stored(VU2RID_PRIVATE_FIELD(m_MinValue));
    Stored(VU2RID_PRIVATE_FIELD(m_MaxValue));
    Stored(VU2RID_PRIVATE_FIELD(m_WholeNumbers));
    Stored(VU2RID_PRIVATE_FIELD(m_Value));
    Stored(VU2RID_PRIVATE_FIELD(m_OnValueChanged));
    VU2RID_PRIVATE_FIELD(m_CachedFillImage);
    VU2RID_PRIVATE_FIELD(m_CachedFillTransform);
    VU2RID_PRIVATE_FIELD(m_FillTrack);
    VU2RID_PRIVATE_FIELD(m_CachedHandleTransform);
    VU2RID_PRIVATE_FIELD(m_HandleTrack);
    VU2RID_PRIVATE_FIELD(m_PressOffset);
    VU2RID_PRIVATE_FIELD(m_DrivenTracker);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_fillRect);
    VU2RID_METHOD(set_fillRect);
    VU2RID_METHOD(get_handleRect);
    VU2RID_METHOD(set_handleRect);
    VU2RID_METHOD(get_direction);
    VU2RID_METHOD(set_direction);
    VU2RID_METHOD(get_minValue);
    VU2RID_METHOD(set_minValue);
    VU2RID_METHOD(get_maxValue);
    VU2RID_METHOD(set_maxValue);
    VU2RID_METHOD(get_wholeNumbers);
    VU2RID_METHOD(set_wholeNumbers);
    VU2RID_VIRTUAL(get_value);
    VU2RID_VIRTUAL(set_value);
    VU2RID_METHOD(get_normalizedValue);
    VU2RID_METHOD(set_normalizedValue);
    VU2RID_METHOD(get_onValueChanged);
    VU2RID_METHOD(set_onValueChanged);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(FindSelectableOnLeft);
    VU2RID_VIRTUAL(FindSelectableOnRight);
    VU2RID_VIRTUAL(FindSelectableOnUp);
    VU2RID_VIRTUAL(FindSelectableOnDown);
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_METHOD(SetDirection);
    c.Method<static_cast<void (Self::*)(float)>(&Self::Set)>("Set");
    c.Virtual<static_cast<void (Self::*)(float, bool)>(&Self::Set)>("Set");
    VU2RID_PRIVATE_METHOD(ClampValue);
    VU2RID_PRIVATE_METHOD(UpdateCachedReferences);
    VU2RID_PRIVATE_METHOD(UpdateVisuals);
    VU2RID_PRIVATE_METHOD(UpdateDrag);
    VU2RID_PRIVATE_METHOD(MayDrag);
    VU2RID_PRIVATE_METHOD(Reclamp);
    c.Implements<ZuvevEngine::EventSystems::IDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IInitializePotentialDragHandler>();
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Slider", 33);
}
