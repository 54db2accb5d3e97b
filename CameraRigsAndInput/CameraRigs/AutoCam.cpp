#include "CameraRigsAndInput/CameraRigs/AutoCam.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Quaternion.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector3;

    void AutoCam::Ctor()
    {
        Super::Ctor();
        m_MoveSpeed = 3.0F;
        m_TurnSpeed = 1.0F;
        m_RollSpeed = 0.2F;
        m_FollowTilt = true;
        m_SpinTurnLimit = 90.0F;
        m_TargetVelocityLowerLimit = 4.0F;
        m_SmoothTurnTime = 0.2F;
        m_RollUp = Vector3::get_up();
    }

    void AutoCam::FollowTarget(float deltaTime)
    {
        if (!(deltaTime > 0.0F) || !m_Target)
            return;
        Vector3 targetForward = m_Target->get_forward();
        Vector3 targetUp = m_Target->get_up();
        ZuvevEngine::Transform* self = get_transform();

        if (m_FollowVelocity && ZuvevEngine::Application::get_isPlaying())
        {
            // A target without a body has no velocity to follow: it keeps its forward.
            if (followedBody)
            {
                const Vector3 velocity = followedBody->get_velocity();
                if (Vector3::Magnitude(velocity) > m_TargetVelocityLowerLimit)
                    targetForward = Vector3::Normalize(velocity);
            }
            targetUp = Vector3::get_up();
            m_CurrentTurnAmount = Mathf::SmoothDamp(m_CurrentTurnAmount, 1.0F, m_TurnSpeedVelocityChange, m_SmoothTurnTime);
        }
        else
        {
            const float currentFlatAngle = Mathf::Atan2(targetForward.x, targetForward.z) * kRadToDeg;
            if (m_SpinTurnLimit > 0.0F)
            {
                const float targetSpinSpeed = Mathf::Abs(Mathf::DeltaAngle(m_LastFlatAngle, currentFlatAngle)) / deltaTime;
                const float desiredTurnAmount = Mathf::InverseLerp(m_SpinTurnLimit, m_SpinTurnLimit * 0.75F, targetSpinSpeed);
                const float turnReactSpeed = m_CurrentTurnAmount > desiredTurnAmount ? 0.1F : 1.0F;
                if (ZuvevEngine::Application::get_isPlaying())
                    m_CurrentTurnAmount = Mathf::SmoothDamp(m_CurrentTurnAmount, desiredTurnAmount, m_TurnSpeedVelocityChange, turnReactSpeed);
                else
                    m_CurrentTurnAmount = desiredTurnAmount;
            }
            else
                m_CurrentTurnAmount = 1.0F;
            m_LastFlatAngle = currentFlatAngle;
        }

        self->set_position(Vector3::Lerp(self->get_position(), m_Target->get_position(), deltaTime * m_MoveSpeed));

        if (!m_FollowTilt)
        {
            targetForward.y = 0.0F;
            // Near zero is a target looking straight up or down, whose level
            // heading is rounding noise: the rig keeps its own. The bound is
            // the one below which the engine normalises to zero.
            if (!(Vector3::Magnitude(targetForward) > 1e-5F))
                targetForward = self->get_forward();
        }
        // The look rotation takes the roll-up of before this frame's update.
        const Quaternion rollRotation = Quaternion::LookRotation(targetForward, m_RollUp);
        m_RollUp = m_RollSpeed > 0.0F ? Vector3::Slerp(m_RollUp, targetUp, m_RollSpeed * deltaTime) : Vector3::get_up();
        self->set_rotation(Quaternion::Lerp(self->get_rotation(), rollRotation, m_TurnSpeed * m_CurrentTurnAmount * deltaTime));
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::AutoCam)
{
    VU2RID_FIELD(m_MoveSpeed);
    VU2RID_FIELD(m_TurnSpeed);
    VU2RID_FIELD(m_RollSpeed);
    VU2RID_FIELD(m_FollowVelocity);
    VU2RID_FIELD(m_FollowTilt);
    VU2RID_FIELD(m_SpinTurnLimit);
    VU2RID_FIELD(m_TargetVelocityLowerLimit);
    VU2RID_FIELD(m_SmoothTurnTime);
    VU2RID_PRIVATE_FIELD(m_LastFlatAngle);
    VU2RID_PRIVATE_FIELD(m_CurrentTurnAmount);
    VU2RID_PRIVATE_FIELD(m_TurnSpeedVelocityChange);
    VU2RID_PRIVATE_FIELD(m_RollUp);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(FollowTarget);
}
