#pragma once
// ZuvevEngine.ParticleSystem: restart, tint and burst an effect. Each member
// is one internal call; the engine completes the running particle jobs
// before it applies any of them.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class ParticleSystem : public Component
    {
        VU2RID_CLASS(ParticleSystem, Component)
    public:
        // Takes a particle system, answers whether to go on; nothing here uses it.
        class IteratorDelegate : public Vu2Rid::DelegateOf<bool(ParticleSystem*)>
        {
            VU2RID_CLASS(IteratorDelegate, Vu2Rid::DelegateOf<bool(ParticleSystem*)>)
        };

        // The playback position in seconds.
        void set_time(float value);
        void set_startColor(Color value);
        // Emits count particles at once.
        void Emit(int32_t count) { INTERNAL_CALL_Emit(this, count); }
        static void INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count);
    };
}
