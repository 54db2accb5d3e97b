#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"

namespace CameraRigsAndInput
{
    using System::String;

    VirtualInput* CrossPlatformInputManager::activeInput;
    VirtualInput* CrossPlatformInputManager::s_TouchInput;
    VirtualInput* CrossPlatformInputManager::s_HardwareInput;

    void CrossPlatformInputManager::MakeInputs()
    {
        s_TouchInput = Vu2Rid::New<MobileInput>();
        s_HardwareInput = Vu2Rid::New<StandaloneInput>();
        activeInput = s_TouchInput;
    }

    void CrossPlatformInputManager::SwitchActiveInputMethod(ActiveInputMethod method)
    {
        Active();
        switch (method)
        {
            case ActiveInputMethod::Hardware: activeInput = s_HardwareInput; break;
            case ActiveInputMethod::Touch: activeInput = s_TouchInput; break;
            default: break;
        }
    }

    bool CrossPlatformInputManager::AxisExists(String* name) { return Active()->AxisExists(name); }
    bool CrossPlatformInputManager::ButtonExists(String* name) { return Active()->ButtonExists(name); }
    void CrossPlatformInputManager::RegisterVirtualAxis(VirtualAxis* axis) { Active()->RegisterVirtualAxis(axis); }
    void CrossPlatformInputManager::RegisterVirtualButton(VirtualButton* button) { Active()->RegisterVirtualButton(button); }

    void CrossPlatformInputManager::UnRegisterVirtualAxis(String* name)
    {
        if (name == nullptr)
            Vu2Rid::RaiseArgumentNull("name");
        Active()->UnRegisterVirtualAxis(name);
    }

    void CrossPlatformInputManager::UnRegisterVirtualButton(String* name) { Active()->UnRegisterVirtualButton(name); }
    VirtualAxis* CrossPlatformInputManager::VirtualAxisReference(String* name) { return Active()->VirtualAxisReference(name); }
    bool CrossPlatformInputManager::GetButton(String* name) { return Active()->GetButton(name); }
    bool CrossPlatformInputManager::GetButtonDown(String* name) { return Active()->GetButtonDown(name); }
    bool CrossPlatformInputManager::GetButtonUp(String* name) { return Active()->GetButtonUp(name); }
    void CrossPlatformInputManager::SetButtonDown(String* name) { Active()->SetButtonDown(name); }
    void CrossPlatformInputManager::SetButtonUp(String* name) { Active()->SetButtonUp(name); }
    void CrossPlatformInputManager::SetAxisPositive(String* name) { Active()->SetAxisPositive(name); }
    void CrossPlatformInputManager::SetAxisNegative(String* name) { Active()->SetAxisNegative(name); }
    void CrossPlatformInputManager::SetAxisZero(String* name) { Active()->SetAxisZero(name); }
    void CrossPlatformInputManager::SetAxis(String* name, float value) { Active()->SetAxis(name, value); }
    ZuvevEngine::Vector3 CrossPlatformInputManager::get_mousePosition() { return Active()->MousePosition(); }
    void CrossPlatformInputManager::SetVirtualMousePositionX(float x) { Active()->SetVirtualMousePositionX(x); }
    void CrossPlatformInputManager::SetVirtualMousePositionY(float y) { Active()->SetVirtualMousePositionY(y); }
    void CrossPlatformInputManager::SetVirtualMousePositionZ(float z) { Active()->SetVirtualMousePositionZ(z); }

    void RegisterCrossPlatformInputManager(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<VirtualAxis>(image, nameSpace, "VirtualAxis");
        Vu2Rid::RegisterClass<VirtualButton>(image, nameSpace, "VirtualButton");
        RegisterVirtualInputClasses(image, nameSpace);
        Vu2Rid::RegisterEnum<ActiveInputMethod>(image, nameSpace, "ActiveInputMethod",
                                                {{"Hardware", ActiveInputMethod::Hardware}, {"Touch", ActiveInputMethod::Touch}});
        Vu2Rid::RegisterClass<CrossPlatformInputManager>(image, nameSpace, "CrossPlatformInputManager");
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::CrossPlatformInputManager)
{
    VU2RID_STATIC_FIELD(activeInput);
    VU2RID_STATIC_FIELD(s_TouchInput);
    VU2RID_STATIC_FIELD(s_HardwareInput);
    VU2RID_METHOD(SwitchActiveInputMethod);
    VU2RID_METHOD(AxisExists);
    VU2RID_METHOD(ButtonExists);
    VU2RID_METHOD(RegisterVirtualAxis);
    VU2RID_METHOD(RegisterVirtualButton);
    VU2RID_METHOD(UnRegisterVirtualAxis);
    VU2RID_METHOD(UnRegisterVirtualButton);
    VU2RID_METHOD(VirtualAxisReference);
    VU2RID_METHOD(GetAxis);
    VU2RID_METHOD(GetAxisRaw);
    VU2RID_METHOD(GetButton);
    VU2RID_METHOD(GetButtonDown);
    VU2RID_METHOD(GetButtonUp);
    VU2RID_METHOD(SetButtonDown);
    VU2RID_METHOD(SetButtonUp);
    VU2RID_METHOD(SetAxisPositive);
    VU2RID_METHOD(SetAxisNegative);
    VU2RID_METHOD(SetAxisZero);
    VU2RID_METHOD(SetAxis);
    VU2RID_METHOD(get_mousePosition);
    VU2RID_METHOD(SetVirtualMousePositionX);
    VU2RID_METHOD(SetVirtualMousePositionY);
    VU2RID_METHOD(SetVirtualMousePositionZ);
}
