#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

void VelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                            size_t first, size_t end) const
{
    Matrix4x4f matrix;
    const bool transform = GetTransformationMatrix(matrix, !readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    DispatchCurveEvalMode(GetCurveEvalMode(x, y, z), [&](auto mode) {
        constexpr ParticleSystemCurveEvalMode kMode = decltype(mode)::value;
        for (size_t i = first; i < end; ++i)
        {
            const float t = ps.lifetime[i] * 0.01F;
            const AxisFactors r(ps.randomSeed[i] + kVelocityModuleSeedOffset);
            Vector3f v(Evaluate<kMode>(x, t, r.x), Evaluate<kMode>(y, t, r.y), Evaluate<kMode>(z, t, r.z));
            if (transform)
                v = matrix.MultiplyVector3(v);
            ps.animatedVelocity[i] += v;
        }
    });
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps) const
{
    Matrix4x4f matrix;
    const bool transform = GetTransformationMatrix(matrix, !readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    const MinMaxCurve* const axes[3] = {&x, &y, &z};
    auto run = [&](auto& curves) {
        for (int k = 0; k < 3; ++k)
            curves[k].Integrate();
        const size_t count = ps.array_size();
        for (size_t i = 0; i < count; ++i)
        {
            const float t = ps.lifetime[i] * 0.01F;
            const AxisFactors factors(ps.randomSeed[i] + kVelocityModuleSeedOffset);
            const float r[3] = {factors.x, factors.y, factors.z};
            const float lifetime = 1.0F / ps.invStartLifetime[i];
            Vector3f displacement, velocity;
            for (int k = 0; k < 3; ++k)
            {
                displacement[k] = curves[k].EvaluateIntegrated(t, r[k]) * lifetime;
                velocity[k] = EvaluatePerAxis(*axes[k], t, r[k]);
            }
            if (transform)
            {
                displacement = matrix.MultiplyVector3(displacement);
                velocity = matrix.MultiplyVector3(velocity);
            }
            ps.position[i] += displacement;
            ps.animatedVelocity[i] += velocity;
        }
    };
    if (x.isOptimized && y.isOptimized && z.isOptimized)
    {
        MinMaxOptimizedPolyCurves curves[3] = {x.polyCurves, y.polyCurves, z.polyCurves};
        run(curves);
    }
    else
    {
        MinMaxPolyCurves curves[3];
        for (int k = 0; k < 3; ++k)
            BuildCurves(curves[k], axes[k]->maxCurve, axes[k]->minCurve, axes[k]->scalar, axes[k]->minMaxState);
        run(curves);
    }
}

void VelocityModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& matrix, float maxLifetime) const
{
    const Vector2f rx = x.FindMinMaxIntegrated(), ry = y.FindMinMaxIntegrated(), rz = z.FindMinMaxIntegrated();
    bounds.m_Min = Vector3f(rx.x, ry.x, rz.x) * maxLifetime;
    bounds.m_Max = Vector3f(rx.y, ry.y, rz.y) * maxLifetime;
    if (inWorldSpace)
    {
        Matrix4x4f rotation = matrix;
        rotation.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
        MinMaxAABB box = bounds;
        TransformAABBSlow(box, rotation, bounds);
    }
}

template<class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    TransferAxisCurves(transfer, x, y, z);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

INSTANTIATE_PARTICLE_TRANSFER(VelocityModule)
