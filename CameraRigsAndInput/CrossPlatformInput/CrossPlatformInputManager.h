#pragma once
// The one entry point of the virtual input: named axes, buttons and a mouse
// position read the same way from on-screen controls (the mobile input, the
// start) or the engine's input (the hardware input). Every call forwards to
// the active input. Main thread.

#include "CameraRigsAndInput/CrossPlatformInput/VirtualInput.h"

namespace CameraRigsAndInput
{
    // The axis names the controls use unless a scene sets others.
    inline constexpr const char kDefaultHorizontalAxis[] = "Horizontal";
    inline constexpr const char kDefaultVerticalAxis[] = "Vertical";

    enum class ActiveInputMethod : int32_t
    {
        Hardware = 0,
        Touch = 1,
    };

    class CrossPlatformInputManager : public System::Object
    {
        VU2RID_CLASS(CrossPlatformInputManager, System::Object)
    public:
        // The active input, the mobile input until switched; both inputs are
        // made at the first call.
        static VirtualInput* activeInput;
        static VirtualInput* s_TouchInput;
        static VirtualInput* s_HardwareInput;

        // Hardware selects the hardware input, Touch the mobile one; any other value changes nothing.
        static void SwitchActiveInputMethod(ActiveInputMethod method);
        static bool AxisExists(System::String* name);
        static bool ButtonExists(System::String* name);
        static void RegisterVirtualAxis(VirtualAxis* axis);
        static void RegisterVirtualButton(VirtualButton* button);
        // A null name raises ArgumentNullException.
        static void UnRegisterVirtualAxis(System::String* name);
        static void UnRegisterVirtualButton(System::String* name);
        static VirtualAxis* VirtualAxisReference(System::String* name);
        static float GetAxis(System::String* name) { return Active()->GetAxis(name, false); }
        static float GetAxisRaw(System::String* name) { return Active()->GetAxis(name, true); }
        static bool GetButton(System::String* name);
        static bool GetButtonDown(System::String* name);
        static bool GetButtonUp(System::String* name);
        static void SetButtonDown(System::String* name);
        static void SetButtonUp(System::String* name);
        static void SetAxisPositive(System::String* name);
        static void SetAxisNegative(System::String* name);
        static void SetAxisZero(System::String* name);
        static void SetAxis(System::String* name, float value);
        static ZuvevEngine::Vector3 get_mousePosition();
        static void SetVirtualMousePositionX(float x);
        static void SetVirtualMousePositionY(float y);
        static void SetVirtualMousePositionZ(float z);

    private:
        static VirtualInput* Active()
        {
            if (activeInput == nullptr)
                MakeInputs();
            return activeInput;
        }
        static void MakeInputs();
    };

    // Registers the manager (the inputs and the named values before it).
    void RegisterCrossPlatformInputManager(Vu2RidImage* image, const char* nameSpace);
}
