// The particle system's internal calls over the particle system component
// (Runtime/ParticleSystem). Each completes the running particle jobs first.

#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ReadOnlyScriptingObjectOfType<ParticleSystem> ParticleSystemArgument;

namespace
{
    // Raises the null-reference exception for a null or destroyed system
    // before anything else, then syncs and resolves again.
    ParticleSystem& Synced(ParticleSystemArgument self)
    {
        self.GetReference();
        ParticleSystem::SyncJobs();
        return self.GetReference();
    }
}

static void ParticleSystem_Set_Custom_PropTime(ParticleSystemArgument self, float time) { Synced(self).SetSecPosition(time); }
static void ParticleSystem_CUSTOM_INTERNAL_set_startColor(ParticleSystemArgument self, const ColorRGBAf* color) { Synced(self).SetStartColor(*color); }
static void ParticleSystem_CUSTOM_INTERNAL_CALL_Emit(ParticleSystemArgument self, int count) { Synced(self).Emit(count); }

ZUVEV_BINDING(ZuvevEngine_ParticleSystem_set_time, "ZuvevEngine.ParticleSystem::set_time", &ParticleSystem_Set_Custom_PropTime)
ZUVEV_BINDING(ZuvevEngine_ParticleSystem_INTERNAL_set_startColor, "ZuvevEngine.ParticleSystem::INTERNAL_set_startColor",
              &ParticleSystem_CUSTOM_INTERNAL_set_startColor)
ZUVEV_BINDING(ZuvevEngine_ParticleSystem_INTERNAL_CALL_Emit, "ZuvevEngine.ParticleSystem::INTERNAL_CALL_Emit", &ParticleSystem_CUSTOM_INTERNAL_CALL_Emit)
