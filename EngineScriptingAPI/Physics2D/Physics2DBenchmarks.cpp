// Physics2D.Raycast(origin, direction) as script code calls it (the short
// overload fills in the defaults, calls the kept internal-call pointer and
// returns the record by value) against the same resolved pointer called from
// C++ with the same arguments and defaults. Both miss: the stand-in set has
// no hits, so the ratio is the wrapper's own cost.

#include <benchmark/benchmark.h>

#include <limits>

#include "EngineScriptingAPI/Physics2D/Physics2D.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/Physics2DBindingsStandIn.h"

namespace
{
    void StartOnce()
    {
        static const bool s_Started = (Vu2Rid::StartRuntimeForTests(), RegisterAllInternalCalls(), true);
        (void)s_Started;
        GetPhysics2DStandIn().Reset();
    }
}

static void BM_ScriptRaycast2D(benchmark::State& state)
{
    StartOnce();
    const ZuvevEngine::Vector2 origin(1.0F, 2.0F);
    const ZuvevEngine::Vector2 direction(0.0F, -1.0F);
    ZuvevEngine::Physics2D::Raycast(origin, direction);   // the first call looks the binding up
    for (auto _ : state)
        benchmark::DoNotOptimize(ZuvevEngine::Physics2D::Raycast(origin, direction));
}
BENCHMARK(BM_ScriptRaycast2D);

static void BM_ScriptRaycast2D_Baseline(benchmark::State& state)
{
    StartOnce();
    typedef int (*RaycastFunction)(const Vector2f*, const Vector2f*, float, int, float, float, ScriptingRaycastHit2D*);
    RaycastFunction raycast = Vu2Rid::InternalCall<RaycastFunction>(
        "ZuvevEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,System.Int32,"
        "System.Single,System.Single,ZuvevEngine.RaycastHit2D&)");
    const Vector2f origin(1.0F, 2.0F);
    const Vector2f direction(0.0F, -1.0F);
    const float infinity = std::numeric_limits<float>::infinity();
    for (auto _ : state)
    {
        ScriptingRaycastHit2D hit{};
        raycast(&origin, &direction, infinity, -5, -infinity, infinity, &hit);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ScriptRaycast2D_Baseline);
