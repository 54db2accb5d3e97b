#pragma once
// A chase camera on a pivot rig: it moves toward the target, turns toward
// the target's forward (or, with m_FollowVelocity, its body's direction of
// travel above a lower speed), turns less while the target spins faster than
// the spin limit, and rolls toward the target's up. Main thread.

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace CameraRigsAndInput
{
    class AutoCam : public PivotBasedCameraRig
    {
        VU2RID_CLASS(AutoCam, PivotBasedCameraRig)
    public:
        float m_MoveSpeed;
        float m_TurnSpeed;
        float m_RollSpeed;
        bool m_FollowVelocity;
        bool m_FollowTilt;
        // Degrees a second.
        float m_SpinTurnLimit;
        float m_TargetVelocityLowerLimit;
        float m_SmoothTurnTime;

        void Ctor();
        // Nothing for deltaTime <= 0 or without a target.
        void FollowTarget(float deltaTime) override;

        // Run-time state.
        float m_LastFlatAngle;
        float m_CurrentTurnAmount;
        float m_TurnSpeedVelocityChange;
        ZuvevEngine::Vector3 m_RollUp;
    };
}
