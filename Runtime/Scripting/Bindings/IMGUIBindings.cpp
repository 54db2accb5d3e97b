// The immediate-mode GUI's internal calls: the script-side Event over its
// native record (ZuvevEngine.Event keeps an owned InputEvent in its first
// field), GUIUtility's control IDs, hot and keyboard control, copy buffer and
// GUI depth, GUIClip's push and pop, and GUI's changed, enabled and content
// colour. Calls that act on the GUI state use the display on top of the
// display-index stack; Event calls use the event's own display.
#include <mutex>
#include <unordered_set>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Utilities/GlobalPreferences.h"

typedef ScriptingObjectWithIntPtrField<InputEvent> EventArgument;

namespace
{
    // The records the script-side events own: only those may become a GUI
    // state's current event. Cleanup runs on the finalizer thread, hence the lock.
    std::mutex s_LiveEventsMutex;
    std::unordered_set<const InputEvent*>& LiveEvents()
    {
        static std::unordered_set<const InputEvent*>* s_Events = new std::unordered_set<const InputEvent*>();
        return *s_Events;
    }

    bool IsLiveEvent(const InputEvent* event)
    {
        std::lock_guard<std::mutex> lock(s_LiveEventsMutex);
        return LiveEvents().count(event) != 0;
    }

    void CheckDisplayIndex(int displayIndex)
    {
        if (!IMGUI::IsValidDisplayIndex(displayIndex))
            Scripting::RaiseArgumentException("Display index %d is out of range: the GUI has displays 0 to %d", displayIndex,
                                              IMGUI::kDisplayCount - 1);
    }

    // The GUI state of the display on top of the display-index stack.
    GUIState& CurrentGUIState()
    {
        GUIState* state = GetSpecificGUIStatePtr(GetGUIStateCurrentDisplayIndex());
        if (state == nullptr)
            Scripting::RaiseInvalidOperationException("The immediate-mode GUI module is not running");
        return *state;
    }

    // The state of the event's own display; null when the module is not running.
    GUIState* StateOfEvent(const InputEvent& event) { return GetSpecificGUIStatePtr(event.displayIndex); }
}

// ---------------------------------------------------------------- Event

static void Event_CUSTOM_Init(EventArgument self, int displayIndex)
{
    Scripting::RaiseIfNull(self.GetScriptingObject());
    CheckDisplayIndex(displayIndex);
    InputEvent* event = new InputEvent();
    event->Init(displayIndex);
    {
        std::lock_guard<std::mutex> lock(s_LiveEventsMutex);
        LiveEvents().insert(event);
    }
    self.SetPtr(event);
}

// Reached from the finalizer thread; it frees only the record the script object owns.
static void Event_CUSTOM_Cleanup(EventArgument self)
{
    InputEvent* event = self.GetPtr();
    if (event == nullptr)
        return;
    self.SetPtr(nullptr);
    {
        std::lock_guard<std::mutex> lock(s_LiveEventsMutex);
        LiveEvents().erase(event);
    }
    delete event;
}

static int Event_Get_Custom_PropRawType(EventArgument self) { return (int)self->type; }

static int Event_Get_Custom_PropType(EventArgument self)
{
    const InputEvent& event = self.GetReference();
    const GUIState* state = StateOfEvent(event);
    return state != nullptr ? IMGUI::GetEventType(*state, event) : (int)event.type;
}

static int Event_CUSTOM_GetTypeForControl(EventArgument self, int controlID)
{
    const InputEvent& event = self.GetReference();
    const GUIState* state = StateOfEvent(event);
    return state != nullptr ? IMGUI::GetEventTypeForControl(*state, event, controlID) : (int)event.type;
}

static void Event_CUSTOM_Internal_GetMousePosition(EventArgument self, Vector2fIcall* value)
{
    const Vector2f& position = self->mousePosition;
    *value = Vector2fIcall{ position.x, position.y };
}

static void Event_CUSTOM_Internal_GetMouseDelta(EventArgument self, Vector2fIcall* value)
{
    const Vector2f& delta = self->delta;
    *value = Vector2fIcall{ delta.x, delta.y };
}

static int Event_Get_Custom_PropModifiers(EventArgument self) { return (int)self->modifiers; }
static uint16_t Event_Get_Custom_PropCharacter(EventArgument self) { return self->character; }
static int Event_Get_Custom_PropKeyCode(EventArgument self) { return self->keycode; }

static ScriptingStringPtr Event_Get_Custom_PropCommandName(EventArgument self)
{
    const char* name = self->GetCommandString();
    return scripting_string_new(name != nullptr ? name : "");
}

// Only the record of a live script-side event may become the current event:
// any other pointer would make the GUI read and write memory it does not own.
static void Event_CUSTOM_Internal_SetNativeEvent(void* pointer)
{
    InputEvent* event = static_cast<InputEvent*>(pointer);
    if (event == nullptr || !IsLiveEvent(event))
        Scripting::RaiseArgumentException("Internal_SetNativeEvent takes the native record of a live Event");
    if (GUIState* state = StateOfEvent(*event))
        state->Internal_SetManagedEvent(event);
}

static void Event_Set_Custom_PropDisplayIndex(EventArgument self, int displayIndex)
{
    InputEvent& event = self.GetReference();
    CheckDisplayIndex(displayIndex);
    event.displayIndex = displayIndex;
}

static void Event_CUSTOM_Use(EventArgument self) { self->type = IMGUI::kUsed; }

static bool Event_CUSTOM_PopEvent(EventArgument target)
{
    InputEvent& event = target.GetReference();
    return GetGUIEventManager().PopEvent(event);
}

ZUVEV_BINDING(ZuvevEngine_Event_Init, "ZuvevEngine.Event::Init", &Event_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_Event_Cleanup, "ZuvevEngine.Event::Cleanup", &Event_CUSTOM_Cleanup)
ZUVEV_BINDING(ZuvevEngine_Event_get_rawType, "ZuvevEngine.Event::get_rawType", &Event_Get_Custom_PropRawType)
ZUVEV_BINDING(ZuvevEngine_Event_get_type, "ZuvevEngine.Event::get_type", &Event_Get_Custom_PropType)
ZUVEV_BINDING(ZuvevEngine_Event_GetTypeForControl, "ZuvevEngine.Event::GetTypeForControl", &Event_CUSTOM_GetTypeForControl)
ZUVEV_BINDING(ZuvevEngine_Event_Internal_GetMousePosition, "ZuvevEngine.Event::Internal_GetMousePosition", &Event_CUSTOM_Internal_GetMousePosition)
ZUVEV_BINDING(ZuvevEngine_Event_Internal_GetMouseDelta, "ZuvevEngine.Event::Internal_GetMouseDelta", &Event_CUSTOM_Internal_GetMouseDelta)
ZUVEV_BINDING(ZuvevEngine_Event_get_modifiers, "ZuvevEngine.Event::get_modifiers", &Event_Get_Custom_PropModifiers)
ZUVEV_BINDING(ZuvevEngine_Event_get_character, "ZuvevEngine.Event::get_character", &Event_Get_Custom_PropCharacter)
ZUVEV_BINDING(ZuvevEngine_Event_get_commandName, "ZuvevEngine.Event::get_commandName", &Event_Get_Custom_PropCommandName)
ZUVEV_BINDING(ZuvevEngine_Event_get_keyCode, "ZuvevEngine.Event::get_keyCode", &Event_Get_Custom_PropKeyCode)
ZUVEV_BINDING(ZuvevEngine_Event_Internal_SetNativeEvent, "ZuvevEngine.Event::Internal_SetNativeEvent", &Event_CUSTOM_Internal_SetNativeEvent)
ZUVEV_BINDING(ZuvevEngine_Event_set_displayIndex, "ZuvevEngine.Event::set_displayIndex", &Event_Set_Custom_PropDisplayIndex)
ZUVEV_BINDING(ZuvevEngine_Event_Use, "ZuvevEngine.Event::Use", &Event_CUSTOM_Use)
ZUVEV_BINDING(ZuvevEngine_Event_PopEvent, "ZuvevEngine.Event::PopEvent", &Event_CUSTOM_PopEvent)

// ---------------------------------------------------------------- GUIClip

static void GUIClip_CUSTOM_INTERNAL_CALL_Push(const Rectf* rect, const Vector2fIcall* scrollOffset, const Vector2fIcall* renderOffset,
                                              bool resetOffset)
{
    GUIState& state = CurrentGUIState();
    state.m_GUIClipState.Push(state.GetCurrentEvent(), *rect, Vector2f(scrollOffset->x, scrollOffset->y),
                              Vector2f(renderOffset->x, renderOffset->y), resetOffset);
}

static void GUIClip_CUSTOM_Pop()
{
    GUIState& state = CurrentGUIState();
    state.m_GUIClipState.Pop(state.GetCurrentEvent());
}

ZUVEV_BINDING(ZuvevEngine_GUIClip_INTERNAL_CALL_Push, "ZuvevEngine.GUIClip::INTERNAL_CALL_Push", &GUIClip_CUSTOM_INTERNAL_CALL_Push)
ZUVEV_BINDING(ZuvevEngine_GUIClip_Pop, "ZuvevEngine.GUIClip::Pop", &GUIClip_CUSTOM_Pop)

// ---------------------------------------------------------------- GUIUtility

static float GUIUtility_CUSTOM_Internal_GetPixelsPerPoint() { return CurrentGUIState().m_PixelsPerPoint; }
static int GUIUtility_CUSTOM_GetControlID(int hint, int focusType) { return CurrentGUIState().GetControlID(hint, focusType); }
static int GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focusType, const Rectf* rect)
{
    return CurrentGUIState().GetControlID(hint, focusType, *rect);
}
static int GUIUtility_CUSTOM_Internal_GetHotControl() { return GetEternalGUIState().m_HotControl; }
static void GUIUtility_CUSTOM_Internal_SetHotControl(int control) { GetEternalGUIState().m_HotControl = control; }
static int GUIUtility_Get_Custom_PropKeyboardControl() { return CurrentGUIState().m_MultiFrameGUIState.m_KeyboardControl; }
static ScriptingStringPtr GUIUtility_Get_Custom_PropSystemCopyBuffer() { return scripting_string_new(GetCopyBuffer().c_str()); }
static void GUIUtility_Set_Custom_PropSystemCopyBuffer(ICallString text) { SetCopyBuffer(text.AsStdString()); }
static void GUIUtility_CUSTOM_Internal_ExitGUI() {}
static int GUIUtility_CUSTOM_Internal_GetGUIDepth() { return CurrentGUIState().m_OnGUIDepth; }
static void GUIUtility_Set_Custom_PropMouseUsed(bool used) { CurrentGUIState().m_MouseUsed = used ? 1 : 0; }

ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_GetPixelsPerPoint, "ZuvevEngine.GUIUtility::Internal_GetPixelsPerPoint", &GUIUtility_CUSTOM_Internal_GetPixelsPerPoint)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_GetControlID, "ZuvevEngine.GUIUtility::GetControlID", &GUIUtility_CUSTOM_GetControlID)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2, "ZuvevEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
              &GUIUtility_CUSTOM_INTERNAL_CALL_Internal_GetNextControlID2)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_GetHotControl, "ZuvevEngine.GUIUtility::Internal_GetHotControl", &GUIUtility_CUSTOM_Internal_GetHotControl)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_SetHotControl, "ZuvevEngine.GUIUtility::Internal_SetHotControl", &GUIUtility_CUSTOM_Internal_SetHotControl)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_get_keyboardControl, "ZuvevEngine.GUIUtility::get_keyboardControl", &GUIUtility_Get_Custom_PropKeyboardControl)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_get_systemCopyBuffer, "ZuvevEngine.GUIUtility::get_systemCopyBuffer", &GUIUtility_Get_Custom_PropSystemCopyBuffer)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_set_systemCopyBuffer, "ZuvevEngine.GUIUtility::set_systemCopyBuffer", &GUIUtility_Set_Custom_PropSystemCopyBuffer)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_ExitGUI, "ZuvevEngine.GUIUtility::Internal_ExitGUI", &GUIUtility_CUSTOM_Internal_ExitGUI)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_GetGUIDepth, "ZuvevEngine.GUIUtility::Internal_GetGUIDepth", &GUIUtility_CUSTOM_Internal_GetGUIDepth)
ZUVEV_BINDING(ZuvevEngine_GUIUtility_set_mouseUsed, "ZuvevEngine.GUIUtility::set_mouseUsed", &GUIUtility_Set_Custom_PropMouseUsed)

// ---------------------------------------------------------------- GUI

static void GUI_CUSTOM_INTERNAL_set_contentColor(const ColorRGBAf* color) { CurrentGUIState().m_OnGUIState.m_ContentColor = *color; }
static void GUI_Set_Custom_PropChanged(bool changed) { CurrentGUIState().m_OnGUIState.m_Changed = changed ? 1 : 0; }
static void GUI_Set_Custom_PropEnabled(bool enabled) { CurrentGUIState().m_OnGUIState.m_Enabled = enabled ? 1 : 0; }

ZUVEV_BINDING(ZuvevEngine_GUI_INTERNAL_set_contentColor, "ZuvevEngine.GUI::INTERNAL_set_contentColor", &GUI_CUSTOM_INTERNAL_set_contentColor)
ZUVEV_BINDING(ZuvevEngine_GUI_set_changed, "ZuvevEngine.GUI::set_changed", &GUI_Set_Custom_PropChanged)
ZUVEV_BINDING(ZuvevEngine_GUI_set_enabled, "ZuvevEngine.GUI::set_enabled", &GUI_Set_Custom_PropEnabled)
