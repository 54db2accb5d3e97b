// PlayerPrefs.GetInt(key) from script code over a store of 1,000 keys in
// memory (the script key converted to UTF-8 for the internal call, then the
// store's lookup), against the engine's PlayerPrefs::GetInt with the same keys
// already in UTF-8.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EngineScriptingAPI/Device/PlayerPrefs.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    constexpr int kKeys = 1000;

    // Script strings in static data, which the collector scans.
    System::String* s_ScriptKeys[kKeys];

    const std::vector<std::string>& FillStoreOnce()
    {
        static const std::vector<std::string> s_Keys = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            static UserDefaults s_Store;
            SetStandardUserDefaults(&s_Store);
            std::vector<std::string> keys;
            keys.reserve(kKeys);
            for (int i = 0; i < kKeys; ++i)
            {
                keys.push_back("progress.level" + std::to_string(i));
                PlayerPrefs::SetInt(keys.back(), i);
                s_ScriptKeys[i] = Vu2Rid::NewString(keys.back().c_str());
            }
            return keys;
        }();
        return s_Keys;
    }
}

static void BM_ScriptPlayerPrefsGetInt(benchmark::State& state)
{
    FillStoreOnce();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ZuvevEngine::PlayerPrefs::GetInt(s_ScriptKeys[i]));
        i = i + 1 == kKeys ? 0 : i + 1;
    }
}
BENCHMARK(BM_ScriptPlayerPrefsGetInt);

static void BM_ScriptPlayerPrefsGetInt_Baseline(benchmark::State& state)
{
    const std::vector<std::string>& keys = FillStoreOnce();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i]));
        i = i + 1 == kKeys ? 0 : i + 1;
    }
}
BENCHMARK(BM_ScriptPlayerPrefsGetInt_Baseline);
