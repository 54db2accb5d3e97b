#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"
#include "Runtime/ParticleSystem/PolynomialCurve.h"

void ForceModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps, size_t first,
                         size_t end, float dt)
{
    Matrix4x4f matrix;
    const bool transform = GetTransformationMatrix(matrix, !readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    auto apply = [&](size_t i, Vector3f a) {
        if (transform)
            a = matrix.MultiplyVector3(a);
        ps.velocity[i] += a * dt;
    };
    if (randomizePerFrame)
    {
        // New factors every step, drawn from the module's own generator in index order.
        for (size_t i = first; i < end; ++i)
        {
            const float t = ps.lifetime[i] * 0.01F;
            const float rx = m_Random.NextFloat();
            const float ry = m_Random.NextFloat();
            const float rz = m_Random.NextFloat();
            apply(i, Vector3f(Evaluate(x, t, rx), Evaluate(y, t, ry), Evaluate(z, t, rz)));
        }
        return;
    }
    DispatchCurveEvalMode(GetCurveEvalMode(x, y, z), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const float t = ps.lifetime[i] * 0.01F;
            const AxisFactors r(ps.randomSeed[i] + kForceModuleSeedOffset);
            apply(i, Vector3f(Evaluate<kMode>(x, t, r.x), Evaluate<kMode>(y, t, r.y), Evaluate<kMode>(z, t, r.z)));
        }
    });
}

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps) const
{
    Matrix4x4f matrix;
    const bool transform = GetTransformationMatrix(matrix, !readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    auto run = [&](auto* once, auto* twice) {
        for (int k = 0; k < 3; ++k)
        {
            once[k].Integrate();
            twice[k].DoubleIntegrate();
        }
        const size_t count = ps.array_size();
        for (size_t i = 0; i < count; ++i)
        {
            const float t = ps.lifetime[i] * 0.01F;
            const AxisFactors factors(ps.randomSeed[i] + kForceModuleSeedOffset);
            const float r[3] = {factors.x, factors.y, factors.z};
            const float lifetime = 1.0F / ps.invStartLifetime[i];
            Vector3f gain, displacement;
            for (int k = 0; k < 3; ++k)
            {
                gain[k] = lifetime * once[k].EvaluateIntegrated(t, r[k]);
                displacement[k] = lifetime * lifetime * twice[k].EvaluateDoubleIntegrated(t, r[k]);
            }
            if (transform)
            {
                gain = matrix.MultiplyVector3(gain);
                displacement = matrix.MultiplyVector3(displacement);
            }
            ps.position[i] += displacement;
            ps.velocity[i] += gain;
        }
    };
    const MinMaxCurve* const axes[3] = {&x, &y, &z};
    if (x.isOptimized && y.isOptimized && z.isOptimized)
    {
        MinMaxOptimizedPolyCurves once[3] = {x.polyCurves, y.polyCurves, z.polyCurves};
        MinMaxOptimizedPolyCurves twice[3] = {x.polyCurves, y.polyCurves, z.polyCurves};
        run(once, twice);
    }
    else
    {
        MinMaxPolyCurves once[3], twice[3];
        for (int k = 0; k < 3; ++k)
        {
            BuildCurves(once[k], axes[k]->maxCurve, axes[k]->minCurve, axes[k]->scalar, axes[k]->minMaxState);
            twice[k] = once[k];
        }
        run(once, twice);
    }
}

void ForceModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& matrix, float maxLifetime) const
{
    const Vector2f rx = x.FindMinMaxDoubleIntegrated(), ry = y.FindMinMaxDoubleIntegrated(), rz = z.FindMinMaxDoubleIntegrated();
    const float square = maxLifetime * maxLifetime;
    bounds.m_Min = Vector3f(rx.x, ry.x, rz.x) * square;
    bounds.m_Max = Vector3f(rx.y, ry.y, rz.y) * square;
    if (inWorldSpace)
    {
        Matrix4x4f rotation = matrix;
        rotation.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
        MinMaxAABB box = bounds;
        TransformAABBSlow(box, rotation, bounds);
    }
}

template<class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferAxisCurves(transfer, x, y, z);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

template<class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(multiplier, "multiplier");
}

INSTANTIATE_PARTICLE_TRANSFER(ForceModule)
INSTANTIATE_PARTICLE_TRANSFER(ExternalForcesModule)
