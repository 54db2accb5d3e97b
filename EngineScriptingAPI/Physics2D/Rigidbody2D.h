#pragma once
// ZuvevEngine.Rigidbody2D, ZuvevEngine.Collider2D and the 2D force and
// effector components: each member is one internal call on the wrapper's
// engine object, which raises NullReferenceException for a destroyed or null
// wrapper. Setters on a body the 2D physics has not created yet are ignored
// there.

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    // 0: added to the force of the next step; 1: changes the velocity at once.
    enum class ForceMode2D : int32_t
    {
        Force = 0,
        Impulse = 1,
    };

    class Rigidbody2D : public Component
    {
        VU2RID_CLASS(Rigidbody2D, Component)
    public:
        Vector2 get_position();
        // Carried out during the next physics step.
        void MovePosition(Vector2 position);
        Vector2 get_velocity();
        void set_velocity(Vector2 value);
        void set_angularVelocity(float value);
        float get_mass();
        void set_mass(float value);
        // In the body's local space.
        void set_centerOfMass(Vector2 value);
        bool get_isKinematic();
        void set_isKinematic(bool value);
        void Sleep();
        // The force in the body's local axes.
        void AddRelativeForce(Vector2 force, ForceMode2D mode);
        void AddTorque(float torque, ForceMode2D mode);
        void AddTorque(float torque) { AddTorque(torque, ForceMode2D::Force); }

        static void INTERNAL_CALL_MovePosition(Rigidbody2D* self, Vector2* position);
        static void INTERNAL_CALL_AddRelativeForce(Rigidbody2D* self, Vector2* force, ForceMode2D mode);
    };

    class Collider2D : public Behaviour
    {
        VU2RID_CLASS(Collider2D, Behaviour)
    public:
        void set_isTrigger(bool value);
        // The body the collider belongs to, or null.
        Rigidbody2D* get_attachedRigidbody();
    };

    // The box and circle shapes add no script members: the classes exist so
    // that a component of either kind is handed to scripts as its own type
    // (GetComponent<BoxCollider2D>, RequireComponent).
    class BoxCollider2D : public Collider2D
    {
        VU2RID_CLASS(BoxCollider2D, Collider2D)
    };

    class CircleCollider2D : public Collider2D
    {
        VU2RID_CLASS(CircleCollider2D, Collider2D)
    };

    class ConstantForce2D : public Behaviour
    {
        VU2RID_CLASS(ConstantForce2D, Behaviour)
    public:
        // Applied every physics step.
        void set_force(Vector2 value);
    };

    class PointEffector2D : public Behaviour
    {
        VU2RID_CLASS(PointEffector2D, Behaviour)
    public:
        void set_forceMagnitude(float value);
    };
}
