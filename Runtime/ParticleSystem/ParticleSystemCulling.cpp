// A system's particle bounds (what its renderer is culled by), the culling
// of invisible procedural systems with their catch-up when seen again, and
// the sharing of the quality level's collision ray budget.

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
    const float kEmptyBoundsCorner = 3.4e19F;
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    const Zuvev::GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return nullptr;
    return static_cast<ParticleSystemRenderer*>(go->QueryComponentExactTypeImplementation(ParticleSystemRenderer::GetClassIDStatic()));
}

// ------------------------------------------------------------------ bounds

void ParticleSystem::UpdateBounds(const ParticleSystem& system, const ParticleSystemParticles& ps, ParticleSystemState& state)
{
    MinMaxAABB& box = state.minMaxAABB;
    const size_t count = ps.array_size();
    if (count == 0)
    {
        box.m_Min = box.m_Max = Vector3f(kEmptyBoundsCorner, kEmptyBoundsCorner, kEmptyBoundsCorner);
        return;
    }
    box.Init();
    const ParticleSystemRenderer* renderer = system.GetRenderer();
    const int renderMode = renderer != nullptr ? renderer->GetRenderMode() : kParticleSystemRenderModeBillboard;
    const InitialModule& initial = *system.m_Shared->initialModule;

    if (system.CheckSupportsProcedural())
    {
        const float maxLifetime = initial.startLifetime.FindMinMax().y;
        const Vector2f speed = initial.startSpeed.FindMinMax();
        const Vector2f travel(maxLifetime * speed.x, maxLifetime * speed.y);
        box.Encapsulate(Vector3f(0.0F, 0.0F, 0.0F));
        box.Encapsulate(Vector3f(0.0F, 0.0F, travel.x));
        box.Encapsulate(Vector3f(0.0F, 0.0F, travel.y));
        if (system.m_ShapeModule.GetEnabled())
            system.m_ShapeModule.CalculateProceduralBounds(box, state.shapeScale, travel);
        const Vector3f fall = initial.GetGravity(*system.m_ReadOnlyState, state) * (0.5F * maxLifetime * maxLifetime);
        for (int axis = 0; axis < 3; ++axis)
        {
            if (fall[axis] > 0.0F)
                box.m_Max[axis] += fall[axis];
            else
                box.m_Min[axis] += fall[axis];
        }
        if (system.m_VelocityModule->GetEnabled())
        {
            MinMaxAABB drift;
            system.m_VelocityModule->CalculateProceduralBounds(drift, state.worldToLocal, maxLifetime);
            box.m_Min += drift.m_Min;
            box.m_Max += drift.m_Max;
        }
        if (system.m_ForceModule->GetEnabled())
        {
            MinMaxAABB push;
            system.m_ForceModule->CalculateProceduralBounds(push, state.worldToLocal, maxLifetime);
            box.m_Min += push.m_Min;
            box.m_Max += push.m_Max;
        }
    }
    else
    {
        Vector3f lo = ps.position[0], hi = ps.position[0];
        for (size_t i = 1; i < count; ++i)
        {
            lo = Min(lo, ps.position[i]);
            hi = Max(hi, ps.position[i]);
        }
        box.m_Min = lo;
        box.m_Max = hi;
        if (renderMode == kParticleSystemRenderModeStretch)
        {
            const ParticleSystemRendererData& data = renderer->GetData();
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
                const float sq = SqrMagnitude(v);
                if (sq <= 1e-5F)
                    continue;
                const float inverse = 1.0F / std::sqrt(sq);
                box.Encapsulate(ps.position[i] - v * (data.velocityScale + data.lengthScale * ps.size[i] * inverse));
            }
        }
    }

    // A quad reaches 0.71 of its size from the particle; a mesh copy reaches
    // its radius times the size, whatever its rotation.
    const bool meshReach = renderMode == kParticleSystemRenderModeMesh && renderer->GetData().cachedMeshRadius != 0.0F;
    float padding = initial.startSize.FindMinMax().y * (meshReach ? 1.0F : 0.71F);
    const SizeModule& size = *system.m_Shared->sizeModule;
    if (size.GetEnabled())
        padding *= size.curve.FindMinMax().y;
    const SizeBySpeedModule& sizeBySpeed = *system.m_Shared->sizeBySpeedModule;
    if (sizeBySpeed.GetEnabled())
        padding *= sizeBySpeed.curve.FindMinMax().y;
    padding = std::max(padding, state.maxSize);
    if (meshReach)
        padding *= renderer->GetData().cachedMeshRadius;
    if (renderer != nullptr)
    {
        const Vector3f& pivot = renderer->GetData().pivot;
        padding += std::max(std::fabs(pivot.x), std::max(std::fabs(pivot.y), std::fabs(pivot.z)));
    }
    const Vector3f grow(padding, padding, padding);
    box.m_Min -= grow;
    box.m_Max += grow;
}

// ------------------------------------------------------------------ culling

void ParticleSystem::RendererBecameInvisible()
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer == nullptr || renderer->GetSceneHandle() == -1 || m_State->culled)
        return;
    if (CheckSupportsProcedural() && GetParticleCount() > 0)
        Cull();
}

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    ParticleSystemState& state = *m_State;
    state.culled = true;
    Clear(false, true);
    state.cullTime = GetTimeManager().GetCurTime();
    RemoveFromManager();
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemState& state = *m_State;
    if (!state.culled)
        return;
    state.culled = false;
    if (!state.playing || !IsWorldPlaying())
        return;
    const ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    const double elapsed = GetTimeManager().GetCurTime() - state.cullTime;
    if (!ro.looping && elapsed + state.t > ro.lengthInSec + m_Shared->initialModule->startLifetime.scalar)
    {
        state.needRestart = true;
        state.stopEmitting = true;
        state.cullTime = 0.0;
        Clear(true, true);
        return;
    }
    Simulate((float)(elapsed + (double)state.numLoops * ro.lengthInSec + state.t), true);
    Play(true);
}

// ------------------------------------------------------------------ ray budgets

bool ParticleSystem::SystemWannaRayCast() const
{
    const CollisionModule& collision = *m_CollisionModule;
    return collision.GetEnabled() && collision.type == 1 && m_RayCastCountdown == 0 && IsActive();
}

void ParticleSystem::AssignRayBudgets()
{
    const dynamic_array<ParticleSystem*>& list = GetActiveSystems();
    dynamic_array<ParticleSystem*> sharing(kMemTempAlloc);
    for (ParticleSystem* system : list)
    {
        const int quality = system->m_CollisionModule->quality;
        if (quality != system->m_LastCollisionQuality)
        {
            system->m_RayCastInterval = quality == 2 ? 4 : 0;
            system->m_RayCastCountdown = system->m_RayCastInterval;
            system->m_LastCollisionQuality = quality;
        }
        system->m_RayBudget = 0;
        if (system->SystemWannaRayCast())
        {
            if (quality == 0)
                system->m_RayBudget = (int)std::min<size_t>(system->GetParticleCount(), 0x7FFFFFFF);
            else
                sharing.push_back(system);
        }
        system->m_RayCastCountdown = system->m_RayCastCountdown != 0 ? system->m_RayCastCountdown - 1 : system->m_RayCastInterval;
    }
    if (sharing.empty())
        return;
    QualitySettings* settings = GetQualitySettingsPtr();
    int64_t budget = settings != nullptr && settings->HasCurrentLevel() ? settings->GetCurrent().particleRaycastBudget : 0;
    const int64_t share = std::max<int64_t>(budget / (int64_t)sharing.size(), 0);
    for (ParticleSystem* system : sharing)
    {
        system->m_RayBudget = (int)std::min<int64_t>(share, (int64_t)system->GetParticleCount());
        budget = std::max<int64_t>(budget - system->m_RayBudget, 0);
    }
    for (ParticleSystem* system : sharing)
    {
        const int64_t extra = std::min<int64_t>((int64_t)system->GetParticleCount() - system->m_RayBudget, budget);
        system->m_RayBudget += (int)extra;
        budget -= extra;
    }
}
