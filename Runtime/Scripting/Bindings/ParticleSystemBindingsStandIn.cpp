#include "Runtime/Scripting/Bindings/ParticleSystemBindingsStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

typedef ReadOnlyScriptingObjectOfType<ParticleSystem> ParticleSystemArgument;

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.SetVersion(2);
    // The start colour of the real module, its other settings at their defaults.
    InitialModule initial;
    initial.startColor.maxColor = ColorRGBA32(m_StartColor);
    transfer.Transfer(initial, "InitialModule");
    if (transfer.IsReading())
        m_StartColor = initial.startColor.maxColor.ToColorRGBAf();
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

void RegisterParticleSystemStandIn()
{
    SetClassTableStandIn(ParticleSystem::GetClassIDStatic(), &ProduceObject<ParticleSystem>, (int)sizeof(ParticleSystem));
}

namespace
{
    ParticleSystem& Synced(ParticleSystemArgument self)
    {
        ParticleSystem& system = self.GetReference();
        ++system.m_JobSyncCount;
        return system;
    }
}

static void ParticleSystem_Set_Custom_PropTime(ParticleSystemArgument self, float time) { Synced(self).m_Time = time; }
static void ParticleSystem_CUSTOM_INTERNAL_set_startColor(ParticleSystemArgument self, const ColorRGBAf* color) { Synced(self).m_StartColor = *color; }
static void ParticleSystem_CUSTOM_INTERNAL_CALL_Emit(ParticleSystemArgument self, int count) { Synced(self).m_EmittedCount += count; }

ZUVEV_BINDING(ZuvevEngine_ParticleSystem_set_time, "ZuvevEngine.ParticleSystem::set_time", &ParticleSystem_Set_Custom_PropTime)
ZUVEV_BINDING(ZuvevEngine_ParticleSystem_INTERNAL_set_startColor, "ZuvevEngine.ParticleSystem::INTERNAL_set_startColor",
              &ParticleSystem_CUSTOM_INTERNAL_set_startColor)
ZUVEV_BINDING(ZuvevEngine_ParticleSystem_INTERNAL_CALL_Emit, "ZuvevEngine.ParticleSystem::INTERNAL_CALL_Emit", &ParticleSystem_CUSTOM_INTERNAL_CALL_Emit)
