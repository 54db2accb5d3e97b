#pragma once
// ZuvevEngine.Collision, what the 3D collision messages (OnCollisionEnter,
// OnCollisionStay, OnCollisionExit) receive, with its ZuvevEngine.ContactPoint
// records, and ZuvevEngine.ControllerColliderHit, what a character
// controller's move sends with OnControllerColliderHit. The engine makes a
// new object for each message and fills its fields directly; it never
// touches it again, so a script may keep it.

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace ZuvevEngine
{
    struct ContactPoint
    {
        VU2RID_STRUCT(ContactPoint);
        Vector3 m_Point;
        Vector3 m_Normal;
        // Of the receiver's collider and of the other.
        int32_t m_ThisColliderInstanceID;
        int32_t m_OtherColliderInstanceID;
    };

    class Collision : public System::Object
    {
        VU2RID_CLASS(Collision, System::Object)
    public:
        Vector3 m_Impulse;
        Vector3 m_RelativeVelocity;
        // The other side's body (may be null) and collider.
        ObjectRef<Rigidbody> m_Rigidbody;
        ObjectRef<Collider> m_Collider;
        Vu2Rid::ArrayOf<ContactPoint> m_Contacts;

        Vector3 get_relativeVelocity() { return m_RelativeVelocity; }
        Rigidbody* get_rigidbody() { return m_Rigidbody.Get(); }
        Collider* get_collider() { return m_Collider.Get(); }
        Vu2Rid::ArrayOf<ContactPoint> get_contacts() { return m_Contacts; }
        Vector3 get_impulse() { return m_Impulse; }
        // The relative velocity; friction is not reported (always zero).
        Vector3 get_impactForceSum() { return m_RelativeVelocity; }
        Vector3 get_frictionForceSum() { return Vector3(0.0F, 0.0F, 0.0F); }
        // The body when it is not null, else the collider.
        Component* get_other();
        // Of other; a null other raises NullReferenceException.
        Transform* get_transform();
        GameObject* get_gameObject();
        System::Collections::CollectionEnumerator* GetEnumerator();
    };

    class ControllerColliderHit : public System::Object
    {
        VU2RID_CLASS(ControllerColliderHit, System::Object)
    public:
        // The character controller (a collider).
        ObjectRef<Collider> m_Controller;
        ObjectRef<Collider> m_Collider;
        Vector3 m_Point;
        Vector3 m_Normal;
        Vector3 m_MoveDirection;
        float m_MoveLength;
        int32_t m_Push;

        Collider* get_controller() { return m_Controller.Get(); }
        Collider* get_collider() { return m_Collider.Get(); }
        Vector3 get_point() { return m_Point; }
        Vector3 get_normal() { return m_Normal; }
        Vector3 get_moveDirection() { return m_MoveDirection; }
        float get_moveLength() { return m_MoveLength; }
        // Of the collider; a null collider raises NullReferenceException.
        Rigidbody* get_rigidbody() { return m_Collider->get_attachedRigidbody(); }
        GameObject* get_gameObject();
        Transform* get_transform() { return m_Collider->get_transform(); }
        bool get_push() { return m_Push != 0; }
        void set_push(bool value) { m_Push = value ? 1 : 0; }
    };
}
