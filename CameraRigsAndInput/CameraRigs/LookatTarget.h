#pragma once
// LookatTarget turns its object toward the target within a rotation range
// (degrees, pitch in x and yaw in y, each clamped to ± half), easing the
// angles with a smooth-damp; HandHeldCam adds a Perlin-noise sway on top,
// more of it the faster the camera is turning. Main thread.

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace CameraRigsAndInput
{
    class LookatTarget : public AbstractTargetFollower
    {
        VU2RID_CLASS(LookatTarget, AbstractTargetFollower)
    public:
        ZuvevEngine::Vector2 m_RotationRange;
        float m_FollowSpeed;

        void Ctor();
        void Start() override;
        // Nothing without a target.
        void FollowTarget(float deltaTime) override;

        // Run-time state.
        ZuvevEngine::Vector3 m_FollowAngles;
        ZuvevEngine::Quaternion m_OriginalRotation;
        // Degrees a second of the eased angles, which the sway reads.
        ZuvevEngine::Vector3 m_FollowVelocity;
    };

    class HandHeldCam : public LookatTarget
    {
        VU2RID_CLASS(HandHeldCam, LookatTarget)
    public:
        float m_SwaySpeed;
        float m_BaseSwayAmount;
        float m_TrackingSwayAmount;
        // In [-1, 1].
        float m_TrackingBias;

        void Ctor();
        void FollowTarget(float deltaTime) override;
    };

    void RegisterLookatTargetClasses(Vu2RidImage* image, const char* nameSpace);
}
