#include "Runtime/ParticleSystem/Modules/ColorModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

namespace
{
// The gradient value at each particle's parameter, multiplied into colors.
template<class Parameter>
void UpdateColors(const MinMaxGradient& gradient, const Parameter& parameter, uint32_t seedOffset, const ParticleSystemParticles& ps,
                  ColorRGBA32* colors, size_t first, size_t end)
{
    OptimizedMinMaxGradient optimized;
    gradient.InitializeOptimized(optimized);
    auto factor = [&](size_t i) { return RandomByte(GenerateRandomUInt(ps.randomSeed[i] + seedOffset)); };
    if (gradient.minMaxState == kMMGRandomBetweenTwoGradients)
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], EvaluateRandomGradient(optimized, parameter(ps, i), factor(i)));
    }
    else if (gradient.minMaxState == kMMGGradient)
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], optimized.max.Evaluate(GradientTime(parameter(ps, i))));
    }
    else
    {
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyColors(colors[i], Evaluate(gradient, parameter(ps, i), factor(i)));
    }
}

template<class TransferFunction>
void TransferGradientModule(TransferFunction& transfer, MinMaxGradient& gradient)
{
    transfer.Transfer(gradient, "gradient");
}
}

void ColorModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t first, size_t end) const
{
    UpdateColors(gradient, LifetimeParameter(), kColorModuleSeedOffset, ps, colors, first, end);
}

void ColorBySpeedModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t first, size_t end) const
{
    UpdateColors(gradient, SpeedParameter(range), kColorBySpeedModuleSeedOffset, ps, colors, first, end);
}

void ColorBySpeedModule::CheckConsistency() { KeepRangeLowerBelowUpper(range); }

template<class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferGradientModule(transfer, gradient);
}

template<class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferGradientModule(transfer, gradient);
    transfer.Transfer(range, "range");
}

INSTANTIATE_PARTICLE_TRANSFER(ColorModule)
INSTANTIATE_PARTICLE_TRANSFER(ColorBySpeedModule)
