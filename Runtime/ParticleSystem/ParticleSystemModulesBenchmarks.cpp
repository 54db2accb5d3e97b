// One simulation step and one start of 10,000 particles through the modules,
// against plain structure-of-arrays loops that compute the same values with
// the same seeds, draws, cubics and integration.

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/ParticleBenchmarkCurves.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
const size_t kCount = 10000;
const float kDt = 1.0F / 60.0F;

using ParticleBenchmarkCurves::EarthGravity;
using ParticleBenchmarkCurves::TwoCurves;

struct StepSetup
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    InitialModule initial;
    RotationModule rotation;
    VelocityModule velocity;
    ClampVelocityModule clamp;
    ColorModule color;
    SizeModule size;
    ParticleSystemParticles particles;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;

    StepSetup()
    {
        readOnly.moveWithTransform = false;
        initial.gravityModifier = 0.5F;
        initial.randomizeRotationDirection = 0.5F;
        rotation.curve = TwoCurves(-2.0F, 2.0F);
        velocity.x = TwoCurves(-1.0F, 1.0F);
        velocity.y = TwoCurves(0.0F, 2.0F);
        velocity.z = TwoCurves(-0.5F, 0.5F);
        velocity.inWorldSpace = true;
        clamp.magnitude = TwoCurves(1.0F, 3.0F);
        clamp.dampen = 0.5F;
        color.gradient.minMaxState = kMMGGradient;
        color.gradient.maxGradient.m_Keys[0] = ColorRGBA32(255, 128, 0, 255);
        color.gradient.maxGradient.m_Keys[1] = ColorRGBA32(0, 64, 255, 0);
        size.curve = TwoCurves(0.5F, 1.5F);
        particles.SetUsesRotationalSpeed();
        particles.array_resize(kCount);
        Rand rand(5);
        for (size_t i = 0; i < kCount; ++i)
        {
            particles.position[i] = Vector3f(0.0F, 0.0F, 0.0F);
            particles.velocity[i] = Vector3f(rand.NextFloat(), rand.NextFloat() * 4.0F, rand.NextFloat());
            particles.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            particles.rotationalSpeed[i] = 0.0F;
            particles.rotation[i] = 0.0F;
            particles.size[i] = 1.0F;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = rand.NextUInt();
            particles.lifetime[i] = rand.NextFloat() * 100.0F;
            particles.invStartLifetime[i] = 0.5F;
        }
        colors.resize(kCount);
        sizes.resize(kCount);
    }
};

void BM_ParticleModules(benchmark::State& benchState)
{
    EarthGravity physics;
    SetIPhysics(&physics);
    StepSetup s;
    ParticleSystemParticles& ps = s.particles;
    for (auto _ : benchState)
    {
        s.initial.Update(s.readOnly, s.state, ps, 0, kCount, kDt, true);
        s.rotation.Update(s.readOnly, s.state, ps, s.initial.randomizeRotationDirection, 0, kCount);
        s.velocity.Update(s.readOnly, s.state, ps, 0, kCount);
        s.clamp.Update(s.readOnly, s.state, ps, 0, kCount, kDt);
        std::copy(ps.color.begin(), ps.color.end(), s.colors.begin());
        std::copy(ps.size.begin(), ps.size.end(), s.sizes.begin());
        s.color.Update(ps, s.colors.data(), 0, kCount);
        s.size.Update(ps, s.sizes.data(), 0, kCount);
        benchmark::DoNotOptimize(s.colors.data());
        benchmark::DoNotOptimize(s.sizes.data());
        benchmark::ClobberMemory();
    }
    SetIPhysics(nullptr);
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleModules)->Unit(benchmark::kMicrosecond);

using ParticleBenchmarkCurves::Cubics;

void BM_ParticleModules_Baseline(benchmark::State& benchState)
{
    StepSetup s;
    ParticleSystemParticles& ps = s.particles;
    const Cubics rot(s.rotation.curve), vx(s.velocity.x), vy(s.velocity.y), vz(s.velocity.z), limit(s.clamp.magnitude), size(s.size.curve);
    OptimizedGradient gradient;
    s.color.gradient.maxGradient.InitializeOptimized(gradient);
    const float gravityY = -9.81F * s.initial.gravityModifier * kDt;
    const float flip = s.initial.randomizeRotationDirection;
    const float damping = 1.0F - std::pow(1.0F - s.clamp.dampen, kDt * 30.0F);
    Vector3f* velocity = ps.velocity.data();
    Vector3f* animated = ps.animatedVelocity.data();
    float* spin = ps.rotationalSpeed.data();
    const uint32_t* seeds = ps.randomSeed.data();
    const float* lifetime = ps.lifetime.data();
    for (auto _ : benchState)
    {
        for (size_t i = 0; i < kCount; ++i)
        {
            const float t = lifetime[i] * 0.01F;
            const uint32_t seed = seeds[i];
            velocity[i].y += gravityY;
            Vector3f av(0.0F, 0.0F, 0.0F);
            const float sign = flip < Rand(seed + 0xFF2BB1A4u).NextFloat() ? 1.0F : -1.0F;
            spin[i] = sign * rot(t, Rand(seed + 0x6AED452Eu).NextFloat());
            Rand axes(seed + 0xE0FBD834u);
            const float rx = axes.NextFloat(), ry = axes.NextFloat(), rz = axes.NextFloat();
            av.x += vx(t, rx);
            av.y += vy(t, ry);
            av.z += vz(t, rz);
            animated[i] = av;
            const Vector3f total = velocity[i] + av;
            const float speed = std::sqrt(total.x * total.x + total.y * total.y + total.z * total.z);
            const Vector3f direction = speed > 0.00001F ? total / speed : Vector3f(0.0F, 0.0F, 0.0F);
            const float l = limit(t, Rand(seed + 0x13371337u).NextFloat());
            const float limited = l < speed ? l * damping + (1.0F - damping) * speed : speed;
            velocity[i] = direction * limited - av;
            const ColorRGBA32 g = gradient.Evaluate(GradientTime(t));
            const ColorRGBA32 c = ps.color[i];
            s.colors[i] = ColorRGBA32((uint8_t)((c.r * (g.r + 1)) >> 8), (uint8_t)((c.g * (g.g + 1)) >> 8), (uint8_t)((c.b * (g.b + 1)) >> 8),
                                      (uint8_t)((c.a * (g.a + 1)) >> 8));
            const float v = size(t, Rand(seed + 0x8D2C8431u).NextFloat());
            s.sizes[i] = ps.size[i] * (v > 0.0F ? v : 0.0F);
        }
        benchmark::DoNotOptimize(s.colors.data());
        benchmark::DoNotOptimize(s.sizes.data());
        benchmark::ClobberMemory();
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleModules_Baseline)->Unit(benchmark::kMicrosecond);

struct StartSetup
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    InitialModule initial;
    ShapeModule shape;
    ParticleSystemParticles particles;

    StartSetup()
    {
        initial.startSize = TwoCurves(0.5F, 2.0F);
        initial.startLifetime = TwoCurves(1.0F, 3.0F);
        initial.startRotation = TwoCurves(0.0F, 3.0F);
        initial.startColor.minMaxState = kMMGRandomBetweenTwoColors;
        initial.startColor.minColor = ColorRGBA32(255, 0, 0, 255);
        initial.randomizeRotationDirection = 0.5F;
        shape.type = kShapeCone;
        particles.array_resize(kCount);
    }
};

void BM_ParticleStart(benchmark::State& benchState)
{
    StartSetup s;
    const Matrix4x4f identity;
    for (auto _ : benchState)
    {
        s.initial.Start(s.readOnly, s.state, s.particles, identity, 0, 1.0F);
        s.shape.Start(s.readOnly, s.state, s.particles, identity, 0, 1.0F, true);
        benchmark::DoNotOptimize(s.particles.position.data());
        benchmark::ClobberMemory();
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleStart)->Unit(benchmark::kMicrosecond);

void BM_ParticleStart_Baseline(benchmark::State& benchState)
{
    StartSetup s;
    ParticleSystemParticles& ps = s.particles;
    const Cubics size(s.initial.startSize), life(s.initial.startLifetime), rot(s.initial.startRotation);
    const uint32_t c0 = s.initial.startColor.minColor.GetPacked(), c1 = s.initial.startColor.maxColor.GetPacked();
    const float t = 1.0F / s.readOnly.lengthInSec;
    const float alpha = s.shape.angle / 360.0F * 6.2831855F, sa = std::sin(alpha), ca = std::cos(alpha);
    const float radius = s.shape.radius;
    Rand random(0), shapeRandom(0);
    for (auto _ : benchState)
    {
        for (size_t i = 0; i < kCount; ++i)
        {
            const uint32_t o1 = random.NextUInt(), o2 = random.NextUInt(), o3 = random.NextUInt(), o4 = random.NextUInt();
            const uint32_t w = (o1 >> 15) & 0xFFu;
            const uint32_t rb = ((c0 & 0x00FF00FFu) + ((((c1 & 0x00FF00FFu) - (c0 & 0x00FF00FFu)) * w) >> 8)) & 0x00FF00FFu;
            const uint32_t ga = ((c0 & 0xFF00FF00u) + (((c1 >> 8) & 0x00FF00FFu) - ((c0 & 0xFF00FF00u) >> 8)) * w) & 0xFF00FF00u;
            const float sz = size(t, (float)(o2 & 0x7FFFFFU) * 1.19209304e-7F);
            const float lifetime = life(t, (float)(o3 & 0x7FFFFFU) * 1.19209304e-7F);
            const uint32_t seed = random.NextUInt();
            const float sign = Rand(seed - 13913692u).NextFloat() > s.initial.randomizeRotationDirection ? 1.0F : -1.0F;
            ps.lifetime[i] = 0.0F;
            ps.invStartLifetime[i] = lifetime > 0.00001F ? 1.0F / lifetime : 100000.0F;
            ps.size[i] = sz > 0.0F ? sz : 0.0F;
            ps.rotation[i] = sign * rot(t, (float)(o4 & 0x7FFFFFU) * 1.19209304e-7F);
            ps.color[i] = ColorRGBA32(rb | ga);
            ps.randomSeed[i] = seed;
            ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            // The cone: a point on the base disc and the direction through it.
            const float phi = (1.0F - shapeRandom.NextFloat()) * 6.2831855F;
            const float ring = std::sqrt(1.0F - shapeRandom.NextFloat());
            const float c = std::cos(phi), sn = std::sin(phi);
            ps.position[i] = Vector3f(radius * ring * c, radius * ring * sn, 0.0F);
            Vector3f d(sa * ring * c, sa * ring * sn, ca);
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            ps.velocity[i] = length > 0.00001F ? d / length : Vector3f(0.0F, 0.0F, 0.0F);
        }
        benchmark::DoNotOptimize(ps.position.data());
        benchmark::ClobberMemory();
    }
    benchState.SetItemsProcessed(benchState.iterations() * (int64_t)kCount);
}
BENCHMARK(BM_ParticleStart_Baseline)->Unit(benchmark::kMicrosecond);
}
