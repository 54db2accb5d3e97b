#include "EngineScriptingAPI/Physics/Physics.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"

VU2RID_DESCRIBE(ZuvevEngine::RaycastHit)
{
    VU2RID_PRIVATE_FIELD(m_Point);
    VU2RID_PRIVATE_FIELD(m_Normal);
    VU2RID_PRIVATE_FIELD(m_FaceID);
    VU2RID_PRIVATE_FIELD(m_Distance);
    VU2RID_PRIVATE_FIELD(m_UV);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_METHOD(get_point);
    VU2RID_METHOD(get_normal);
    VU2RID_METHOD(get_distance);
    VU2RID_METHOD(get_collider);
    VU2RID_METHOD(get_rigidbody);
    VU2RID_METHOD(get_transform);
}
VU2RID_DESCRIBE(ZuvevEngine::Physics)
{
    using namespace ZuvevEngine;
    typedef Vu2Rid::ArrayOf<RaycastHit> Hits;
    c.Method<static_cast<bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t, QueryTriggerInteraction)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<bool (*)(Ray, RaycastHit&, float, int32_t, QueryTriggerInteraction)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<bool (*)(Ray, RaycastHit&, float, int32_t)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<bool (*)(Ray, RaycastHit&, float)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<Hits (*)(Vector3, Vector3, float, int32_t, QueryTriggerInteraction)>(&Self::RaycastAll)>("RaycastAll");
    c.Method<static_cast<Hits (*)(Ray, float, int32_t, QueryTriggerInteraction)>(&Self::RaycastAll)>("RaycastAll");
    c.Method<static_cast<Hits (*)(Ray, float, int32_t)>(&Self::RaycastAll)>("RaycastAll");
    c.Method<static_cast<Hits (*)(Ray, float)>(&Self::RaycastAll)>("RaycastAll");
    VU2RID_METHOD(CapsuleCastAll);
    c.Method<static_cast<Hits (*)(Ray, float, float, int32_t, QueryTriggerInteraction)>(&Self::SphereCastAll)>("SphereCastAll");
    c.Method<static_cast<Hits (*)(Ray, float, float)>(&Self::SphereCastAll)>("SphereCastAll");
    VU2RID_METHOD(OverlapSphere);
}

namespace ZuvevEngine
{
    // The engine writes the record field by field at these offsets.
    static_assert(sizeof(RaycastHit) == sizeof(ScriptingRaycastHit));
    static_assert(offsetof(RaycastHit, m_Point) == offsetof(ScriptingRaycastHit, point));
    static_assert(offsetof(RaycastHit, m_Normal) == offsetof(ScriptingRaycastHit, normal));
    static_assert(offsetof(RaycastHit, m_FaceID) == offsetof(ScriptingRaycastHit, faceIndex));
    static_assert(offsetof(RaycastHit, m_Distance) == offsetof(ScriptingRaycastHit, distance));
    static_assert(offsetof(RaycastHit, m_UV) == offsetof(ScriptingRaycastHit, barycentric));
    static_assert(offsetof(RaycastHit, m_Collider) == offsetof(ScriptingRaycastHit, collider));

    namespace
    {
        const Vector3f* Engine(const Vector3* v) { return reinterpret_cast<const Vector3f*>(v); }
        Vu2Rid::ArrayOf<RaycastHit> Hits(ScriptingArrayPtr array) { return Vu2Rid::ArrayOf<RaycastHit>{reinterpret_cast<System::Array*>(array)}; }
    }

    Rigidbody* RaycastHit::get_rigidbody() const { return m_Collider ? m_Collider->get_attachedRigidbody() : nullptr; }

    Transform* RaycastHit::get_transform() const
    {
        ObjectRef<Rigidbody> body = get_rigidbody();
        if (body)
            return body->get_transform();
        if (m_Collider)
            return m_Collider->get_transform();
        return nullptr;
    }

    bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                          QueryTriggerInteraction queryTriggerInteraction)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const Vector3f*, const Vector3f*, ScriptingRaycastHit*, float, int, int),
                                   "ZuvevEngine.Physics::INTERNAL_CALL_Internal_Raycast(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,"
                                   "ZuvevEngine.RaycastHit&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)")(
            Engine(&origin), Engine(&direction), reinterpret_cast<ScriptingRaycastHit*>(&hitInfo), maxDistance, layerMask,
            static_cast<int>(queryTriggerInteraction));
    }

    Vu2Rid::ArrayOf<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                                    QueryTriggerInteraction queryTriggerInteraction)
    {
        return Hits(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(const Vector3f*, const Vector3f*, float, int, int),
                                        "ZuvevEngine.Physics::INTERNAL_CALL_RaycastAll(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,"
                                        "System.Int32,ZuvevEngine.QueryTriggerInteraction)")(
            Engine(&origin), Engine(&direction), maxDistance, layerMask, static_cast<int>(queryTriggerInteraction)));
    }

    Vu2Rid::ArrayOf<RaycastHit> Physics::CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                                                        int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
    {
        return Hits(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(const Vector3f*, const Vector3f*, float, const Vector3f*, float, int, int),
                                        "ZuvevEngine.Physics::INTERNAL_CALL_CapsuleCastAll(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,"
                                        "ZuvevEngine.Vector3&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)")(
            Engine(&point1), Engine(&point2), radius, Engine(&direction), maxDistance, layerMask, static_cast<int>(queryTriggerInteraction)));
    }

    Vu2Rid::ArrayOf<Collider*> Physics::OverlapSphere(Vector3 position, float radius)
    {
        ScriptingArrayPtr colliders =
            ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(const Vector3f*, float, int, int),
                                "ZuvevEngine.Physics::INTERNAL_CALL_OverlapSphere(ZuvevEngine.Vector3&,System.Single,System.Int32,"
                                "ZuvevEngine.QueryTriggerInteraction)")(Engine(&position), radius, kAllLayers,
                                                                         static_cast<int>(QueryTriggerInteraction::UseGlobal));
        return Vu2Rid::ArrayOf<Collider*>{reinterpret_cast<System::Array*>(colliders)};
    }
}
