#pragma once
// The sub-emitters of a particle system: two systems each that emit from
// living particles (birth), where particles collide and where they die.
// The module answers which of them resolve and drives the birth emission
// of each living particle; the emission itself goes through the system's
// RecordEmit.
//
// The transfer is a template over the particle system class, which lies
// above this library: it is instantiated where that class is complete, and
// the operations (SubModule.cpp) are built with the particle system.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class ParticleSystem;
class ParticleSystemParticles;

class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}

    enum { kMaxSubEmitters = 6 };

    // The six slots' systems that resolve, in the order birth, birth1,
    // collision, collision1, death, death1 (the six entries are cleared
    // first); their number.
    int GetSubEmitterPtrs(ParticleSystem* out[kMaxSubEmitters]) const;
    // The resolving systems of one pair, first then second, appended to out
    // (room for two); their number.
    int GetSubEmitterPtrsBirth(ParticleSystem** out) const;
    int GetSubEmitterPtrsCollision(ParticleSystem** out) const;
    int GetSubEmitterPtrsDeath(ParticleSystem** out) const;
    // The pair of a ParticleSystemSubType as above; none for any other value.
    int GetSubEmitterPtrsOfType(int type, ParticleSystem** out) const;
    // The resolving references of a ParticleSystemSubType; 0 for any other value.
    int GetSubEmitterTypeCount(int type) const;

    // Update job: birth emission from the particles [first, end) of the
    // owner's storage over a step of dt, one record of the runtime state per
    // birth sub-emitter. Each particle keeps its fractional emission in its
    // own accumulator channel.
    static void Update(ParticleSystem& owner, ParticleSystemState& state, ParticleSystemParticles& ps, size_t first, size_t end, float dt);

    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
