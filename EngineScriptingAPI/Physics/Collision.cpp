#include "EngineScriptingAPI/Physics/Collision.h"

#include <cstddef>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"

VU2RID_DESCRIBE(ZuvevEngine::ContactPoint)
{
    VU2RID_PRIVATE_FIELD(m_Point);
    VU2RID_PRIVATE_FIELD(m_Normal);
    VU2RID_PRIVATE_FIELD(m_ThisColliderInstanceID);
    VU2RID_PRIVATE_FIELD(m_OtherColliderInstanceID);
}
VU2RID_DESCRIBE(ZuvevEngine::Collision)
{
    VU2RID_PRIVATE_FIELD(m_Impulse);
    VU2RID_PRIVATE_FIELD(m_RelativeVelocity);
    VU2RID_PRIVATE_FIELD(m_Rigidbody);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_PRIVATE_FIELD(m_Contacts);
    VU2RID_METHOD(get_relativeVelocity);
    VU2RID_METHOD(get_rigidbody);
    VU2RID_METHOD(get_collider);
    VU2RID_METHOD(get_contacts);
    VU2RID_METHOD(get_impulse);
    VU2RID_METHOD(get_impactForceSum);
    VU2RID_METHOD(get_frictionForceSum);
    VU2RID_METHOD(get_other);
    VU2RID_METHOD(get_transform);
    VU2RID_METHOD(get_gameObject);
    VU2RID_METHOD(GetEnumerator);
}
VU2RID_DESCRIBE(ZuvevEngine::ControllerColliderHit)
{
    VU2RID_PRIVATE_FIELD(m_Controller);
    VU2RID_PRIVATE_FIELD(m_Collider);
    VU2RID_PRIVATE_FIELD(m_Point);
    VU2RID_PRIVATE_FIELD(m_Normal);
    VU2RID_PRIVATE_FIELD(m_MoveDirection);
    VU2RID_PRIVATE_FIELD(m_MoveLength);
    VU2RID_PRIVATE_FIELD(m_Push);
    VU2RID_METHOD(get_controller);
    VU2RID_METHOD(get_collider);
    VU2RID_METHOD(get_point);
    VU2RID_METHOD(get_normal);
    VU2RID_METHOD(get_moveDirection);
    VU2RID_METHOD(get_moveLength);
    VU2RID_METHOD(get_rigidbody);
    VU2RID_METHOD(get_gameObject);
    VU2RID_METHOD(get_transform);
    VU2RID_METHOD(get_push);
    VU2RID_METHOD(set_push);
}

namespace ZuvevEngine
{
    // The engine's conversions write the records and the objects' fields at these offsets.
    static_assert(sizeof(ContactPoint) == sizeof(ScriptingContactPoint));
    static_assert(offsetof(ContactPoint, m_Normal) == offsetof(ScriptingContactPoint, normal));
    static_assert(offsetof(ContactPoint, m_ThisColliderInstanceID) == offsetof(ScriptingContactPoint, thisColliderInstanceID));
    static_assert(offsetof(ContactPoint, m_OtherColliderInstanceID) == offsetof(ScriptingContactPoint, otherColliderInstanceID));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Collision, m_Impulse) == 16);
    static_assert(offsetof(Collision, m_RelativeVelocity) - 16 == offsetof(ScriptingCollision, relativeVelocity));
    static_assert(offsetof(Collision, m_Rigidbody) - 16 == offsetof(ScriptingCollision, rigidbody));
    static_assert(offsetof(Collision, m_Collider) - 16 == offsetof(ScriptingCollision, collider));
    static_assert(offsetof(Collision, m_Contacts) - 16 == offsetof(ScriptingCollision, contacts));
    static_assert(offsetof(ControllerColliderHit, m_Controller) == 16);
    static_assert(offsetof(ControllerColliderHit, m_Collider) - 16 == offsetof(ScriptingControllerColliderHit, collider));
    static_assert(offsetof(ControllerColliderHit, m_Point) - 16 == offsetof(ScriptingControllerColliderHit, point));
    static_assert(offsetof(ControllerColliderHit, m_Normal) - 16 == offsetof(ScriptingControllerColliderHit, normal));
    static_assert(offsetof(ControllerColliderHit, m_MoveDirection) - 16 == offsetof(ScriptingControllerColliderHit, moveDirection));
    static_assert(offsetof(ControllerColliderHit, m_MoveLength) - 16 == offsetof(ScriptingControllerColliderHit, moveLength));
    static_assert(offsetof(ControllerColliderHit, m_Push) - 16 == offsetof(ScriptingControllerColliderHit, push));
#pragma GCC diagnostic pop

    Component* Collision::get_other()
    {
        if (m_Rigidbody != nullptr)
            return m_Rigidbody.Get();
        return m_Collider.Get();
    }
    Transform* Collision::get_transform() { return ObjectRef<Component>(get_other())->get_transform(); }
    GameObject* Collision::get_gameObject() { return ObjectRef<Component>(get_other())->get_gameObject(); }
    System::Collections::CollectionEnumerator* Collision::GetEnumerator() { return Vu2Rid::GetEnumerator(m_Contacts); }

    GameObject* ControllerColliderHit::get_gameObject() { return m_Collider->get_gameObject(); }
}
