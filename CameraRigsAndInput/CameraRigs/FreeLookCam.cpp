#include "CameraRigsAndInput/CameraRigs/FreeLookCam.h"

#include <limits>

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Input/Cursor.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector3;

    System::String* FreeLookCam::s_HorizontalAxis;
    System::String* FreeLookCam::s_VerticalAxis;

    void FreeLookCam::Ctor()
    {
        Super::Ctor();
        m_MoveSpeed = 1.0F;
        m_TurnSpeed = 1.5F;
        m_TurnSmoothing = 0.1F;
        m_TiltMax = 75.0F;
        m_TiltMin = 45.0F;
        m_TransformTargetRot = Quaternion::get_identity();
        m_PivotTargetRot = Quaternion::get_identity();
    }

    void FreeLookCam::ApplyCursorLock()
    {
        ZuvevEngine::Cursor::set_lockState(m_LockCursor ? ZuvevEngine::CursorLockMode::Locked : ZuvevEngine::CursorLockMode::None);
        ZuvevEngine::Cursor::set_visible(!m_LockCursor);
    }

    void FreeLookCam::Awake()
    {
        Super::Awake();
        ApplyCursorLock();
        if (rigPivot)
        {
            m_PivotEulers = rigPivot->get_rotation().get_eulerAngles();
            m_PivotTargetRot = rigPivot->get_localRotation();
        }
        m_TransformTargetRot = get_transform()->get_localRotation();
    }

    void FreeLookCam::Update()
    {
        HandleRotationMovement();
        if (m_LockCursor && ZuvevEngine::Input::GetMouseButtonUp(0))
            ApplyCursorLock();
    }

    void FreeLookCam::OnDisable()
    {
        ZuvevEngine::Cursor::set_lockState(ZuvevEngine::CursorLockMode::None);
        ZuvevEngine::Cursor::set_visible(true);
    }

    void FreeLookCam::FollowTarget(float deltaTime)
    {
        if (!m_Target)
            return;
        ZuvevEngine::Transform* self = get_transform();
        self->set_position(Vector3::Lerp(self->get_position(), m_Target->get_position(), deltaTime * m_MoveSpeed));
    }

    void FreeLookCam::HandleRotationMovement()
    {
        // A paused game does not turn the camera.
        if (ZuvevEngine::Time::get_timeScale() < std::numeric_limits<float>::denorm_min())
            return;
        if (s_HorizontalAxis == nullptr)
        {
            s_HorizontalAxis = Vu2Rid::NewString(kLookHorizontalAxis);
            s_VerticalAxis = Vu2Rid::NewString(kLookVerticalAxis);
        }
        const float x = CrossPlatformInputManager::GetAxis(s_HorizontalAxis);
        const float y = CrossPlatformInputManager::GetAxis(s_VerticalAxis);

        m_LookAngle += x * m_TurnSpeed;
        m_TransformTargetRot = Quaternion::Euler(0.0F, m_LookAngle, 0.0F);
        if (m_VerticalAutoReturn)
            m_TiltAngle = y > 0.0F ? Mathf::Lerp(0.0F, -m_TiltMin, y) : Mathf::Lerp(0.0F, m_TiltMax, -y);
        else
        {
            m_TiltAngle -= y * m_TurnSpeed;
            m_TiltAngle = Mathf::Clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
        }
        m_PivotTargetRot = Quaternion::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

        ZuvevEngine::Transform* self = get_transform();
        if (m_TurnSmoothing > 0.0F)
        {
            const float t = m_TurnSmoothing * ZuvevEngine::Time::get_deltaTime();
            if (rigPivot)
                rigPivot->set_localRotation(Quaternion::Slerp(rigPivot->get_localRotation(), m_PivotTargetRot, t));
            self->set_localRotation(Quaternion::Slerp(self->get_localRotation(), m_TransformTargetRot, t));
        }
        else
        {
            if (rigPivot)
                rigPivot->set_localRotation(m_PivotTargetRot);
            self->set_localRotation(m_TransformTargetRot);
        }
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::FreeLookCam)
{
    VU2RID_FIELD(m_MoveSpeed);
    VU2RID_FIELD(m_TurnSpeed).Attribute<ZuvevEngine::RangeAttribute>(0.0F, 10.0F);
    VU2RID_FIELD(m_TurnSmoothing);
    VU2RID_FIELD(m_TiltMax);
    VU2RID_FIELD(m_TiltMin);
    VU2RID_FIELD(m_LockCursor);
    VU2RID_FIELD(m_VerticalAutoReturn);
    VU2RID_PRIVATE_FIELD(m_LookAngle);
    VU2RID_PRIVATE_FIELD(m_TiltAngle);
    VU2RID_PRIVATE_FIELD(m_PivotEulers);
    VU2RID_PRIVATE_FIELD(m_PivotTargetRot);
    VU2RID_PRIVATE_FIELD(m_TransformTargetRot);
    VU2RID_STATIC_FIELD(s_HorizontalAxis);
    VU2RID_STATIC_FIELD(s_VerticalAxis);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Awake);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnDisable);
    VU2RID_VIRTUAL(FollowTarget);
}
