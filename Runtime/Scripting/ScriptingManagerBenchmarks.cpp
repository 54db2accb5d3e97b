#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace ManagerBench
{
    // A behaviour with 20 registered methods, Update last.
    class Busy : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Busy, ZuvevEngine::MonoBehaviour)
    public:
        void Method0() {}
        void Method1() {}
        void Method2() {}
        void Method3() {}
        void Method4() {}
        void Method5() {}
        void Method6() {}
        void Method7() {}
        void Method8() {}
        void Method9() {}
        void Method10() {}
        void Method11() {}
        void Method12() {}
        void Method13() {}
        void Method14() {}
        void Method15() {}
        void Method16() {}
        void Method17() {}
        void Method18() {}
        void Update() {}
    };

    // One of the classes whose class IDs are looked up.
    template<int N>
    class Numbered : public System::Object
    {
        VU2RID_CLASS(Numbered, System::Object)
    };
    template<int N>
    void Numbered<N>::Vu2RidDescribe(::Vu2Rid::ClassBuilder<Numbered<N> >&) {}
}

VU2RID_DESCRIBE(ManagerBench::Busy)
{
    VU2RID_METHOD(Method0);
    VU2RID_METHOD(Method1);
    VU2RID_METHOD(Method2);
    VU2RID_METHOD(Method3);
    VU2RID_METHOD(Method4);
    VU2RID_METHOD(Method5);
    VU2RID_METHOD(Method6);
    VU2RID_METHOD(Method7);
    VU2RID_METHOD(Method8);
    VU2RID_METHOD(Method9);
    VU2RID_METHOD(Method10);
    VU2RID_METHOD(Method11);
    VU2RID_METHOD(Method12);
    VU2RID_METHOD(Method13);
    VU2RID_METHOD(Method14);
    VU2RID_METHOD(Method15);
    VU2RID_METHOD(Method16);
    VU2RID_METHOD(Method17);
    VU2RID_METHOD(Method18);
    VU2RID_METHOD(Update);
}

namespace
{
    const int kNumberedClasses = 300;
    std::vector<ScriptingClassPtr> s_Numbered;

    template<int... N>
    void RegisterNumbered(Vu2RidImage* image, std::integer_sequence<int, N...>)
    {
        (s_Numbered.push_back(Vu2Rid::RegisterClass<ManagerBench::Numbered<N> >(image, "Bench", ("Numbered" + std::to_string(N)).c_str())),
         ...);
    }

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ManagerBench.dll");
        Vu2Rid::RegisterClass<ManagerBench::Busy>(image, "", "Busy");
        RegisterNumbered(image, std::make_integer_sequence<int, kNumberedClasses>());
    }

    bool Quiet(LogType, const char*, va_list) { return false; }

    // The runtime with the engine assembly and this image (registered after
    // it, as its behaviour derives from the assembly's), and an awakened
    // MonoManager over both (the core table gives the behaviour base).
    MonoManager& Manager()
    {
        static MonoManager* s_Manager = [] {
            Vu2Rid::StartRuntimeForTests();
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            MonoManager* manager = ProduceManager<MonoManager>();
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-ManagerBench.dll"});
            // Core-table entries of areas still to come are logged as missing.
            SetLogEntryHandler(&Quiet);
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            SetLogEntryHandler(nullptr);
            return manager;
        }();
        return *s_Manager;
    }

    ScriptingObjectPtr NewBusy()
    {
        Manager();
        return scripting_object_new(Vu2Rid::ClassOf<ManagerBench::Busy>());
    }

    // The numbered classes with their class IDs in registration order, and
    // the order of the lookups: every class once, shuffled.
    struct Lookups
    {
        std::vector<std::pair<ScriptingClassPtr, int> > pairs;
        std::vector<ScriptingClassPtr> order;
    };
    const Lookups& NumberedLookups()
    {
        static const Lookups s_Lookups = [] {
            MonoManager& manager = Manager();
            Lookups lookups;
            for (int i = 0; i < kNumberedClasses; ++i)
            {
                lookups.pairs.emplace_back(s_Numbered[(size_t)i], 200000 + i);
                manager.AddOutOfHierarchyClassIDToScriptingClass(200000 + i, s_Numbered[(size_t)i]);
            }
            manager.SortClassIDForScriptingClassTable();
            lookups.order = s_Numbered;
            std::shuffle(lookups.order.begin(), lookups.order.end(), std::mt19937(26));
            return lookups;
        }();
        return s_Lookups;
    }
}

// The behaviour's Update read from slot 0 of its class's method cache, then invoked.
static void BM_CachedSlotCall(benchmark::State& state)
{
    ScriptingObjectPtr target = NewBusy();
    MonoScriptCache* cache = FindOrCreateMonoScriptCache(Vu2Rid::ClassOf<ManagerBench::Busy>(), 0, nullptr);
    for (auto _ : state)
    {
        ScriptingInvocationNoArgs invocation(cache->methods[kUpdate]);
        invocation.object = target;
        benchmark::DoNotOptimize(invocation.Invoke());
    }
    cache->Release();
}
BENCHMARK(BM_CachedSlotCall);

// The same call with Update found by name each time.
static void BM_CachedSlotCall_Baseline(benchmark::State& state)
{
    ScriptingObjectPtr target = NewBusy();
    ScriptingClassPtr klass = Vu2Rid::ClassOf<ManagerBench::Busy>();
    for (auto _ : state)
    {
        ScriptingInvocationNoArgs invocation(scripting_class_get_method_from_name(klass, "Update", 0));
        invocation.object = target;
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_CachedSlotCall_Baseline);

// Each of 300 classes' class ID from the manager's sorted table, in random order.
static void BM_ClassIDForScriptingClass(benchmark::State& state)
{
    const Lookups& lookups = NumberedLookups();
    const MonoManager& manager = Manager();
    for (auto _ : state)
    {
        int sum = 0;
        for (ScriptingClassPtr klass : lookups.order)
            sum += manager.ClassIDForScriptingClass(klass);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumberedClasses);
}
BENCHMARK(BM_ClassIDForScriptingClass);

// The same lookups as a linear scan of the pairs.
static void BM_ClassIDForScriptingClass_Baseline(benchmark::State& state)
{
    const Lookups& lookups = NumberedLookups();
    for (auto _ : state)
    {
        int sum = 0;
        for (ScriptingClassPtr klass : lookups.order)
        {
            int classID = -1;
            for (const std::pair<ScriptingClassPtr, int>& pair : lookups.pairs)
                if (pair.first == klass)
                {
                    classID = pair.second;
                    break;
                }
            sum += classID;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumberedClasses);
}
BENCHMARK(BM_ClassIDForScriptingClass_Baseline);
