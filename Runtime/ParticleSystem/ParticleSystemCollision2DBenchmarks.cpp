// One world-collision step of 1,000 particles at high quality in a 2D world
// of 100 boxes, through the collision module, against the same casts handed
// to the 2D module's batched query directly and the same response applied
// in a plain loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Physics2D/Physics2DQueryBenchmarkSupport.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
const size_t kCount = 1000;
const float kDt = 1.0F / 60.0F;

// 100 boxes of 0.5 side along x, one unit apart, and particles that end
// the step over them, most of them touching a box's top.
struct BoxRow
{
    BoxRow()
    {
        EnsurePhysics2DInitialized();
        RestartPhysics2DState();
        for (int i = 0; i < 100; ++i)
        {
            Zuvev::GameObject& gameObject = CreateGameObject("Box", "Transform", "BoxCollider2D", nullptr);
            gameObject.GetComponentTransform().SetPosition(Vector3f((float)i, 0.0F, 0.0F));
            BoxCollider2D* box = gameObject.QueryComponent<BoxCollider2D>();
            box->m_Size = Vector2f(0.5F, 0.5F);
            box->RecreateCollider(false, nullptr);
            boxes.push_back(&gameObject);
        }
        Rand rand(7);
        for (size_t i = 0; i < kCount; ++i)
        {
            positions.push_back(Vector3f(rand.NextFloat() * 99.0F, 0.3F + rand.NextFloat() * 0.1F, 0.0F));
            velocities.push_back(Vector3f(rand.NextFloat() - 0.5F, -6.0F, 0.0F));
        }
    }
    std::vector<Zuvev::GameObject*> boxes;
    std::vector<Vector3f> positions, velocities;
};

BoxRow& Scene()
{
    static BoxRow* scene = new BoxRow();
    return *scene;
}

void BM_ParticleCollision2D(benchmark::State& benchState)
{
    const BoxRow& scene = Scene();
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = false;
    ParticleSystemState state;
    CollisionModule module;
    module.SetEnabled(true);
    module.type = 1;
    module.collisionMode = 1;
    module.m_Bounce.SetScalar(0.3F);
    module.m_Dampen.SetScalar(0.2F);
    ParticleSystemParticles ps;
    ps.array_resize(kCount);
    RemovingCollisionHost host;
    for (auto _ : benchState)
    {
        for (size_t i = 0; i < kCount; ++i)
        {
            ps.position[i] = scene.positions[i];
            ps.velocity[i] = scene.velocities[i];
            ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            ps.size[i] = 0.1F;
            ps.lifetime[i] = 10.0F;
        }
        module.Update(readOnly, state, ps, 0, kDt, host);
        benchmark::DoNotOptimize(ps.velocity[kCount / 2]);
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleCollision2D)->Unit(benchmark::kMicrosecond);

void BM_ParticleCollision2D_Baseline(benchmark::State& benchState)
{
    const BoxRow& scene = Scene();
    IPhysics2D& physics = *GetIPhysics2D();
    std::vector<Vector3f> position(kCount), velocity(kCount);
    Rand rand(0);
    const float bounce = 0.3F, dampen = 0.2F;
    dynamic_array<BatchedRaycast> casts(kMemTempAlloc);
    dynamic_array<BatchedRaycastResult> results(kMemTempAlloc);
    for (auto _ : benchState)
    {
        casts.resize_uninitialized(kCount);
        for (size_t i = 0; i < kCount; ++i)
        {
            position[i] = scene.positions[i];
            velocity[i] = scene.velocities[i];
            casts[i] = BatchedRaycast((uint32_t)i, position[i] - velocity[i] * kDt, position[i], 0.05F);
        }
        results.resize_uninitialized(kCount);
        const int hits = physics.BatchIntersect(casts, results, ~0u, 256);
        for (int h = 0; h < hits; ++h)
        {
            const size_t i = (size_t)results[h].index;
            const Vector3f& n = results[h].normal;
            const float d = -Dot(results[h].point, n);
            const Vector3f delta = velocity[i] * kDt;
            const float s = Dot(n, delta);
            if (std::fabs(s) < 1.1920929e-7F)
                continue;
            const Vector3f start = position[i] - delta;
            const float t = -(d + Dot(n, start)) / s;
            const float draws = rand.NextFloat() + rand.NextFloat() + rand.NextFloat();
            benchmark::DoNotOptimize(draws);
            const Vector3f hit = start + delta * t + n * 0.00001F;
            const Vector3f offset = position[i] - hit;
            const Vector3f m = (offset - n * (2.0F * Dot(offset, n))) * (1.0F - dampen);
            position[i] = hit + m - n * ((1.0F - bounce) * Dot(m, n));
            const Vector3f w = (velocity[i] - n * (2.0F * Dot(velocity[i], n))) * (1.0F - dampen);
            velocity[i] = w - n * ((1.0F - bounce) * Dot(w, n));
        }
        benchmark::DoNotOptimize(velocity[kCount / 2]);
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleCollision2D_Baseline)->Unit(benchmark::kMicrosecond);
}
