#include "EngineScriptingAPI/IMGUI/SliderHandler.h"

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Time.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

VU2RID_DESCRIBE(ZuvevEngine::SliderState)
{
    VU2RID_FIELD(dragStartPosition);
    VU2RID_FIELD(dragStartValue);
    VU2RID_FIELD(dragging);
}

namespace ZuvevEngine
{
    namespace
    {
        // The first repeat of a held press, then the ones after it, in seconds.
        const float kFirstRepeatDelay = 0.25F;
        const float kRepeatInterval = 0.03F;

        float Now() { return Time::get_realtimeSinceStartup(); }
    }

    SliderHandler::SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle* sliderStyle,
                                 GUIStyle* thumbStyle, bool horizontal, int32_t controlID)
        : m_Position(position), m_CurrentValue(currentValue), m_Size(size), m_Start(start), m_End(end), m_SliderStyle(sliderStyle),
          m_ThumbStyle(thumbStyle), m_Horizontal(horizontal), m_ControlID(controlID)
    {
    }

    float SliderHandler::Handle()
    {
        if (m_SliderStyle == nullptr || m_ThumbStyle == nullptr)
            return m_CurrentValue;
        m_Event = Event::get_current();
        switch (m_Event->GetTypeForControl(m_ControlID))
        {
            case EventType::MouseDown: return OnMouseDown();
            case EventType::MouseDrag: return OnMouseDrag();
            case EventType::MouseUp: return OnMouseUp();
            case EventType::Repaint: return OnRepaint();
            default: return m_CurrentValue;
        }
    }

    float SliderHandler::OnMouseDown()
    {
        if (!m_Position.Contains(m_Event->get_mousePosition()) || IsEmptySlider())
            return m_CurrentValue;
        GUI::scrollTroughSide = 0;
        GUIUtility::set_hotControl(m_ControlID);
        m_Event->Use();
        if (ThumbSelectionRect().Contains(m_Event->get_mousePosition()))
        {
            StartDraggingWithValue(ClampedCurrentValue());
            return m_CurrentValue;
        }
        GUI::set_changed(true);
        if (SupportsPageMovements())
        {
            State()->dragging = false;
            GUI::nextScrollStepTime = Now() + kFirstRepeatDelay;
            GUI::scrollTroughSide = CurrentScrollTroughSide();
            return PageMovementValue();
        }
        if (!IsPixelScale(ValuesPerPixel()))
            return ClampedCurrentValue();
        const float value = ValueForCurrentMousePosition();
        StartDraggingWithValue(value);
        return Clamp(value);
    }

    float SliderHandler::OnMouseDrag()
    {
        if (GUIUtility::get_hotControl() != m_ControlID)
            return m_CurrentValue;
        SliderState* state = State();
        if (!state->dragging)
            return m_CurrentValue;
        GUI::set_changed(true);
        m_Event->Use();
        const float pixelsPerValue = ValuesPerPixel();
        if (!IsPixelScale(pixelsPerValue))
            return ClampedCurrentValue();
        return Clamp(state->dragStartValue + (MousePosition() - state->dragStartPosition) / pixelsPerValue);
    }

    float SliderHandler::OnMouseUp()
    {
        if (GUIUtility::get_hotControl() == m_ControlID)
        {
            m_Event->Use();
            GUIUtility::set_hotControl(0);
        }
        return m_CurrentValue;
    }

    float SliderHandler::OnRepaint()
    {
        GUIContent::Cctor();
        m_SliderStyle->Draw(m_Position, GUIContent::none, m_ControlID);
        if (!IsEmptySlider())
            m_ThumbStyle->Draw(ThumbRect(), GUIContent::none, m_ControlID);
        if (GUIUtility::get_hotControl() != m_ControlID || !m_Position.Contains(m_Event->get_mousePosition()) || IsEmptySlider())
            return m_CurrentValue;
        if (ThumbRect().Contains(m_Event->get_mousePosition()))
        {
            // The held trough press ends once the thumb has come under it.
            if (GUI::scrollTroughSide != 0)
                GUIUtility::set_hotControl(0);
            return m_CurrentValue;
        }
        GUI::InternalRepaintEditorWindow();
        const float now = Now();
        if (now < GUI::nextScrollStepTime)
            return m_CurrentValue;
        if (CurrentScrollTroughSide() != GUI::scrollTroughSide)
            return m_CurrentValue;
        GUI::nextScrollStepTime = now + kRepeatInterval;
        if (SupportsPageMovements())
        {
            State()->dragging = false;
            GUI::set_changed(true);
            return PageMovementValue();
        }
        return ClampedCurrentValue();
    }

    SliderState* SliderHandler::State() const
    {
        return static_cast<SliderState*>(GUIUtility::GetStateObject(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<SliderState>()), m_ControlID));
    }

    bool SliderHandler::SupportsPageMovements() const { return m_Size != 0.0F && GUI::get_usePageScrollbars(); }

    float SliderHandler::MinValue() const { return m_Start < m_End ? m_Start : m_End; }
    float SliderHandler::MaxValue() const { return (m_Start > m_End ? m_Start : m_End) - m_Size; }

    float SliderHandler::Clamp(float value) const
    {
        if (value < MinValue())
            return MinValue();
        if (value > MaxValue())
            return MaxValue();
        return value;
    }

    float SliderHandler::ThumbSize() const
    {
        RectOffset* padding = m_ThumbStyle->get_padding();
        if (m_Horizontal)
            return m_ThumbStyle->get_fixedWidth() != 0.0F ? m_ThumbStyle->get_fixedWidth() : (float)(padding->get_left() + padding->get_right());
        return m_ThumbStyle->get_fixedHeight() != 0.0F ? m_ThumbStyle->get_fixedHeight() : (float)(padding->get_top() + padding->get_bottom());
    }

    float SliderHandler::ValuesPerPixel() const
    {
        RectOffset* padding = m_SliderStyle->get_padding();
        if (m_Horizontal)
            return (m_Position.width - (float)padding->get_left() - (float)padding->get_right() - ThumbSize()) / (m_End - m_Start);
        return (m_Position.height - (float)padding->get_top() - (float)padding->get_bottom() - ThumbSize()) / (m_End - m_Start);
    }

    bool SliderHandler::IsPixelScale(float pixelsPerValue)
    {
        // Neither 0 (no room beside the thumb) nor infinite or NaN (an empty range).
        return pixelsPerValue != 0.0F && pixelsPerValue - pixelsPerValue == 0.0F;
    }

    float SliderHandler::MousePosition() const
    {
        const Vector2 mouse = m_Event->get_mousePosition();
        return m_Horizontal ? mouse.x - m_Position.x : mouse.y - m_Position.y;
    }

    Rect SliderHandler::ThumbRect() const
    {
        RectOffset* padding = m_SliderStyle->get_padding();
        const float p = ValuesPerPixel();
        const float c = ClampedCurrentValue();
        const float t = ThumbSize();
        const float left = (float)padding->get_left();
        const float right = (float)padding->get_right();
        const float top = (float)padding->get_top();
        const float bottom = (float)padding->get_bottom();
        const bool forward = m_Start < m_End;
        const float along = forward ? p * (c - m_Start) : p * (c + m_Size - m_Start);
        const float extent = forward ? p * m_Size + t : t - p * m_Size;
        if (m_Horizontal)
            return Rect(along + m_Position.x + left, m_Position.y + top, extent, m_Position.height - top - bottom);
        return Rect(m_Position.x + left, along + m_Position.y + top, m_Position.width - left - right, extent);
    }

    Rect SliderHandler::ThumbSelectionRect() const
    {
        const float kMinimum = 12.0F;
        Rect rect = ThumbRect();
        if (rect.width < kMinimum)
        {
            rect.x -= (kMinimum - rect.width) * 0.5F;
            rect.width = kMinimum;
        }
        if (rect.height < kMinimum)
        {
            rect.y -= (kMinimum - rect.height) * 0.5F;
            rect.height = kMinimum;
        }
        return rect;
    }

    float SliderHandler::PageUpMovementBound() const
    {
        const Rect thumb = ThumbRect();
        return m_Horizontal ? thumb.get_xMax() - m_Position.x : thumb.get_yMax() - m_Position.y;
    }

    int SliderHandler::CurrentScrollTroughSide() const
    {
        const Vector2 mouse = m_Event->get_mousePosition();
        const Rect thumb = ThumbRect();
        return (m_Horizontal ? mouse.x > thumb.x : mouse.y > thumb.y) ? 1 : -1;
    }

    float SliderHandler::ValueForCurrentMousePosition() const
    {
        const Rect thumb = ThumbRect();
        const float half = (m_Horizontal ? thumb.width : thumb.height) * 0.5F;
        return (MousePosition() - half) / ValuesPerPixel() + m_Start - m_Size * 0.5F;
    }

    float SliderHandler::PageMovementValue() const
    {
        float step = m_Size * 0.9F;
        if (m_Start > m_End)
            step = -step;
        return Clamp(MousePosition() > PageUpMovementBound() ? m_CurrentValue + step : m_CurrentValue - step);
    }

    void SliderHandler::StartDraggingWithValue(float dragStartValue)
    {
        SliderState* state = State();
        state->dragStartPosition = MousePosition();
        state->dragStartValue = dragStartValue;
        state->dragging = true;
    }

    void RegisterSliderClasses(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<SliderState>(image, nameSpace, "SliderState"); }
}
