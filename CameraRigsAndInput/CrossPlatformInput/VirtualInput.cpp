#include "CameraRigsAndInput/CrossPlatformInput/VirtualInput.h"

#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Logging/Debug.h"

namespace CameraRigsAndInput
{
    using System::String;

    void VirtualInput::Ctor()
    {
        m_VirtualAxes = AxisMap::New();
        m_VirtualButtons = ButtonMap::New();
    }

    void VirtualInput::RegisterVirtualAxis(VirtualAxis* axis)
    {
        if (m_VirtualAxes->ContainsKey(axis->name))
        {
            ZuvevEngine::Debug::LogError(String::Concat(Vu2Rid::NewString("There is already a virtual axis named "), axis->name,
                                                        Vu2Rid::NewString(" registered.")));
            return;
        }
        m_VirtualAxes->Add(axis->name, axis);
    }

    void VirtualInput::RegisterVirtualButton(VirtualButton* button)
    {
        if (m_VirtualButtons->ContainsKey(button->name))
        {
            ZuvevEngine::Debug::LogError(String::Concat(Vu2Rid::NewString("There is already a virtual button named "), button->name,
                                                        Vu2Rid::NewString(" registered.")));
            return;
        }
        m_VirtualButtons->Add(button->name, button);
    }

    VirtualAxis* VirtualInput::VirtualAxisReference(String* name)
    {
        VirtualAxis* axis = nullptr;
        m_VirtualAxes->TryGetValue(name, axis);
        return axis;
    }

    // A name seen for the first time is registered with this input itself,
    // whichever input is active, so that the read that follows finds it.
    VirtualAxis* MobileInput::AxisNamed(String* name)
    {
        VirtualAxis* axis = nullptr;
        if (!m_VirtualAxes->TryGetValue(name, axis))
        {
            axis = Vu2Rid::New<VirtualAxis>(name);
            m_VirtualAxes->Add(name, axis);
        }
        return axis;
    }

    VirtualButton* MobileInput::ButtonNamed(String* name)
    {
        VirtualButton* button = nullptr;
        if (!m_VirtualButtons->TryGetValue(name, button))
        {
            button = Vu2Rid::New<VirtualButton>(name);
            m_VirtualButtons->Add(name, button);
        }
        return button;
    }

    float MobileInput::GetAxis(String* name, bool raw) { return raw ? AxisNamed(name)->GetValueRaw() : AxisNamed(name)->GetValue(); }
    bool MobileInput::GetButton(String* name) { return ButtonNamed(name)->GetButton(); }
    bool MobileInput::GetButtonDown(String* name) { return ButtonNamed(name)->GetButtonDown(); }
    bool MobileInput::GetButtonUp(String* name) { return ButtonNamed(name)->GetButtonUp(); }
    void MobileInput::SetButtonDown(String* name) { ButtonNamed(name)->Pressed(); }
    void MobileInput::SetButtonUp(String* name) { ButtonNamed(name)->Released(); }
    void MobileInput::SetAxisPositive(String* name) { AxisNamed(name)->Update(1.0F); }
    void MobileInput::SetAxisNegative(String* name) { AxisNamed(name)->Update(-1.0F); }
    void MobileInput::SetAxisZero(String* name) { AxisNamed(name)->Update(0.0F); }
    void MobileInput::SetAxis(String* name, float value) { AxisNamed(name)->Update(value); }

    namespace
    {
        [[noreturn]] void RaiseNotSettable() { Vu2Rid::RaiseException("System", "Exception", StandaloneInput::kSetterMessage); }
    }

    float StandaloneInput::GetAxis(String* name, bool raw) { return raw ? ZuvevEngine::Input::GetAxisRaw(name) : ZuvevEngine::Input::GetAxis(name); }
    bool StandaloneInput::GetButton(String* name) { return ZuvevEngine::Input::GetButton(name); }
    bool StandaloneInput::GetButtonDown(String* name) { return ZuvevEngine::Input::GetButtonDown(name); }
    bool StandaloneInput::GetButtonUp(String* name) { return ZuvevEngine::Input::GetButtonUp(name); }
    void StandaloneInput::SetButtonDown(String*) { RaiseNotSettable(); }
    void StandaloneInput::SetButtonUp(String*) { RaiseNotSettable(); }
    void StandaloneInput::SetAxisPositive(String*) { RaiseNotSettable(); }
    void StandaloneInput::SetAxisNegative(String*) { RaiseNotSettable(); }
    void StandaloneInput::SetAxisZero(String*) { RaiseNotSettable(); }
    void StandaloneInput::SetAxis(String*, float) { RaiseNotSettable(); }
    ZuvevEngine::Vector3 StandaloneInput::MousePosition() { return ZuvevEngine::Input::get_mousePosition(); }

    void RegisterVirtualInputClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterGenericInstance<VirtualInput::AxisMap>(Vu2Rid::DictionaryDefinition(),
                                                               {Vu2Rid::ClassOf<String>(), Vu2Rid::ClassOf<VirtualAxis>()});
        Vu2Rid::RegisterGenericInstance<VirtualInput::ButtonMap>(Vu2Rid::DictionaryDefinition(),
                                                                 {Vu2Rid::ClassOf<String>(), Vu2Rid::ClassOf<VirtualButton>()});
        Vu2Rid::RegisterClass<VirtualInput>(image, nameSpace, "VirtualInput");
        Vu2Rid::RegisterClass<MobileInput>(image, nameSpace, "MobileInput");
        Vu2Rid::RegisterClass<StandaloneInput>(image, nameSpace, "StandaloneInput");
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::VirtualInput)
{
    VU2RID_PRIVATE_FIELD(m_VirtualAxes);
    VU2RID_PRIVATE_FIELD(m_VirtualButtons);
    VU2RID_FIELD(virtualMousePosition);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(AxisExists);
    VU2RID_METHOD(ButtonExists);
    VU2RID_METHOD(RegisterVirtualAxis);
    VU2RID_METHOD(RegisterVirtualButton);
    VU2RID_METHOD(UnRegisterVirtualAxis);
    VU2RID_METHOD(UnRegisterVirtualButton);
    VU2RID_METHOD(VirtualAxisReference);
    VU2RID_METHOD(SetVirtualMousePositionX);
    VU2RID_METHOD(SetVirtualMousePositionY);
    VU2RID_METHOD(SetVirtualMousePositionZ);
    VU2RID_VIRTUAL(GetAxis);
    VU2RID_VIRTUAL(GetButton);
    VU2RID_VIRTUAL(GetButtonDown);
    VU2RID_VIRTUAL(GetButtonUp);
    VU2RID_VIRTUAL(SetButtonDown);
    VU2RID_VIRTUAL(SetButtonUp);
    VU2RID_VIRTUAL(SetAxisPositive);
    VU2RID_VIRTUAL(SetAxisNegative);
    VU2RID_VIRTUAL(SetAxisZero);
    VU2RID_VIRTUAL(SetAxis);
    VU2RID_VIRTUAL(MousePosition);
}

VU2RID_DESCRIBE(CameraRigsAndInput::MobileInput) {}

VU2RID_DESCRIBE(CameraRigsAndInput::StandaloneInput) {}
