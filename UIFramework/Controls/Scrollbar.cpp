#include "UIFramework/Controls/Scrollbar.h"

#include <cmath>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/AxisControl.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    using EventSystems::PointerEventData;

    void Scrollbar::Ctor()
    {
        m_Size = 0.2F;
        m_OnValueChanged = Vu2Rid::New<ScrollEvent>();
        Super::Ctor();
    }

    void Scrollbar::set_handleRect(RectTransform* value)
    {
        if (!SetPropertyUtility::SetClass(m_HandleRect, value))
            return;
        UpdateCachedReferences();
        UpdateVisuals();
    }

    void Scrollbar::set_direction(Direction value)
    {
        if (SetPropertyUtility::SetStruct(m_Direction, value))
            UpdateVisuals();
    }

    float Scrollbar::get_value()
    {
        if (m_NumberOfSteps <= 1)
            return m_Value;
        float steps = static_cast<float>(m_NumberOfSteps - 1);
        return Mathf::Round(m_Value * steps) / steps;
    }

    void Scrollbar::set_size(float value)
    {
        if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value)))
            UpdateVisuals();
    }

    void Scrollbar::set_numberOfSteps(int32_t value)
    {
        if (!SetPropertyUtility::SetStruct(m_NumberOfSteps, value))
            return;
        Set(m_Value, true);
        UpdateVisuals();
    }

    void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
    {
        Direction old = m_Direction;
        set_direction(direction);
        if (includeRectLayouts)
            Detail::FlipRectForDirection(Vu2Rid::Cast<RectTransform>(get_transform()), static_cast<int32_t>(old), static_cast<int32_t>(direction));
    }

    void Scrollbar::Set(float input, bool sendCallback)
    {
        float old = m_Value;
        m_Value = Mathf::Clamp01(input);
        // The old raw value against the new stepped one.
        if (old == get_value())
            return;
        UpdateVisuals();
        if (sendCallback)
            m_OnValueChanged->Invoke(get_value());
    }

    void Scrollbar::OnEnable()
    {
        Super::OnEnable();
        UpdateCachedReferences();
        Set(m_Value, false);
        UpdateVisuals();
    }

    void Scrollbar::OnDisable()
    {
        // Events reach enabled components only: the release of a press held
        // now would never arrive, and the click repeat would page on.
        m_PressedWithoutDrag = false;
        m_DrivenTracker.Clear();
        Super::OnDisable();
    }

    void Scrollbar::OnRectTransformDimensionsChange()
    {
        Super::OnRectTransformDimensionsChange();
        if (IsActive())
            UpdateVisuals();
    }

    void Scrollbar::UpdateCachedReferences()
    {
        if (m_HandleRect && ObjectRef<Transform>(m_HandleRect->get_parent()))
            m_HandleTrack = m_HandleRect->get_parent()->GetComponent<RectTransform>();
        else
            m_HandleTrack = nullptr;
    }

    void Scrollbar::UpdateVisuals()
    {
        m_DrivenTracker.Clear();
        if (!m_HandleTrack)
            return;
        m_DrivenTracker.Add(this, m_HandleRect.Get(), static_cast<DrivenTransformProperties>(0xF00));
        Vector2 anchorMin(0.0F, 0.0F);
        Vector2 anchorMax(1.0F, 1.0F);
        float movement = get_value() * (1.0F - m_Size);
        int32_t axis = Axis();
        if (ReverseValue())
        {
            Detail::On(anchorMin, axis) = 1.0F - movement - m_Size;
            Detail::On(anchorMax, axis) = 1.0F - movement;
        }
        else
        {
            Detail::On(anchorMin, axis) = movement;
            Detail::On(anchorMax, axis) = movement + m_Size;
        }
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }

    bool Scrollbar::MayDrag(PointerEventData* eventData)
    {
        return IsActive() && IsInteractable() && eventData->get_button() == EventSystems::InputButton::Left;
    }

    void Scrollbar::OnBeginDrag(PointerEventData* eventData)
    {
        m_PressedWithoutDrag = false;
        if (!MayDrag(eventData) || !m_HandleTrack)
            return;
        m_PressOffset = Vector2(0.0F, 0.0F);
        Vector2 local;
        if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.Get(), eventData->get_position(), eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->get_position(), eventData->get_pressEventCamera(),
                                                                     local))
            m_PressOffset = local - m_HandleRect->get_rect().get_center();
    }

    void Scrollbar::OnDrag(PointerEventData* eventData)
    {
        if (MayDrag(eventData) && m_HandleTrack)
            UpdateDrag(eventData);
    }

    void Scrollbar::UpdateDrag(PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left || !m_HandleTrack)
            return;
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleTrack.Get(), eventData->get_position(), eventData->get_pressEventCamera(),
                                                                      local))
            return;
        Rect track = m_HandleTrack->get_rect();
        Vector2 centre = local - m_PressOffset - track.get_position();
        Vector2 corner = centre - (m_HandleRect->get_rect().get_size() - m_HandleRect->get_sizeDelta()) * 0.5F;
        float remaining = (Axis() == 0 ? track.get_width() : track.get_height()) * (1.0F - m_Size);
        if (remaining <= 0.0F)
            return;
        switch (m_Direction)
        {
        case Direction::LeftToRight:
            Set(corner.x / remaining);
            break;
        case Direction::RightToLeft:
            Set(1.0F - corner.x / remaining);
            break;
        case Direction::BottomToTop:
            Set(corner.y / remaining);
            break;
        case Direction::TopToBottom:
            Set(1.0F - corner.y / remaining);
            break;
        }
    }

    void Scrollbar::OnPointerDown(PointerEventData* eventData)
    {
        if (!MayDrag(eventData))
            return;
        Super::OnPointerDown(eventData);
        // A repeat whose press ended unheard (disabled, enabled and pressed
        // again within one frame) would page on beside the new one.
        if (m_RepeatCoroutine != nullptr)
            StopCoroutine(m_RepeatCoroutine);
        m_PressedWithoutDrag = true;
        m_RepeatCoroutine = StartCoroutine(static_cast<System::Object*>(ClickRepeat(eventData)));
    }

    void Scrollbar::OnPointerUp(PointerEventData* eventData)
    {
        Super::OnPointerUp(eventData);
        m_PressedWithoutDrag = false;
    }

    System::Collections::IEnumerator* Scrollbar::ClickRepeat(PointerEventData* eventData)
    {
        WaitForEndOfFrame* endOfFrame = Vu2Rid::New<WaitForEndOfFrame>();
        while (m_PressedWithoutDrag)
        {
            Vector2 local;
            if (!RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect.Get(), eventData->get_position(), eventData->get_enterEventCamera()) &&
                RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect.Get(), eventData->get_position(),
                                                                         eventData->get_pressEventCamera(), local))
            {
                float along = Axis() == 0 ? local.x : local.y;
                set_value(along < 0.0F ? get_value() - m_Size : get_value() + m_Size);
            }
            co_yield endOfFrame;
        }
        if (m_RepeatCoroutine != nullptr)
            StopCoroutine(m_RepeatCoroutine);
        m_RepeatCoroutine = nullptr;
    }

    void Scrollbar::OnMove(EventSystems::AxisEventData* eventData)
    {
        float newValue = 0.0F;
        if (!IsActive() || !IsInteractable() ||
            !Detail::StepAlongAxis(this, eventData, Axis(), ReverseValue(), get_value(), get_stepSize(), newValue))
        {
            Super::OnMove(eventData);
            return;
        }
        Set(newValue, true);
    }

    Selectable* Scrollbar::FindSelectableOnLeft()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 0) ? nullptr : Super::FindSelectableOnLeft();
    }
    Selectable* Scrollbar::FindSelectableOnRight()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 0) ? nullptr : Super::FindSelectableOnRight();
    }
    Selectable* Scrollbar::FindSelectableOnUp()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 1) ? nullptr : Super::FindSelectableOnUp();
    }
    Selectable* Scrollbar::FindSelectableOnDown()
    {
        return Detail::ArrowsChangeValue(m_Navigation, Axis(), 1) ? nullptr : Super::FindSelectableOnDown();
    }

    void RegisterScrollbarClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* direction = Detail::RegisterDirection<Scrollbar::Direction>(image, nameSpace);
        Vu2Rid::RegisterClass<Scrollbar::ScrollEvent>(image, nameSpace, "ScrollEvent");
        Vu2Rid::RegisterClass<Scrollbar>(image, nameSpace, "Scrollbar");
        NestIn<Scrollbar>({direction});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::Scrollbar::ScrollEvent)
{
    c.NestedIn<ZuvevEngine::UI::Scrollbar>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Scrollbar)
{
    Stored(VU2RID_PRIVATE_FIELD(m_HandleRect));
    Stored(VU2RID_PRIVATE_FIELD(m_Direction));
    Stored(VU2RID_PRIVATE_FIELD(m_Value).Attribute<ZuvevEngine::RangeAttribute>(0.0F, 1.0F));
    Stored(VU2RID_PRIVATE_FIELD(m_Size).Attribute<ZuvevEngine::RangeAttribute>(0.0F, 1.0F));
    Stored(VU2RID_PRIVATE_FIELD(m_NumberOfSteps).Attribute<ZuvevEngine::RangeAttribute>(0.0F, 11.0F));
    Stored(VU2RID_PRIVATE_FIELD(m_OnValueChanged));
    VU2RID_PRIVATE_FIELD(m_HandleTrack);
    VU2RID_PRIVATE_FIELD(m_PressOffset);
    VU2RID_PRIVATE_FIELD(m_DrivenTracker);
    VU2RID_PRIVATE_FIELD(m_RepeatCoroutine);
    VU2RID_PRIVATE_FIELD(m_PressedWithoutDrag);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_handleRect);
    VU2RID_METHOD(set_handleRect);
    VU2RID_METHOD(get_direction);
    VU2RID_METHOD(set_direction);
    VU2RID_METHOD(get_value);
    VU2RID_METHOD(set_value);
    VU2RID_METHOD(get_size);
    VU2RID_METHOD(set_size);
    VU2RID_METHOD(get_numberOfSteps);
    VU2RID_METHOD(set_numberOfSteps);
    VU2RID_METHOD(get_onValueChanged);
    VU2RID_METHOD(set_onValueChanged);
    VU2RID_METHOD(get_stepSize);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnPointerUp);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(FindSelectableOnLeft);
    VU2RID_VIRTUAL(FindSelectableOnRight);
    VU2RID_VIRTUAL(FindSelectableOnUp);
    VU2RID_VIRTUAL(FindSelectableOnDown);
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_METHOD(SetDirection);
    VU2RID_METHOD(ClickRepeat);
    c.Method<static_cast<void (Self::*)(float)>(&Self::Set)>("Set");
    c.Method<static_cast<void (Self::*)(float, bool)>(&Self::Set)>("Set");
    VU2RID_PRIVATE_METHOD(UpdateCachedReferences);
    VU2RID_PRIVATE_METHOD(UpdateVisuals);
    VU2RID_PRIVATE_METHOD(UpdateDrag);
    VU2RID_PRIVATE_METHOD(MayDrag);
    c.Implements<ZuvevEngine::EventSystems::IBeginDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IInitializePotentialDragHandler>();
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Scrollbar", 34);
}
