#pragma once
// ZuvevEngine.SliderHandler: one event of an immediate-mode slider or
// scrollbar (GUI.Slider), made fresh for every call: draws trough and thumb
// on repaint, drags the thumb, jumps (plain slider) or pages (scrollbar) on a
// trough press and repeats the paging while the press is held, clamping into
// the range. Between events only the control's SliderState and GUI's repeat
// timing (nextScrollStepTime on the monotonic Time.realtimeSinceStartup,
// scrollTroughSide) remain. No allocation per event but the state's first use.

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class Event;
    class GUIStyle;

    // A slider's drag, kept per control ID (GUIStateObjects).
    class SliderState : public System::Object
    {
        VU2RID_CLASS(SliderState, System::Object)
    public:
        float dragStartPosition = 0.0F;  // along the axis, from the slider's left or top
        float dragStartValue = 0.0F;
        bool dragging = false;
    };

    class SliderHandler
    {
    public:
        // end may lie below start (a reversed slider); size is the thumb's
        // extent in value units (0 for a plain slider).
        SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle* sliderStyle, GUIStyle* thumbStyle,
                      bool horizontal, int32_t controlID);

        // The value after this event.
        float Handle();

        // The geometry, exposed for the controls built on the handler and their tests.
        float Clamp(float value) const;
        Rect ThumbRect() const;
        Rect ThumbSelectionRect() const;

    private:
        float OnMouseDown();
        float OnMouseDrag();
        float OnMouseUp();
        float OnRepaint();

        SliderState* State() const;
        bool IsEmptySlider() const { return m_Start == m_End; }
        bool SupportsPageMovements() const;
        float MinValue() const;
        float MaxValue() const;
        float ClampedCurrentValue() const { return Clamp(m_CurrentValue); }
        float ThumbSize() const;
        // Pixels per value unit (negative for a reversed slider).
        float ValuesPerPixel() const;
        // False when the trough has no room beside the thumb or the range is
        // empty: no value follows from a pixel distance then.
        static bool IsPixelScale(float pixelsPerValue);
        float MousePosition() const;
        float PageUpMovementBound() const;
        int CurrentScrollTroughSide() const;
        float ValueForCurrentMousePosition() const;
        float PageMovementValue() const;
        void StartDraggingWithValue(float dragStartValue);

        Rect m_Position;
        float m_CurrentValue;
        float m_Size;
        float m_Start;
        float m_End;
        GUIStyle* m_SliderStyle;
        GUIStyle* m_ThumbStyle;
        bool m_Horizontal;
        int32_t m_ControlID;
        Event* m_Event = nullptr;
    };

    void RegisterSliderClasses(Vu2RidImage* image, const char* nameSpace);
}
