#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace CoroutineBench
{
    class Looper : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Looper, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Steps;
        System::Collections::IEnumerator* Forever()
        {
            for (;;)
            {
                ++m_Steps;
                co_yield nullptr;
            }
        }
    };
}

VU2RID_DESCRIBE(CoroutineBench::Looper)
{
    VU2RID_FIELD(m_Steps);
    VU2RID_METHOD(Forever);
}

namespace
{
    const int kCoroutines = 10000;
    const double kFrameSeconds = 0.02;

    void RegisterBenchImage()
    {
        Vu2Rid::RegisterClass<CoroutineBench::Looper>(Vu2Rid::RegisterImage("CoroutineBench.dll"), "CoroutineBench", "Looper");
    }

    template<class T>
    T* MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(slot, manager);
        return manager;
    }

    // The runtime with the script manager, the time and delayed-call managers
    // on a manual clock, and one script component of class Looper.
    struct Bench
    {
        Bench()
        {
            static const bool s_Started = (Vu2Rid::QueueImageRegistration(RegisterBenchImage),
                                           Vu2Rid::StartRuntimeForTests(), EnsureObjectLifecycleInitialized(),
                                           ManagerContextInitializeClasses(), true);
            (void)s_Started;
            monoManager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            monoManager->SetAssemblyNames({"ZuvevEngine.dll", "CoroutineBench.dll"});
            monoManager->AwakeFromLoad(kDefaultAwakeFromLoad);
            time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
            calls = MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(*time);
            gameObject = &CreateGameObjectWithHideFlags("Looper", true, 0, "Transform", nullptr);
            std::string error;
            behaviour = static_cast<MonoBehaviour*>(AddComponent(*gameObject, MonoBehaviour::GetClassIDStatic(),
                                                                 Vu2Rid::ClassOf<CoroutineBench::Looper>(), &error));
            looper = reinterpret_cast<CoroutineBench::Looper*>(behaviour->GetInstance());
        }
        ~Bench()
        {
            DestroyObjectHighLevel(gameObject, true);
            for (int slot : {ManagerContext::kDelayedCallManager, ManagerContext::kTimeManager, ManagerContext::kMonoManager})
            {
                DestroySingleObject(GetManagerFromContext(slot));
                SetManagerPtrInContext(slot, nullptr);
            }
        }
        void NextFrame()
        {
            clock->AdvanceSeconds(kFrameSeconds);
            time->Update();
        }
        ScriptingObjectPtr NewEnumerator() { return reinterpret_cast<ScriptingObjectPtr>(looper->Forever()); }

        ScopedManualTimeSource clock;
        MonoManager* monoManager;
        TimeManager* time;
        DelayedCallManager* calls;
        Zuvev::GameObject* gameObject;
        MonoBehaviour* behaviour;
        CoroutineBench::Looper* looper;
    };
}

// 10,000 coroutines resumed once per frame after a yielded null: each leaves
// the delayed-call queue, steps its enumerator and queues its next wait, in
// the frame's delayed-call pass.
static void BM_CoroutineResume(benchmark::State& state)
{
    Bench bench;
    for (int i = 0; i < kCoroutines; ++i)
        bench.behaviour->CreateCoroutine(bench.NewEnumerator(), ScriptingMethodVu2Rid::Null);
    for (auto _ : state)
    {
        bench.NextFrame();
        bench.calls->Update(DelayedCallManager::kRunInFrame);
    }
    if (bench.looper->m_Steps != kCoroutines * (1 + (int64_t)state.iterations()))
        state.SkipWithError("a coroutine was not resumed once per frame");
    state.SetItemsProcessed(state.iterations() * kCoroutines);
    bench.behaviour->StopAllCoroutines();
}
BENCHMARK(BM_CoroutineResume)->Unit(benchmark::kMillisecond);

// The same enumerators in a std::multimap by due time: each frame every due
// one is taken out, its MoveNext and get_Current invoked and it goes in again
// for the next frame; the scheduling and script work without the records.
static void BM_CoroutineResume_Baseline(benchmark::State& state)
{
    Bench bench;
    const CommonScriptingClasses& common = bench.monoManager->GetCommonClasses();
    std::vector<ScriptingGCHandle> handles;
    std::multimap<double, ScriptingObjectPtr> due;
    ScriptingMethodVu2Rid moveNext;
    ScriptingMethodVu2Rid current;
    for (int i = 0; i < kCoroutines; ++i)
    {
        ScriptingObjectPtr enumerator = bench.NewEnumerator();
        moveNext = scripting_object_get_virtual_method(enumerator, common.iEnumeratorMoveNext);
        current = scripting_object_get_virtual_method(enumerator, common.iEnumeratorGetCurrent);
        handles.push_back(scripting_gchandle_new(enumerator));
        ScriptingArguments none;
        ScriptingExceptionPtr exception = nullptr;
        scripting_method_invoke(moveNext, enumerator, none, &exception);
        scripting_method_invoke(current, enumerator, none, &exception);
        due.emplace(bench.time->GetFrameTime(), enumerator);
    }
    for (auto _ : state)
    {
        bench.NextFrame();
        const double now = bench.time->GetFrameTime();
        while (!due.empty() && due.begin()->first < now)
        {
            ScriptingObjectPtr enumerator = due.begin()->second;
            due.erase(due.begin());
            ScriptingArguments none;
            ScriptingExceptionPtr exception = nullptr;
            ScriptingObjectPtr moved = scripting_method_invoke(moveNext, enumerator, none, &exception);
            if (moved != nullptr && *static_cast<bool*>(scripting_object_unbox(moved)))
            {
                benchmark::DoNotOptimize(scripting_method_invoke(current, enumerator, none, &exception));
                due.emplace(now, enumerator);
            }
        }
    }
    if (bench.looper->m_Steps != kCoroutines * (1 + (int64_t)state.iterations()))
        state.SkipWithError("an enumerator was not stepped once per frame");
    state.SetItemsProcessed(state.iterations() * kCoroutines);
    for (ScriptingGCHandle handle : handles)
        scripting_gchandle_free(handle);
}
BENCHMARK(BM_CoroutineResume_Baseline)->Unit(benchmark::kMillisecond);
