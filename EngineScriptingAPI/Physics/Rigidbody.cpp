#include "EngineScriptingAPI/Physics/Rigidbody.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Vector3.h"

class Rigidbody;
class Collider;

VU2RID_DESCRIBE(ZuvevEngine::Rigidbody) { VU2RID_METHOD(get_velocity); }
VU2RID_DESCRIBE(ZuvevEngine::Collider)
{
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(get_attachedRigidbody);
    VU2RID_METHOD(get_isTrigger);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Rigidbody> RigidbodyArgument;
    typedef ReadOnlyScriptingObjectOfType<::Collider> ColliderArgument;

    Vector3 Rigidbody::get_velocity()
    {
        Vector3 result;
        ZUVEV_INTERNAL_CALL(void (*)(RigidbodyArgument, Vector3f*), "ZuvevEngine.Rigidbody::INTERNAL_get_velocity(ZuvevEngine.Vector3&)")(
            Handle(this), reinterpret_cast<Vector3f*>(&result));
        return result;
    }

    void Collider::set_enabled(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ColliderArgument, bool), "ZuvevEngine.Collider::set_enabled(System.Boolean)")(Handle(this), value);
    }
    Rigidbody* Collider::get_attachedRigidbody()
    {
        return Detail::Wrapper<Rigidbody>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ColliderArgument), "ZuvevEngine.Collider::get_attachedRigidbody()")(Handle(this)));
    }
    bool Collider::get_isTrigger() { return ZUVEV_INTERNAL_CALL(bool (*)(ColliderArgument), "ZuvevEngine.Collider::get_isTrigger()")(Handle(this)); }
}
