#include "EngineScriptingAPI/Particles/ParticleSystem.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Color.h"

class ParticleSystem;

VU2RID_DESCRIBE(ZuvevEngine::ParticleSystem::IteratorDelegate) { c.NestedIn<ZuvevEngine::ParticleSystem>(); }
VU2RID_DESCRIBE(ZuvevEngine::ParticleSystem)
{
    VU2RID_METHOD(set_time);
    VU2RID_METHOD(set_startColor);
    VU2RID_METHOD(Emit);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_Emit);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::ParticleSystem> ParticleSystemArgument;

    void ParticleSystem::set_time(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ParticleSystemArgument, float), "ZuvevEngine.ParticleSystem::set_time(System.Single)")(Handle(this), value);
    }
    void ParticleSystem::set_startColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ParticleSystemArgument, const ColorRGBAf*), "ZuvevEngine.ParticleSystem::INTERNAL_set_startColor(ZuvevEngine.Color&)")(
            Handle(this), reinterpret_cast<const ColorRGBAf*>(&value));
    }
    void ParticleSystem::INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ParticleSystemArgument, int),
                            "ZuvevEngine.ParticleSystem::INTERNAL_CALL_Emit(ZuvevEngine.ParticleSystem,System.Int32)")(Handle(self), count);
    }
}
