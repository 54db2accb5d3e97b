#include "CameraRigsAndInput/CrossPlatformInput/VirtualAxis.h"

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigsAndInput
{
    void VirtualAxis::Ctor(System::String* axisName)
    {
        name = axisName;
        matchWithInputManager = true;
    }

    void VirtualAxis::Remove() { CrossPlatformInputManager::UnRegisterVirtualAxis(name); }

    void VirtualButton::Ctor(System::String* buttonName)
    {
        name = buttonName;
        matchWithInputManager = true;
        m_LastPressedFrame = kNoFrame;
        m_ReleasedFrame = kNoFrame;
    }

    void VirtualButton::Pressed()
    {
        if (m_Pressed)
            return;
        m_Pressed = true;
        m_LastPressedFrame = ZuvevEngine::Time::get_frameCount();
    }

    void VirtualButton::Released()
    {
        m_Pressed = false;
        m_ReleasedFrame = ZuvevEngine::Time::get_frameCount();
    }

    void VirtualButton::Remove() { CrossPlatformInputManager::UnRegisterVirtualButton(name); }

    bool VirtualButton::GetButtonDown() { return ZuvevEngine::Time::get_frameCount() == m_LastPressedFrame + 1; }
    bool VirtualButton::GetButtonUp() { return ZuvevEngine::Time::get_frameCount() == m_ReleasedFrame + 1; }
}

VU2RID_DESCRIBE(CameraRigsAndInput::VirtualAxis)
{
    VU2RID_FIELD(name);
    VU2RID_FIELD(matchWithInputManager);
    VU2RID_PRIVATE_FIELD(m_Value);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Remove);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(GetValue);
    VU2RID_METHOD(GetValueRaw);
}

VU2RID_DESCRIBE(CameraRigsAndInput::VirtualButton)
{
    VU2RID_FIELD(name);
    VU2RID_FIELD(matchWithInputManager);
    VU2RID_PRIVATE_FIELD(m_LastPressedFrame);
    VU2RID_PRIVATE_FIELD(m_ReleasedFrame);
    VU2RID_PRIVATE_FIELD(m_Pressed);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Pressed);
    VU2RID_METHOD(Released);
    VU2RID_METHOD(Remove);
    VU2RID_METHOD(GetButton);
    VU2RID_METHOD(GetButtonDown);
    VU2RID_METHOD(GetButtonUp);
}
