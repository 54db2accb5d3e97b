#pragma once
// Fits the child camera's field of view to the target: the angle its largest
// bounds extent fills at its distance, times a zoom factor, reached by a
// smooth-damp over m_FovAdjustTime. Trail and particle renderers never count
// toward the bounds. Main thread.

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "EngineScriptingAPI/Camera/Camera.h"

namespace CameraRigsAndInput
{
    class TargetFieldOfView : public AbstractTargetFollower
    {
        VU2RID_CLASS(TargetFieldOfView, AbstractTargetFollower)
    public:
        float m_FovAdjustTime;
        float m_ZoomAmountMultiplier;

        void Ctor();
        void Start() override;
        // Nothing without a target or a child camera.
        void FollowTarget(float deltaTime) override;
        // Stores the target and measures it again.
        void SetTarget(ZuvevEngine::Transform* newTransform) override;

        // The largest extent of the joined world bounds of the renderers on
        // and under transform, trail and particle renderers left out; 0 with
        // none, or for a null transform.
        static float MaxBoundsExtent(ZuvevEngine::Transform* transform);

        // Run-time state.
        float m_BoundSize;
        float m_FovAdjustVelocity;
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> m_Cam;
    };
}
