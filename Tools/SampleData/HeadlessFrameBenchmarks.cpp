// One headless player frame over 1,000 moving script objects and 100
// coroutines yielding null, against the same script calls made directly.
#include <benchmark/benchmark.h>

#include <string>

#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Tools/SampleData/SampleScripts.h"

namespace
{
    const int kObjects = 1000;
    const int kRoutines = 100;
    const double kFrameSeconds = 1.0 / 60.0;

    template<class T>
    T& MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager->Reset();
        SetManagerPtrInContext(slot, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *manager;
    }

    // The scene, the managers a frame reads and the null device; made once
    // and kept for the process (both benchmarks run over it).
    struct HeadlessScene
    {
        ManualTimeSource clock;
        GfxDeviceNull device;

        HeadlessScene()
        {
            SampleScripts::QueueRegistration();
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            GetMonoManager().SetAssemblyNames({ ZuvevEngine::kAssemblyName, SampleScripts::kImageName });
            GetMonoManager().LoadAssemblies();
            SetTimeSource(&clock);
            StartTimeManagerAtZero(MakeManager<TimeManager>(ManagerContext::kTimeManager));
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            MakeManager<InputManager>(ManagerContext::kInputManager);
            MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
            SetGfxDevice(&device);
            RenderManager::InitializeClass();
            InitScreenManager();
            InitRenderBufferManager();

            ScriptingClassPtr drifter = scripting_class_from_fullname("", "SampleGame", "Drifter");
            for (int i = 0; i < kObjects; ++i)
            {
                Zuvev::GameObject& go = CreateGameObjectWithHideFlags(("Drifter" + std::to_string(i)).c_str(), true, 0, "Transform", nullptr);
                std::string error;
                auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(go, MonoBehaviour::GetClassIDStatic(), drifter, &error));
                if (behaviour == nullptr)
                {
                    fprintf(stderr, "BM_HeadlessFrame: %s\n", error.c_str());
                    exit(1);
                }
                static_cast<SampleGame::Drifter*>(behaviour->GetInstance())->m_Routines = i < kRoutines ? 1 : 0;
            }
            // The first frames call Start and take the reset's fixed step.
            for (int frame = 0; frame < 3; ++frame)
                Frame();
        }

        void Frame()
        {
            clock.AdvanceSeconds(kFrameSeconds);
            PlayerLoop(false, true);
        }
    };

    HeadlessScene& Scene()
    {
        static HeadlessScene* scene = new HeadlessScene();
        return *scene;
    }
}

// A whole frame: rendering on, the null device, every step of the loop.
static void BM_HeadlessFrame(benchmark::State& state)
{
    HeadlessScene& scene = Scene();
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Only the scripts' part of a frame: the clock and the frame count move (the
// null yields wait for the next frame), then the Update calls and the
// resumptions of the frame pass.
static void BM_HeadlessFrame_Baseline(benchmark::State& state)
{
    HeadlessScene& scene = Scene();
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        scene.clock.AdvanceSeconds(kFrameSeconds);
        GetTimeManager().Update();
        GetBehaviourManager().Update();
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["managed_allocations_per_frame"] = double(vu2rid_gc_allocation_count() - allocations) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame_Baseline)->Unit(benchmark::kMicrosecond);
