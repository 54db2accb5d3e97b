#pragma once
// How many particles a system emits in one step: a rate per second of system
// time or per unit the emitter moved, and up to four bursts at fixed times of
// the cycle. Emit runs in the system's update job and advances the generator
// it is given (the system's own, or a sub-emitter's).

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include <cstdint>

// The stored emission settings, also copied into sub-emitter records.
struct ParticleSystemEmissionData
{
    enum { kMaxNumBursts = 4 };
    enum { kEmissionTypeTime = 0, kEmissionTypeDistance = 1 };

    ParticleSystemEmissionData();

    int type;
    MinMaxCurve rate;
    uint16_t burstParticleCount[kMaxNumBursts];      // "cnt0" to "cnt3": the lower count
    uint16_t burstParticleMaxCount[kMaxNumBursts];   // "cntmax0" to "cntmax3": the upper count, never reached
    float burstTime[kMaxNumBursts];                  // seconds from the cycle start
    uint8_t burstCount;                              // slots in use from slot 0; at most 4 after a read
};

class EmissionModule : public ParticleSystemModule
{
public:
    EmissionModule();

    // The particles of the window (start, end] of a cycle of cycleLength:
    // total includes the bursts, continuous is the rate part. The carry in
    // state keeps the fractions between calls.
    static void Emit(ParticleSystemEmissionState& state, uint64_t& total, uint64_t& continuous, Rand& random,
                     const ParticleSystemEmissionData& data, const Vector3f& emitterVelocity, float start, float end, float dt,
                     float cycleLength);
    // The summed counts of the bursts with start <= time < end.
    static uint64_t AccumulateBursts(const ParticleSystemEmissionData& data, float start, float end, Rand& random);

    void CheckConsistency();
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly) { ResetSeed(readOnly); }
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { m_Random.Seed(GetModuleSeed(readOnly)); }
    Rand& GetRandom() { return m_Random; }
    const ParticleSystemEmissionData& GetEmissionData() const { return m_EmissionData; }
    ParticleSystemEmissionData& GetEmissionData() { return m_EmissionData; }

    DECLARE_SERIALIZE(EmissionModule)

private:
    ParticleSystemEmissionData m_EmissionData;
    Rand m_Random;
};
