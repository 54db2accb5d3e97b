#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace
{
    int AppendResolving(const PPtr<ParticleSystem>& first, const PPtr<ParticleSystem>& second, ParticleSystem** out)
    {
        int n = 0;
        for (const PPtr<ParticleSystem>* p : {&first, &second})
            if (ParticleSystem* system = *p)
                out[n++] = system;
        return n;
    }
}

int SubModule::GetSubEmitterPtrsBirth(ParticleSystem** out) const { return AppendResolving(subEmitterBirth, subEmitterBirth1, out); }
int SubModule::GetSubEmitterPtrsCollision(ParticleSystem** out) const { return AppendResolving(subEmitterCollision, subEmitterCollision1, out); }
int SubModule::GetSubEmitterPtrsDeath(ParticleSystem** out) const { return AppendResolving(subEmitterDeath, subEmitterDeath1, out); }

int SubModule::GetSubEmitterPtrs(ParticleSystem* out[kMaxSubEmitters]) const
{
    for (int i = 0; i < kMaxSubEmitters; ++i)
        out[i] = nullptr;
    int n = GetSubEmitterPtrsBirth(out);
    n += GetSubEmitterPtrsCollision(out + n);
    return n + GetSubEmitterPtrsDeath(out + n);
}

int SubModule::GetSubEmitterPtrsOfType(int type, ParticleSystem** out) const
{
    switch (type)
    {
        case kParticleSystemSubTypeBirth: return GetSubEmitterPtrsBirth(out);
        case kParticleSystemSubTypeCollision: return GetSubEmitterPtrsCollision(out);
        case kParticleSystemSubTypeDeath: return GetSubEmitterPtrsDeath(out);
        default: return 0;
    }
}

int SubModule::GetSubEmitterTypeCount(int type) const
{
    ParticleSystem* systems[2];
    return GetSubEmitterPtrsOfType(type, systems);
}

void SubModule::Update(ParticleSystem& owner, ParticleSystemState& state, ParticleSystemParticles& ps, size_t first, size_t end, float dt)
{
    for (int k = 0; k < state.numSubEmitterBirth && k < ps.numEmitAccumulators; ++k)
    {
        ParticleSystemSubEmitterData& record = state.subEmitterBirth[k];
        for (size_t j = first; j < end; ++j)
        {
            // The particle's age in seconds, less the sub-emitter's start delay.
            const float t = ps.lifetime[j] * 0.01F / ps.invStartLifetime[j] - record.delay;
            if (t >= 0.0F && t < record.duration)
            {
                ParticleSystemEmissionState emissionState;
                emissionState.particleSpacing = 0.0F;
                emissionState.toEmitAccumulator = ps.emitAccumulator[k][j];
                owner.RecordEmit(emissionState, record, ps, kParticleSystemSubTypeBirth, k, j, t, dt, record.duration);
                ps.emitAccumulator[k][j] = emissionState.toEmitAccumulator;
            }
        }
    }
}
