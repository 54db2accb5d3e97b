// BM_VirtualAxisGetAxis: CrossPlatformInputManager::GetAxis by name through
// the mobile input with 32 registered axes, against
// std::unordered_map<std::string, float>::find over the same names. Each
// side's names are made once, outside the timed loop; the mobile input serves
// its create-when-missing test and its read with one dictionary lookup, so
// the pair compares the class library's string hash and lookup with one find.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace
{
    constexpr int kAxes = 32;

    std::string AxisName(int i) { return "Axis" + std::to_string(i); }

    // The runtime with the UI framework's image and this one; once per process.
    void StartOnce()
    {
        static const bool s_Started = [] {
            Vu2Rid::StartRuntimeForTests();
            Vu2Rid::QueueImageRegistration(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            Vu2Rid::QueueImageRegistration(CameraRigsAndInput::RegisterCameraRigsAndInputAssembly);
            return true;
        }();
        (void)s_Started;
    }
}

static void BM_VirtualAxisGetAxis(benchmark::State& state)
{
    using CameraRigsAndInput::CrossPlatformInputManager;
    StartOnce();
    CrossPlatformInputManager::SwitchActiveInputMethod(CameraRigsAndInput::ActiveInputMethod::Touch);
    // A managed array on this frame's stack, so the collector sees the names.
    Vu2Rid::ArrayOf<System::String*> names = Vu2Rid::ArrayOf<System::String*>::New(kAxes);
    for (int i = 0; i < kAxes; ++i)
    {
        names[i] = Vu2Rid::NewString(AxisName(i).c_str());
        CrossPlatformInputManager::SetAxis(names[i], float(i));
    }
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int i = 0; i < kAxes; ++i)
            sum += CrossPlatformInputManager::GetAxis(names[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAxes);
}
BENCHMARK(BM_VirtualAxisGetAxis);

static void BM_VirtualAxisGetAxis_Baseline(benchmark::State& state)
{
    std::vector<std::string> names;
    std::unordered_map<std::string, float> axes;
    for (int i = 0; i < kAxes; ++i)
    {
        names.push_back(AxisName(i));
        axes[names.back()] = float(i);
    }
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int i = 0; i < kAxes; ++i)
            sum += axes.find(names[i])->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAxes);
}
BENCHMARK(BM_VirtualAxisGetAxis_Baseline);
