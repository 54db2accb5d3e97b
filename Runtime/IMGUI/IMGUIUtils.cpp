#include "Runtime/IMGUI/IMGUIUtils.h"

#include "Runtime/IMGUI/GUIState.h"

namespace IMGUI
{
    namespace
    {
        const int kButtonHint = 2001146706;
        const uint16_t kSpace = 32;
    }

    bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style)
    {
        const int id = state.GetControlID(kButtonHint, 0, rect);
        InputEvent& event = state.GetCurrentEvent();
        EternalGUIState& eternal = *state.m_EternalGUIState;
        bool clicked = false;
        switch (GetEventTypeForControl(state, event, id))
        {
            case kMouseDown:
                if (rect.Contains(event.mousePosition.x, event.mousePosition.y))
                {
                    eternal.m_HotControl = id;
                    event.type = kUsed;
                }
                break;
            case kMouseUp:
                if (eternal.m_HotControl == id)
                {
                    eternal.m_HotControl = 0;
                    event.type = kUsed;
                    clicked = rect.Contains(event.mousePosition.x, event.mousePosition.y);
                }
                break;
            case kMouseDrag:
                if (eternal.m_HotControl == id)
                    event.type = kUsed;
                break;
            case kKeyDown:
                if (event.character == kSpace && state.m_MultiFrameGUIState.m_KeyboardControl == id)
                {
                    event.type = kUsed;
                    clicked = true;
                }
                break;
            case kRepaint:
                style.Draw(state, rect, content, id, false);
                break;
            default:
                break;
        }
        if (clicked)
            state.m_OnGUIState.m_Changed = 1;
        return clicked;
    }

    void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style)
    {
        const InputEvent& event = state.GetCurrentEvent();
        if (event.type != kRepaint)
            return;
        style.Draw(state, rect, content, false, false, false, false);
        if (content.m_Tooltip.length > 0 && rect.Contains(event.mousePosition.x, event.mousePosition.y) &&
            state.m_GUIClipState.GetVisibleRect().Contains(event.mousePosition.x, event.mousePosition.y))
            state.m_OnGUIState.SetMouseTooltip(std::u16string((const char16_t*)content.m_Tooltip.text, (size_t)content.m_Tooltip.length));
    }
}
