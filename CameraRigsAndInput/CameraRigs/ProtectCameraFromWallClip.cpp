#include "CameraRigsAndInput/CameraRigs/ProtectCameraFromWallClip.h"

#include <limits>

#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace CameraRigsAndInput
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::RaycastHit;
    using ZuvevEngine::Vector3;

    int32_t ProtectCameraFromWallClip::RayHitComparer::Compare(const RaycastHit& x, const RaycastHit& y)
    {
        return x.get_distance() < y.get_distance() ? -1 : x.get_distance() > y.get_distance() ? 1 : 0;
    }

    int32_t ProtectCameraFromWallClip::RayHitComparer::Compare(System::Object* x, System::Object* y)
    {
        return Compare(Vu2Rid::Unbox<RaycastHit>(x), Vu2Rid::Unbox<RaycastHit>(y));
    }

    void ProtectCameraFromWallClip::Ctor()
    {
        Super::Ctor();
        clipMoveTime = 0.05F;
        returnTime = 0.4F;
        sphereCastRadius = 0.1F;
        closestDistance = 0.5F;
        dontClipTag = AbstractTargetFollower::PlayerTag();
    }

    void ProtectCameraFromWallClip::Start()
    {
        m_Cam = FirstChildCamera(this);
        m_Pivot = m_Cam ? m_Cam->get_parent() : nullptr;
        m_OriginalDist = m_Cam ? Vector3::Magnitude(m_Cam->get_localPosition()) : 0.0F;
        m_CurrentDist = m_OriginalDist;
        m_RayHitComparer = Vu2Rid::New<RayHitComparer>();
    }

    bool ProtectCameraFromWallClip::Blocks(ZuvevEngine::Collider* collider)
    {
        if (collider->get_isTrigger())
            return false;
        ZuvevEngine::Rigidbody* body = collider->get_attachedRigidbody();
        return !(ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody>(body) && body->CompareTag(dontClipTag));
    }

    void ProtectCameraFromWallClip::LateUpdate()
    {
        if (!m_Cam || !m_Pivot)
            return;
        float targetDist = m_OriginalDist;
        const Vector3 pivotForward = m_Pivot->get_forward();
        m_Ray.set_origin(m_Pivot->get_position() + pivotForward * sphereCastRadius);
        m_Ray.set_direction(-pivotForward);

        // Something solid already inside the sphere at the origin: a sphere
        // cast from there would start inside it, so cast a ray from beyond.
        bool initialIntersect = false;
        for (ZuvevEngine::Collider* collider : ZuvevEngine::Physics::OverlapSphere(m_Ray.get_origin(), sphereCastRadius))
        {
            if (Blocks(collider))
            {
                initialIntersect = true;
                break;
            }
        }
        if (initialIntersect)
        {
            m_Ray.set_origin(m_Ray.get_origin() + pivotForward * sphereCastRadius);
            m_Hits = ZuvevEngine::Physics::RaycastAll(m_Ray, m_OriginalDist - sphereCastRadius);
        }
        else
            m_Hits = ZuvevEngine::Physics::SphereCastAll(m_Ray, sphereCastRadius, m_OriginalDist + sphereCastRadius);

        RayHitComparer* comparer = m_RayHitComparer;
        Vu2Rid::Sort(m_Hits, [comparer](const RaycastHit& x, const RaycastHit& y) { return comparer->Compare(x, y); });

        bool hitSomething = false;
        float nearest = std::numeric_limits<float>::infinity();
        for (const RaycastHit& hit : m_Hits)
        {
            if (hit.get_distance() < nearest && Blocks(hit.get_collider()))
            {
                nearest = hit.get_distance();
                targetDist = -m_Pivot->InverseTransformPoint(hit.get_point()).z;
                hitSomething = true;
            }
        }
        if (hitSomething)
            ZuvevEngine::Debug::DrawRay(m_Ray.get_origin(), -pivotForward * (targetDist + sphereCastRadius), ZuvevEngine::Color::get_red());
        m_Protecting = hitSomething;

        m_CurrentDist = Mathf::SmoothDamp(m_CurrentDist, targetDist, m_MoveVelocity, m_CurrentDist > targetDist ? clipMoveTime : returnTime);
        m_CurrentDist = Mathf::Clamp(m_CurrentDist, closestDistance, m_OriginalDist);
        m_Cam->set_localPosition(-Vector3::get_forward() * m_CurrentDist);
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::ProtectCameraFromWallClip::RayHitComparer)
{
    c.NestedIn<CameraRigsAndInput::ProtectCameraFromWallClip>();
    c.Method<static_cast<int32_t (Self::*)(System::Object*, System::Object*)>(&Self::Compare)>("Compare");
}

VU2RID_DESCRIBE(CameraRigsAndInput::ProtectCameraFromWallClip)
{
    VU2RID_FIELD(clipMoveTime);
    VU2RID_FIELD(returnTime);
    VU2RID_FIELD(sphereCastRadius);
    VU2RID_FIELD(closestDistance);
    VU2RID_FIELD(dontClipTag);
    VU2RID_PRIVATE_FIELD(m_Cam);
    VU2RID_PRIVATE_FIELD(m_Pivot);
    VU2RID_PRIVATE_FIELD(m_OriginalDist);
    VU2RID_PRIVATE_FIELD(m_MoveVelocity);
    VU2RID_PRIVATE_FIELD(m_CurrentDist);
    VU2RID_PRIVATE_FIELD(m_Ray);
    VU2RID_PRIVATE_FIELD(m_Hits);
    VU2RID_PRIVATE_FIELD(m_RayHitComparer);
    VU2RID_PRIVATE_FIELD(m_Protecting);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(get_protecting);
}

namespace CameraRigsAndInput
{
    void RegisterWallClipClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ProtectCameraFromWallClip>(image, nameSpace, "ProtectCameraFromWallClip");
        Vu2Rid::RegisterClass<ProtectCameraFromWallClip::RayHitComparer>(image, nameSpace, "RayHitComparer");
    }
}
