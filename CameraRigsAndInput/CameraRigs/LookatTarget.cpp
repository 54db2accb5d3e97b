#include "CameraRigsAndInput/CameraRigs/LookatTarget.h"

#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector3;

    void LookatTarget::Ctor()
    {
        Super::Ctor();
        m_FollowSpeed = 1.0F;
    }

    void LookatTarget::Start()
    {
        Super::Start();
        m_OriginalRotation = get_transform()->get_localRotation();
    }

    void LookatTarget::FollowTarget(float)
    {
        if (!m_Target)
            return;
        ZuvevEngine::Transform* self = get_transform();
        self->set_localRotation(m_OriginalRotation);

        Vector3 localTarget = self->InverseTransformPoint(m_Target->get_position());
        float yAngle = Mathf::Atan2(localTarget.x, localTarget.z) * kRadToDeg;
        yAngle = Mathf::Clamp(yAngle, -m_RotationRange.y * 0.5F, m_RotationRange.y * 0.5F);
        self->set_localRotation(m_OriginalRotation * Quaternion::Euler(0.0F, yAngle, 0.0F));

        localTarget = self->InverseTransformPoint(m_Target->get_position());
        float xAngle = Mathf::Atan2(localTarget.y, localTarget.z) * kRadToDeg;
        xAngle = Mathf::Clamp(xAngle, -m_RotationRange.x * 0.5F, m_RotationRange.x * 0.5F);

        const Vector3 targetAngles(m_FollowAngles.x + Mathf::DeltaAngle(m_FollowAngles.x, xAngle),
                                   m_FollowAngles.y + Mathf::DeltaAngle(m_FollowAngles.y, yAngle), 0.0F);
        m_FollowAngles = Vector3::SmoothDamp(m_FollowAngles, targetAngles, m_FollowVelocity, m_FollowSpeed);
        self->set_localRotation(m_OriginalRotation * Quaternion::Euler(-m_FollowAngles.x, m_FollowAngles.y, 0.0F));
    }

    void HandHeldCam::Ctor()
    {
        Super::Ctor();
        m_SwaySpeed = 0.5F;
        m_BaseSwayAmount = 0.5F;
        m_TrackingSwayAmount = 0.5F;
    }

    void HandHeldCam::FollowTarget(float deltaTime)
    {
        if (!m_Target)
            return;
        Super::FollowTarget(deltaTime);
        const float t = ZuvevEngine::Time::get_time() * m_SwaySpeed;
        const float p = Mathf::PerlinNoise(0.0F, t) - 0.5F;
        const float q = Mathf::PerlinNoise(0.0F, t + 100.0F) - 0.5F;
        const float a = p * m_BaseSwayAmount - (p + m_TrackingBias) * (m_TrackingSwayAmount * m_FollowVelocity.x);
        const float b = q * m_BaseSwayAmount + (q + m_TrackingBias) * (m_TrackingSwayAmount * m_FollowVelocity.y);
        get_transform()->Rotate(a, b, 0.0F);
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::LookatTarget)
{
    VU2RID_FIELD(m_RotationRange);
    VU2RID_FIELD(m_FollowSpeed);
    VU2RID_PRIVATE_FIELD(m_FollowAngles);
    VU2RID_PRIVATE_FIELD(m_OriginalRotation);
    VU2RID_PRIVATE_FIELD(m_FollowVelocity);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Start);
    VU2RID_VIRTUAL(FollowTarget);
}

VU2RID_DESCRIBE(CameraRigsAndInput::HandHeldCam)
{
    VU2RID_FIELD(m_SwaySpeed);
    VU2RID_FIELD(m_BaseSwayAmount);
    VU2RID_FIELD(m_TrackingSwayAmount);
    VU2RID_FIELD(m_TrackingBias).Attribute<ZuvevEngine::RangeAttribute>(-1.0F, 1.0F);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(FollowTarget);
}

namespace CameraRigsAndInput
{
    void RegisterLookatTargetClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<LookatTarget>(image, nameSpace, "LookatTarget");
        Vu2Rid::RegisterClass<HandHeldCam>(image, nameSpace, "HandHeldCam");
    }
}
