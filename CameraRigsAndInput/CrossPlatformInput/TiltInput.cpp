#include "CameraRigsAndInput/CrossPlatformInput/TiltInput.h"

#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Screen.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;

    constexpr float kRadiansToDegrees = 57.29578F;

    void AxisMapping::Ctor() { axisName = Vu2Rid::NewString(kDefaultHorizontalAxis); }

    void TiltInput::Ctor()
    {
        Super::Ctor();
        mapping = Vu2Rid::New<AxisMapping>();
        fullTiltAngle = 25.0F;
    }

    void TiltInput::OnEnable()
    {
        if (mapping->type != AxisMappingType::NamedAxis)
            return;
        m_SteerAxis = Vu2Rid::New<VirtualAxis>(mapping->axisName);
        CrossPlatformInputManager::RegisterVirtualAxis(m_SteerAxis);
    }

    void TiltInput::Update()
    {
        float angle = 0.0F;
        const ZuvevEngine::Vector3 acceleration = ZuvevEngine::Input::get_acceleration();
        if (acceleration != ZuvevEngine::Vector3::get_zero())
        {
            const float across = tiltAroundAxis == TiltAxis::ForwardAxis ? acceleration.x : acceleration.z;
            angle = Mathf::Atan2(across, -acceleration.y) * kRadiansToDegrees + centreAngleOffset;
        }
        const float value = Mathf::InverseLerp(-fullTiltAngle, fullTiltAngle, angle) * 2.0F - 1.0F;
        const float mouse = value * static_cast<float>(ZuvevEngine::Screen::get_width());
        switch (mapping->type)
        {
            case AxisMappingType::NamedAxis: m_SteerAxis->Update(value); break;
            case AxisMappingType::MousePositionX: CrossPlatformInputManager::SetVirtualMousePositionX(mouse); break;
            case AxisMappingType::MousePositionY: CrossPlatformInputManager::SetVirtualMousePositionY(mouse); break;
            case AxisMappingType::MousePositionZ: CrossPlatformInputManager::SetVirtualMousePositionZ(mouse); break;
        }
    }

    // Only a named-axis mapping made an axis.
    void TiltInput::OnDisable()
    {
        if (m_SteerAxis != nullptr)
            m_SteerAxis->Remove();
    }

    void MobileControlRig::Start()
    {
        if (ZuvevEngine::Object::FindObjectOfType<ZuvevEngine::EventSystems::EventSystem>() != nullptr)
            return;
        ZuvevEngine::GameObject* eventSystem = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(kEventSystemName));
        eventSystem->AddComponent<ZuvevEngine::EventSystems::EventSystem>();
        eventSystem->AddComponent<ZuvevEngine::EventSystems::StandaloneInputModule>();
    }

    void MobileControlRig::CheckEnableControlRig()
    {
        ZuvevEngine::Transform* transform = get_transform();
        const int32_t count = transform->get_childCount();
        for (int32_t i = 0; i < count; ++i)
            transform->GetChild(i)->get_gameObject()->SetActive(true);
    }

    void RegisterTiltAndRig(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<AxisMappingType>(image, nameSpace, "AxisMappingType",
                                              {{"NamedAxis", AxisMappingType::NamedAxis}, {"MousePositionX", AxisMappingType::MousePositionX},
                                               {"MousePositionY", AxisMappingType::MousePositionY},
                                               {"MousePositionZ", AxisMappingType::MousePositionZ}});
        Vu2Rid::RegisterClass<AxisMapping>(image, nameSpace, "AxisMapping");
        Vu2Rid::RegisterEnum<TiltAxis>(image, nameSpace, "TiltAxis",
                                       {{"ForwardAxis", TiltAxis::ForwardAxis}, {"SidewaysAxis", TiltAxis::SidewaysAxis}});
        Vu2Rid::RegisterClass<TiltInput>(image, nameSpace, "TiltInput");
        Vu2Rid::RegisterClass<MobileControlRig>(image, nameSpace, "MobileControlRig");
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::AxisMapping)
{
    VU2RID_FIELD(type);
    VU2RID_FIELD(axisName);
    VU2RID_CONSTRUCTOR(Ctor);
}

VU2RID_DESCRIBE(CameraRigsAndInput::TiltInput)
{
    VU2RID_FIELD(mapping);
    VU2RID_FIELD(tiltAroundAxis);
    VU2RID_FIELD(fullTiltAngle);
    VU2RID_FIELD(centreAngleOffset);
    VU2RID_PRIVATE_FIELD(m_SteerAxis);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnDisable);
}

VU2RID_DESCRIBE(CameraRigsAndInput::MobileControlRig)
{
    VU2RID_METHOD(OnEnable);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(CheckEnableControlRig);
}
