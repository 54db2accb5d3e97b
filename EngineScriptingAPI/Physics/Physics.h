#pragma once
// ZuvevEngine.Physics, the 3D queries, and ZuvevEngine.RaycastHit, the
// record of one hit. Queries never raise: degenerate input (a direction not
// longer than 1e-5) hits nothing. The shorter overloads pass layer mask -5
// (every layer but "Ignore Raycast") and trigger interaction 0 (the physics
// settings decide); OverlapSphere considers every layer (-1).

#include "EngineScriptingAPI/Math/Ray.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"

namespace ZuvevEngine
{
    // Whether a query reports trigger colliders.
    enum class QueryTriggerInteraction : int32_t
    {
        UseGlobal = 0,
        Ignore = 1,
        Collide = 2,
    };

    struct RaycastHit
    {
        VU2RID_STRUCT(RaycastHit);
        Vector3 m_Point;
        Vector3 m_Normal;
        // The hit triangle of a mesh collider.
        uint32_t m_FaceID;
        float m_Distance;
        // Of the hit in that triangle.
        Vector2 m_UV;
        ObjectRef<Collider> m_Collider;

        Vector3 get_point() const { return m_Point; }
        Vector3 get_normal() const { return m_Normal; }
        float get_distance() const { return m_Distance; }
        Collider* get_collider() const { return m_Collider.Get(); }
        // Null without a live collider, else the collider's body (or null).
        Rigidbody* get_rigidbody() const;
        // The body's transform while the body is live, else the collider's
        // while it is live, else null.
        Transform* get_transform() const;
    };

    class Physics : public System::Object
    {
        VU2RID_CLASS(Physics, System::Object)
    public:
        static constexpr int32_t kDefaultRaycastLayers = -5;
        static constexpr int32_t kAllLayers = -1;

        static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                            QueryTriggerInteraction queryTriggerInteraction);
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
        {
            return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
        }
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
        {
            return Raycast(ray, hitInfo, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
        }
        static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance)
        {
            return Raycast(ray, hitInfo, maxDistance, kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal);
        }

        static Vu2Rid::ArrayOf<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                                      QueryTriggerInteraction queryTriggerInteraction);
        static Vu2Rid::ArrayOf<RaycastHit> RaycastAll(Ray ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
        {
            return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
        }
        static Vu2Rid::ArrayOf<RaycastHit> RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
        {
            return RaycastAll(ray, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
        }
        static Vu2Rid::ArrayOf<RaycastHit> RaycastAll(Ray ray, float maxDistance)
        {
            return RaycastAll(ray, maxDistance, kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal);
        }

        static Vu2Rid::ArrayOf<RaycastHit> CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                                                          int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
        // A sphere is a capsule whose two end points are equal.
        static Vu2Rid::ArrayOf<RaycastHit> SphereCastAll(Ray ray, float radius, float maxDistance, int32_t layerMask,
                                                         QueryTriggerInteraction queryTriggerInteraction)
        {
            return CapsuleCastAll(ray.origin, ray.origin, radius, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
        }
        static Vu2Rid::ArrayOf<RaycastHit> SphereCastAll(Ray ray, float radius, float maxDistance)
        {
            return SphereCastAll(ray, radius, maxDistance, kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal);
        }

        static Vu2Rid::ArrayOf<Collider*> OverlapSphere(Vector3 position, float radius);
    };
}
