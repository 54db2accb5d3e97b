#include "EngineScriptingAPI/Physics2D/Physics2D.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"

VU2RID_DESCRIBE(ZuvevEngine::RaycastHit2D)
{
    VU2RID_PRIVATE_FIELD(m_Centroid);
    VU2RID_PRIVATE_FIELD(m_Point);
    VU2RID_PRIVATE_FIELD(m_Normal);
    VU2RID_PRIVATE_FIELD(m_Distance);
    VU2RID_PRIVATE_FIELD(m_Fraction);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_METHOD(get_point);
    VU2RID_METHOD(get_normal);
    VU2RID_METHOD(get_fraction);
    VU2RID_METHOD(get_collider);
    VU2RID_METHOD(get_rigidbody);
    VU2RID_METHOD(get_transform);
}
VU2RID_DESCRIBE(ZuvevEngine::Physics2D)
{
    c.Method<static_cast<ZuvevEngine::RaycastHit2D (*)(ZuvevEngine::Vector2, ZuvevEngine::Vector2)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<ZuvevEngine::RaycastHit2D (*)(ZuvevEngine::Vector2, ZuvevEngine::Vector2, float)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<ZuvevEngine::RaycastHit2D (*)(ZuvevEngine::Vector2, ZuvevEngine::Vector2, float, int32_t)>(&Self::Raycast)>("Raycast");
    c.Method<static_cast<ZuvevEngine::RaycastHit2D (*)(ZuvevEngine::Vector2, ZuvevEngine::Vector2, float, int32_t, float, float)>(&Self::Raycast)>(
        "Raycast");
    VU2RID_METHOD(RaycastAll);
}

namespace ZuvevEngine
{
    // The engine writes the records field by field at these offsets.
    static_assert(sizeof(RaycastHit2D) == sizeof(ScriptingRaycastHit2D));
    static_assert(offsetof(RaycastHit2D, m_Centroid) == offsetof(ScriptingRaycastHit2D, centroid));
    static_assert(offsetof(RaycastHit2D, m_Point) == offsetof(ScriptingRaycastHit2D, point));
    static_assert(offsetof(RaycastHit2D, m_Normal) == offsetof(ScriptingRaycastHit2D, normal));
    static_assert(offsetof(RaycastHit2D, m_Distance) == offsetof(ScriptingRaycastHit2D, distance));
    static_assert(offsetof(RaycastHit2D, m_Fraction) == offsetof(ScriptingRaycastHit2D, fraction));
    static_assert(offsetof(RaycastHit2D, m_Collider) == offsetof(ScriptingRaycastHit2D, collider));
    // The engine copies the native hit's fields before the collider as they stand.
    static_assert(offsetof(::RaycastHit2D, centroid) == offsetof(ScriptingRaycastHit2D, centroid));
    static_assert(offsetof(::RaycastHit2D, point) == offsetof(ScriptingRaycastHit2D, point));
    static_assert(offsetof(::RaycastHit2D, normal) == offsetof(ScriptingRaycastHit2D, normal));
    static_assert(offsetof(::RaycastHit2D, distance) == offsetof(ScriptingRaycastHit2D, distance));
    static_assert(offsetof(::RaycastHit2D, fraction) == offsetof(ScriptingRaycastHit2D, fraction));
    static_assert(offsetof(::RaycastHit2D, collider) == offsetof(ScriptingRaycastHit2D, collider) && sizeof(::RaycastHit2D) == 40);

    namespace
    {
        const Vector2f* Engine(const Vector2* v) { return reinterpret_cast<const Vector2f*>(v); }
    }

    Rigidbody2D* RaycastHit2D::get_rigidbody() const
    {
        return m_Collider ? m_Collider->get_attachedRigidbody() : nullptr;
    }

    Transform* RaycastHit2D::get_transform() const
    {
        ObjectRef<Rigidbody2D> body = get_rigidbody();
        if (body)
            return body->get_transform();
        if (m_Collider)
            return m_Collider->get_transform();
        return nullptr;
    }

    Vu2Rid::ArrayOf<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
    {
        ScriptingArrayPtr hits = ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(const Vector2f*, const Vector2f*, float, int, float, float),
                                                     "ZuvevEngine.Physics2D::INTERNAL_CALL_RaycastAll(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,"
                                                     "System.Single,System.Int32,System.Single,System.Single)")(
            Engine(&origin), Engine(&direction), distance, layerMask, -kInfinity, kInfinity);
        return Vu2Rid::ArrayOf<RaycastHit2D>{reinterpret_cast<System::Array*>(hits)};
    }
}
