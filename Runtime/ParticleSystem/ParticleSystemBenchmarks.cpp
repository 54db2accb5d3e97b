// BM_ParticleFrame: one frame of 64 listed systems of about 1,000 particles
// each through BeginUpdateAll and EndUpdateAll on the job system, against the
// same systems through the same stages one after another on this thread.
// BM_ParticleUpdate: ParticleSystem::Update of one system of 10,000 live
// particles for a frame, against plain structure-of-arrays loops doing the
// same integration with the same seeds and the same new particles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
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
