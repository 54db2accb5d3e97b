// 1,024 engine objects added to an IndexedSet, then removed in a fixed
// shuffled order, against a std::vector with a std::unordered_map from
// instance ID to index doing the same swap-with-last removal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "EngineScriptingAPI/Objects/Object.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"
#include "UIFramework/Utility/IndexedSet.h"

namespace
{
    constexpr int kElements = 1024;
    using Handle = ZuvevEngine::Object*;
    using Set = ZuvevEngine::UI::IndexedSet<Handle>;

    struct Churn
    {
        std::vector<Handle> added;     // in adding order
        std::vector<Handle> removed;   // the same handles, shuffled
        Set* set = nullptr;
    };

    // The runtime, the game objects and their script objects, once per process.
    Churn& GetChurn()
    {
        static Churn churn = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            Churn made;
            for (int i = 0; i < kElements; ++i)
            {
                Zuvev::GameObject& go = CreateGameObject("Element", "Transform", nullptr);
                made.added.push_back(reinterpret_cast<Handle>(Scripting::ScriptingWrapperFor(&go)));
            }
            made.removed = made.added;
            std::shuffle(made.removed.begin(), made.removed.end(), std::mt19937(20261219));
            // Statics: the collector scans the program's static data.
            made.set = Vu2Rid::New<Set>();
            return made;
        }();
        return churn;
    }
}

static void BM_IndexedSetChurn(benchmark::State& state)
{
    Churn& churn = GetChurn();
    Set* const set = churn.set;
    const auto pass = [&] {
        for (Handle handle : churn.added)
            set->Add(handle);
        for (Handle handle : churn.removed)
            set->Remove(handle);
    };
    pass();   // the list and the map reach their capacity
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        pass();
        benchmark::DoNotOptimize(set->get_Count());
    }
    if (set->get_Count() != 0)
        state.SkipWithError("the set is not empty after the removals");
    else if (vu2rid_gc_allocation_count() != allocations)
        state.SkipWithError("managed memory was allocated");
}
BENCHMARK(BM_IndexedSetChurn);

static void BM_IndexedSetChurn_Baseline(benchmark::State& state)
{
    Churn& churn = GetChurn();
    std::vector<Handle> list;
    std::unordered_map<int32_t, int32_t> indexOf;
    for (auto _ : state)
    {
        for (Handle handle : churn.added)
        {
            indexOf.emplace(handle->m_InstanceID, int32_t(list.size()));
            list.push_back(handle);
        }
        for (Handle handle : churn.removed)
        {
            auto found = indexOf.find(handle->m_InstanceID);
            if (found == indexOf.end())
                continue;
            const int32_t index = found->second;
            indexOf.erase(found);
            const int32_t last = int32_t(list.size()) - 1;
            if (index != last)
            {
                list[size_t(index)] = list[size_t(last)];
                indexOf[list[size_t(index)]->m_InstanceID] = index;
            }
            list.pop_back();
        }
        benchmark::DoNotOptimize(list.size());
    }
    if (!list.empty())
        state.SkipWithError("the list is not empty after the removals");
}
BENCHMARK(BM_IndexedSetChurn_Baseline);
