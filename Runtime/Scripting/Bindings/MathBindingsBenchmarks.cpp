#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

namespace
{
    // 1,024 pairs of rotations whose angle between them spreads from 0 to 180
    // degrees, so that both the spherical and the nearly-equal linear branch
    // of Slerp run, each with its own factor in 0..1.
    struct SlerpPairs
    {
        std::vector<Quaternionf> a, b;
        std::vector<float> t;
    };
    const SlerpPairs& GetSlerpPairs()
    {
        static const SlerpPairs pairs = [] {
            const int kCount = 1024;
            SlerpPairs made;
            for (int i = 0; i < kCount; ++i)
            {
                const float angle = 3.14159265F * (float)i / (float)(kCount - 1);
                const Vector3f axis = Normalize(Vector3f(1.0F + (float)(i % 7), 2.0F - (float)(i % 5), 0.5F + (float)(i % 3)));
                const Quaternionf start = AxisAngleToQuaternion(Normalize(Vector3f((float)(i % 11) - 5.0F, 1.0F, (float)(i % 13) - 6.0F)), 0.01F * (float)i);
                made.a.push_back(start);
                made.b.push_back(start * AxisAngleToQuaternion(axis, angle));
                made.t.push_back((float)(i % 64) / 63.0F);
            }
            return made;
        }();
        return pairs;
    }
}

// Quaternion.Slerp through the pointer the script side resolved once.
static void BM_QuaternionSlerpCall(benchmark::State& state)
{
    static const bool s_Started = (Vu2Rid::StartRuntimeForTests(), RegisterAllInternalCalls(), true);
    (void)s_Started;
    auto* const slerp = Vu2Rid::InternalCall<void (*)(const Quaternionf*, const Quaternionf*, float, Quaternionf*)>(
        "ZuvevEngine.Quaternion::INTERNAL_CALL_Slerp(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)");
    const SlerpPairs& pairs = GetSlerpPairs();
    const size_t count = pairs.a.size();
    Quaternionf result;
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
        {
            slerp(&pairs.a[i], &pairs.b[i], pairs.t[i], &result);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)count);
}
BENCHMARK(BM_QuaternionSlerpCall);

static void BM_QuaternionSlerpCall_Baseline(benchmark::State& state)
{
    const SlerpPairs& pairs = GetSlerpPairs();
    const size_t count = pairs.a.size();
    Quaternionf result;
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
        {
            result = Slerp(pairs.a[i], pairs.b[i], pairs.t[i]);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)count);
}
BENCHMARK(BM_QuaternionSlerpCall_Baseline);
