#pragma once
// ZuvevEngine.Rigidbody and ZuvevEngine.Collider, the 3D body and collider
// wrappers: each member is one internal call on the wrapper's engine object,
// which raises NullReferenceException for a destroyed or null wrapper.

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Rigidbody : public Component
    {
        VU2RID_CLASS(Rigidbody, Component)
    public:
        Vector3 get_velocity();
    };

    class Collider : public Component
    {
        VU2RID_CLASS(Collider, Component)
    public:
        void set_enabled(bool value);
        // The body the collider belongs to, or null.
        Rigidbody* get_attachedRigidbody();
        bool get_isTrigger();
    };
}
