#pragma once
// ZuvevEngine.Input: what scripts read of the raw input (axes, buttons, the
// simulated mouse, acceleration, touches, text composition). Every member but
// touchSupported and touches is one internal call over the input manager and
// the platform input; touches are this frame's snapshot, so every read within
// a frame agrees.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    enum class TouchPhase : int32_t
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    };

    enum class TouchType : int32_t
    {
        Direct = 0,
        Indirect = 1,
        Stylus = 2,
    };

    enum class IMECompositionMode : int32_t
    {
        Auto = 0,
        On = 1,
        Off = 2,
    };

    // One touch, copied whole from the engine's record (the same 68 bytes);
    // scripts read only the four getters.
    struct Touch
    {
        VU2RID_STRUCT(Touch);
        int32_t m_FingerId;
        Vector2 m_Position;             // pixels, origin bottom-left
        Vector2 m_RawPosition;          // the platform's location in view points
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int32_t m_TapCount;
        TouchPhase m_Phase;
        TouchType m_Type;
        float m_Pressure;
        float m_MaximumPossiblePressure;
        float m_Radius;
        float m_RadiusVariance;
        float m_AltitudeAngle;
        float m_AzimuthAngle;

        int32_t get_fingerId() const { return m_FingerId; }
        Vector2 get_position() const { return m_Position; }
        TouchPhase get_phase() const { return m_Phase; }
        TouchType get_type() const { return m_Type; }
    };

    class Input : public System::Object
    {
        VU2RID_CLASS(Input, System::Object)
    public:
        static float GetAxis(System::String* axisName);
        static float GetAxisRaw(System::String* axisName);
        static bool GetButton(System::String* buttonName);
        static bool GetButtonDown(System::String* buttonName);
        static bool GetButtonUp(System::String* buttonName);
        // Buttons 0 to 6; any other raises ArgumentException "Invalid mouse button index.".
        static bool GetMouseButton(int32_t button);
        static bool GetMouseButtonDown(int32_t button);
        static bool GetMouseButtonUp(int32_t button);
        // Pixels, z 0.
        static Vector3 get_mousePosition();
        static Vector2 get_mouseScrollDelta();
        static bool get_mousePresent();
        // The last accelerometer sample.
        static Vector3 get_acceleration();
        static int32_t get_touchCount();
        // Outside 0 to touchCount - 1 raises ArgumentException "Index out of bounds.".
        static Touch GetTouch(int32_t index);
        // A new array on every read (empty without touches).
        static Vu2Rid::ArrayOf<Touch> get_touches();
        static bool get_touchSupported() { return true; }
        static void set_multiTouchEnabled(bool enabled);
        static void set_imeCompositionMode(IMECompositionMode mode);
        static System::String* get_compositionString();
        static void set_compositionCursorPos(Vector2 position);
    };

    // Registers the input classes (enumerations and values first).
    void RegisterInputClasses(Vu2RidImage* image, const char* ns);
}
