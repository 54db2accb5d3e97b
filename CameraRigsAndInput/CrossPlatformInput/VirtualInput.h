#pragma once
// One source of the virtual input: the named axes and buttons registered with
// it and a virtual mouse position, behind the queries and setters that
// CrossPlatformInputManager forwards to the active source. MobileInput serves
// them from its own axes and buttons, StandaloneInput from the engine's
// input. Main thread.

#include "CameraRigsAndInput/CrossPlatformInput/VirtualAxis.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"

namespace CameraRigsAndInput
{
    class VirtualInput : public System::Object
    {
        VU2RID_CLASS(VirtualInput, System::Object)
    public:
        typedef System::Collections::Generic::Dictionary<System::String*, VirtualAxis*> AxisMap;
        typedef System::Collections::Generic::Dictionary<System::String*, VirtualButton*> ButtonMap;

        AxisMap* m_VirtualAxes;
        ButtonMap* m_VirtualButtons;
        ZuvevEngine::Vector3 virtualMousePosition;

        void Ctor();

        bool AxisExists(System::String* name) { return m_VirtualAxes->ContainsKey(name); }
        bool ButtonExists(System::String* name) { return m_VirtualButtons->ContainsKey(name); }
        // A name already present logs an error naming it and changes nothing.
        void RegisterVirtualAxis(VirtualAxis* axis);
        void RegisterVirtualButton(VirtualButton* button);
        void UnRegisterVirtualAxis(System::String* name) { m_VirtualAxes->Remove(name); }
        void UnRegisterVirtualButton(System::String* name) { m_VirtualButtons->Remove(name); }
        // The axis of that name, or null.
        VirtualAxis* VirtualAxisReference(System::String* name);
        void SetVirtualMousePositionX(float x) { virtualMousePosition.x = x; }
        void SetVirtualMousePositionY(float y) { virtualMousePosition.y = y; }
        void SetVirtualMousePositionZ(float z) { virtualMousePosition.z = z; }

        virtual float GetAxis(System::String* name, bool raw) = 0;
        virtual bool GetButton(System::String* name) = 0;
        virtual bool GetButtonDown(System::String* name) = 0;
        virtual bool GetButtonUp(System::String* name) = 0;
        virtual void SetButtonDown(System::String* name) = 0;
        virtual void SetButtonUp(System::String* name) = 0;
        virtual void SetAxisPositive(System::String* name) = 0;
        virtual void SetAxisNegative(System::String* name) = 0;
        virtual void SetAxisZero(System::String* name) = 0;
        virtual void SetAxis(System::String* name, float value) = 0;
        virtual ZuvevEngine::Vector3 MousePosition() = 0;
    };

    // The on-screen controls' source: every query or setter first registers
    // an axis or button of that name when there is none (one dictionary
    // lookup when there is).
    class MobileInput : public VirtualInput
    {
        VU2RID_CLASS(MobileInput, VirtualInput)
    public:
        float GetAxis(System::String* name, bool raw) override;
        bool GetButton(System::String* name) override;
        bool GetButtonDown(System::String* name) override;
        bool GetButtonUp(System::String* name) override;
        void SetButtonDown(System::String* name) override;
        void SetButtonUp(System::String* name) override;
        void SetAxisPositive(System::String* name) override;
        void SetAxisNegative(System::String* name) override;
        void SetAxisZero(System::String* name) override;
        void SetAxis(System::String* name, float value) override;
        ZuvevEngine::Vector3 MousePosition() override { return virtualMousePosition; }

    private:
        VirtualAxis* AxisNamed(System::String* name);
        VirtualButton* ButtonNamed(System::String* name);
    };

    // The hardware source: the engine's axes, buttons and mouse position.
    // Its setters raise System.Exception (kSetterMessage): nothing on the
    // hardware can be set from script.
    class StandaloneInput : public VirtualInput
    {
        VU2RID_CLASS(StandaloneInput, VirtualInput)
    public:
        static constexpr const char kSetterMessage[] =
            "The hardware input cannot be set from script; check the platform and the code that calls the setter.";

        float GetAxis(System::String* name, bool raw) override;
        bool GetButton(System::String* name) override;
        bool GetButtonDown(System::String* name) override;
        bool GetButtonUp(System::String* name) override;
        void SetButtonDown(System::String* name) override;
        void SetButtonUp(System::String* name) override;
        void SetAxisPositive(System::String* name) override;
        void SetAxisNegative(System::String* name) override;
        void SetAxisZero(System::String* name) override;
        void SetAxis(System::String* name, float value) override;
        ZuvevEngine::Vector3 MousePosition() override;
    };

    // Registers the three classes and the dictionaries they use, after the axis and button.
    void RegisterVirtualInputClasses(Vu2RidImage* image, const char* nameSpace);
}
