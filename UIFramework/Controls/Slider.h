#pragma once
// ZuvevEngine.UI.Slider: a value between a minimum and a maximum, shown by a
// handle along a track and by a fill rect or a filled image. The handle
// follows drags; a press on the track makes the value jump there; arrow keys
// along the axis step it by a tenth of the range (1 for whole numbers). It
// places fill and handle only by writing their anchors. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "UIFramework/Controls/AxisControl.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/Image.h"

namespace ZuvevEngine::UI
{
    // The value event (float): stored calls name a handler.
    class SliderEvent : public Events::ZuvevEvent<float>
    {
        VU2RID_CLASS(SliderEvent, Events::ZuvevEvent<float>)
    };

    class Slider : public Selectable
    {
        VU2RID_CLASS(Slider, Selectable)
    public:
        enum class Direction : int32_t
        {
            LeftToRight = 0,
            RightToLeft = 1,
            BottomToTop = 2,
            TopToBottom = 3,
        };

        ObjectRef<RectTransform> m_FillRect;
        ObjectRef<RectTransform> m_HandleRect;
        Direction m_Direction;
        float m_MinValue;
        float m_MaxValue;
        bool m_WholeNumbers;
        float m_Value;
        SliderEvent* m_OnValueChanged;
        ObjectRef<Image> m_CachedFillImage;
        ObjectRef<Transform> m_CachedFillTransform;
        ObjectRef<RectTransform> m_FillTrack;
        ObjectRef<Transform> m_CachedHandleTransform;
        ObjectRef<RectTransform> m_HandleTrack;
        Vector2 m_PressOffset;
        DrivenRectTransformTracker m_DrivenTracker;

        void Ctor();

        RectTransform* get_fillRect() { return m_FillRect.Get(); }
        void set_fillRect(RectTransform* value);
        RectTransform* get_handleRect() { return m_HandleRect.Get(); }
        void set_handleRect(RectTransform* value);
        Direction get_direction() { return m_Direction; }
        void set_direction(Direction value);
        float get_minValue() { return m_MinValue; }
        void set_minValue(float value);
        float get_maxValue() { return m_MaxValue; }
        void set_maxValue(float value);
        bool get_wholeNumbers() { return m_WholeNumbers; }
        void set_wholeNumbers(bool value);
        // Rounded (halves to even) with whole numbers.
        virtual float get_value();
        virtual void set_value(float value) { Set(value, true); }
        // 0 when the range is (approximately) empty.
        float get_normalizedValue();
        void set_normalizedValue(float value);
        SliderEvent* get_onValueChanged() { return m_OnValueChanged; }
        void set_onValueChanged(SliderEvent* value) { m_OnValueChanged = value; }

        // ICanvasElement: nothing to rebuild.
        virtual void Rebuild(CanvasUpdate executing) {}
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}

        void OnEnable() override;
        void OnDisable() override;
        void OnDidApplyAnimationProperties() override;
        void OnRectTransformDimensionsChange() override;

        void OnPointerDown(EventSystems::PointerEventData* eventData) override;
        virtual void OnDrag(EventSystems::PointerEventData* eventData);
        void OnMove(EventSystems::AxisEventData* eventData) override;
        Selectable* FindSelectableOnLeft() override;
        Selectable* FindSelectableOnRight() override;
        Selectable* FindSelectableOnUp() override;
        Selectable* FindSelectableOnDown() override;
        virtual void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData) { eventData->set_useDragThreshold(false); }

        // With the direction stored, includeRectLayouts mirrors the own rect
        // to match (axes when the axis changed, the new axis when the reverse
        // flag changed).
        void SetDirection(Direction direction, bool includeRectLayouts);

        void Set(float input) { Set(input, true); }
        // Every value change: clamped (and rounded), stored when it differs,
        // the visuals, and with sendCallback the event.
        virtual void Set(float input, bool sendCallback);

    private:
        int32_t Axis() { return Detail::AxisOf(static_cast<int32_t>(m_Direction)); }
        bool ReverseValue() { return Detail::ReverseOf(static_cast<int32_t>(m_Direction)); }
        float ClampValue(float input);
        void UpdateCachedReferences();
        void UpdateVisuals();
        void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam);
        bool MayDrag(EventSystems::PointerEventData* eventData);
        // The value setter's path after a min, max or whole-numbers change.
        void Reclamp();
    };

    void RegisterSliderClasses(Vu2RidImage* image, const char* nameSpace);
}
