#include <benchmark/benchmark.h>

#include <functional>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace CallBench
{
    class ITick : public System::Object
    {
        VU2RID_CLASS(ITick, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void(float)> Tick{"Tick", 0};
    };

    class Accumulator : public System::Object
    {
        VU2RID_CLASS(Accumulator, System::Object)
    public:
        float m_Sum;
        void Add(float value) { m_Sum += value; }
        virtual void Tick(float value) { m_Sum += value; }
    };

    // Overrides the interface method.
    class Doubling : public Accumulator
    {
        VU2RID_CLASS(Doubling, Accumulator)
    public:
        void Tick(float value) override { m_Sum += 2 * value; }
    };

    class OnValue : public Vu2Rid::DelegateOf<void(float)>
    {
        VU2RID_CLASS(OnValue, Vu2Rid::DelegateOf<void(float)>)
    };
}

VU2RID_DESCRIBE(CallBench::ITick) { c.Abstract(Tick); }
VU2RID_DESCRIBE(CallBench::Accumulator)
{
    VU2RID_FIELD(m_Sum);
    VU2RID_METHOD(Add);
    VU2RID_VIRTUAL(Tick);
    c.Implements<ITick>();
}
VU2RID_DESCRIBE(CallBench::Doubling) { VU2RID_VIRTUAL(Tick); }
VU2RID_DESCRIBE(CallBench::OnValue) {}

namespace
{
    using namespace CallBench;

    void RegisterCallBench()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CallBench.dll");
        Vu2Rid::RegisterInterface<ITick>(image, "CallBench", "ITick");
        Vu2Rid::RegisterClass<Accumulator>(image, "CallBench", "Accumulator");
        Vu2Rid::RegisterClass<Doubling>(image, "CallBench", "Doubling");
        Vu2Rid::RegisterClass<OnValue>(image, "CallBench", "OnValue");
    }

    void StartRuntime()
    {
        static bool s_Started = (Vu2Rid::QueueImageRegistration(RegisterCallBench), Vu2Rid::StartRuntimeForTests(), true);
        (void)s_Started;
    }
}

// A single-target delegate over a method that adds to a field.
static void BM_DelegateInvoke(benchmark::State& state)
{
    StartRuntime();
    auto* accumulator = Vu2Rid::New<Accumulator>();
    OnValue* onValue = Vu2Rid::NewDelegate<OnValue, &Accumulator::Add>(accumulator);
    benchmark::DoNotOptimize(onValue);
    uint64_t before = vu2rid_gc_allocation_count();
    for (auto _ : state)
        onValue->Invoke(1.0f);
    if (vu2rid_gc_allocation_count() != before)
        state.SkipWithError("the invocation allocated");
    benchmark::DoNotOptimize(accumulator->m_Sum);
}
BENCHMARK(BM_DelegateInvoke);

static void BM_DelegateInvoke_Baseline(benchmark::State& state)
{
    StartRuntime();
    auto* accumulator = Vu2Rid::New<Accumulator>();
    std::function<void(float)> onValue = [accumulator](float value) { accumulator->Add(value); };
    benchmark::DoNotOptimize(onValue);
    for (auto _ : state)
        onValue(1.0f);
    benchmark::DoNotOptimize(accumulator->m_Sum);
}
BENCHMARK(BM_DelegateInvoke_Baseline);

// That method through an interface reference taken once, overridden in a subclass.
static void BM_InterfaceCall(benchmark::State& state)
{
    StartRuntime();
    System::Object* object = Vu2Rid::New<Doubling>();
    benchmark::DoNotOptimize(object);
    Vu2Rid::InterfaceRef<ITick> ticker = Vu2Rid::AsInterface<ITick>(object);
    benchmark::DoNotOptimize(ticker);
    for (auto _ : state)
        ticker.Call(ITick::Tick, 1.0f);
    benchmark::DoNotOptimize(static_cast<Accumulator*>(object)->m_Sum);
}
BENCHMARK(BM_InterfaceCall);

static void BM_InterfaceCall_Baseline(benchmark::State& state)
{
    StartRuntime();
    Accumulator* base = Vu2Rid::New<Doubling>();
    benchmark::DoNotOptimize(base);
    for (auto _ : state)
        base->Tick(1.0f);
    benchmark::DoNotOptimize(base->m_Sum);
}
BENCHMARK(BM_InterfaceCall_Baseline);
