#include "CameraRigsAndInput/CameraRigs/TargetFieldOfView.h"

#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::Vector3;

    namespace
    {
        bool IsEffectRenderer(ZuvevEngine::Renderer* renderer)
        {
            return Vu2Rid::Is<ZuvevEngine::TrailRenderer>(renderer) || Vu2Rid::Is<ZuvevEngine::ParticleRenderer>(renderer) ||
                   Vu2Rid::Is<ZuvevEngine::ParticleSystemRenderer>(renderer);
        }
    }

    void TargetFieldOfView::Ctor()
    {
        Super::Ctor();
        m_FovAdjustTime = 1.0F;
        m_ZoomAmountMultiplier = 2.0F;
    }

    void TargetFieldOfView::Start()
    {
        Super::Start();
        m_BoundSize = MaxBoundsExtent(m_Target.Get());
        m_Cam = GetComponentInChildren<ZuvevEngine::Camera>();
    }

    void TargetFieldOfView::FollowTarget(float)
    {
        if (!m_Target || !m_Cam)
            return;
        const float distance = Vector3::Magnitude(m_Target->get_position() - get_transform()->get_position());
        const float requiredFov = Mathf::Atan2(m_BoundSize, distance) * kRadToDeg * m_ZoomAmountMultiplier;
        m_Cam->set_fieldOfView(Mathf::SmoothDamp(m_Cam->get_fieldOfView(), requiredFov, m_FovAdjustVelocity, m_FovAdjustTime));
    }

    void TargetFieldOfView::SetTarget(ZuvevEngine::Transform* newTransform)
    {
        Super::SetTarget(newTransform);
        m_BoundSize = MaxBoundsExtent(newTransform);
    }

    float TargetFieldOfView::MaxBoundsExtent(ZuvevEngine::Transform* transform)
    {
        if (!ZuvevEngine::ObjectRef<ZuvevEngine::Transform>(transform))
            return 0.0F;
        ZuvevEngine::Bounds bounds(Vector3::get_zero(), Vector3::get_zero());
        bool any = false;
        for (ZuvevEngine::Renderer* renderer : transform->GetComponentsInChildren<ZuvevEngine::Renderer>())
        {
            if (IsEffectRenderer(renderer))
                continue;
            if (!any)
                bounds = renderer->get_bounds();
            else
                bounds.Encapsulate(renderer->get_bounds());
            any = true;
        }
        const Vector3 extents = bounds.get_extents();
        return Mathf::Max(Mathf::Max(extents.x, extents.y), extents.z);
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::TargetFieldOfView)
{
    VU2RID_FIELD(m_FovAdjustTime);
    VU2RID_FIELD(m_ZoomAmountMultiplier);
    VU2RID_PRIVATE_FIELD(m_BoundSize);
    VU2RID_PRIVATE_FIELD(m_FovAdjustVelocity);
    VU2RID_PRIVATE_FIELD(m_Cam);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Start);
    VU2RID_VIRTUAL(FollowTarget);
    VU2RID_VIRTUAL(SetTarget);
    VU2RID_METHOD(MaxBoundsExtent);
}
