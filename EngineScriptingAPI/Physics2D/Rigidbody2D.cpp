#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Vector2.h"

class Rigidbody2D;
class Collider2D;
class ConstantForce2D;
class PointEffector2D;

VU2RID_DESCRIBE(ZuvevEngine::Rigidbody2D)
{
    VU2RID_METHOD(get_position);
    VU2RID_METHOD(MovePosition);
    VU2RID_METHOD(get_velocity);
    VU2RID_METHOD(set_velocity);
    VU2RID_METHOD(set_angularVelocity);
    VU2RID_METHOD(get_mass);
    VU2RID_METHOD(set_mass);
    VU2RID_METHOD(set_centerOfMass);
    VU2RID_METHOD(get_isKinematic);
    VU2RID_METHOD(set_isKinematic);
    VU2RID_METHOD(Sleep);
    VU2RID_METHOD(AddRelativeForce);
    c.Method<static_cast<void (Self::*)(float, ZuvevEngine::ForceMode2D)>(&Self::AddTorque)>("AddTorque");
    c.Method<static_cast<void (Self::*)(float)>(&Self::AddTorque)>("AddTorque");
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_MovePosition);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_AddRelativeForce);
}
VU2RID_DESCRIBE(ZuvevEngine::Collider2D)
{
    VU2RID_METHOD(set_isTrigger);
    VU2RID_METHOD(get_attachedRigidbody);
}
VU2RID_DESCRIBE(ZuvevEngine::BoxCollider2D) {}
VU2RID_DESCRIBE(ZuvevEngine::CircleCollider2D) {}
VU2RID_DESCRIBE(ZuvevEngine::ConstantForce2D) { VU2RID_METHOD(set_force); }
VU2RID_DESCRIBE(ZuvevEngine::PointEffector2D) { VU2RID_METHOD(set_forceMagnitude); }

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Rigidbody2D> Rigidbody2DArgument;
    typedef ReadOnlyScriptingObjectOfType<::Collider2D> Collider2DArgument;
    typedef ReadOnlyScriptingObjectOfType<::ConstantForce2D> ConstantForce2DArgument;
    typedef ReadOnlyScriptingObjectOfType<::PointEffector2D> PointEffector2DArgument;

    namespace
    {
        Vector2f* Engine(Vector2* v) { return reinterpret_cast<Vector2f*>(v); }
    }

    Vector2 Rigidbody2D::get_position()
    {
        Vector2 result;
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, Vector2f*), "ZuvevEngine.Rigidbody2D::INTERNAL_get_position(ZuvevEngine.Vector2&)")(
            Handle(this), Engine(&result));
        return result;
    }
    void Rigidbody2D::MovePosition(Vector2 position) { INTERNAL_CALL_MovePosition(this, &position); }
    void Rigidbody2D::INTERNAL_CALL_MovePosition(Rigidbody2D* self, Vector2* position)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, const Vector2f*),
                            "ZuvevEngine.Rigidbody2D::INTERNAL_CALL_MovePosition(ZuvevEngine.Rigidbody2D,ZuvevEngine.Vector2&)")(Handle(self),
                                                                                                                           Engine(position));
    }
    Vector2 Rigidbody2D::get_velocity()
    {
        Vector2 result;
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, Vector2f*), "ZuvevEngine.Rigidbody2D::INTERNAL_get_velocity(ZuvevEngine.Vector2&)")(
            Handle(this), Engine(&result));
        return result;
    }
    void Rigidbody2D::set_velocity(Vector2 value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, const Vector2f*),
                            "ZuvevEngine.Rigidbody2D::INTERNAL_set_velocity(ZuvevEngine.Vector2&)")(Handle(this), Engine(&value));
    }
    void Rigidbody2D::set_angularVelocity(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, float), "ZuvevEngine.Rigidbody2D::set_angularVelocity(System.Single)")(Handle(this), value);
    }
    float Rigidbody2D::get_mass()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(Rigidbody2DArgument), "ZuvevEngine.Rigidbody2D::get_mass()")(Handle(this));
    }
    void Rigidbody2D::set_mass(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, float), "ZuvevEngine.Rigidbody2D::set_mass(System.Single)")(Handle(this), value);
    }
    void Rigidbody2D::set_centerOfMass(Vector2 value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, const Vector2f*),
                            "ZuvevEngine.Rigidbody2D::INTERNAL_set_centerOfMass(ZuvevEngine.Vector2&)")(Handle(this), Engine(&value));
    }
    bool Rigidbody2D::get_isKinematic()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(Rigidbody2DArgument), "ZuvevEngine.Rigidbody2D::get_isKinematic()")(Handle(this));
    }
    void Rigidbody2D::set_isKinematic(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, bool), "ZuvevEngine.Rigidbody2D::set_isKinematic(System.Boolean)")(Handle(this), value);
    }
    void Rigidbody2D::Sleep() { ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument), "ZuvevEngine.Rigidbody2D::Sleep()")(Handle(this)); }
    void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) { INTERNAL_CALL_AddRelativeForce(this, &force, mode); }
    void Rigidbody2D::INTERNAL_CALL_AddRelativeForce(Rigidbody2D* self, Vector2* force, ForceMode2D mode)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, const Vector2f*, int),
                            "ZuvevEngine.Rigidbody2D::INTERNAL_CALL_AddRelativeForce(ZuvevEngine.Rigidbody2D,ZuvevEngine.Vector2&,ZuvevEngine.ForceMode2D)")(
            Handle(self), Engine(force), static_cast<int>(mode));
    }
    void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Rigidbody2DArgument, float, int), "ZuvevEngine.Rigidbody2D::AddTorque(System.Single,ZuvevEngine.ForceMode2D)")(
            Handle(this), torque, static_cast<int>(mode));
    }

    void Collider2D::set_isTrigger(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Collider2DArgument, bool), "ZuvevEngine.Collider2D::set_isTrigger(System.Boolean)")(Handle(this), value);
    }
    Rigidbody2D* Collider2D::get_attachedRigidbody()
    {
        return Detail::Wrapper<Rigidbody2D>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(Collider2DArgument), "ZuvevEngine.Collider2D::get_attachedRigidbody()")(Handle(this)));
    }

    void ConstantForce2D::set_force(Vector2 value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ConstantForce2DArgument, const Vector2f*),
                            "ZuvevEngine.ConstantForce2D::INTERNAL_set_force(ZuvevEngine.Vector2&)")(Handle(this), Engine(&value));
    }
    void PointEffector2D::set_forceMagnitude(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(PointEffector2DArgument, float), "ZuvevEngine.PointEffector2D::set_forceMagnitude(System.Single)")(
            Handle(this), value);
    }
}
