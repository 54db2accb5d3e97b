#pragma once
// The named values of the virtual input: an axis (a float) and a button
// (pressed, with the frames of its last press and release), as the on-screen
// controls write them and the rigs read them. Main thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace CameraRigsAndInput
{
    class VirtualAxis : public System::Object
    {
        VU2RID_CLASS(VirtualAxis, System::Object)
    public:
        System::String* name;
        bool matchWithInputManager;
        float m_Value;

        // matchWithInputManager starts true.
        void Ctor(System::String* axisName);
        // Unregisters its name from the active input.
        void Remove();
        void Update(float value) { m_Value = value; }
        float GetValue() { return m_Value; }
        float GetValueRaw() { return m_Value; }
    };

    class VirtualButton : public System::Object
    {
        VU2RID_CLASS(VirtualButton, System::Object)
    public:
        // Both frames start here, so that no frame reads as just after one.
        static constexpr int32_t kNoFrame = -5;

        System::String* name;
        bool matchWithInputManager;
        int32_t m_LastPressedFrame;
        int32_t m_ReleasedFrame;
        bool m_Pressed;

        void Ctor(System::String* buttonName);
        // A press while pressed keeps the first press's frame.
        void Pressed();
        void Released();
        // Unregisters its name from the active input.
        void Remove();
        bool GetButton() { return m_Pressed; }
        // Down (up) during the frame after the press (release) was registered.
        bool GetButtonDown();
        bool GetButtonUp();
    };
}
