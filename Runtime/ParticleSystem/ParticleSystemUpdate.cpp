// The frame update of the listed systems, a system's three update stages,
// emission and particle start, sub-emitter records and commands, and the
// playback calls.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/PolynomialCurve.h"
#include "Runtime/Utilities/SmallStableSort.h"

#include <algorithm>
#include <cmath>

namespace
{
    const int kParticleSystemUpdateMaxSubEmitterCommands = 1024;
    // Steps of one update at most: a 1000 s simulate takes about 6,000.
    const int kMaxStepsPerUpdate = 20000;
    const float kParticleSystemUpdateNeverEnds = 3.4028235e38F;

    ParticleSystemManager& ParticleSystemUpdateManager()
    {
        // InitializeClass made it; the list functions make it on first use.
        (void)ParticleSystem::GetActiveSystems();
        return *GetParticleSystemManagerPtr();
    }

    ParticleSystemSubEmitterData* AllocateRecords(int n)
    {
        if (n == 0)
            return nullptr;
        ParticleSystemSubEmitterData* records =
            (ParticleSystemSubEmitterData*)ZUVEV_MALLOC(kMemTempAlloc, sizeof(ParticleSystemSubEmitterData) * (size_t)n);
        for (int i = 0; i < n; ++i)
            new (&records[i]) ParticleSystemSubEmitterData();
        return records;
    }

    void FreeRecords(ParticleSystemSubEmitterData*& records, int& n)
    {
        for (int i = 0; i < n; ++i)
            records[i].~ParticleSystemSubEmitterData();
        if (records != nullptr)
            ZUVEV_FREE(kMemTempAlloc, records);
        records = nullptr;
        n = 0;
    }

    void UpdateFunction(void* userData)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
        ParticleSystem::Update1(system, system.GetParticles(), system.m_DeltaTime, false, false, system.m_RayBudget);
    }

    float FMod(float a, float b) { return std::fmod(a, b); }
}

// What the collision module asks of its system: the collision sub-emitters
// and the removal of the particles it kills.
class ParticleSystem::CollisionHost : public ParticleCollisionHost
{
public:
    explicit CollisionHost(ParticleSystem& system) : m_System(system) {}
    void EmitCollisionSubEmitters(ParticleSystemParticles& ps, size_t i) override
    {
        ParticleSystemState& state = *m_System.m_State;
        for (int k = 0; k < state.numSubEmitterCollision; ++k)
        {
            ParticleSystemEmissionState fresh;
            m_System.RecordEmit(fresh, state.subEmitterCollision[k], ps, kParticleSystemSubTypeCollision, k, i, 1e-4F, 1e-4F, 1.0F);
        }
    }
    void KillParticle(ParticleSystemParticles& ps, size_t i, size_t& count) override { m_System.KillParticle(ps, i, count); }

private:
    ParticleSystem& m_System;
};

// ------------------------------------------------------------------ frame

void ParticleSystem::BeginUpdateAll()
{
    const float dt = GetTimeManager().GetDeltaTime();
    if (dt == 0.0F)
        return;
    SyncRenderJobs();
    ParticleSystemManager& manager = ParticleSystemUpdateManager();
    dynamic_array<ParticleSystem*>& list = manager.m_ActiveSystems;
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (system.IsActive())
        {
            system.m_State->recordSubEmits = true;
            Update0(system, dt, false);
            ++i;
        }
        else
            system.RemoveFromManager();
    }
    manager.m_NeedsSync = true;
    AssignRayBudgets();

    dynamic_array<Job> collisionJobs(kMemTempAlloc);
    dynamic_array<Job> jobs(kMemTempAlloc);
    for (ParticleSystem* system : list)
    {
        system->m_DeltaTime = dt;
        Job job = {&UpdateFunction, system};
        (system->m_CollisionModule->GetEnabled() ? collisionJobs : jobs).push_back(job);
    }
    auto byCount = [](const Job& a, const Job& b) {
        return static_cast<ParticleSystem*>(a.userData)->GetParticleCount() > static_cast<ParticleSystem*>(b.userData)->GetParticleCount();
    };
    if (collisionJobs.size() <= 64)
        SmallStableSort(collisionJobs.begin(), collisionJobs.end(), byCount);
    if (jobs.size() <= 64)
        SmallStableSort(jobs.begin(), jobs.end(), byCount);
    ScheduleDifferentJobsConcurrent(manager.m_CollisionJobsFence, collisionJobs.data(), (int)collisionJobs.size(), kJobPriorityHigh);
    ScheduleDifferentJobsConcurrent(manager.m_JobsFence, jobs.data(), (int)jobs.size(), kJobPriorityNormal);
    // Collision jobs query the physics scene: done before scripts' LateUpdate changes it.
    SyncFence(manager.m_CollisionJobsFence);
}

void ParticleSystem::SyncJobs()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr)
        return;
    if (manager->m_NeedsSync)
    {
        SyncFence(manager->m_CollisionJobsFence);
        SyncFence(manager->m_JobsFence);
        if (GetTimeManager().GetDeltaTime() == 0.0F)
            return;
        manager->m_NeedsSync = false;
        // Update2 may list sub-emitters (appended behind): visit those too.
        for (size_t i = 0; i < manager->m_ActiveSystems.size(); ++i)
            Update2(*manager->m_ActiveSystems[i]);
    }
    SyncRenderJobs();
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = ParticleSystemUpdateManager().m_ActiveSystems;
    // A script may destroy systems from inside its message: the list is
    // walked by index and a sent system is looked up again.
    for (size_t i = 0; i < list.size(); ++i)
    {
        ParticleSystem& system = *list[i];
        if (system.m_CollisionModule->GetEnabled() && system.m_CollisionModule->collisionMessages && system.IsActive())
        {
            CollisionEvents& events = system.GetParticles().collisionEvents;
            events.SwapCollisionEventArrays();
            events.SendCollisionEvents(system);
        }
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (system.GetParticleCount() == 0 && system.m_State->playing && system.m_State->stopEmitting)
        {
            system.m_State->playing = false;
            system.RemoveFromManager();
        }
        else
            ++i;
    }
}

void ParticleSystem::Update(ParticleSystem& system, float dt, bool fixedTimeStep, bool procedural, int rayBudget)
{
    system.m_State->recordSubEmits = false;
    Update0(system, dt, fixedTimeStep);
    Update1(system, system.GetParticles(), dt, fixedTimeStep, procedural, rayBudget);
    Update2(system);
}

void ParticleSystem::Update0(ParticleSystem& system, float dt, bool fixedTimeStep)
{
    ParticleSystemState& state = *system.m_State;
    state.oldPosition = state.localToWorld.GetPosition();
    system.UpdateLocalToWorldMatrixAndScales();
    system.AddStagingBuffer();
    if (system.m_SubModule->GetEnabled())
    {
        ParticleSystem* births[2];
        const int n = system.m_SubModule->GetSubEmitterPtrsOfType(kParticleSystemSubTypeBirth, births);
        if (n > 0)
        {
            system.GetParticles().SetUsesEmitAccumulator(n);
            system.m_ParticlesStaging.SetUsesEmitAccumulator(n);
        }
    }
    const int n = system.m_SubModule->GetEnabled() ? system.SetupSubEmitters() : 0;
    if (state.recordSubEmits && n > 0)
    {
        // Saturated in 64 bits: n × a large estimate must not wrap.
        const int64_t wanted = (int64_t)n * (int64_t)system.CalculateMaximumSubEmitterEmitCount(dt, fixedTimeStep);
        const int capacity = (int)std::min<int64_t>(wanted, kParticleSystemUpdateMaxSubEmitterCommands);
        if (capacity > 0)
        {
            state.subEmitterCommands = (SubEmitterEmitCommand*)ZUVEV_MALLOC(kMemTempAlloc, sizeof(SubEmitterEmitCommand) * (size_t)capacity);
            state.maxNumCachedSubDataCommands = capacity;
        }
        state.numCachedSubDataCommands = 0;
    }
    if (system.m_ExternalForcesModule->GetEnabled())
        system.m_ExternalForcesModule->Allocate(state);
    if (system.m_CollisionModule->GetEnabled())
        system.m_CollisionModule->Allocate(state);
    if (system.m_ShapeModule.GetEnabled())
        system.m_ShapeModule.AcquireMeshData(state.worldToLocal);
}

float ParticleSystem::GetTimeStep(float dt, bool fixedTimeStep)
{
    if (fixedTimeStep)
        return GetTimeManager().GetFixedDeltaTime();
    if (dt <= 0.03F)
        return dt;
    // The largest equal split into steps of at most 0.03 s; a quotient a
    // rounding error above a whole number (0.3 / 0.03) takes that number.
    return dt / std::ceil(dt / 0.03F * (1.0F - 1e-6F));
}

void ParticleSystem::ApplyStartDelay(float& delay, float& time)
{
    if (delay <= 0.0F)
        return;
    delay -= time;
    time = delay < 0.0F ? -delay : 0.0F;
    delay = std::max(delay, 0.0F);
}

void ParticleSystem::Update1(ParticleSystem& system, ParticleSystemParticles& ps, float dt, bool fixedTimeStep, bool procedural, int rayBudget)
{
    const ParticleSystemReadOnlyState& ro = *system.m_ReadOnlyState;
    ParticleSystemState& state = *system.m_State;
    state.rayBudget = rayBudget;
    state.worldToLocal = state.localToWorld;
    state.worldToLocal.Invert_Full();
    if (state.firstUpdate)
    {
        state.oldPosition = state.localToWorld.GetPosition();
        if (state.cullTime == 0.0)
            state.delayT = system.DrawStartDelay();
        state.firstUpdate = false;
    }
    if (dt > 1e-4F && state.playing)
        state.emitterVelocity = ro.moveWithTransform ? Vector3f(0.0F, 0.0F, 0.0F) : (state.localToWorld.GetPosition() - state.oldPosition) / dt;
    system.AllocateParticleArrays();
    if (system.m_ExternalForcesModule->GetEnabled())
        system.m_ExternalForcesModule->Cache(state);
    if (system.m_CollisionModule->GetEnabled())
        system.m_CollisionModule->Cache(ro, state);

    const float scaledDt = std::max(ro.speed, 0.0F) * dt;
    const float step = GetTimeStep(scaledDt, fixedTimeStep);
    if (step < 1e-5F)
        return;
    if (!state.playing)
    {
        UpdateBounds(system, ps, state);
        return;
    }
    state.accumulatedDt += scaledDt;
    const ParticleSystemEmissionData& emission = system.m_EmissionModule.GetEmissionData();
    if (system.m_EmissionModule.GetEnabled() && emission.type == ParticleSystemEmissionData::kEmissionTypeDistance && !state.stopEmitting)
    {
        float t1 = state.t + state.accumulatedDt;
        t1 = ro.looping ? FMod(t1, ro.lengthInSec) : std::min(t1, ro.lengthInSec);
        size_t continuous = 0;
        const size_t count = system.EmitFromModules(state.emissionState, continuous, state.emitterVelocity, state.t, t1, scaledDt);
        system.StartParticles(ps, continuous, count, t1, scaledDt, 0.0F);
    }
    system.Update1Incremental(ps, step, procedural);
    if (procedural)
        system.UpdateProcedural(ps);
    UpdateBounds(system, ps, state);
}

void ParticleSystem::Update1Incremental(ParticleSystemParticles& ps, float dt, bool procedural)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    ApplyStartDelay(state.delayT, state.accumulatedDt);
    const ParticleSystemEmissionData& emission = m_EmissionModule.GetEmissionData();
    float step = dt;
    int steps = 0;
    while (state.accumulatedDt >= step)
    {
        // A backlog no sane setting reaches (a speed of 1e30, a time the
        // float steps cannot eat) is dropped rather than stepped for ever.
        if (++steps > kMaxStepsPerUpdate)
        {
            state.accumulatedDt = 0.0F;
            break;
        }
        if (state.accumulatedDt > 1000.0F)
            step = std::min(ro.lengthInSec, 10.0F);
        else if (state.accumulatedDt > 100.0F)
            step = std::min(ro.lengthInSec, 1.0F);
        else
            step = dt;
        const float t0 = state.t;
        state.Tick(ro, step);
        const float t1 = state.t;
        const float lag = std::max(state.accumulatedDt / step - 1.0F, 0.0F);
        if (state.t >= ro.lengthInSec && !ro.looping)
        {
            state.needRestart = true;
            state.stopEmitting = true;
            state.cullTime = 0.0;
        }
        if (procedural)
        {
            for (ParticleSystemEmitReplay& replay : state.emitReplay)
                replay.aliveTime += step;
        }
        else
            UpdateModulesIncremental(*this, ps, 0, step);
        if (m_EmissionModule.GetEnabled() && emission.type == ParticleSystemEmissionData::kEmissionTypeTime && !state.stopEmitting)
        {
            size_t continuous = 0;
            const size_t count = EmitFromModules(state.emissionState, continuous, state.emitterVelocity, t0, t1, step);
            if (procedural)
                StartParticlesProcedural(continuous, count, t1, step);
            else
                StartParticles(ps, continuous, count, t1, step, lag);
        }
        const float before = state.accumulatedDt;
        state.accumulatedDt -= step;
        AddStagingBuffer();
        if (step <= 0.0F || !(state.accumulatedDt < before))
        {
            state.accumulatedDt = 0.0F;
            break;
        }
        // The external forces find the spherical zones that reach the
        // particles by the bounds: the next pass needs this pass's.
        if (!procedural && state.accumulatedDt >= step && m_ExternalForcesModule->GetEnabled())
            UpdateBounds(*this, ps, state);
    }
}

void ParticleSystem::PreSimulationStage(ParticleSystemParticles& ps, size_t first, size_t end, float dt)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const ParticleSystemState& state = *m_State;
    if (first >= end)
        return;
    const InitialModule& initial = *m_Shared->initialModule;
    const bool rotating = m_Shared->rotationModule->GetEnabled() || m_Shared->rotationBySpeedModule->GetEnabled();
    initial.Update(ro, state, ps, first, end, dt, rotating);
    if (m_Shared->rotationModule->GetEnabled())
        m_Shared->rotationModule->Update(ro, state, ps, initial.randomizeRotationDirection, first, end);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(ro, state, ps, first, end);
    if (m_InheritVelocityModule->GetEnabled())
        m_InheritVelocityModule->Update(ro, state, ps, first, end);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(ro, state, ps, first, end, dt);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(ro, state, ps, first, end, dt);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(ro, state, ps, first, end, dt);
    if (m_Shared->rotationBySpeedModule->GetEnabled())
        m_Shared->rotationBySpeedModule->Update(ro, state, ps, initial.randomizeRotationDirection, first, end);
}

void ParticleSystem::UpdateModulesIncremental(ParticleSystem& system, ParticleSystemParticles& ps, size_t first, float dt)
{
    system.PreSimulationStage(ps, first, ps.array_size(), dt);

    // Age, kill by swap, move.
    size_t count = ps.array_size();
    for (size_t i = first; i < count;)
    {
        ps.lifetime[i] += dt * 100.0F * ps.invStartLifetime[i];
        if (ps.lifetime[i] > 100.0F)
            system.KillParticle(ps, i, count);
        else
            ++i;
    }
    ps.array_resize(count);
    for (size_t i = first; i < count; ++i)
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
    if (ps.usesRotationalSpeed)
    {
        for (size_t i = first; i < count; ++i)
            ps.rotation[i] += ps.rotationalSpeed[i] * dt;
        if (ps.uses3DRotation)
            for (size_t i = first; i < count; ++i)
            {
                ps.rotationX[i] += ps.rotationalSpeedX[i] * dt;
                ps.rotationY[i] += ps.rotationalSpeedY[i] * dt;
            }
    }

    if (system.m_SubModule->GetEnabled())
        SubModule::Update(system, *system.m_State, ps, first, ps.array_size(), dt);
    if (system.m_CollisionModule->GetEnabled())
    {
        CollisionHost host(system);
        system.m_CollisionModule->Update(*system.m_ReadOnlyState, *system.m_State, ps, first, dt, host);
    }
}

void ParticleSystem::UpdateProcedural(ParticleSystemParticles& ps)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    InitialModule& initial = *m_Shared->initialModule;
    ps.array_resize(0);
    const Matrix4x4f matrix = GetSimulationMatrix();
    size_t total = 0;
    for (const ParticleSystemEmitReplay& replay : state.emitReplay)
        total += (size_t)replay.particleCount;
    ps.array_reserve(total);
    const Vector3f g = initial.GetGravity(ro, state);
    for (size_t i = 0; i < state.emitReplay.size();)
    {
        const ParticleSystemEmitReplay& replay = state.emitReplay[i];
        const size_t first = ps.array_size();
        initial.GenerateProcedural(ro, state, ps, replay);
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.Start(ro, state, ps, matrix, first, replay.emitTime, ps.usesAxisOfRotation);
        const float n = replay.emitTime / ro.lengthInSec;
        for (size_t p = first; p < ps.array_size(); ++p)
        {
            Rand rand(ps.randomSeed[p] - 1767223837u);
            ps.velocity[p] *= Evaluate(initial.startSpeed, n, rand.NextFloat());
            const size_t k = p - first;
            const float a = k < replay.continuousCount ? replay.aliveTime + ((float)k + replay.accumulatorOffset) * replay.emissionGap : replay.aliveTime;
            ps.position[p] += ps.velocity[p] * a + g * (0.5F * a * a);
            ps.velocity[p] += g * a;
        }
        if (ps.array_size() == first)
        {
            state.emitReplay[i] = state.emitReplay[state.emitReplay.size() - 1];
            state.emitReplay.pop_back();
        }
        else
            ++i;
    }
    if (m_Shared->rotationModule->GetEnabled())
        m_Shared->rotationModule->UpdateProcedural(state, ps, initial.randomizeRotationDirection);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->UpdateProcedural(ro, state, ps);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->UpdateProcedural(ro, state, ps);
}

void ParticleSystem::Update2(ParticleSystem& system)
{
    if (system.m_State->numCachedSubDataCommands > 0)
        system.PlaybackSubEmitterCommandBuffer();
    system.ClearSubEmitterCommandBuffer();
    ParticleSystemState& state = *system.m_State;
    CollisionModule::FreeCache(state);
    ExternalForcesModule::FreeCache(state);
    system.m_ShapeModule.ReleaseMeshData();
    system.AddStagingBuffer();
    if (ParticleSystemRenderer* renderer = system.GetRenderer())
        renderer->Update(ParticleSystemRenderer::CalculateLocalBounds(system));
    if (state.transformChangedPending)
    {
        state.transformChangedPending = false;
        if (Transform* transform = system.QueryComponentTransform())
            transform->SendTransformChanged(8);
    }
}

// ------------------------------------------------------------------ procedural test and prewarm

bool ParticleSystem::DetermineSupportsProcedural() const
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    if (!ro.moveWithTransform || m_EmissionModule.GetEmissionData().type == ParticleSystemEmissionData::kEmissionTypeDistance)
        return false;
    if (m_ExternalForcesModule->GetEnabled() || m_ClampVelocityModule->GetEnabled() || m_Shared->rotationBySpeedModule->GetEnabled() ||
        m_CollisionModule->GetEnabled() || m_SubModule->GetEnabled())
        return false;
    auto ok = [](const MinMaxCurve& c) { return CurvesSupportProcedural(c.maxCurve, c.minCurve, c.minMaxState); };
    const RotationModule& rotation = *m_Shared->rotationModule;
    if (rotation.GetEnabled() && (!ok(rotation.curve) || (rotation.separateAxes && (!ok(rotation.x) || !ok(rotation.y)))))
        return false;
    if (m_VelocityModule->GetEnabled() && (!ok(m_VelocityModule->x) || !ok(m_VelocityModule->y) || !ok(m_VelocityModule->z)))
        return false;
    const ForceModule& force = *m_ForceModule;
    return !force.GetEnabled() || (!force.randomizePerFrame && ok(force.x) && ok(force.y) && ok(force.z));
}

bool ParticleSystem::CheckSupportsProcedural() const
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleSystemRenderModeStretch)
        return false;
    return m_State->supportsProcedural && !m_State->invalidateProcedural;
}

float ParticleSystem::CalculateSubEmitterMaximumLifeTime(float maxLifeTime, dynamic_array<const ParticleSystem*>& chain) const
{
    // The chain of systems being walked: a cycle through any number of systems ends.
    chain.push_back(this);
    float result = maxLifeTime;
    for (int type = 0; type < 3; ++type)
    {
        ParticleSystem* subs[2];
        const int n = m_SubModule->GetSubEmitterPtrsOfType(type, subs);
        for (int i = 0; i < n; ++i)
        {
            if (std::find(chain.begin(), chain.end(), subs[i]) != chain.end())
                continue;
            const float lifetime = maxLifeTime + subs[i]->m_Shared->initialModule->startLifetime.FindMinMax().y;
            result = std::max(result, subs[i]->m_SubModule->GetEnabled() ? subs[i]->CalculateSubEmitterMaximumLifeTime(lifetime, chain) : lifetime);
        }
    }
    chain.pop_back();
    return result;
}

bool ParticleSystem::ComputePrewarmStartParameters(float& prewarmTime, float t)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const float step = GetTimeManager().GetFixedDeltaTime();
    const float L = m_Shared->initialModule->startLifetime.FindMinMax().y;
    const float D = ro.lengthInSec;
    if (!ro.looping && L + D < t)
        return false;
    float maxLifetime = L;
    if (m_SubModule->GetEnabled())
    {
        dynamic_array<const ParticleSystem*> chain(kMemTempAlloc);
        maxLifetime = std::max(L, CalculateSubEmitterMaximumLifeTime(L, chain));
    }
    const float f = FMod(t, step);
    float s = t - maxLifetime - f;
    prewarmTime = f + maxLifetime;
    if (!ro.prewarm)
    {
        s = std::max(s, 0.0F);
        prewarmTime = std::min(prewarmTime, t);
    }
    const float sign = s < 0.0F ? -1.0F : 1.0F;
    const float m = std::fabs(s);
    if (s < 0.0F)
    {
        // At most one loop short per lifetime: whole loops at once.
        s += std::ceil(-s / D) * D;
        while (s < 0.0F)
            s += D;
    }
    const float e = m + s;
    if (!(s + step > s) || !(e + step > e))
    {
        DebugStringToFile(kPrewarmPrecisionMessage, 0, __FILE__, __LINE__, 1, GetInstanceID());
        return false;
    }
    m_State->t = FMod(s, D);
    ParticleSystemEmissionState warm;
    const Vector3f still(0.0F, 0.0F, 0.0F);
    float a = 0.0F;
    for (float h = s; h + 1e-4F < e; h += step)
    {
        size_t continuous = 0;
        EmitFromModules(warm, continuous, still, FMod(h, D), FMod(h + step, D), step);
        a = warm.toEmitAccumulator;
    }
    m_State->emissionState.toEmitAccumulator = (sign > 0.0F ? a : 1.0F - a) + 1e-4F;
    return true;
}

// ------------------------------------------------------------------ emission and start

size_t ParticleSystem::EmitFromModules(ParticleSystemEmissionState& emissionState, size_t& continuous, const Vector3f& emitterVelocity, float t0,
                                       float t1, float dt)
{
    continuous = 0;
    if (!m_EmissionModule.GetEnabled())
        return 0;
    uint64_t total = 0, cont = 0;
    EmissionModule::Emit(emissionState, total, cont, m_EmissionModule.GetRandom(), m_EmissionModule.GetEmissionData(), emitterVelocity, t0, t1,
                         dt, m_ReadOnlyState->lengthInSec);
    continuous = (size_t)cont;
    return (size_t)total;
}

size_t ParticleSystem::AddNewParticles(ParticleSystemParticles& ps, size_t newParticles, int maxNumParticles)
{
    const size_t oldCount = ps.array_size();
    const size_t limit = (size_t)std::max(maxNumParticles, 0);
    const size_t newCount = std::min(limit, oldCount + newParticles);
    ps.array_reserve((newCount + 63) / 64 * 64);
    ps.array_resize(std::max(newCount, oldCount));
    return std::min(newCount, oldCount);
}

void ParticleSystem::StartParticles(ParticleSystemParticles& ps, size_t continuousCount, size_t count, float t, float dt, float lag)
{
    if (count == 0)
        return;
    const size_t first = AddNewParticles(ps, count, m_Shared->initialModule->maxNumParticles);
    StartModules(m_State->emissionState, m_State->emitterVelocity, GetSimulationMatrix(), ps, first, dt, t, lag, continuousCount);
}

void ParticleSystem::StartParticlesProcedural(size_t continuousCount, size_t count, float t, float dt)
{
    ParticleSystemState& state = *m_State;
    int64_t existing = 0;
    for (const ParticleSystemEmitReplay& replay : state.emitReplay)
        existing += replay.particleCount;
    const int64_t total = std::min<int64_t>(m_Shared->initialModule->maxNumParticles, existing + (int64_t)count);
    if (total <= existing)
        return;
    ParticleSystemEmitReplay replay;
    replay.emitTime = t;
    replay.aliveTime = 0.0F;
    replay.accumulatorOffset = state.emissionState.toEmitAccumulator;
    replay.emissionGap = state.emissionState.particleSpacing * dt;
    replay.particleCount = (int32_t)(total - existing);
    replay.continuousCount = continuousCount;
    replay.randomSeed = 0;
    state.emitReplay.push_back(replay);
}

void ParticleSystem::StartModules(ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity, const Matrix4x4f& matrix,
                                  ParticleSystemParticles& ps, size_t first, float dt, float t, float lag, size_t continuousCount)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    InitialModule& initial = *m_Shared->initialModule;
    initial.Start(ro, state, ps, matrix, first, t);
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.Start(ro, state, ps, matrix, first, t, ps.usesAxisOfRotation);

    // Start speed and the initial inherited velocity.
    const float n = t / ro.lengthInSec;
    const size_t end = ps.array_size();
    for (size_t i = first; i < end; ++i)
    {
        Rand rand(ps.randomSeed[i] - 1767223837u);
        ps.velocity[i] *= Evaluate(initial.startSpeed, n, rand.NextFloat());
    }
    const InheritVelocityModule& inherit = *m_InheritVelocityModule;
    if (!ro.moveWithTransform && inherit.GetEnabled() && inherit.m_Mode == InheritVelocityModule::kModeInitial &&
        (inherit.m_Curve.minMaxState == kMMCScalar || inherit.m_Curve.minMaxState == kMMCTwoConstants))
    {
        for (size_t i = first; i < end; ++i)
        {
            Rand rand(ps.randomSeed[i] + 3401255u);
            ps.velocity[i] += emitterVelocity * Evaluate(inherit.m_Curve, n, rand.NextFloat());
        }
    }

    size_t count = ps.array_size();
    for (size_t i = first; i < count;)
    {
        const size_t k = i - first;
        float f = 0.0F;
        if (k < continuousCount)
            f = std::min(std::max(((float)k + emissionState.toEmitAccumulator) * emissionState.particleSpacing, 0.0F), 1.0F);
        const float h = f * dt;
        // The single particle's pre-simulation stage over its part of the step.
        PreSimulationStage(ps, i, i + 1, h);
        ps.position[i] -= emitterVelocity * ((f + lag) * dt);
        ps.lifetime[i] += h * 100.0F * ps.invStartLifetime[i];
        if (ps.lifetime[i] > 100.0F)
        {
            KillParticle(ps, i, count);
            continue;
        }
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * h;
        if (ps.usesRotationalSpeed)
        {
            ps.rotation[i] += h * ps.rotationalSpeed[i];
            if (ps.uses3DRotation)
            {
                ps.rotationX[i] += h * ps.rotationalSpeedX[i];
                ps.rotationY[i] += h * ps.rotationalSpeedY[i];
            }
        }
        if (m_SubModule->GetEnabled())
            SubModule::Update(*this, *m_State, ps, i, i + 1, h);
        ++i;
    }
    ps.array_resize(count);
}

void ParticleSystem::AllocateParticleArrays()
{
    auto both = [&](auto&& f) { f(GetParticles()); f(m_ParticlesStaging); };
    const InitialModule& initial = *m_Shared->initialModule;
    const RotationModule& rotation = *m_Shared->rotationModule;
    const RotationBySpeedModule& rotationBySpeed = *m_Shared->rotationBySpeedModule;
    if (initial.rotation3D)
        both([](ParticleSystemParticles& ps) { if (!ps.uses3DRotation) ps.SetUses3DRotation(); });
    if (rotation.GetEnabled() || rotationBySpeed.GetEnabled())
    {
        if ((rotation.GetEnabled() && rotation.separateAxes) || (rotationBySpeed.GetEnabled() && rotationBySpeed.separateAxes))
            both([](ParticleSystemParticles& ps) { if (!ps.uses3DRotation) ps.SetUses3DRotation(); });
        both([](ParticleSystemParticles& ps) { if (!ps.usesRotationalSpeed) ps.SetUsesRotationalSpeed(); });
    }
    const InheritVelocityModule& inherit = *m_InheritVelocityModule;
    if (inherit.GetEnabled() && inherit.m_Mode == InheritVelocityModule::kModeInitial &&
        (inherit.m_Curve.minMaxState == kMMCCurve || inherit.m_Curve.minMaxState == kMMCTwoCurves))
        both([](ParticleSystemParticles& ps) { if (!ps.usesInitialVelocity) ps.SetUsesInitialVelocity(); });
}

void ParticleSystem::AddStagingBuffer()
{
    const size_t staged = m_ParticlesStaging.array_size();
    if (staged == 0)
        return;
    ParticleSystemParticles& ps = GetParticles();
    const size_t offset = ps.array_size();
    ps.array_resize(offset + staged);
    ps.array_merge_preallocated(m_ParticlesStaging, offset, ps.usesAxisOfRotation, ps.numEmitAccumulators > 0);
    m_ParticlesStaging.array_resize(0);
}

void ParticleSystem::KillParticle(ParticleSystemParticles& ps, size_t index, size_t& count)
{
    ParticleSystemState& state = *m_State;
    for (int k = 0; k < state.numSubEmitterDeath; ++k)
    {
        ParticleSystemEmissionState fresh;
        RecordEmit(fresh, state.subEmitterDeath[k], ps, kParticleSystemSubTypeDeath, k, index, 1e-4F, 1e-4F, 1.0F);
    }
    ps.element_assign(index, count - 1);
    --count;
}

size_t ParticleSystem::RecordEmit(ParticleSystemEmissionState& emissionState, ParticleSystemSubEmitterData& subEmitter, ParticleSystemParticles& ps,
                                  int type, int index, size_t particleIndex, float t, float dt, float length)
{
    const ParticleSystemState& state = *m_State;
    Vector3f position = ps.position[particleIndex];
    Vector3f velocity = ps.velocity[particleIndex] + ps.animatedVelocity[particleIndex];
    if (m_ReadOnlyState->moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    uint64_t total = 0, continuous = 0;
    EmissionModule::Emit(emissionState, total, continuous, subEmitter.random, subEmitter.emissionData, velocity, std::max(t - dt, 0.0F), t, dt,
                         length);
    if (total == 0)
        return 0;
    SubEmitterEmitCommand command;
    command.emissionState = emissionState;
    command.position = position;
    command.velocity = velocity;
    command.subEmitterType = type;
    command.subEmitterIndex = index;
    command.particlesToEmit = (int32_t)std::min<uint64_t>(total, 0x7FFFFFFF);
    command.continuousCount = (int32_t)std::min<uint64_t>(continuous, 0x7FFFFFFF);
    command.deltaTime = dt;
    command.time = t;
    command.timeAlive = 0.0F;
    ParticleSystemState& writable = *m_State;
    if (!writable.recordSubEmits)
        subEmitter.emitter->Emit(command, kParticleSystemEmitStaging);
    else if (writable.numCachedSubDataCommands < writable.maxNumCachedSubDataCommands)
        writable.subEmitterCommands[writable.numCachedSubDataCommands++] = command;
    return (size_t)total;
}

int ParticleSystem::SetupSubEmitters()
{
    ParticleSystemState& state = *m_State;
    ClearSubEmitterCommandBuffer();
    ParticleSystem* systems[2];
    int n = m_SubModule->GetSubEmitterPtrsOfType(kParticleSystemSubTypeBirth, systems);
    state.subEmitterBirth = AllocateRecords(n);
    state.numSubEmitterBirth = n;
    for (int i = 0; i < n; ++i)
    {
        ParticleSystemSubEmitterData& record = state.subEmitterBirth[i];
        const ParticleSystemReadOnlyState& sub = systems[i]->GetReadOnlyState();
        record.delay = systems[i]->DrawStartDelay();
        record.duration = sub.looping ? kParticleSystemUpdateNeverEnds : sub.lengthInSec;
        record.startLifetimeScalar = systems[i]->GetInitialModule().startLifetime.scalar;
        record.Init(systems[i]);
    }
    int total = n;
    n = m_SubModule->GetSubEmitterPtrsOfType(kParticleSystemSubTypeCollision, systems);
    state.subEmitterCollision = AllocateRecords(n);
    state.numSubEmitterCollision = n;
    for (int i = 0; i < n; ++i)
        state.subEmitterCollision[i].Init(systems[i]);
    total += n;
    n = m_SubModule->GetSubEmitterPtrsOfType(kParticleSystemSubTypeDeath, systems);
    state.subEmitterDeath = AllocateRecords(n);
    state.numSubEmitterDeath = n;
    for (int i = 0; i < n; ++i)
        state.subEmitterDeath[i].Init(systems[i]);
    return total + n;
}

void ParticleSystem::ClearSubEmitterCommandBuffer()
{
    ParticleSystemState& state = *m_State;
    FreeRecords(state.subEmitterBirth, state.numSubEmitterBirth);
    FreeRecords(state.subEmitterCollision, state.numSubEmitterCollision);
    FreeRecords(state.subEmitterDeath, state.numSubEmitterDeath);
    if (state.subEmitterCommands != nullptr)
        ZUVEV_FREE(kMemTempAlloc, state.subEmitterCommands);
    state.subEmitterCommands = nullptr;
    state.numCachedSubDataCommands = 0;
    state.maxNumCachedSubDataCommands = 0;
}

int ParticleSystem::CalculateMaximumSubEmitterEmitCount(float dt, bool fixedTimeStep)
{
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const float step = GetTimeStep(dt, fixedTimeStep) * ro.speed;
    if (step < 1e-4F)
        return 0;
    int64_t c = (int64_t)GetParticleCount();
    int64_t s = 0;
    if (step <= dt)
    {
        float start = m_State->t;
        float remaining = dt;
        const Vector3f still(0.0F, 0.0F, 0.0F);
        do
        {
            remaining -= step;
            float end = start + (dt - remaining);
            float window = step;
            if (ro.looping)
                end = FMod(end, ro.lengthInSec);
            else
            {
                end = std::min(ro.lengthInSec, end);
                window = end - start;
            }
            ParticleSystemEmissionState fresh;
            size_t continuous = 0;
            c += (int64_t)EmitFromModules(fresh, continuous, still, start, end, window);
            s += c;
            start = end;
        } while (remaining >= step);
    }
    return (int)std::min<int64_t>(c + s + 5, 0x7FFFFFFF);
}

int ParticleSystem::CalculateMaxActiveParticles() const
{
    const float L = m_Shared->initialModule->startLifetime.FindMinMax().y;
    const ParticleSystemEmissionData& data = m_EmissionModule.GetEmissionData();
    const float R = data.rate.FindMinMax().y;
    double continuous = std::ceil((double)R * (double)L);
    if (!(continuous >= 0.0))   // NaN or negative settings reserve nothing
        continuous = 0.0;
    int64_t maxBurst = 0;
    for (int i = 0; i < data.burstCount; ++i)
    {
        int64_t sum = 0;
        for (int j = i; j < data.burstCount && data.burstTime[j] <= data.burstTime[i] + L; ++j)
            sum += data.burstParticleCount[j];
        maxBurst = std::max(maxBurst, sum);
    }
    const double total = std::min(continuous, 2147483647.0) + (double)maxBurst;
    return (int)std::min(total, 2147483647.0);
}

void ParticleSystem::PlaybackSubEmitterCommandBuffer()
{
    ParticleSystemState& state = *m_State;
    ParticleSystem* lists[3][2];
    int counts[3];
    for (int type = 0; type < 3; ++type)
    {
        counts[type] = m_SubModule->GetSubEmitterPtrsOfType(type, lists[type]);
        // A sub-emitter's own final stage may have released its mesh data already.
        for (int k = 0; k < counts[type]; ++k)
            if (lists[type][k]->m_ShapeModule.GetEnabled())
                lists[type][k]->m_ShapeModule.AcquireMeshData(lists[type][k]->m_State->worldToLocal);
    }
    for (int i = 0; i < state.numCachedSubDataCommands; ++i)
    {
        const SubEmitterEmitCommand& command = state.subEmitterCommands[i];
        if (command.subEmitterType < 0 || command.subEmitterType > 2)
            continue;
        if (command.subEmitterIndex < 0 || command.subEmitterIndex >= counts[command.subEmitterType])
            continue;
        lists[command.subEmitterType][command.subEmitterIndex]->Emit(command, kParticleSystemEmitDirect);
    }
    state.numCachedSubDataCommands = 0;
}

void ParticleSystem::Emit(const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode)
{
    if (command.particlesToEmit < 1)
        return;
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    Vector3f d = command.velocity;
    const float length = Magnitude(d);
    d = length > 1e-5F ? d / length : Vector3f(0.0F, 0.0F, 0.0F);
    const float w = std::fabs(d.z);
    const Vector3f up = Vector3f(0.0F, 1.0F, 0.0F) * w + Vector3f(0.0F, 0.0F, 1.0F) * (1.0F - w);
    Matrix3x3f rotation;
    Matrix4x4f frame;
    if (LookRotationToMatrix(d, up, &rotation))
        frame = Matrix4x4f(rotation);
    frame.SetPosition(command.position);
    Vector3f velocity = command.velocity;
    if (ro.moveWithTransform)
    {
        frame = state.worldToLocal * frame;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float t = ro.looping ? FMod(command.time, ro.lengthInSec) : command.time;
    ParticleSystemParticles& ps = mode == kParticleSystemEmitDirect ? GetParticles() : m_ParticlesStaging;
    const size_t first = AddNewParticles(ps, (size_t)command.particlesToEmit, m_Shared->initialModule->maxNumParticles);
    ParticleSystemEmissionState emissionState = command.emissionState;
    StartModules(emissionState, velocity, frame, ps, first, command.deltaTime, t, 0.0F, (size_t)command.continuousCount);
    if (first == 0)
        KeepUpdating();
    const float step = GetTimeManager().GetFixedDeltaTime();
    float timeAlive = command.timeAlive;
    while (step > 1e-4F && timeAlive >= step)
    {
        timeAlive -= step;
        UpdateModulesIncremental(*this, ps, first, step);
    }
}

// ------------------------------------------------------------------ playback

void ParticleSystem::Play(bool autoPrewarm)
{
    if (!IsActive())
        return;
    ParticleSystemState& state = *m_State;
    if (state.isSubEmitter)
    {
        if (!state.playing)
        {
            state.playing = true;
            state.needRestart = true;
            AddToManager();
        }
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    state.firstUpdate = true;
    if (state.needRestart)
    {
        if (!m_ReadOnlyState->prewarm)
            state.delayT = DrawStartDelay();
        else if (autoPrewarm)
            AutoPrewarm();
        state.playing = true;
        state.t = 0.0F;
        state.numLoops = 0;
        state.invalidateProcedural = false;
        state.supportsProcedural = DetermineSupportsProcedural();
        state.accumulatedDt = 0.0F;
        state.emissionState = ParticleSystemEmissionState();
    }
    if (state.culled && CheckSupportsProcedural())
        Cull();
    else
        AddToManager();
}

void ParticleSystem::AutoPrewarm()
{
    if (m_ReadOnlyState->prewarm && m_ReadOnlyState->looping)
        Simulate(0.0F, true);
}

void ParticleSystem::Clear(bool updateBounds, bool keepPlaying)
{
    GetParticles().array_resize(0);
    m_ParticlesStaging.array_resize(0);
    m_State->emitReplay.clear();
    if (m_State->stopEmitting)
    {
        if (!keepPlaying)
            m_State->playing = false;
        RemoveFromManager();
    }
    if (updateBounds)
    {
        UpdateBounds(*this, GetParticles(), *m_State);
        Update2(*this);
    }
}

void ParticleSystem::Simulate(float t, bool restart)
{
    ParticleSystemState& state = *m_State;
    if (restart)
    {
        m_Shared->initialModule->ResetSeed(*m_ReadOnlyState);
        m_EmissionModule.ResetSeed(*m_ReadOnlyState);
        m_ShapeModule.ResetSeed(*m_ReadOnlyState);
        m_CollisionModule->ResetSeed(*m_ReadOnlyState);
        state.needRestart = true;
        state.stopEmitting = true;
        state.cullTime = 0.0;
        Clear(true, true);
        Play(false);
        ApplyStartDelay(state.delayT, t);
        float prewarmTime = 0.0F;
        if (ComputePrewarmStartParameters(prewarmTime, t))
        {
            Update(*this, prewarmTime, true, CheckSupportsProcedural(), 0);
            state.playing = false;
            state.needRestart = false;
            RemoveFromManager();
        }
        else
        {
            state.needRestart = true;
            state.stopEmitting = true;
            state.cullTime = 0.0;
            Clear(true, true);
        }
    }
    else
    {
        state.playing = true;
        Update(*this, t, true, false, 0);
        state.playing = false;
        state.needRestart = false;
        RemoveFromManager();
    }
}

void ParticleSystem::KeepUpdating()
{
    if (!IsActive())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToManager();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    KeepUpdating();
    if (GetParticleCount() == 0)
        AllocateParticleArrays();
    ParticleSystemState& state = *m_State;
    const Matrix4x4f localToWorld = state.localToWorld, worldToLocal = state.worldToLocal;
    const Vector3f shapeScale = state.shapeScale, emitterScale = state.emitterScale;
    UpdateLocalToWorldMatrixAndScales();
    state.worldToLocal = state.localToWorld;
    state.worldToLocal.Invert_Full();
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.AcquireMeshData(state.worldToLocal);
    StartParticles(GetParticles(), 0, (size_t)count, state.t, 0.0F, 0.0F);
    m_ShapeModule.ReleaseMeshData();
    state.localToWorld = localToWorld;
    state.worldToLocal = worldToLocal;
    state.shapeScale = shapeScale;
    state.emitterScale = emitterScale;
}

void ParticleSystem::SetSecPosition(float t)
{
    // A non-finite time is ignored; a finite one stays within the loop.
    if (!std::isfinite(t))
        return;
    const float length = m_ReadOnlyState->lengthInSec;
    if (m_ReadOnlyState->looping)
    {
        t = FMod(t, length);
        if (t < 0.0F)
            t += length;
        if (t >= length)
            t = 0.0F;
    }
    else
        t = std::min(std::max(t, 0.0F), length);
    m_State->t = t;
}

void ParticleSystem::SetStartColor(const ColorRGBAf& color) { m_Shared->initialModule->startColor.maxColor = ColorRGBA32(color); }
