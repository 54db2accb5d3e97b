#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Terrain/WindManager.h"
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

void ExternalForcesModule::Allocate(ParticleSystemState& state) const
{
    FreeCache(state);
    const int count = (int)WindManager::GetInstance().GetList().size_slow();
    if (count > 0)
        state.windZones = (ParticleSystemExternalForcesCacheEntry*)ZUVEV_MALLOC_ALIGNED(
            kMemTempAlloc, sizeof(ParticleSystemExternalForcesCacheEntry) * (size_t)count, 16);
    state.numWindZones = count;
}

void ExternalForcesModule::Cache(ParticleSystemState& state) const
{
    const TimeManager* time = GetTimeManagerPtr();
    const float phase = (float)(time != nullptr ? time->GetTimeSinceSceneLoad() : 0.0) * 3.1415927F;
    WindManager::WindZoneList& zones = WindManager::GetInstance().GetList();
    int n = 0;
    for (WindManager::WindZoneList::iterator it = zones.begin(); it != zones.end() && n < state.numWindZones; ++it)
    {
        const WindZone& zone = *it->GetData();
        const Matrix4x4f& matrix = zone.GetGameObject().GetComponentTransform().GetLocalToWorldMatrix();
        ParticleSystemExternalForcesCacheEntry& entry = state.windZones[n++];
        entry.position = matrix.GetPosition();
        entry.forward = Vector3f(matrix.m_Data[8], matrix.m_Data[9], matrix.m_Data[10]);
        entry.mode = zone.mode;
        entry.radius = zone.radius;
        const float f = zone.pulseFrequency;
        const float pulse = (std::cos(phase * f) + std::cos(phase * f * 0.375F) + std::cos(phase * f * 0.05F)) * 0.333F;
        entry.strength = zone.mainStrength * (zone.pulseMagnitude * pulse + 1.0F);
    }
    // The list cannot grow between Allocate and Cache; a shrunk one leaves fewer entries.
    state.numWindZones = n;
}

void ExternalForcesModule::FreeCache(ParticleSystemState& state)
{
    if (state.windZones != nullptr)
        ZUVEV_FREE(kMemTempAlloc, state.windZones);
    state.windZones = nullptr;
    state.numWindZones = 0;
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                                  size_t first, size_t end, float dt) const
{
    const AABB bounds(state.minMaxAABB.GetCenter(), state.minMaxAABB.GetExtent());
    const Matrix4x4f& m = readOnly.moveWithTransform ? state.worldToLocal : Matrix4x4f::identity;
    for (int k = 0; k < state.numWindZones; ++k)
    {
        const ParticleSystemExternalForcesCacheEntry& zone = state.windZones[k];
        const float s = zone.strength * multiplier;
        if (zone.mode == 0)
        {
            const Vector3f push = m.MultiplyVector3(zone.forward) * (s * dt);
            for (size_t i = first; i < end; ++i)
                ps.velocity[i] += push;
        }
        else if (zone.mode == 1)
        {
            // A zone of no reach pulls nothing (and must not divide by its radius).
            if (!(zone.radius > 0.0F))
                continue;
            const Vector3f centre = m.MultiplyPoint3(zone.position);
            if (!IntersectAABBSphere(bounds, Sphere(centre, zone.radius)))
                continue;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f d = centre - ps.position[i];
                const float distance = Magnitude(d);
                const Vector3f direction = distance > 0.00001F ? d / distance : Vector3f(0.0F, 0.0F, 0.0F);
                const float k2 = std::min(std::max(distance / zone.radius, 0.0F), 1.0F);
                ps.velocity[i] += direction * (s * (1.0F - k2 * k2) * dt);
            }
        }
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
