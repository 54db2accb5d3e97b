#pragma once
// ZuvevEngine.Collision2D, what the 2D collision messages (OnCollisionEnter2D,
// OnCollisionStay2D, OnCollisionExit2D) receive, and ZuvevEngine.ContactPoint2D,
// one of its contacts. The engine makes a new Collision2D for each message
// and fills its fields directly; it never touches it again, so a script may
// keep it.

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"

namespace ZuvevEngine
{
    struct ContactPoint2D
    {
        VU2RID_STRUCT(ContactPoint2D);
        Vector2 m_Point;
        Vector2 m_Normal;
        // The Collision2D's collider.
        ObjectRef<Collider2D> m_Collider;
        // The receiver's collider.
        ObjectRef<Collider2D> m_OtherCollider;

        Vector2 get_point() const { return m_Point; }
    };

    class Collision2D : public System::Object
    {
        VU2RID_CLASS(Collision2D, System::Object)
    public:
        // The other side's body (may be null) and collider.
        ObjectRef<Rigidbody2D> m_Rigidbody;
        ObjectRef<Collider2D> m_Collider;
        Vu2Rid::ArrayOf<ContactPoint2D> m_Contacts;
        Vector2 m_RelativeVelocity;
        bool m_Enabled;

        bool get_enabled() { return m_Enabled; }
        Rigidbody2D* get_rigidbody() { return m_Rigidbody.Get(); }
        Collider2D* get_collider() { return m_Collider.Get(); }
        Vu2Rid::ArrayOf<ContactPoint2D> get_contacts() { return m_Contacts; }
        Vector2 get_relativeVelocity() { return m_RelativeVelocity; }
        // Of the body when it is not null, else of the collider; a null
        // collider then raises NullReferenceException.
        Transform* get_transform();
        GameObject* get_gameObject();
    };
}
