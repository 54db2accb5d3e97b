// BM_ParticleFrame: one frame of 64 listed systems of about 1,000 particles
// each through BeginUpdateAll and EndUpdateAll on the job system, against the
// same systems through the same stages one after another on this thread.

#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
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

    FrameWorld()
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
        for (int i = 0; i < kSystems; ++i)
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
