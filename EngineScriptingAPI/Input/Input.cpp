#include "EngineScriptingAPI/Input/Input.h"

#include <bit>

#include "EngineScriptingAPI/Input/Cursor.h"
#include "EngineScriptingAPI/Input/SendMouseEvents.h"
#include "EngineScriptingAPI/Input/TouchScreenKeyboard.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static_assert(sizeof(ZuvevEngine::Touch) == 68 && sizeof(::Touch) == 68, "a touch crosses as the engine's record");
static_assert(offsetof(ZuvevEngine::Touch, m_Phase) == offsetof(::Touch, phase) &&
                  offsetof(ZuvevEngine::Touch, m_Type) == offsetof(::Touch, type) &&
                  offsetof(ZuvevEngine::Touch, m_AzimuthAngle) == offsetof(::Touch, azimuthAngle),
              "the script touch keeps the engine's field order");

VU2RID_DESCRIBE(ZuvevEngine::Touch)
{
    VU2RID_PRIVATE_FIELD(m_FingerId);
    VU2RID_PRIVATE_FIELD(m_Position);
    VU2RID_PRIVATE_FIELD(m_RawPosition);
    VU2RID_PRIVATE_FIELD(m_PositionDelta);
    VU2RID_PRIVATE_FIELD(m_TimeDelta);
    VU2RID_PRIVATE_FIELD(m_TapCount);
    VU2RID_PRIVATE_FIELD(m_Phase);
    VU2RID_PRIVATE_FIELD(m_Type);
    VU2RID_PRIVATE_FIELD(m_Pressure);
    VU2RID_PRIVATE_FIELD(m_MaximumPossiblePressure);
    VU2RID_PRIVATE_FIELD(m_Radius);
    VU2RID_PRIVATE_FIELD(m_RadiusVariance);
    VU2RID_PRIVATE_FIELD(m_AltitudeAngle);
    VU2RID_PRIVATE_FIELD(m_AzimuthAngle);
    VU2RID_METHOD(get_fingerId);
    VU2RID_METHOD(get_position);
    VU2RID_METHOD(get_phase);
    VU2RID_METHOD(get_type);
}

VU2RID_DESCRIBE(ZuvevEngine::Input)
{
    VU2RID_METHOD(GetAxis);
    VU2RID_METHOD(GetAxisRaw);
    VU2RID_METHOD(GetButton);
    VU2RID_METHOD(GetButtonDown);
    VU2RID_METHOD(GetButtonUp);
    VU2RID_METHOD(GetMouseButton);
    VU2RID_METHOD(GetMouseButtonDown);
    VU2RID_METHOD(GetMouseButtonUp);
    VU2RID_METHOD(get_mousePosition);
    VU2RID_METHOD(get_mouseScrollDelta);
    VU2RID_METHOD(get_mousePresent);
    VU2RID_METHOD(get_acceleration);
    VU2RID_METHOD(get_touchCount);
    VU2RID_METHOD(GetTouch);
    VU2RID_METHOD(get_touches);
    VU2RID_METHOD(get_touchSupported);
    VU2RID_METHOD(set_multiTouchEnabled);
    VU2RID_METHOD(set_imeCompositionMode);
    VU2RID_METHOD(get_compositionString);
    VU2RID_METHOD(set_compositionCursorPos);
}

namespace ZuvevEngine
{
    using Detail::Text;

    float Input::GetAxis(System::String* axisName)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(ICallString), "ZuvevEngine.Input::GetAxis(System.String)")(Text(axisName));
    }
    float Input::GetAxisRaw(System::String* axisName)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(ICallString), "ZuvevEngine.Input::GetAxisRaw(System.String)")(Text(axisName));
    }
    bool Input::GetButton(System::String* buttonName)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString), "ZuvevEngine.Input::GetButton(System.String)")(Text(buttonName));
    }
    bool Input::GetButtonDown(System::String* buttonName)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString), "ZuvevEngine.Input::GetButtonDown(System.String)")(Text(buttonName));
    }
    bool Input::GetButtonUp(System::String* buttonName)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ICallString), "ZuvevEngine.Input::GetButtonUp(System.String)")(Text(buttonName));
    }
    bool Input::GetMouseButton(int32_t button)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(int), "ZuvevEngine.Input::GetMouseButton(System.Int32)")(button);
    }
    bool Input::GetMouseButtonDown(int32_t button)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(int), "ZuvevEngine.Input::GetMouseButtonDown(System.Int32)")(button);
    }
    bool Input::GetMouseButtonUp(int32_t button)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(int), "ZuvevEngine.Input::GetMouseButtonUp(System.Int32)")(button);
    }

    Vector3 Input::get_mousePosition()
    {
        Vector3 result;
        ZUVEV_INTERNAL_CALL(void (*)(Vector3f*), "ZuvevEngine.Input::INTERNAL_get_mousePosition(ZuvevEngine.Vector3&)")(
            reinterpret_cast<Vector3f*>(&result));
        return result;
    }
    Vector2 Input::get_mouseScrollDelta()
    {
        Vector2 result;
        ZUVEV_INTERNAL_CALL(void (*)(Vector2fIcall*), "ZuvevEngine.Input::INTERNAL_get_mouseScrollDelta(ZuvevEngine.Vector2&)")(
            reinterpret_cast<Vector2fIcall*>(&result));
        return result;
    }
    bool Input::get_mousePresent() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.Input::get_mousePresent()")(); }
    Vector3 Input::get_acceleration()
    {
        Vector3 result;
        ZUVEV_INTERNAL_CALL(void (*)(Vector3f*), "ZuvevEngine.Input::INTERNAL_get_acceleration(ZuvevEngine.Vector3&)")(
            reinterpret_cast<Vector3f*>(&result));
        return result;
    }

    int32_t Input::get_touchCount() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Input::get_touchCount()")(); }

    Touch Input::GetTouch(int32_t index)
    {
        return std::bit_cast<Touch>(ZUVEV_INTERNAL_CALL(::Touch (*)(int), "ZuvevEngine.Input::GetTouch(System.Int32)")(index));
    }

    Vu2Rid::ArrayOf<Touch> Input::get_touches()
    {
        const int32_t count = get_touchCount();
        Vu2Rid::ArrayOf<Touch> touches = Vu2Rid::ArrayOf<Touch>::New(uintptr_t(count));
        for (int32_t i = 0; i < count; ++i)
            touches[uintptr_t(i)] = GetTouch(i);
        return touches;
    }

    void Input::set_multiTouchEnabled(bool enabled)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.Input::set_multiTouchEnabled(System.Boolean)")(enabled);
    }
    void Input::set_imeCompositionMode(IMECompositionMode mode)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.Input::set_imeCompositionMode(ZuvevEngine.IMECompositionMode)")(
            static_cast<int>(mode));
    }
    System::String* Input::get_compositionString()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.Input::get_compositionString()")());
    }
    void Input::set_compositionCursorPos(Vector2 position)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Vector2fIcall*), "ZuvevEngine.Input::INTERNAL_set_compositionCursorPos(ZuvevEngine.Vector2&)")(
            reinterpret_cast<const Vector2fIcall*>(&position));
    }

    void RegisterInputClasses(Vu2RidImage* image, const char* ns)
    {
        Vu2Rid::RegisterEnum<TouchPhase>(image, ns, "TouchPhase",
                                         {{"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved}, {"Stationary", TouchPhase::Stationary},
                                          {"Ended", TouchPhase::Ended}, {"Canceled", TouchPhase::Canceled}});
        Vu2Rid::RegisterEnum<TouchType>(image, ns, "TouchType",
                                        {{"Direct", TouchType::Direct}, {"Indirect", TouchType::Indirect}, {"Stylus", TouchType::Stylus}});
        Vu2Rid::RegisterEnum<IMECompositionMode>(image, ns, "IMECompositionMode",
                                                 {{"Auto", IMECompositionMode::Auto}, {"On", IMECompositionMode::On}, {"Off", IMECompositionMode::Off}});
        Vu2Rid::RegisterValueType<Touch>(image, ns, "Touch");
        Vu2Rid::RegisterClass<Input>(image, ns, "Input");
        RegisterTouchScreenKeyboardClasses(image, ns);
        RegisterCursorClasses(image, ns);
        RegisterSendMouseEventsClasses(image, ns);
    }
}
