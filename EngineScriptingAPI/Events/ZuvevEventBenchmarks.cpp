// A float event with ten runtime listeners, invoked from script code,
// against the same ten listener methods invoked through the runtime with the
// float's address. The event's side also reports the managed allocations
// per invocation (the float's box in the event's argument array).

#include <benchmark/benchmark.h>

#include <chrono>

#include "EngineScriptingAPI/Events/EventTestClasses.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace
{
    constexpr int kListeners = 10;

    // Starts the runtime, then grows the collected heap for 0.2 s with boxes
    // as the event makes them, so that neither side pays for the heap's growth.
    void Start()
    {
        static const bool s_Started = [] {
            Vu2Rid::StartRuntimeForTests();
            EventTests::RegisterTestClasses();
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            float value = 0.0f;
            while (std::chrono::steady_clock::now() < end)
                for (int i = 0; i < 1000; ++i)
                    benchmark::DoNotOptimize(Vu2Rid::Box(value += 1.0f));
            return true;
        }();
        (void)s_Started;
    }

    // Listener objects kept reachable from the static data while a benchmark runs.
    EventTests::Plain* g_Listeners[kListeners];
}

static void BM_EventInvoke(benchmark::State& state)
{
    Start();
    auto* event = Vu2Rid::New<ZuvevEngine::Events::ZuvevEvent<float>>();
    for (EventTests::Plain*& listener : g_Listeners)
    {
        listener = Vu2Rid::New<EventTests::Plain>();
        event->AddListener(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<float>, &EventTests::Plain::Add>(listener));
    }
    event->Invoke(0.0f);   // builds the snapshot
    float value = 0.0f;
    uint64_t before = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        event->Invoke(value);
        value += 1.0f;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vu2rid_gc_allocation_count() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(g_Listeners[0]->m_Sum);
}
BENCHMARK(BM_EventInvoke);

static void BM_EventInvoke_Baseline(benchmark::State& state)
{
    Start();
    for (EventTests::Plain*& listener : g_Listeners)
        listener = Vu2Rid::New<EventTests::Plain>();
    Vu2RidMethod* add =
        Vu2Rid::GetMethod(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<EventTests::Plain>()), "Add", 52, {Vu2Rid::ClassOf<float>()})->m_Method;
    float value = 0.0f;
    for (auto _ : state)
    {
        void* arguments[1] = {&value};
        for (EventTests::Plain* listener : g_Listeners)
        {
            Vu2RidException* exception = nullptr;
            vu2rid_runtime_invoke(add, listener, arguments, &exception);
        }
        value += 1.0f;
    }
    benchmark::DoNotOptimize(g_Listeners[0]->m_Sum);
}
BENCHMARK(BM_EventInvoke_Baseline);
