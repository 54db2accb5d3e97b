#include "Runtime/ParticleSystem/Modules/SizeModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

namespace
{
template<class Parameter>
void UpdateSizes(const MinMaxCurve& curve, const Parameter& parameter, uint32_t seedOffset, const ParticleSystemParticles& ps, float* sizes,
                 size_t first, size_t end)
{
    DispatchCurveEvalMode(GetCurveEvalMode(curve), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const float value = Evaluate<kMode>(curve, parameter(ps, i), GenerateRandom(ps.randomSeed[i] + seedOffset));
            sizes[i] *= value > 0.0F ? value : 0.0F;
        }
    });
}
}

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t first, size_t end) const
{
    UpdateSizes(curve, LifetimeParameter(), kSizeModuleSeedOffset, ps, sizes, first, end);
}

void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t first, size_t end) const
{
    UpdateSizes(curve, SpeedParameter(range), kSizeBySpeedModuleSeedOffset, ps, sizes, first, end);
}

void SizeBySpeedModule::CheckConsistency() { KeepRangeLowerBelowUpper(range); }

template<class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(curve, "curve");
}

template<class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(curve, "curve");
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(SizeModule)
INSTANTIATE_PARTICLE_TRANSFER(SizeBySpeedModule)
