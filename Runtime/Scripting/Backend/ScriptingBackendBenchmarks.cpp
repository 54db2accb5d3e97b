#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"

namespace Bench
{
    class Counter : public System::Object
    {
        VU2RID_CLASS(Counter, System::Object)
    public:
        int64_t m_Count;
        void Tick() { ++m_Count; }
    };

    // 64 bytes with the header, no references.
    class Sixty4 : public System::Object
    {
        VU2RID_CLASS(Sixty4, System::Object)
    public:
        int64_t m_A, m_B, m_C, m_D, m_E, m_F;
    };

    class Small : public System::Object
    {
        VU2RID_CLASS(Small, System::Object)
    public:
        int32_t m_Value;
    };
}

VU2RID_DESCRIBE(Bench::Counter)
{
    VU2RID_FIELD(m_Count);
    VU2RID_METHOD(Tick);
}
VU2RID_DESCRIBE(Bench::Sixty4)
{
    VU2RID_FIELD(m_A);
    VU2RID_FIELD(m_B);
    VU2RID_FIELD(m_C);
    VU2RID_FIELD(m_D);
    VU2RID_FIELD(m_E);
    VU2RID_FIELD(m_F);
}
VU2RID_DESCRIBE(Bench::Small) { VU2RID_FIELD(m_Value); }

namespace
{
    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Bench.dll");
        Vu2Rid::RegisterClass<Bench::Counter>(image, "Bench", "Counter");
        Vu2Rid::RegisterClass<Bench::Sixty4>(image, "Bench", "Sixty4");
        Vu2Rid::RegisterClass<Bench::Small>(image, "Bench", "Small");
    }

    void StartRuntime()
    {
        static bool s_Started = (Vu2Rid::QueueImageRegistration(RegisterBenchImage), Vu2Rid::StartRuntimeForTests(), true);
        (void)s_Started;
    }

    __attribute__((noinline)) void DirectTick(Bench::Counter* counter) { counter->Tick(); }
}

static void BM_MethodInvoke(benchmark::State& state)
{
    StartRuntime();
    auto* counter = static_cast<Bench::Counter*>(scripting_object_new(Vu2Rid::ClassOf<Bench::Counter>()));
    ScriptingMethodVu2Rid tick = scripting_class_get_method_from_name(Vu2Rid::ClassOf<Bench::Counter>(), "Tick", 0);
    ScriptingArguments arguments;
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scripting_method_invoke(tick, counter, arguments, &exception));
    benchmark::DoNotOptimize(counter->m_Count);
}
BENCHMARK(BM_MethodInvoke);

static void BM_MethodInvoke_Baseline(benchmark::State& state)
{
    StartRuntime();
    auto* counter = static_cast<Bench::Counter*>(scripting_object_new(Vu2Rid::ClassOf<Bench::Counter>()));
    void (*volatile function)(Bench::Counter*) = &DirectTick;
    for (auto _ : state)
        function(counter);
    benchmark::DoNotOptimize(counter->m_Count);
}
BENCHMARK(BM_MethodInvoke_Baseline);

static void BM_ObjectNew64(benchmark::State& state)
{
    StartRuntime();
    Vu2RidClass* klass = Vu2Rid::ClassOf<Bench::Sixty4>();
    Vu2RidDomain* domain = vu2rid_domain_get();
    for (auto _ : state)
        benchmark::DoNotOptimize(vu2rid_object_new(domain, klass));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectNew64);

static void BM_ObjectNew64_Baseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* memory = malloc(64);
        benchmark::DoNotOptimize(memory);
        free(memory);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectNew64_Baseline);

// One full collection with a million small objects reachable from one array.
static void BM_FullCollectionOverOneMillionLiveObjects(benchmark::State& state)
{
    StartRuntime();
    const uintptr_t count = 1000000;
    Vu2Rid::ArrayOf<System::Object*> objects = Vu2Rid::ArrayOf<System::Object*>::New(count);
    uint32_t handle = vu2rid_gchandle_new(objects.array, true);
    for (uintptr_t i = 0; i < count; ++i)
        objects[i] = vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Bench::Small>());
    for (auto _ : state)
        vu2rid_gc_collect(0);
    state.counters["live_objects"] = static_cast<double>(count);
    vu2rid_gchandle_free(handle);
}
BENCHMARK(BM_FullCollectionOverOneMillionLiveObjects)->Unit(benchmark::kMillisecond)->Iterations(10);
