#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Input/InputManager.h"

namespace
{
    InputManager& DefaultInputManager()
    {
        static InputManager* manager = [] {
            static const bool classesInitialized = (Object::CallInitializeClass(), true);
            (void)classesInitialized;
            return ProduceManager<InputManager>();
        }();
        return *manager;
    }

    // GetAxis("Horizontal") over the 18 default axes.
    void BM_GetAxis(benchmark::State& state)
    {
        const InputManager& input = DefaultInputManager();
        const std::string name = "Horizontal";
        for (auto _ : state)
            benchmark::DoNotOptimize(input.GetAxis(name));
    }
    BENCHMARK(BM_GetAxis);

    // The same name looked up in a hash map of the 18 axes' values.
    void BM_GetAxis_Baseline(benchmark::State& state)
    {
        std::unordered_map<std::string, float> values;
        for (const InputAxis& axis : DefaultInputManager().GetAxes())
            values[axis.GetName()] = axis.GetValue();
        const std::string name = "Horizontal";
        for (auto _ : state)
        {
            auto found = values.find(name);
            benchmark::DoNotOptimize(found != values.end() ? found->second : 0.0F);
        }
    }
    BENCHMARK(BM_GetAxis_Baseline);
}
