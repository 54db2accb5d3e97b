// ZuvevEngine.Input: the input manager and the platform input.
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

namespace
{
    // Key codes of the mouse buttons 0 to 6.
    const int kMouseButton0 = 323;

    int MouseButtonKey(int button)
    {
        if ((unsigned)button > 6)
            Scripting::RaiseArgumentException("Invalid mouse button index.");
        return kMouseButton0 + button;
    }

    std::string AxisName(ICallString name)
    {
        const ZuvevStr text = name.AsUTF8();
        return std::string(text.data(), text.size());
    }
}

static float Input_CUSTOM_GetAxis(ICallString name) { return GetInputManager().GetAxis(AxisName(name)); }
static float Input_CUSTOM_GetAxisRaw(ICallString name) { return GetInputManager().GetAxisRaw(AxisName(name)); }
static bool Input_CUSTOM_GetButton(ICallString name) { return GetInputManager().GetButton(AxisName(name)); }
static bool Input_CUSTOM_GetButtonDown(ICallString name) { return GetInputManager().GetButtonDown(AxisName(name)); }
static bool Input_CUSTOM_GetButtonUp(ICallString name) { return GetInputManager().GetButtonUp(AxisName(name)); }
static bool Input_CUSTOM_GetMouseButton(int button)
{
    const int key = MouseButtonKey(button);
    const InputManager& input = GetInputManager();
    return input.GetKey(key) || input.GetKeyDown(key);
}
static bool Input_CUSTOM_GetMouseButtonDown(int button)
{
    const int key = MouseButtonKey(button);
    return GetInputManager().GetKeyDown(key);
}
static bool Input_CUSTOM_GetMouseButtonUp(int button)
{
    const int key = MouseButtonKey(button);
    return GetInputManager().GetKeyUp(key);
}
static void Input_CUSTOM_INTERNAL_get_mousePosition(Vector3f* result)
{
    const Vector2f& position = GetInputManager().GetMousePosition();
    *result = Vector3f(position.x, position.y, 0.0F);
}
static void Input_CUSTOM_INTERNAL_get_mouseScrollDelta(Vector2fIcall* result)
{
    const Vector2f& delta = GetInputManager().GetMouseScrollDelta();
    *result = Vector2fIcall{delta.x, delta.y};
}
static bool Input_Get_Custom_PropMousePresent() { return GetMousePresent(); }
static void Input_CUSTOM_INTERNAL_get_acceleration(Vector3f* result) { *result = GetAcceleration(); }
static Touch Input_CUSTOM_GetTouch(int index)
{
    if (index < 0 || (size_t)index >= GetTouchCount())
        Scripting::RaiseArgumentException("Index out of bounds.");
    Touch touch;
    if (!GetTouch((unsigned)index, touch))
        Scripting::RaiseMonoException("Internal error.");
    return touch;
}
static int Input_Get_Custom_PropTouchCount() { return (int)GetTouchCount(); }
static void Input_Set_Custom_PropMultiTouchEnabled(bool enabled) { SetMultiTouchEnabled(enabled); }
static void Input_Set_Custom_PropImeCompositionMode(int mode) { GetInputManager().SetIMEMode(mode); }
static ScriptingStringPtr Input_Get_Custom_PropCompositionString()
{
    const std::string& text = GetInputManager().GetCompositionString();
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2fIcall* position)
{
    GetInputManager().SetTextFieldCursorPos(Vector2f(position->x, position->y));
}

ZUVEV_BINDING(ZuvevEngine_Input_GetAxis, "ZuvevEngine.Input::GetAxis", &Input_CUSTOM_GetAxis)
ZUVEV_BINDING(ZuvevEngine_Input_GetAxisRaw, "ZuvevEngine.Input::GetAxisRaw", &Input_CUSTOM_GetAxisRaw)
ZUVEV_BINDING(ZuvevEngine_Input_GetButton, "ZuvevEngine.Input::GetButton", &Input_CUSTOM_GetButton)
ZUVEV_BINDING(ZuvevEngine_Input_GetButtonDown, "ZuvevEngine.Input::GetButtonDown", &Input_CUSTOM_GetButtonDown)
ZUVEV_BINDING(ZuvevEngine_Input_GetButtonUp, "ZuvevEngine.Input::GetButtonUp", &Input_CUSTOM_GetButtonUp)
ZUVEV_BINDING(ZuvevEngine_Input_GetMouseButton, "ZuvevEngine.Input::GetMouseButton", &Input_CUSTOM_GetMouseButton)
ZUVEV_BINDING(ZuvevEngine_Input_GetMouseButtonDown, "ZuvevEngine.Input::GetMouseButtonDown", &Input_CUSTOM_GetMouseButtonDown)
ZUVEV_BINDING(ZuvevEngine_Input_GetMouseButtonUp, "ZuvevEngine.Input::GetMouseButtonUp", &Input_CUSTOM_GetMouseButtonUp)
ZUVEV_BINDING(ZuvevEngine_Input_INTERNAL_get_mousePosition, "ZuvevEngine.Input::INTERNAL_get_mousePosition", &Input_CUSTOM_INTERNAL_get_mousePosition)
ZUVEV_BINDING(ZuvevEngine_Input_INTERNAL_get_mouseScrollDelta, "ZuvevEngine.Input::INTERNAL_get_mouseScrollDelta", &Input_CUSTOM_INTERNAL_get_mouseScrollDelta)
ZUVEV_BINDING(ZuvevEngine_Input_get_mousePresent, "ZuvevEngine.Input::get_mousePresent", &Input_Get_Custom_PropMousePresent)
ZUVEV_BINDING(ZuvevEngine_Input_INTERNAL_get_acceleration, "ZuvevEngine.Input::INTERNAL_get_acceleration", &Input_CUSTOM_INTERNAL_get_acceleration)
ZUVEV_BINDING(ZuvevEngine_Input_GetTouch, "ZuvevEngine.Input::GetTouch", &Input_CUSTOM_GetTouch)
ZUVEV_BINDING(ZuvevEngine_Input_get_touchCount, "ZuvevEngine.Input::get_touchCount", &Input_Get_Custom_PropTouchCount)
ZUVEV_BINDING(ZuvevEngine_Input_set_multiTouchEnabled, "ZuvevEngine.Input::set_multiTouchEnabled", &Input_Set_Custom_PropMultiTouchEnabled)
ZUVEV_BINDING(ZuvevEngine_Input_set_imeCompositionMode, "ZuvevEngine.Input::set_imeCompositionMode", &Input_Set_Custom_PropImeCompositionMode)
ZUVEV_BINDING(ZuvevEngine_Input_get_compositionString, "ZuvevEngine.Input::get_compositionString", &Input_Get_Custom_PropCompositionString)
ZUVEV_BINDING(ZuvevEngine_Input_INTERNAL_set_compositionCursorPos, "ZuvevEngine.Input::INTERNAL_set_compositionCursorPos", &Input_CUSTOM_INTERNAL_set_compositionCursorPos)
