#include "EngineScriptingAPI/Physics2D/Collision2D.h"

#include <cstddef>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"

VU2RID_DESCRIBE(ZuvevEngine::ContactPoint2D)
{
    VU2RID_PRIVATE_FIELD(m_Point);
    VU2RID_PRIVATE_FIELD(m_Normal);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_PRIVATE_FIELD(m_OtherCollider);
    VU2RID_METHOD(get_point);
}
VU2RID_DESCRIBE(ZuvevEngine::Collision2D)
{
    VU2RID_PRIVATE_FIELD(m_Rigidbody);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_PRIVATE_FIELD(m_Contacts);
    VU2RID_PRIVATE_FIELD(m_RelativeVelocity);
    VU2RID_PRIVATE_FIELD(m_Enabled);
    VU2RID_METHOD(get_enabled);
    VU2RID_METHOD(get_rigidbody);
    VU2RID_METHOD(get_collider);
    VU2RID_METHOD(get_contacts);
    VU2RID_METHOD(get_relativeVelocity);
    VU2RID_METHOD(get_transform);
    VU2RID_METHOD(get_gameObject);
}

namespace ZuvevEngine
{
    // The engine's conversion writes the records and the object's fields at these offsets.
    static_assert(sizeof(ContactPoint2D) == sizeof(ScriptingContactPoint2D));
    static_assert(offsetof(ContactPoint2D, m_Point) == offsetof(ScriptingContactPoint2D, point));
    static_assert(offsetof(ContactPoint2D, m_Normal) == offsetof(ScriptingContactPoint2D, normal));
    static_assert(offsetof(ContactPoint2D, m_Collider) == offsetof(ScriptingContactPoint2D, collider));
    static_assert(offsetof(ContactPoint2D, m_OtherCollider) == offsetof(ScriptingContactPoint2D, otherCollider));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t kFieldsOffset = offsetof(Collision2D, m_Rigidbody);
    static_assert(kFieldsOffset == 16);
    static_assert(offsetof(Collision2D, m_Collider) - kFieldsOffset == offsetof(ScriptingCollision2D, collider));
    static_assert(offsetof(Collision2D, m_Contacts) - kFieldsOffset == offsetof(ScriptingCollision2D, contacts));
    static_assert(offsetof(Collision2D, m_RelativeVelocity) - kFieldsOffset == offsetof(ScriptingCollision2D, relativeVelocity));
    static_assert(offsetof(Collision2D, m_Enabled) - kFieldsOffset == offsetof(ScriptingCollision2D, enabled));
#pragma GCC diagnostic pop

    namespace
    {
        Component& Other(Collision2D& collision)
        {
            if (collision.m_Rigidbody != nullptr)
                return *collision.m_Rigidbody.Get();
            return *collision.m_Collider.operator->();
        }
    }

    Transform* Collision2D::get_transform() { return Other(*this).get_transform(); }
    GameObject* Collision2D::get_gameObject() { return Other(*this).get_gameObject(); }
}
