#pragma once
// A free-look camera on a pivot rig: the rig follows the target's position,
// the look axes of the virtual input turn the rig about y and tilt the pivot
// within [-m_TiltMin, m_TiltMax] (or, with m_VerticalAutoReturn, hold the
// tilt the axis gives, back to level when it is released), optionally eased
// by m_TurnSmoothing. With m_LockCursor the cursor is locked and hidden while
// the camera is enabled. Main thread.

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace CameraRigsAndInput
{
    // The virtual-input axes the free-look camera reads; the engine's input
    // defines both, the mobile input makes them on first use.
    inline constexpr const char kLookHorizontalAxis[] = "Mouse X";
    inline constexpr const char kLookVerticalAxis[] = "Mouse Y";

    class FreeLookCam : public PivotBasedCameraRig
    {
        VU2RID_CLASS(FreeLookCam, PivotBasedCameraRig)
    public:
        float m_MoveSpeed;
        // In [0, 10].
        float m_TurnSpeed;
        float m_TurnSmoothing;
        float m_TiltMax;
        float m_TiltMin;
        bool m_LockCursor;
        bool m_VerticalAutoReturn;

        void Ctor();
        // Without a child camera under a pivot, only the rig turns.
        void Awake() override;
        void Update();
        void OnDisable();
        // Nothing without a target.
        void FollowTarget(float deltaTime) override;

        // Run-time state.
        float m_LookAngle;
        float m_TiltAngle;
        ZuvevEngine::Vector3 m_PivotEulers;
        ZuvevEngine::Quaternion m_PivotTargetRot;
        ZuvevEngine::Quaternion m_TransformTargetRot;

    private:
        void HandleRotationMovement();
        void ApplyCursorLock();

        static System::String* s_HorizontalAxis;
        static System::String* s_VerticalAxis;
    };
}
