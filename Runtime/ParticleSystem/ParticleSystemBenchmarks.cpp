// BM_ParticleFrame: one frame of 64 listed systems of about 1,000 particles
// each through BeginUpdateAll and EndUpdateAll on the job system, against the
// same systems through the same stages one after another on this thread.
// BM_ParticleUpdate: ParticleSystem::Update of one system of 10,000 live
// particles for a frame, against plain structure-of-arrays loops doing the
// same integration with the same seeds and the same new particles.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <new>
#include <utility>
#include <functional>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/ParticleBenchmarkCurves.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random/Rand.h"

namespace
{
const int kSystems = 64;
const double kFrame = 1.0 / 60.0;

struct FrameWorld
{
    ManualTimeSource clock;
    TimeManager* time = nullptr;
    std::vector<ParticleSystem*> systems;

    explicit FrameWorld(int count = kSystems, const std::function<void(ParticleSystem&, int)>& configure = nullptr)
    {
        RuntimeInitialize();
        SetTimeSource(&clock);
        static bool initialized = false;
        if (!initialized)
        {
            initialized = true;
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Zuvev::GameObject::InitializeMessageIdentifiers();
            Object::CallInitializeClass();
            Zuvev::GameObject::InitializeMessageHandlers();
            ManagerContextInitializeClasses();
            // Four workers: the frame of 64 small systems does not need more.
            systeminfo::SetProcessorCountOverride(5);
            CreateJobSystem();
        }
        time = static_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        time->ResetTime(true);
        time->Update();
        for (int i = 0; i < count; ++i)
        {
            Zuvev::GameObject* go =
                static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            go->Reset();
            go->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            go->Activate();
            AddComponentUnchecked(*go, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
            ParticleSystem* system =
                static_cast<ParticleSystem*>(AddComponentUnchecked(*go, ParticleSystem::GetClassIDStatic(), nullptr, nullptr, nullptr));
            system->GetReadOnlyState().randomSeed = 1000u + (uint32_t)i;
            system->GetInitialModule().startLifetime.SetScalar(2.0F);
            system->GetInitialModule().gravityModifier = 0.0F;
            system->GetEmissionModule().GetEmissionData().rate.SetScalar(500.0F);
            if (configure)
                configure(*system, i);
            system->Simulate(2.5F, true);
            system->Play(false);
            systems.push_back(system);
        }
    }
    ~FrameWorld()
    {
        ParticleSystem::SyncJobs();
        for (ParticleSystem* system : systems)
        {
            Zuvev::GameObject& go = system->GetGameObject();
            DestroyObjectHighLevel(&go, true);
        }
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeSource(nullptr);
    }
    void Tick()
    {
        clock.AdvanceSeconds(kFrame);
        time->Update();
    }
};
}

static void BM_ParticleFrame(benchmark::State& state)
{
    FrameWorld world;
    for (auto _ : state)
    {
        world.Tick();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    state.counters["particles"] = (double)world.systems[0]->GetParticleCount();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

static void BM_ParticleFrame_Baseline(benchmark::State& state)
{
    FrameWorld world;
    for (auto _ : state)
    {
        world.Tick();
        const float dt = world.time->GetDeltaTime();
        for (ParticleSystem* system : world.systems)
        {
            system->GetState().recordSubEmits = true;
            ParticleSystem::Update0(*system, dt, false);
        }
        for (ParticleSystem* system : world.systems)
            ParticleSystem::Update1(*system, system->GetParticles(), dt, false, false, 0);
        for (ParticleSystem* system : world.systems)
            ParticleSystem::Update2(*system);
    }
    state.counters["particles"] = (double)world.systems[0]->GetParticleCount();
}
BENCHMARK(BM_ParticleFrame_Baseline)->Unit(benchmark::kMicrosecond);

namespace
{
const float kUpdateFrame = 1.0F / 60.0F;
const float kLifetime = 2.0F;
const float kRate = 5000.0F;   // 10,000 alive at a lifetime of 2 s
const float kStartSpeed = 3.0F;

using ParticleBenchmarkCurves::EarthGravity;
using ParticleBenchmarkCurves::TwoCurves;

using ParticleBenchmarkCurves::Cubics;

// One seeded system, filled to its steady 10,000 particles.
struct UpdateWorld
{
    EarthGravity physics;
    FrameWorld world;
    ParticleSystem& system;

    UpdateWorld() : world(1, &Configure), system(*world.systems[0])
    {
        SetIPhysics(&physics);
        system.Simulate(2.5F, true);
        system.Play(false);
    }
    ~UpdateWorld() { SetIPhysics(nullptr); }

    static void Configure(ParticleSystem& system, int)
    {
        system.GetReadOnlyState().randomSeed = 77u;
        InitialModule& initial = system.GetInitialModule();
        initial.startLifetime.SetScalar(kLifetime);
        initial.startSpeed.SetScalar(kStartSpeed);
        initial.gravityModifier = 1.0F;
        initial.maxNumParticles = 20000;
        initial.randomizeRotationDirection = 0.5F;
        system.GetEmissionModule().GetEmissionData().rate.SetScalar(kRate);
        system.GetShapeModule().SetEnabled(false);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        velocity.x = TwoCurves(-1.0F, 1.0F);
        velocity.y = TwoCurves(0.0F, 2.0F);
        velocity.z = TwoCurves(-0.5F, 0.5F);
        RotationModule& rotation = system.GetRotationModule();
        rotation.SetEnabled(true);
        rotation.curve = TwoCurves(-2.0F, 2.0F);
    }
};
}

static void BM_ParticleUpdate(benchmark::State& state)
{
    UpdateWorld w;
    for (auto _ : state)
    {
        ParticleSystem::Update(w.system, kUpdateFrame, false, false);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = (double)w.system.GetParticleCount();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

namespace
{
// The same channels as plain arrays, started from the system's particles.
struct PlainParticles
{
    std::vector<Vector3f> position, velocity, animated;
    std::vector<float> rotation, spin, lifetime, invLifetime, size;
    std::vector<uint32_t> seed;
    std::vector<ColorRGBA32> color;

    explicit PlainParticles(const ParticleSystemParticles& ps)
    {
        const size_t n = ps.array_size();
        position.assign(ps.position.begin(), ps.position.begin() + n);
        velocity.assign(ps.velocity.begin(), ps.velocity.begin() + n);
        animated.assign(ps.animatedVelocity.begin(), ps.animatedVelocity.begin() + n);
        rotation.assign(ps.rotation.begin(), ps.rotation.begin() + n);
        spin.assign(ps.rotationalSpeed.begin(), ps.rotationalSpeed.begin() + n);
        lifetime.assign(ps.lifetime.begin(), ps.lifetime.begin() + n);
        invLifetime.assign(ps.invStartLifetime.begin(), ps.invStartLifetime.begin() + n);
        size.assign(ps.size.begin(), ps.size.begin() + n);
        seed.assign(ps.randomSeed.begin(), ps.randomSeed.begin() + n);
        color.assign(ps.color.begin(), ps.color.begin() + n);
    }
    size_t Count() const { return lifetime.size(); }
    void Resize(size_t n)
    {
        position.resize(n);
        velocity.resize(n);
        animated.resize(n);
        rotation.resize(n);
        spin.resize(n);
        lifetime.resize(n);
        invLifetime.resize(n);
        size.resize(n);
        seed.resize(n);
        color.resize(n);
    }
    void Move(size_t to, size_t from)
    {
        position[to] = position[from];
        velocity[to] = velocity[from];
        animated[to] = animated[from];
        rotation[to] = rotation[from];
        spin[to] = spin[from];
        lifetime[to] = lifetime[from];
        invLifetime[to] = invLifetime[from];
        size[to] = size[from];
        seed[to] = seed[from];
        color[to] = color[from];
    }
};
}

static void BM_ParticleUpdate_Baseline(benchmark::State& state)
{
    UpdateWorld w;
    PlainParticles p(w.system.GetParticles());
    const Cubics rot(w.system.GetRotationModule().curve);
    const Cubics vx(w.system.GetVelocityModule().x), vy(w.system.GetVelocityModule().y), vz(w.system.GetVelocityModule().z);
    const float flip = w.system.GetInitialModule().randomizeRotationDirection;
    const float dt = kUpdateFrame;
    const float gravityY = -9.81F * dt;
    const ColorRGBA32 white(255, 255, 255, 255);
    Rand random(w.system.GetReadOnlyState().randomSeed);
    float toEmit = 0.0F;
    // Gravity, the curves, then aging, killing and moving: particle i over h.
    auto simulate = [&](size_t i, float h) {
        const float t = p.lifetime[i] * 0.01F;
        const uint32_t seed = p.seed[i];
        p.velocity[i].y += -9.81F * h;
        const float sign = flip < Rand(seed + 0xFF2BB1A4u).NextFloat() ? 1.0F : -1.0F;
        p.spin[i] = sign * rot(t, Rand(seed + 0x6AED452Eu).NextFloat());
        Rand axes(seed + 0xE0FBD834u);
        const float rx = axes.NextFloat(), ry = axes.NextFloat(), rz = axes.NextFloat();
        p.animated[i] = Vector3f(vx(t, rx), vy(t, ry), vz(t, rz));
    };
    for (auto _ : state)
    {
        size_t count = p.Count();
        for (size_t i = 0; i < count; ++i)
        {
            const float t = p.lifetime[i] * 0.01F;
            const uint32_t seed = p.seed[i];
            p.velocity[i].y += gravityY;
            const float sign = flip < Rand(seed + 0xFF2BB1A4u).NextFloat() ? 1.0F : -1.0F;
            p.spin[i] = sign * rot(t, Rand(seed + 0x6AED452Eu).NextFloat());
            Rand axes(seed + 0xE0FBD834u);
            const float rx = axes.NextFloat(), ry = axes.NextFloat(), rz = axes.NextFloat();
            p.animated[i] = Vector3f(vx(t, rx), vy(t, ry), vz(t, rz));
        }
        for (size_t i = 0; i < count;)
        {
            p.lifetime[i] += dt * 100.0F * p.invLifetime[i];
            if (p.lifetime[i] > 100.0F)
                p.Move(i, --count);
            else
                ++i;
        }
        p.Resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            p.position[i] += (p.velocity[i] + p.animated[i]) * dt;
            p.rotation[i] += p.spin[i] * dt;
        }

        // The steady rate's new particles, spread over the step.
        toEmit += kRate * dt;
        const size_t born = (size_t)toEmit;
        toEmit -= (float)born;
        const size_t first = count;
        p.Resize(first + born);
        for (size_t k = 0; k < born; ++k)
        {
            const size_t i = first + k;
            random.NextUInt();
            random.NextUInt();
            random.NextUInt();
            random.NextUInt();
            const uint32_t seed = random.NextUInt();
            p.seed[i] = seed;
            p.color[i] = white;
            p.size[i] = 1.0F;
            p.rotation[i] = 0.0F;
            p.lifetime[i] = 0.0F;
            p.invLifetime[i] = 1.0F / kLifetime;
            p.position[i] = Vector3f(0.0F, 0.0F, 0.0F);
            p.velocity[i] = Vector3f(0.0F, 0.0F, kStartSpeed);
            const float h = std::min((float)k / kRate / dt, 1.0F) * dt;
            simulate(i, h);
            p.lifetime[i] += h * 100.0F * p.invLifetime[i];
            p.position[i] += (p.velocity[i] + p.animated[i]) * h;
            p.rotation[i] += h * p.spin[i];
        }
        benchmark::DoNotOptimize(p.position.data());
        benchmark::DoNotOptimize(p.rotation.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = (double)p.Count();
}
BENCHMARK(BM_ParticleUpdate_Baseline)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- rendering
// BM_ParticleBillboards: one geometry job (RenderJob) of a renderer with
// 10,000 billboard particles (view alignment, a rotation each, no sheet, no
// colour or size module) into memory, against a plain loop writing the same
// 52-byte vertices from the same matrices, sines, cosines and size limits.
// BM_ParticleSort: the distance sort of 10,000 particles in place, against
// std::sort of (key, index) pairs and a gather of every channel into new
// arrays.

namespace
{
const int kRenderParticles = 10000;

// One system of 10,000 scattered particles with their own rotations.
struct RenderWorld : FrameWorld
{
    RenderWorld() : FrameWorld(1)
    {
        ParticleSystemParticles& ps = systems[0]->GetParticles();
        ps.array_resize(kRenderParticles);
        Rand random(77);
        for (size_t i = 0; i < (size_t)kRenderParticles; ++i)
        {
            ps.position[i] = Vector3f((random.NextFloat() * 2.0F - 1.0F) * 20.0F, (random.NextFloat() * 2.0F - 1.0F) * 20.0F, (random.NextFloat() * 2.0F - 1.0F) * 20.0F);
            ps.velocity[i] = ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            ps.rotation[i] = random.NextFloat() * 6.28F;
            ps.size[i] = 0.2F + random.NextFloat();
            ps.color[i] = ColorRGBA32((uint8_t)i, 200, 100, 255);
            ps.lifetime[i] = random.NextFloat() * 100.0F;
            ps.randomSeed[i] = (uint32_t)i;
        }
        vertices.resize((size_t)kRenderParticles * 4);
        data.viewMatrix.SetTranslate(Vector3f(0.0F, 0.0F, -40.0F));
        data.viewMatrix.Get(2, 2) = -1.0F;   // the camera looks down its −z
        data.particleToWorld = Matrix4x4f::identity;
        data.emitterRotation = Matrix4x4f::identity;
        data.cameraVelocity = Vector3f(0.0F, 0.0F, 0.0F);
        data.minSizeDepthFactor = 0.0F;
        data.maxSizeDepthFactor = 0.5F * -50.0F / 100.0F;
    }
    ParticleSystemTempData data;
    std::vector<ParticleSystemVertex> vertices;
};
}

static void BM_ParticleBillboards(benchmark::State& state)
{
    RenderWorld world;
    ParticleSystem& system = *world.systems[0];
    ParticleSystemRendererData settings;
    for (auto _ : state)
    {
        ParticleSystemGeometryJob* job = ParticleSystemGeometryJob::Allocate(&system, (size_t)kRenderParticles);
        job->renderData = world.data;
        job->rendererData = settings;
        job->head.vertexData = world.vertices.data();
        job->head.vertexAmount = 4 * kRenderParticles;
        ParticleSystemGeometryJob::RenderJob(job);
        benchmark::DoNotOptimize(world.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kRenderParticles);
}
BENCHMARK(BM_ParticleBillboards)->Unit(benchmark::kMicrosecond);

static void BM_ParticleBillboards_Baseline(benchmark::State& state)
{
    RenderWorld world;
    const ParticleSystemParticles& ps = world.systems[0]->GetParticles();
    const ParticleSystemTempData& data = world.data;
    // The renderer's default normal direction (1): facing normal and corner weight.
    const float angle = 90.0F * 0.017453292F;
    const float w = std::cos(angle) * 0.70710677F;
    for (auto _ : state)
    {
        Matrix4x4f cameraToWorld = data.viewMatrix;
        cameraToWorld.Invert_Full();
        const Matrix4x4f particleToView = data.viewMatrix * data.particleToWorld;
        const Vector3f right = cameraToWorld.MultiplyVector3(Vector3f(1.0F, 0.0F, 0.0F));
        const Vector3f up = cameraToWorld.MultiplyVector3(Vector3f(0.0F, 1.0F, 0.0F));
        const Vector3f facing = cameraToWorld.MultiplyVector3(Vector3f(0.0F, 0.0F, std::sin(angle)));
        ParticleSystemVertex* out = world.vertices.data();
        for (size_t i = 0; i < (size_t)kRenderParticles; ++i)
        {
            const Vector3f P = data.particleToWorld.MultiplyPoint3(ps.position[i]);
            const float z = particleToView.MultiplyPoint3(ps.position[i]).z;
            const float hi = data.maxSizeDepthFactor * z;
            float h = 0.5F * ps.size[i];
            if (hi >= 0.0F && 0.5F * hi < h)
                h = 0.5F * hi;
            const float c = std::cos(ps.rotation[i]), s = std::sin(ps.rotation[i]);
            const Vector3f x = (right * c - up * s) * h, y = (right * s + up * c) * h;
            const Vector3f corners[4] = {y - x, x + y, x - y, Vector3f(0.0F, 0.0F, 0.0F) - x - y};
            const Vector3f n0 = corners[0] * (w / Magnitude(corners[0])), n1 = corners[1] * (w / Magnitude(corners[1]));
            const Vector3f normals[4] = {facing + n0, facing + n1, facing - n0, facing - n1};
            const float us[4] = {0.0F, 1.0F, 1.0F, 0.0F}, vs[4] = {1.0F, 1.0F, 0.0F, 0.0F};
            for (int k = 0; k < 4; ++k)
            {
                ParticleSystemVertex& v = out[4 * i + (size_t)k];
                v.position = P + corners[k];
                v.normal = normals[k];
                v.color = ps.color[i];
                v.uv = Vector2f(us[k], vs[k]);
                v.tangent[0] = us[k];
                v.tangent[1] = vs[k];
                v.tangent[2] = 0.0F;
                v.tangent[3] = 0.0F;
            }
        }
        benchmark::DoNotOptimize(world.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kRenderParticles);
}
BENCHMARK(BM_ParticleBillboards_Baseline)->Unit(benchmark::kMicrosecond);

namespace
{
// The scattered order back before each sort, outside the timing.
void Scatter(ParticleSystemParticles& ps, const std::vector<Vector3f>& positions)
{
    std::copy(positions.begin(), positions.end(), ps.position.begin());
}
}

static void BM_ParticleSort(benchmark::State& state)
{
    RenderWorld world;
    ParticleSystemParticles& ps = world.systems[0]->GetParticles();
    const std::vector<Vector3f> positions(ps.position.begin(), ps.position.end());
    Matrix4x4f cameraToWorld = world.data.viewMatrix;
    cameraToWorld.Invert_Full();
    for (auto _ : state)
    {
        state.PauseTiming();
        Scatter(ps, positions);
        state.ResumeTiming();
        ParticleSystemRenderer::Sort(world.data.viewMatrix, cameraToWorld, ps, kParticleSystemSortModeDistance);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kRenderParticles);
}
BENCHMARK(BM_ParticleSort)->Unit(benchmark::kMicrosecond);

static void BM_ParticleSort_Baseline(benchmark::State& state)
{
    RenderWorld world;
    ParticleSystemParticles& ps = world.systems[0]->GetParticles();
    const std::vector<Vector3f> positions(ps.position.begin(), ps.position.end());
    Matrix4x4f cameraToWorld = world.data.viewMatrix;
    cameraToWorld.Invert_Full();
    const Matrix4x4f& view = world.data.viewMatrix;
    const size_t n = (size_t)kRenderParticles;
    std::vector<std::pair<float, uint32_t> > keys(n);
    ParticleSystemParticles sorted;
    for (auto _ : state)
    {
        state.PauseTiming();
        Scatter(ps, positions);
        state.ResumeTiming();
        Vector3f normal(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
        normal = normal / Magnitude(normal);
        const float distance = -Dot(normal, cameraToWorld.GetPosition());
        for (size_t i = 0; i < n; ++i)
            keys[i] = std::make_pair(std::min(Dot(normal, ps.position[i]) + distance, -1.1920929e-7F), (uint32_t)i);
        std::sort(keys.begin(), keys.end(), [](const std::pair<float, uint32_t>& a, const std::pair<float, uint32_t>& b) { return a.first < b.first; });
        sorted.array_resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t from = keys[i].second;
            sorted.position[i] = ps.position[from];
            sorted.velocity[i] = ps.velocity[from];
            sorted.animatedVelocity[i] = ps.animatedVelocity[from];
            sorted.rotation[i] = ps.rotation[from];
            sorted.size[i] = ps.size[from];
            sorted.color[i] = ps.color[from];
            sorted.randomSeed[i] = ps.randomSeed[from];
            sorted.lifetime[i] = ps.lifetime[from];
            sorted.invStartLifetime[i] = ps.invStartLifetime[from];
        }
        benchmark::DoNotOptimize(sorted.position.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kRenderParticles);
}
BENCHMARK(BM_ParticleSort_Baseline)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- mesh particles
// BM_ParticleMeshJob: the mesh path of one geometry job (RenderJob) of 2,000
// particles drawing a 24-vertex box with normals and texture coordinates
// (normal mask 2, no sheet) into memory, against a plain loop building the
// same matrices from the same axes, angles and sizes and writing the same
// 36-byte vertices and 16-bit indices, chunk by chunk.

namespace
{
const int kMeshParticles = 2000;

struct MeshWorld : FrameWorld
{
    MeshWorld() : FrameWorld(1)
    {
        ParticleSystem& system = *systems[0];
        system.Clear(false);
        ParticleSystemParticles& ps = system.GetParticles();
        ps.array_resize(kMeshParticles);
        ps.SetUsesAxisOfRotation();
        Rand random(91);
        auto signedUnit = [&] { return random.NextFloat() * 2.0F - 1.0F; };
        for (size_t i = 0; i < (size_t)kMeshParticles; ++i)
        {
            ps.position[i] = Vector3f(signedUnit(), signedUnit(), signedUnit()) * 20.0F;
            ps.velocity[i] = ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
            ps.axisOfRotation[i] = Normalize(Vector3f(signedUnit(), signedUnit(), signedUnit()) + Vector3f(0.0F, 0.0F, 2.0F));
            ps.rotation[i] = random.NextFloat() * 6.28F;
            ps.size[i] = 0.2F + random.NextFloat();
            ps.color[i] = ColorRGBA32((uint8_t)i, 200, 100, 255);
            ps.lifetime[i] = random.NextFloat() * 100.0F;
            ps.randomSeed[i] = (uint32_t)i;
        }
        // A box: four corners on each of its six faces, two triangles a face.
        mesh = static_cast<Mesh*>(Object::Produce(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<uint32_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5F, 0.5F})
            {
                Vector3f n(0.0F, 0.0F, 0.0F), a(0.0F, 0.0F, 0.0F), b(0.0F, 0.0F, 0.0F);
                n[axis] = side * 2.0F;
                a[(axis + 1) % 3] = 0.5F;
                b[(axis + 2) % 3] = 0.5F;
                const uint32_t base = (uint32_t)positions.size();
                const Vector3f centre = n * 0.5F;
                positions.insert(positions.end(), {centre - a - b, centre + a - b, centre + a + b, centre - a + b});
                normals.insert(normals.end(), 4, n);
                uvs.insert(uvs.end(), {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetUv(0, uvs.data(), uvs.size());
        mesh->SetIndices(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles);
        meshPositions = positions;
        meshNormals = normals;
        meshUvs = uvs;
        meshIndices.assign(indices.begin(), indices.end());
        renderer = system.GetRenderer();
        renderer->SetRenderMode(kParticleSystemRenderModeMesh);
        renderer->SetMesh(0, mesh);
        renderer->UpdateCachedMesh();
        vertices.resize((size_t)kMeshParticles * 24 * kStride);
        outIndices.resize((size_t)kMeshParticles * 36);
        data.viewMatrix.SetTranslate(Vector3f(0.0F, 0.0F, -40.0F));
        data.particleToWorld = Matrix4x4f::identity;
        data.emitterRotation = Matrix4x4f::identity;
        data.cameraVelocity = Vector3f(0.0F, 0.0F, 0.0F);
    }
    ~MeshWorld() { DestroySingleObject(mesh); }

    static const size_t kStride = 36;   // position, normal, colour, two texture coordinates
    Mesh* mesh = nullptr;
    ParticleSystemRenderer* renderer = nullptr;
    std::vector<Vector3f> meshPositions, meshNormals;
    std::vector<Vector2f> meshUvs;
    std::vector<uint16_t> meshIndices;
    ParticleSystemTempData data;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> outIndices;
};
}

static void BM_ParticleMeshJob(benchmark::State& state)
{
    MeshWorld world;
    ParticleSystem& system = *world.systems[0];
    ParticleSystemTempMeshData drawn;
    for (auto _ : state)
    {
        ParticleSystemGeometryJob* job = ParticleSystemGeometryJob::Allocate(&system, (size_t)kMeshParticles);
        job->renderData = world.data;
        job->rendererData = world.renderer->GetData();
        world.renderer->PrepareForMeshRender(job->meshData, system);
        job->meshCount = job->meshData.meshCount;
        drawn = job->meshData;
        drawn.chunkCount = 0;
        job->drawMeshData = &drawn;
        job->head.vertexData = world.vertices.data();
        job->head.indexData = world.outIndices.data();
        job->head.vertexAmount = job->meshData.GetVertexCount();
        job->head.indexAmount = job->meshData.GetIndexCount();
        const auto start = std::chrono::steady_clock::now();
        ParticleSystemGeometryJob::RenderJob(job);
        benchmark::DoNotOptimize(world.vertices.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (drawn.meshCount != 1 || drawn.vertexStride != MeshWorld::kStride || drawn.chunkCount != 2)
        state.SkipWithError("the job did not write the 36-byte layout in two chunks");
    state.SetItemsProcessed((int64_t)state.iterations() * kMeshParticles);
}
BENCHMARK(BM_ParticleMeshJob)->Unit(benchmark::kMicrosecond)->UseManualTime();

static void BM_ParticleMeshJob_Baseline(benchmark::State& state)
{
    MeshWorld world;
    const ParticleSystemParticles& ps = world.systems[0]->GetParticles();
    const size_t meshVertices = world.meshPositions.size();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        uint8_t* out = world.vertices.data();
        uint16_t* indices = world.outIndices.data();
        uint32_t inChunk = 0;
        for (size_t i = 0; i < (size_t)kMeshParticles; ++i)
        {
            const Vector3f axis = ps.axisOfRotation[i];
            const float half = 0.5F * ps.rotation[i], s = std::sin(half);
            Matrix4x4f rotation;
            QuaternionToMatrix(Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)), rotation);
            rotation.SetPosition(ps.position[i]);
            Matrix4x4f scaled = rotation;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    scaled.Get(row, column) *= ps.size[i];
            if (inChunk + meshVertices >= 32768)
                inChunk = 0;
            for (size_t v = 0; v < meshVertices; ++v, out += MeshWorld::kStride)
            {
                const Vector3f p = scaled.MultiplyPoint3(world.meshPositions[v]);
                const Vector3f n = rotation.MultiplyVector3(world.meshNormals[v]);
                std::memcpy(out, &p, 12);
                std::memcpy(out + 12, &n, 12);
                std::memcpy(out + 24, &ps.color[i], 4);
                std::memcpy(out + 28, &world.meshUvs[v], 8);
            }
            for (uint16_t index : world.meshIndices)
                *indices++ = (uint16_t)(index + inChunk);
            inChunk += (uint32_t)meshVertices;
        }
        benchmark::DoNotOptimize(world.vertices.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kMeshParticles);
}
BENCHMARK(BM_ParticleMeshJob_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();
