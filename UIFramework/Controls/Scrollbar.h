#pragma once
// ZuvevEngine.UI.Scrollbar: a bar whose handle length shows how much of a
// content is visible (size) and whose position shows where the view is
// (value, 0 to 1, optionally in steps). The handle follows drags; a press held
// beside it pages towards the pointer once a frame; arrow keys step it. It
// moves the handle only by writing the handle's anchors. The scroll rect
// drives size and value and listens to the value. Main thread.

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "UIFramework/Controls/AxisControl.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"

namespace ZuvevEngine::UI
{
    class Scrollbar : public Selectable
    {
        VU2RID_CLASS(Scrollbar, Selectable)
    public:
        enum class Direction : int32_t
        {
            LeftToRight = 0,
            RightToLeft = 1,
            BottomToTop = 2,
            TopToBottom = 3,
        };
        // The value event (float): stored calls name a handler.
        class ScrollEvent : public Events::ZuvevEvent<float>
        {
            VU2RID_CLASS(ScrollEvent, Events::ZuvevEvent<float>)
        };

        ObjectRef<RectTransform> m_HandleRect;
        Direction m_Direction;
        float m_Value;
        float m_Size;
        int32_t m_NumberOfSteps;
        ScrollEvent* m_OnValueChanged;
        ObjectRef<RectTransform> m_HandleTrack;
        Vector2 m_PressOffset;
        DrivenRectTransformTracker m_DrivenTracker;
        Coroutine* m_RepeatCoroutine;
        bool m_PressedWithoutDrag;

        void Ctor();

        RectTransform* get_handleRect() { return m_HandleRect.Get(); }
        void set_handleRect(RectTransform* value);
        Direction get_direction() { return m_Direction; }
        void set_direction(Direction value);
        // The stored value, snapped to the steps when there are two or more.
        float get_value();
        void set_value(float value) { Set(value, true); }
        float get_size() { return m_Size; }
        // Clamped to [0, 1].
        void set_size(float value);
        int32_t get_numberOfSteps() { return m_NumberOfSteps; }
        void set_numberOfSteps(int32_t value);
        ScrollEvent* get_onValueChanged() { return m_OnValueChanged; }
        void set_onValueChanged(ScrollEvent* value) { m_OnValueChanged = value; }
        // 1 / (steps - 1) with two steps or more, else 0.1.
        float get_stepSize() { return m_NumberOfSteps > 1 ? 1.0F / static_cast<float>(m_NumberOfSteps - 1) : 0.1F; }

        // ICanvasElement: nothing to rebuild.
        virtual void Rebuild(CanvasUpdate executing) {}
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;

        virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
        virtual void OnDrag(EventSystems::PointerEventData* eventData);
        void OnPointerDown(EventSystems::PointerEventData* eventData) override;
        void OnPointerUp(EventSystems::PointerEventData* eventData) override;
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

        // Pages towards the held pointer once a frame, at the end of the
        // frame, until the press ends or a drag begins.
        System::Collections::IEnumerator* ClickRepeat(EventSystems::PointerEventData* eventData);

        void Set(float input) { Set(input, true); }
        // Stores the input clamped to [0, 1]; when the old stored value equals
        // the new stepped value nothing else happens, else the handle moves
        // and, with sendCallback, the event reports the stepped value.
        void Set(float input, bool sendCallback);

    private:
        int32_t Axis() { return Detail::AxisOf(static_cast<int32_t>(m_Direction)); }
        bool ReverseValue() { return Detail::ReverseOf(static_cast<int32_t>(m_Direction)); }
        void UpdateCachedReferences();
        void UpdateVisuals();
        void UpdateDrag(EventSystems::PointerEventData* eventData);
        bool MayDrag(EventSystems::PointerEventData* eventData);
    };

    void RegisterScrollbarClasses(Vu2RidImage* image, const char* nameSpace);
}
