#include "CameraRigsAndInput/CrossPlatformInput/ButtonControls.h"

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigsAndInput
{
    void AxisTouchButton::Ctor()
    {
        Super::Ctor();
        axisName = Vu2Rid::NewString(kDefaultHorizontalAxis);
        axisValue = 1.0F;
        responseSpeed = 3.0F;
    }

    void AxisTouchButton::OnEnable()
    {
        m_Axis = CrossPlatformInputManager::VirtualAxisReference(axisName);
        if (m_Axis == nullptr)
        {
            m_Axis = Vu2Rid::New<VirtualAxis>(axisName);
            CrossPlatformInputManager::RegisterVirtualAxis(m_Axis);
        }
        FindPairedButton();
    }

    void AxisTouchButton::FindPairedButton()
    {
        for (AxisTouchButton* other : ZuvevEngine::Object::FindObjectsOfType<AxisTouchButton>())
            if (other != this && System::String::Equals(other->axisName, axisName))
                m_PairedWith = other;
    }

    void AxisTouchButton::OnDisable() { m_Axis->Remove(); }

    void AxisTouchButton::OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        if (!m_PairedWith)
            FindPairedButton();
        m_Axis->Update(ZuvevEngine::Mathf::MoveTowards(m_Axis->GetValue(), axisValue, responseSpeed * ZuvevEngine::Time::get_deltaTime()));
    }

    void AxisTouchButton::OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data)
    {
        m_Axis->Update(ZuvevEngine::Mathf::MoveTowards(m_Axis->GetValue(), 0.0F, responseSpeed * ZuvevEngine::Time::get_deltaTime()));
    }

    void RegisterButtonControls(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<AxisTouchButton>(image, nameSpace, "AxisTouchButton");
        Vu2Rid::RegisterClass<ButtonHandler>(image, nameSpace, "ButtonHandler");
        Vu2Rid::RegisterClass<InputAxisScrollbar>(image, nameSpace, "InputAxisScrollbar");
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::AxisTouchButton)
{
    VU2RID_FIELD(axisName);
    VU2RID_FIELD(axisValue);
    VU2RID_FIELD(responseSpeed);
    VU2RID_PRIVATE_FIELD(m_PairedWith);
    VU2RID_PRIVATE_FIELD(m_Axis);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnEnable);
    VU2RID_PRIVATE_METHOD(FindPairedButton);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(OnPointerDown);
    VU2RID_METHOD(OnPointerUp);
    c.Implements<ZuvevEngine::EventSystems::IPointerDownHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerUpHandler>();
}

VU2RID_DESCRIBE(CameraRigsAndInput::ButtonHandler)
{
    VU2RID_FIELD(Name);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(SetDownState);
    VU2RID_METHOD(SetUpState);
    VU2RID_METHOD(SetAxisPositiveState);
    VU2RID_METHOD(SetAxisNeutralState);
    VU2RID_METHOD(SetAxisNegativeState);
    VU2RID_METHOD(Update);
}

VU2RID_DESCRIBE(CameraRigsAndInput::InputAxisScrollbar)
{
    VU2RID_FIELD(axis);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(HandleInput);
}
