// The immediate-mode GUI's internal calls: the script-side Event over its
// native record (ZuvevEngine.Event keeps an owned InputEvent in its first
// field), GUIUtility's control IDs, hot and keyboard control, copy buffer and
// GUI depth, GUIClip's push and pop, and GUI's changed, enabled and content
// colour. Calls that act on the GUI state use the display on top of the
// display-index stack; Event calls use the event's own display.
#include <mutex>
#include <unordered_set>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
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
static ScriptingObjectPtr GUIUtility_CUSTOM_Internal_GetDefaultSkin(int skinMode) { return GetDefaultSkin(skinMode); }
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
ZUVEV_BINDING(ZuvevEngine_GUIUtility_Internal_GetDefaultSkin, "ZuvevEngine.GUIUtility::Internal_GetDefaultSkin", &GUIUtility_CUSTOM_Internal_GetDefaultSkin)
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

// ---------------------------------------------------------------- GUIStyleState and GUIStyle
//
// A ZuvevEngine.GUIStyle owns its native GUIStyle through its first field; a
// GUIStyleState or RectOffset the style hands out holds the address of one of
// the style's embedded records. The calls that take "System.IntPtr" get the
// style's own record from the script side.

typedef ScriptingObjectWithIntPtrField<GUIStyle> GUIStyleArgument;
typedef ScriptingObjectWithIntPtrField<GUIStyleState> GUIStyleStateArgument;

namespace
{
    GUIStyle& NativeStyle(void* pointer)
    {
        if (pointer == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *static_cast<GUIStyle*>(pointer);
    }

    // The index comes from script code: outside the style's slots it would
    // read or write memory beyond the record.
    void CheckStateIndex(int index)
    {
        if (index < 0 || index >= IMGUI::kStyleStateCount)
            Scripting::RaiseArgumentException("GUI style state index %d is out of range 0 to %d", index, IMGUI::kStyleStateCount - 1);
    }

    void CheckOffsetIndex(int index)
    {
        if (index < 0 || index >= IMGUI::kRectOffsetCount)
            Scripting::RaiseArgumentException("GUI style offset index %d is out of range 0 to %d", index, IMGUI::kRectOffsetCount - 1);
    }

    ScriptingObjectPtr WrapperOfInstanceID(int instanceID) { return instanceID != 0 ? Scripting::GetScriptingWrapperForInstanceID(instanceID) : nullptr; }

    // The object's wrapper only when it already exists in memory: nothing is loaded.
    ScriptingObjectPtr WrapperOfLoadedInstanceID(int instanceID)
    {
        return Object::IDToPointer(instanceID) != nullptr ? Scripting::GetScriptingWrapperForInstanceID(instanceID) : nullptr;
    }

    int InstanceIDOf(ScriptingObjectPtr object) { return object != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(object) : 0; }
}

// ZuvevEngine.Internal_DrawArguments and Internal_DrawWithTextSelectionArguments, field for field.
struct GUIStyleDrawArguments
{
    GUIStyle* nativeStyle;
    Rectf position;
    int isHover, isActive, on, hasKeyboardFocus;
};

struct GUIStyleDrawWithTextSelectionArguments
{
    GUIStyle* nativeStyle;
    Rectf position;
    int firstPos, lastPos;
    ColorRGBAf cursorColor, selectionColor;
    int isHover, isActive, on, hasKeyboardFocus, drawSelectionAsComposition;
};

static void GUIStyleState_CUSTOM_Init(GUIStyleStateArgument self)
{
    Scripting::RaiseIfNull(self.GetScriptingObject());
    self.SetPtr(new GUIStyleState());
}

// Reached from the finalizer thread for owned states only.
static void GUIStyleState_CUSTOM_Cleanup(GUIStyleStateArgument self)
{
    GUIStyleState* state = self.GetPtr();
    if (state == nullptr)
        return;
    self.SetPtr(nullptr);
    delete state;
}

static void GUIStyleState_CUSTOM_SetBackgroundInternal(GUIStyleStateArgument self, ScriptingObjectPtr texture)
{
    self->m_Background = PPtr<Texture2D>(InstanceIDOf(texture));
}
static ScriptingObjectPtr GUIStyleState_CUSTOM_GetBackgroundInternal(GUIStyleStateArgument self)
{
    return WrapperOfInstanceID(self->m_Background.GetInstanceID());
}
static ScriptingObjectPtr GUIStyleState_CUSTOM_GetBackgroundInternalFromDeserialization(GUIStyleStateArgument self)
{
    return WrapperOfLoadedInstanceID(self->m_Background.GetInstanceID());
}
static void GUIStyleState_CUSTOM_INTERNAL_set_textColor(GUIStyleStateArgument self, const ColorRGBAf* color) { self->m_TextColor = *color; }

ZUVEV_BINDING(ZuvevEngine_GUIStyleState_Init, "ZuvevEngine.GUIStyleState::Init", &GUIStyleState_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_GUIStyleState_Cleanup, "ZuvevEngine.GUIStyleState::Cleanup", &GUIStyleState_CUSTOM_Cleanup)
ZUVEV_BINDING(ZuvevEngine_GUIStyleState_SetBackgroundInternal, "ZuvevEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleState_CUSTOM_SetBackgroundInternal)
ZUVEV_BINDING(ZuvevEngine_GUIStyleState_GetBackgroundInternalFromDeserialization, "ZuvevEngine.GUIStyleState::GetBackgroundInternalFromDeserialization",
              &GUIStyleState_CUSTOM_GetBackgroundInternalFromDeserialization)
ZUVEV_BINDING(ZuvevEngine_GUIStyleState_GetBackgroundInternal, "ZuvevEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleState_CUSTOM_GetBackgroundInternal)
ZUVEV_BINDING(ZuvevEngine_GUIStyleState_INTERNAL_set_textColor, "ZuvevEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleState_CUSTOM_INTERNAL_set_textColor)

static void GUIStyle_CUSTOM_Init(GUIStyleArgument self)
{
    Scripting::RaiseIfNull(self.GetScriptingObject());
    self.SetPtr(new GUIStyle());
}

static void GUIStyle_CUSTOM_InitCopy(GUIStyleArgument self, GUIStyleArgument other)
{
    Scripting::RaiseIfNull(self.GetScriptingObject());
    const GUIStyle& source = other.GetReference();
    self.SetPtr(new GUIStyle(source));
}

// Reached from the finalizer thread.
static void GUIStyle_CUSTOM_Cleanup(GUIStyleArgument self)
{
    GUIStyle* style = self.GetPtr();
    if (style == nullptr)
        return;
    self.SetPtr(nullptr);
    delete style;
}

static ScriptingStringPtr GUIStyle_Get_Custom_PropName(GUIStyleArgument self) { return scripting_string_new(self->m_Name.c_str()); }
static void GUIStyle_Set_Custom_PropName(GUIStyleArgument self, ICallString name) { self->m_Name = name.AsStdString(); }

static void* GUIStyle_CUSTOM_GetStyleStatePtr(GUIStyleArgument self, int index)
{
    GUIStyle& style = self.GetReference();
    CheckStateIndex(index);
    return &style.GetStyleState(index);
}
static void GUIStyle_CUSTOM_AssignStyleState(GUIStyleArgument self, int index, void* source)
{
    GUIStyle& style = self.GetReference();
    CheckStateIndex(index);
    if (source == nullptr)
        Scripting::RaiseNullException("GetRef");
    style.GetStyleState(index) = *static_cast<const GUIStyleState*>(source);
}
static void* GUIStyle_CUSTOM_GetRectOffsetPtr(GUIStyleArgument self, int index)
{
    GUIStyle& style = self.GetReference();
    CheckOffsetIndex(index);
    return &style.GetRectOffset(index);
}
static void GUIStyle_CUSTOM_AssignRectOffset(GUIStyleArgument self, int index, void* source)
{
    GUIStyle& style = self.GetReference();
    CheckOffsetIndex(index);
    if (source == nullptr)
        Scripting::RaiseNullException("GetRef");
    style.GetRectOffset(index) = *static_cast<const RectOffset*>(source);
}

#define ZUVEV_GUISTYLE_FIELD(name, Type, field)                                                                    \
    static Type GUIStyle_Get_Custom_Prop_##name(GUIStyleArgument self) { return (Type)self->field; }             \
    static void GUIStyle_Set_Custom_Prop_##name(GUIStyleArgument self, Type value) { self->field = value; }      \
    ZUVEV_BINDING(ZuvevEngine_GUIStyle_get_##name, "ZuvevEngine.GUIStyle::get_" #name, &GUIStyle_Get_Custom_Prop_##name) \
    ZUVEV_BINDING(ZuvevEngine_GUIStyle_set_##name, "ZuvevEngine.GUIStyle::set_" #name, &GUIStyle_Set_Custom_Prop_##name)
ZUVEV_GUISTYLE_FIELD(imagePosition, int, m_ImagePosition)
ZUVEV_GUISTYLE_FIELD(alignment, int, m_Alignment)
ZUVEV_GUISTYLE_FIELD(wordWrap, bool, m_WordWrap)
ZUVEV_GUISTYLE_FIELD(clipping, int, m_TextClipping)
ZUVEV_GUISTYLE_FIELD(fixedWidth, float, m_FixedWidth)
ZUVEV_GUISTYLE_FIELD(fixedHeight, float, m_FixedHeight)
ZUVEV_GUISTYLE_FIELD(stretchWidth, bool, m_StretchWidth)
ZUVEV_GUISTYLE_FIELD(stretchHeight, bool, m_StretchHeight)
ZUVEV_GUISTYLE_FIELD(fontSize, int, m_FontSize)
ZUVEV_GUISTYLE_FIELD(fontStyle, int, m_FontStyle)
ZUVEV_GUISTYLE_FIELD(richText, bool, m_RichText)
#undef ZUVEV_GUISTYLE_FIELD

static void GUIStyle_CUSTOM_INTERNAL_get_contentOffset(GUIStyleArgument self, Vector2fIcall* value)
{
    *value = Vector2fIcall{ self->m_ContentOffset.x, self->m_ContentOffset.y };
}
static void GUIStyle_CUSTOM_INTERNAL_set_contentOffset(GUIStyleArgument self, const Vector2fIcall* value)
{
    self->m_ContentOffset = Vector2f(value->x, value->y);
}
static void GUIStyle_CUSTOM_INTERNAL_get_Internal_clipOffset(GUIStyleArgument self, Vector2fIcall* value)
{
    *value = Vector2fIcall{ self->m_ClipOffset.x, self->m_ClipOffset.y };
}
static void GUIStyle_CUSTOM_INTERNAL_set_Internal_clipOffset(GUIStyleArgument self, const Vector2fIcall* value)
{
    self->m_ClipOffset = Vector2f(value->x, value->y);
}
static float GUIStyle_CUSTOM_Internal_GetLineHeight(void* style) { return NativeStyle(style).GetLineHeight(); }
static void GUIStyle_CUSTOM_SetFontInternal(GUIStyleArgument self, ScriptingObjectPtr font)
{
    self->m_Font = PPtr<TextRendering::Font>(InstanceIDOf(font));
}
static ScriptingObjectPtr GUIStyle_CUSTOM_GetFontInternalDuringLoadingThread(GUIStyleArgument self)
{
    return WrapperOfLoadedInstanceID(self->m_Font.GetInstanceID());
}
static ScriptingObjectPtr GUIStyle_CUSTOM_GetFontInternal(GUIStyleArgument self) { return WrapperOfInstanceID(self->m_Font.GetInstanceID()); }

static void GUIStyle_CUSTOM_Internal_Draw(ScriptingObjectPtr content, GUIStyleDrawArguments* arguments)
{
    GUIStyle& style = NativeStyle(arguments->nativeStyle);
    style.Draw(CurrentGUIState(), arguments->position, MonoGUIContentToTempNative(content), arguments->isHover != 0, arguments->isActive != 0,
               arguments->on != 0, arguments->hasKeyboardFocus != 0);
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2(void* style, const Rectf* position, ScriptingObjectPtr content, int controlID, bool on)
{
    NativeStyle(style).Draw(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), controlID, on);
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawPrefixLabel(void* style, const Rectf* position, ScriptingObjectPtr content, int controlID,
                                                                  bool on)
{
    NativeStyle(style).Draw(CurrentGUIState(), *position, MonoGUIContentToTempPrefixLabelNative(content), controlID, on);
}
static float GUIStyle_CUSTOM_Internal_GetCursorFlashOffset() { return GUIManager::GetCursorFlashTime(GetGUIStateCurrentDisplayIndex()); }
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawCursor(void* style, const Rectf* position, ScriptingObjectPtr content, int index,
                                                             const ColorRGBAf* cursorColor)
{
    NativeStyle(style).DrawCursor(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), index, *cursorColor);
}
static void GUIStyle_CUSTOM_Internal_DrawWithTextSelection(ScriptingObjectPtr content, GUIStyleDrawWithTextSelectionArguments* arguments)
{
    GUIStyle& style = NativeStyle(arguments->nativeStyle);
    style.DrawWithTextSelection(CurrentGUIState(), arguments->position, MonoGUIContentToTempNative(content), arguments->isHover != 0,
                                arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0,
                                arguments->drawSelectionAsComposition != 0, arguments->firstPos, arguments->lastPos, arguments->cursorColor,
                                arguments->selectionColor);
}
static void GUIStyle_CUSTOM_SetDefaultFont(ScriptingObjectPtr font)
{
    GUIStyle::SetDefaultFont(PPtr<TextRendering::Font>(InstanceIDOf(font)));
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf* position, ScriptingObjectPtr content, int index,
                                                                         Vector2fIcall* result)
{
    const Vector2f p = NativeStyle(style).GetCursorPixelPosition(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), index);
    *result = Vector2fIcall{ p.x, p.y };
}
static int GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorStringIndex(void* style, const Rectf* position, ScriptingObjectPtr content,
                                                                      const Vector2fIcall* point)
{
    return NativeStyle(style).GetCursorStringIndex(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), Vector2f(point->x, point->y));
}
static int GUIStyle_CUSTOM_Internal_GetNumCharactersThatFitWithinWidth(void* style, ICallString text, float width)
{
    const UTF16String units(text.AsStdString().c_str());
    return NativeStyle(style).GetNumCharactersThatFitWithinWidth(units, width);
}
static void GUIStyle_CUSTOM_Internal_CalcSize(void* style, ScriptingObjectPtr content, Vector2fIcall* result)
{
    const Vector2f size = NativeStyle(style).CalcSize(CurrentGUIState(), MonoGUIContentToTempNative(content));
    *result = Vector2fIcall{ size.x, size.y };
}
static void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* style, ScriptingObjectPtr content, const Vector2fIcall* constraints,
                                                                          Vector2fIcall* result)
{
    const Vector2f size = NativeStyle(style).CalcSizeWithConstraints(CurrentGUIState(), MonoGUIContentToTempNative(content),
                                                                     Vector2f(constraints->x, constraints->y));
    *result = Vector2fIcall{ size.x, size.y };
}
static float GUIStyle_CUSTOM_Internal_CalcHeight(void* style, ScriptingObjectPtr content, float width)
{
    return NativeStyle(style).CalcHeight(CurrentGUIState(), MonoGUIContentToTempNative(content), width);
}
static void GUIStyle_CUSTOM_Internal_CalcMinMaxWidth(void* style, ScriptingObjectPtr content, float* minimum, float* maximum)
{
    NativeStyle(style).CalcMinMaxWidth(CurrentGUIState(), MonoGUIContentToTempNative(content), *minimum, *maximum);
}

ZUVEV_BINDING(ZuvevEngine_GUIStyle_Init, "ZuvevEngine.GUIStyle::Init", &GUIStyle_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_InitCopy, "ZuvevEngine.GUIStyle::InitCopy", &GUIStyle_CUSTOM_InitCopy)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Cleanup, "ZuvevEngine.GUIStyle::Cleanup", &GUIStyle_CUSTOM_Cleanup)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_get_name, "ZuvevEngine.GUIStyle::get_name", &GUIStyle_Get_Custom_PropName)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_set_name, "ZuvevEngine.GUIStyle::set_name", &GUIStyle_Set_Custom_PropName)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_GetStyleStatePtr, "ZuvevEngine.GUIStyle::GetStyleStatePtr", &GUIStyle_CUSTOM_GetStyleStatePtr)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_AssignStyleState, "ZuvevEngine.GUIStyle::AssignStyleState", &GUIStyle_CUSTOM_AssignStyleState)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_GetRectOffsetPtr, "ZuvevEngine.GUIStyle::GetRectOffsetPtr", &GUIStyle_CUSTOM_GetRectOffsetPtr)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_AssignRectOffset, "ZuvevEngine.GUIStyle::AssignRectOffset", &GUIStyle_CUSTOM_AssignRectOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_get_contentOffset, "ZuvevEngine.GUIStyle::INTERNAL_get_contentOffset", &GUIStyle_CUSTOM_INTERNAL_get_contentOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_set_contentOffset, "ZuvevEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyle_CUSTOM_INTERNAL_set_contentOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_get_Internal_clipOffset, "ZuvevEngine.GUIStyle::INTERNAL_get_Internal_clipOffset",
              &GUIStyle_CUSTOM_INTERNAL_get_Internal_clipOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_set_Internal_clipOffset, "ZuvevEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
              &GUIStyle_CUSTOM_INTERNAL_set_Internal_clipOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_GetLineHeight, "ZuvevEngine.GUIStyle::Internal_GetLineHeight", &GUIStyle_CUSTOM_Internal_GetLineHeight)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_SetFontInternal, "ZuvevEngine.GUIStyle::SetFontInternal", &GUIStyle_CUSTOM_SetFontInternal)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_GetFontInternalDuringLoadingThread, "ZuvevEngine.GUIStyle::GetFontInternalDuringLoadingThread",
              &GUIStyle_CUSTOM_GetFontInternalDuringLoadingThread)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_GetFontInternal, "ZuvevEngine.GUIStyle::GetFontInternal", &GUIStyle_CUSTOM_GetFontInternal)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_Draw, "ZuvevEngine.GUIStyle::Internal_Draw", &GUIStyle_CUSTOM_Internal_Draw)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_Draw2, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel",
              &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawPrefixLabel)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_GetCursorFlashOffset, "ZuvevEngine.GUIStyle::Internal_GetCursorFlashOffset", &GUIStyle_CUSTOM_Internal_GetCursorFlashOffset)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_DrawCursor, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
              &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_DrawCursor)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_DrawWithTextSelection, "ZuvevEngine.GUIStyle::Internal_DrawWithTextSelection",
              &GUIStyle_CUSTOM_Internal_DrawWithTextSelection)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_SetDefaultFont, "ZuvevEngine.GUIStyle::SetDefaultFont", &GUIStyle_CUSTOM_SetDefaultFont)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
              &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
              &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorStringIndex)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_GetNumCharactersThatFitWithinWidth, "ZuvevEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
              &GUIStyle_CUSTOM_Internal_GetNumCharactersThatFitWithinWidth)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_CalcSize, "ZuvevEngine.GUIStyle::Internal_CalcSize", &GUIStyle_CUSTOM_Internal_CalcSize)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints, "ZuvevEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
              &GUIStyle_CUSTOM_INTERNAL_CALL_Internal_CalcSizeWithConstraints)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_CalcHeight, "ZuvevEngine.GUIStyle::Internal_CalcHeight", &GUIStyle_CUSTOM_Internal_CalcHeight)
ZUVEV_BINDING(ZuvevEngine_GUIStyle_Internal_CalcMinMaxWidth, "ZuvevEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIStyle_CUSTOM_Internal_CalcMinMaxWidth)

// ---------------------------------------------------------------- GUI controls

static void GUI_CUSTOM_INTERNAL_CALL_DoLabel(const Rectf* position, ScriptingObjectPtr content, void* style)
{
    IMGUI::GUILabel(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), NativeStyle(style));
}
static bool GUI_CUSTOM_INTERNAL_CALL_DoButton(const Rectf* position, ScriptingObjectPtr content, void* style)
{
    return IMGUI::GUIButton(CurrentGUIState(), *position, MonoGUIContentToTempNative(content), NativeStyle(style));
}

ZUVEV_BINDING(ZuvevEngine_GUI_INTERNAL_CALL_DoLabel, "ZuvevEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_CUSTOM_INTERNAL_CALL_DoLabel)
ZUVEV_BINDING(ZuvevEngine_GUI_INTERNAL_CALL_DoButton, "ZuvevEngine.GUI::INTERNAL_CALL_DoButton", &GUI_CUSTOM_INTERNAL_CALL_DoButton)

// ---------------------------------------------------------------- GUI windows and paging

static void GUI_CUSTOM_INTERNAL_CALL_DoWindow(int id, const Rectf* clientRect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                              ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRectOnLayout, Rectf* result)
{
    *result = IMGUI::DoWindow(CurrentGUIState(), id, *clientRect, function, MonoGUIContentToTempNative(title), style, skin, forceRectOnLayout,
                              false);
}
// A click in a scrollbar's trough pages towards the click.
static bool GUI_Get_Custom_PropUsePageScrollbars() { return true; }
// The player has no editor windows to repaint.
static void GUI_CUSTOM_InternalRepaintEditorWindow() {}
static void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_GetWindowRect(int id, Rectf* result)
{
    *result = IMGUI::GetWindowRect(CurrentGUIState(), id);
}
static void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    IMGUI::MoveWindowFromLayout(CurrentGUIState(), id, *rect);
}

ZUVEV_BINDING(ZuvevEngine_GUI_INTERNAL_CALL_DoWindow, "ZuvevEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_CUSTOM_INTERNAL_CALL_DoWindow)
ZUVEV_BINDING(ZuvevEngine_GUI_get_usePageScrollbars, "ZuvevEngine.GUI::get_usePageScrollbars", &GUI_Get_Custom_PropUsePageScrollbars)
ZUVEV_BINDING(ZuvevEngine_GUI_InternalRepaintEditorWindow, "ZuvevEngine.GUI::InternalRepaintEditorWindow", &GUI_CUSTOM_InternalRepaintEditorWindow)
ZUVEV_BINDING(ZuvevEngine_GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect, "ZuvevEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect",
              &GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_GetWindowRect)
ZUVEV_BINDING(ZuvevEngine_GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow, "ZuvevEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
              &GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow)

// ---------------------------------------------------------------- GUISettings

// The platform's cursor blink cycle, in seconds.
static float GUISettings_CUSTOM_Internal_GetCursorFlashSpeed() { return 2.0f; }

ZUVEV_BINDING(ZuvevEngine_GUISettings_Internal_GetCursorFlashSpeed, "ZuvevEngine.GUISettings::Internal_GetCursorFlashSpeed",
              &GUISettings_CUSTOM_Internal_GetCursorFlashSpeed)
