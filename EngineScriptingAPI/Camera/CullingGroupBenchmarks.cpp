// A batch of 1,000 culling-group events delivered as the engine delivers
// them (one invocation of CullingGroup.SendEvents found in the engine's class
// table, which reads each record and invokes the group's listener), against
// script code invoking the same listener with the same records in a loop.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "EngineScriptingAPI/Camera/CullingGroup.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGroup.h"

namespace CullingGroupBench
{
    int64_t s_IndexSum = 0;

    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        static void Changed(ZuvevEngine::CullingGroupEvent e) { s_IndexSum += e.get_index() + e.get_currentDistance(); }
    };
}
VU2RID_DESCRIBE(CullingGroupBench::Listener) { VU2RID_METHOD(Changed); }

namespace
{
    constexpr int kEvents = 1000;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CullingGroupBench.dll");
        Vu2Rid::RegisterClass<CullingGroupBench::Listener>(image, "Game", "CullingListener");
    }

    struct Fixture
    {
        ZuvevEngine::CullingGroup* group;
        ::CullingGroup* native;
        std::vector<CullingGroupEvent> records;
    };

    // One group with a listener, bound to its engine group, and the batch;
    // made once and kept for the process.
    Fixture& Start()
    {
        static Fixture* s_Fixture = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            auto* fixture = new Fixture;
            fixture->group = Vu2Rid::New<ZuvevEngine::CullingGroup>();
            fixture->native = ZUVEV_NEW(::CullingGroup, kMemCulling)();
            fixture->group->m_Ptr = fixture->native;
            fixture->native->SetScriptObject(reinterpret_cast<ScriptingObjectPtr>(fixture->group));
            fixture->group->set_onStateChanged(
                Vu2Rid::NewDelegate<ZuvevEngine::CullingGroup::StateChanged, &CullingGroupBench::Listener::Changed>());
            for (int i = 0; i < kEvents; ++i)
                fixture->records.push_back(CullingGroupEvent{i, (uint8_t)(i & 0x7F), (uint8_t)(0x80 | (i & 0x7F)), {0, 0}});
            return fixture;
        }();
        return *s_Fixture;
    }
}

static void BM_CullingGroupSendEvents(benchmark::State& state)
{
    Fixture& fixture = Start();
    for (auto _ : state)
        fixture.native->SendEvents(fixture.records.data(), kEvents);
    benchmark::DoNotOptimize(CullingGroupBench::s_IndexSum);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_CullingGroupSendEvents);

static void BM_CullingGroupSendEvents_Baseline(benchmark::State& state)
{
    Fixture& fixture = Start();
    for (auto _ : state)
    {
        ZuvevEngine::CullingGroup::StateChanged* listener = fixture.group->get_onStateChanged();
        for (int i = 0; i < kEvents; ++i)
        {
            ZuvevEngine::CullingGroupEvent record;
            std::memcpy(&record, &fixture.records[(size_t)i], sizeof(record));
            listener->Invoke(record);
        }
    }
    benchmark::DoNotOptimize(CullingGroupBench::s_IndexSum);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_CullingGroupSendEvents_Baseline);
