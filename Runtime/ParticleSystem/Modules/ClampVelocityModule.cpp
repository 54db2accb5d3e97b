#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

#include <cmath>

namespace
{
// A speed above its limit moves toward it by the step's damping.
inline float Limit(float speed, float limit, float damping) { return limit < speed ? limit * damping + (1.0F - damping) * speed : speed; }
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                                 size_t first, size_t end, float dt) const
{
    const float damping = 1.0F - std::pow(1.0F - dampen, dt * 30.0F);
    if (!separateAxis)
    {
        DispatchCurveEvalMode(GetCurveEvalMode(magnitude), [&](auto mode) {
            constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f total = ps.velocity[i] + ps.animatedVelocity[i];
                const float speed = Magnitude(total);
                const Vector3f direction = speed > Vector3f::epsilon ? total / speed : Vector3f(0.0F, 0.0F, 0.0F);
                const float r = GenerateRandom(ps.randomSeed[i] + kClampVelocityModuleSeedOffset);
                const float limit = Evaluate<kMode>(magnitude, ps.lifetime[i] * 0.01F, r);
                ps.velocity[i] = direction * Limit(speed, limit, damping) - ps.animatedVelocity[i];
            }
        });
        return;
    }

    Matrix4x4f toCurves, fromCurves;
    const bool transform = GetTransformationMatrices(toCurves, fromCurves, !readOnly.moveWithTransform, inWorldSpace, state.localToWorld,
                                                     state.worldToLocal);
    const MinMaxCurve* const axes[3] = {&x, &y, &z};
    for (size_t i = first; i < end; ++i)
    {
        Vector3f total = ps.velocity[i] + ps.animatedVelocity[i];
        if (transform)
            total = toCurves.MultiplyVector3(total);
        const float t = ps.lifetime[i] * 0.01F;
        const AxisFactors factors(ps.randomSeed[i] + kClampVelocityModuleSeedOffset);
        const float r[3] = {factors.x, factors.y, factors.z};
        for (int k = 0; k < 3; ++k)
        {
            const float limit = EvaluatePerAxis(*axes[k], t, r[k]);
            const float c = total[k];
            const float limited = Limit(std::fabs(c), limit, damping);
            total[k] = c < 0.0F ? -limited : limited;
        }
        if (transform)
            total = fromCurves.MultiplyVector3(total);
        ps.velocity[i] = total - ps.animatedVelocity[i];
    }
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = !(dampen >= 0.0F) ? 0.0F : (dampen > 1.0F ? 1.0F : dampen);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
    {
        if (!(curve->scalar >= 0.0F))
            curve->scalar = 0.0F;
        curve->BuildCurves();
    }
}

template<class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferAxisCurves(transfer, x, y, z);
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

INSTANTIATE_PARTICLE_TRANSFER(ClampVelocityModule)
