#pragma once
// The device's tilt as a virtual axis or a virtual mouse coordinate
// (TiltInput), and the rig that switches a set of on-screen controls on
// (MobileControlRig). Main thread.

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace CameraRigsAndInput
{
    enum class AxisMappingType : int32_t
    {
        NamedAxis = 0,
        MousePositionX = 1,
        MousePositionY = 2,
        MousePositionZ = 3,
    };

    // Where a control's value goes: a named axis or one coordinate of the virtual mouse.
    class AxisMapping : public System::Object
    {
        VU2RID_CLASS(AxisMapping, System::Object)
    public:
        AxisMappingType type;
        System::String* axisName;

        // A named axis, the default horizontal one.
        void Ctor();
    };

    enum class TiltAxis : int32_t
    {
        // Tilting left and right (the acceleration's x).
        ForwardAxis = 0,
        // Tilting toward and away (its z).
        SidewaysAxis = 1,
    };

    class TiltInput : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TiltInput, ZuvevEngine::MonoBehaviour)
    public:
        AxisMapping* mapping;
        TiltAxis tiltAroundAxis;
        // Degrees either side of the centre that read as -1 and +1.
        float fullTiltAngle;
        float centreAngleOffset;
        VirtualAxis* m_SteerAxis;

        void Ctor();
        void OnEnable();
        // The angle through inverse-lerp over [-fullTiltAngle, fullTiltAngle], as -1 to 1;
        // a mouse coordinate is that times the screen's width, whichever coordinate.
        void Update();
        void OnDisable();
    };

    // Switches every direct child on when enabled; makes an event system with
    // a standalone input module at start when the scene has none.
    class MobileControlRig : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MobileControlRig, ZuvevEngine::MonoBehaviour)
    public:
        // The name of the event system's object it makes.
        static constexpr const char kEventSystemName[] = "EventSystem";

        void OnEnable() { CheckEnableControlRig(); }
        void Start();
        void CheckEnableControlRig();
    };

    void RegisterTiltAndRig(Vu2RidImage* image, const char* nameSpace);
}
