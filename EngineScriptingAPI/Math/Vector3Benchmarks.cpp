// The script-side vector and rotation math against the engine's own types on
// the same data: the script types must cost what the engine's do.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
    enum { kCount = 1 << 20 };

    // One data set for both sides of each pair; the script and engine types
    // share their layout, so each side reads the same bytes as its own type.
    struct Data
    {
        std::vector<Vector3f> a, b, out;
        std::vector<float> t;
        std::vector<Quaternionf> q;
        Data() : a(kCount), b(kCount), out(kCount), t(kCount), q(kCount)
        {
            std::mt19937 rng(7);
            std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
            for (int i = 0; i < kCount; ++i)
            {
                a[i] = Vector3f(unit(rng) + 2.0F, unit(rng), unit(rng));
                b[i] = Vector3f(unit(rng), unit(rng) - 2.0F, unit(rng));
                t[i] = unit(rng) * 1.5F;   // some beyond [0, 1], so the clamp matters
                q[i] = Normalize(Quaternionf(unit(rng), unit(rng), unit(rng), unit(rng) + 2.0F));
            }
        }
        template<class V> const V* As(const std::vector<Vector3f>& v) const { return reinterpret_cast<const V*>(v.data()); }
        template<class V> V* Out() { return reinterpret_cast<V*>(out.data()); }
    };

    Data& Shared()
    {
        static Data data;
        return data;
    }
}

static void BM_Vector3Math(benchmark::State& state)
{
    Data& d = Shared();
    const ZuvevEngine::Vector3* a = d.As<ZuvevEngine::Vector3>(d.a);
    const ZuvevEngine::Vector3* b = d.As<ZuvevEngine::Vector3>(d.b);
    ZuvevEngine::Vector3* out = d.Out<ZuvevEngine::Vector3>();
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int i = 0; i < kCount; ++i)
        {
            ZuvevEngine::Vector3 n = ZuvevEngine::Vector3::Normalize(a[i]);
            sum += ZuvevEngine::Vector3::Dot(n, b[i]);
            out[i] = ZuvevEngine::Vector3::Lerp(n, b[i], d.t[i]);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vector3Math);

static void BM_Vector3Math_Baseline(benchmark::State& state)
{
    Data& d = Shared();
    const Vector3f* a = d.a.data();
    const Vector3f* b = d.b.data();
    Vector3f* out = d.out.data();
    for (auto _ : state)
    {
        float sum = 0.0F;
        for (int i = 0; i < kCount; ++i)
        {
            Vector3f n = Normalize(a[i]);
            sum += Dot(n, b[i]);
            out[i] = Lerp(n, b[i], Clamp01(d.t[i]));
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vector3Math_Baseline);

static void BM_QuaternionRotate(benchmark::State& state)
{
    Data& d = Shared();
    const ZuvevEngine::Quaternion* q = reinterpret_cast<const ZuvevEngine::Quaternion*>(d.q.data());
    const ZuvevEngine::Vector3* v = d.As<ZuvevEngine::Vector3>(d.a);
    ZuvevEngine::Vector3* out = d.Out<ZuvevEngine::Vector3>();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            out[i] = q[i] * v[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuaternionRotate);

static void BM_QuaternionRotate_Baseline(benchmark::State& state)
{
    Data& d = Shared();
    const Quaternionf* q = d.q.data();
    const Vector3f* v = d.a.data();
    Vector3f* out = d.out.data();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            out[i] = RotateVectorByQuat(q[i], v[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuaternionRotate_Baseline);
