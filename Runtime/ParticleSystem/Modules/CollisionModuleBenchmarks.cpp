// One plane-collision step of 10,000 particles against three planes, about a
// tenth of them touching one, against a plain loop doing the same plane
// tests, the same reflection and the same three draws per hit.

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
const size_t kCount = 10000;
const float kDt = 1.0F / 60.0F;

// Particles in a 10-unit cube falling slowly; the floor, a wall and a
// slanted plane at the cube's edges touch about a tenth of them.
struct PlaneScene
{
    std::vector<Vector3f> positions, velocities;
    std::vector<float> sizes;
    Plane planes[3] = {Plane(0.0F, 1.0F, 0.0F, 0.0F), Plane(-1.0F, 0.0F, 0.0F, 10.0F),
                       Plane(0.70710677F, 0.0F, 0.70710677F, -0.4F)};

    PlaneScene()
    {
        Rand rand(42);
        for (size_t i = 0; i < kCount; ++i)
        {
            positions.push_back(Vector3f(rand.NextFloat() * 10.0F, rand.NextFloat() * 10.0F, rand.NextFloat() * 10.0F));
            velocities.push_back(Vector3f(rand.NextFloat() - 0.5F, -1.0F - rand.NextFloat(), rand.NextFloat() - 0.5F));
            sizes.push_back(0.2F + rand.NextFloat() * 0.2F);
        }
    }
};

const PlaneScene& Scene()
{
    static PlaneScene scene;
    return scene;
}

void BM_ParticleCollisionPlanes(benchmark::State& benchState)
{
    const PlaneScene& scene = Scene();
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = false;
    ParticleSystemState state;
    for (int k = 0; k < 3; ++k)
        state.collisionPlanes[k] = scene.planes[k];
    state.numCollisionPlanes = 3;
    CollisionModule module;
    module.SetEnabled(true);
    module.m_Bounce.SetScalar(0.6F);
    module.m_Dampen.SetScalar(0.1F);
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
            ps.size[i] = scene.sizes[i];
            ps.lifetime[i] = 10.0F;
        }
        module.Update(readOnly, state, ps, 0, kDt, host);
        benchmark::DoNotOptimize(ps.velocity[kCount / 2]);
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleCollisionPlanes)->Unit(benchmark::kMicrosecond);

void BM_ParticleCollisionPlanes_Baseline(benchmark::State& benchState)
{
    const PlaneScene& scene = Scene();
    std::vector<Vector3f> position(kCount), velocity(kCount), animated(kCount);
    std::vector<float> size(kCount), lifetime(kCount);
    Rand rand(0);
    const float bounce = 0.6F, dampen = 0.1F, energyLoss = 0.0F;
    for (auto _ : benchState)
    {
        for (size_t i = 0; i < kCount; ++i)
        {
            position[i] = scene.positions[i];
            velocity[i] = scene.velocities[i];
            animated[i] = Vector3f(0.0F, 0.0F, 0.0F);
            size[i] = scene.sizes[i];
            lifetime[i] = 10.0F;
        }
        for (size_t i = 0; i < kCount; ++i)
        {
            const float r = size[i] * 0.5F;
            for (const Plane& plane : scene.planes)
            {
                const float e = Dot(plane.normal, position[i]) + plane.distance;
                if (e > r)
                    continue;
                const Vector3f& n = plane.normal;
                const Vector3f v = velocity[i] + animated[i];
                const float s = Dot(n, v);
                if (std::fabs(s) >= 1.1920929e-7F)
                {
                    const float draws = rand.NextFloat() + rand.NextFloat() + rand.NextFloat();
                    benchmark::DoNotOptimize(draws);
                    const Vector3f h = position[i] + v * ((r - e) / s);
                    const Vector3f d = position[i] - h;
                    const Vector3f m = (d - n * (2.0F * Dot(d, n))) * (1.0F - dampen);
                    position[i] = h + m - n * ((1.0F - bounce) * Dot(m, n));
                    const Vector3f w = (v - n * (2.0F * Dot(v, n))) * (1.0F - dampen);
                    velocity[i] = w - n * ((1.0F - bounce) * Dot(w, n)) - animated[i];
                    lifetime[i] += energyLoss * 100.0F;
                }
                break;
            }
        }
        benchmark::DoNotOptimize(velocity[kCount / 2]);
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleCollisionPlanes_Baseline)->Unit(benchmark::kMicrosecond);
}
