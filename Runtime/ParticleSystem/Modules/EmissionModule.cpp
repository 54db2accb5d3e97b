#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

namespace
{
// A burst count from a file names at most the four slots there are.
inline int BurstSlots(const ParticleSystemEmissionData& data)
{
    const int slots = ParticleSystemEmissionData::kMaxNumBursts;
    return data.burstCount < slots ? (int)data.burstCount : slots;
}

inline float NonNegative(float value) { return value > 0.0F ? value : 0.0F; }

// The largest particle count one window can carry.
const float kMaxWindowCount = 2147483520.0F;   // the largest float below 2^31
}

ParticleSystemEmissionData::ParticleSystemEmissionData() : type(kEmissionTypeTime), burstCount(0)
{
    for (int i = 0; i < kMaxNumBursts; ++i)
    {
        burstParticleCount[i] = 30;
        burstParticleMaxCount[i] = 30;
        burstTime[i] = 0.0F;
    }
    rate.SetScalar(1.0F);
}

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

uint64_t EmissionModule::AccumulateBursts(const ParticleSystemEmissionData& data, float start, float end, Rand& random)
{
    uint64_t total = 0;
    const int slots = BurstSlots(data);
    for (int k = 0; k < slots; ++k)
    {
        const float time = data.burstTime[k];
        if (!(start <= time && time < end))
            continue;
        const uint32_t lo = data.burstParticleCount[k];
        const uint32_t hi = data.burstParticleMaxCount[k];
        if (lo < hi)
            total += lo + random.NextUInt() % (hi - lo);
        else if (lo > hi)
            total += lo - random.NextUInt() % (lo - hi);
        else
            total += lo;
    }
    return total;
}

void EmissionModule::Emit(ParticleSystemEmissionState& state, uint64_t& total, uint64_t& continuous, Rand& random,
                          const ParticleSystemEmissionData& data, const Vector3f& emitterVelocity, float start, float end, float dt,
                          float cycleLength)
{
    const float r = random.NextFloat();
    const float a = NonNegative(start);
    const float b = NonNegative(end);
    const bool wrapped = b < a;
    float n;
    if (data.type == ParticleSystemEmissionData::kEmissionTypeDistance)
        n = NonNegative(Evaluate(data.rate, end / cycleLength, r)) * dt * Magnitude(emitterVelocity);
    else if (wrapped)
        n = b * NonNegative(Evaluate(data.rate, b / cycleLength, r)) + (cycleLength - a) * NonNegative(Evaluate(data.rate, 1.0F, r));
    else
        n = (b - a) * NonNegative(Evaluate(data.rate, b / cycleLength, r));

    state.particleSpacing = n >= 0.0001F ? 1.0F / n : 1.0F;
    // A rate from a file, or a teleport in distance mode, has no bound: the
    // sum is kept within what a 32-bit count holds (NaN counts as nothing).
    float sum = n + state.toEmitAccumulator;
    sum = sum > 0.0F ? (sum < kMaxWindowCount ? sum : kMaxWindowCount) : 0.0F;
    const uint32_t count = (uint32_t)sum;
    state.toEmitAccumulator = sum - (float)count;
    total = count;
    continuous = count;

    if (data.type == ParticleSystemEmissionData::kEmissionTypeDistance)
        return;
    if (wrapped)
    {
        total += AccumulateBursts(data, 0.0F, b, random);
        total += AccumulateBursts(data, a, cycleLength + 0.0001F, random);
    }
    else
    {
        total += AccumulateBursts(data, a, b, random);
    }
}

void EmissionModule::CheckConsistency()
{
    ParticleSystemEmissionData& data = m_EmissionData;
    if (!(data.rate.scalar > 0.0F))
        data.rate.scalar = 0.0F;
    data.rate.BuildCurves();
    data.burstCount = (uint8_t)BurstSlots(data);
    for (int k = 0; k < data.burstCount; ++k)
    {
        if (!(data.burstTime[k] > 0.0F))
            data.burstTime[k] = 0.0F;
        if ((float)data.burstParticleCount[k] > (float)data.burstParticleMaxCount[k])
            data.burstParticleMaxCount[k] = data.burstParticleCount[k];
    }
}

template<class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kCountNames[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kMaxCountNames[] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
    static const char* const kTimeNames[] = {"time0", "time1", "time2", "time3"};
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    ParticleSystemEmissionData& data = m_EmissionData;
    if (transfer.IsRemapPPtrTransfer())
    {
        transfer.Transfer(data.rate, "rate");
        return;
    }
    transfer.Transfer(data.type, "m_Type");
    transfer.Transfer(data.rate, "rate");
    for (int k = 0; k < ParticleSystemEmissionData::kMaxNumBursts; ++k)
        transfer.Transfer(data.burstParticleCount[k], kCountNames[k]);
    for (int k = 0; k < ParticleSystemEmissionData::kMaxNumBursts; ++k)
        transfer.Transfer(data.burstParticleMaxCount[k], kMaxCountNames[k]);
    for (int k = 0; k < ParticleSystemEmissionData::kMaxNumBursts; ++k)
        transfer.Transfer(data.burstTime[k], kTimeNames[k]);
    transfer.Transfer(data.burstCount, "m_BurstCount");
    transfer.Align();
    if (transfer.IsReading())
    {
        data.burstCount = (uint8_t)BurstSlots(data);
        if (transfer.IsVersionSmallerOrEqual(1))
            for (int k = 0; k < ParticleSystemEmissionData::kMaxNumBursts; ++k)
                data.burstParticleMaxCount[k] = data.burstParticleCount[k];
    }
}

INSTANTIATE_PARTICLE_TRANSFER(EmissionModule)
