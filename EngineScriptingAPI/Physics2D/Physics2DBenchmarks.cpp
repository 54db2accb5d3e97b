// Physics2D.Raycast as script code calls it against the native query with
// the same arguments.
//
// BM_ScriptRaycast2D: the short overload (it fills in the defaults, calls the
// kept internal-call pointer and returns the record by value) in an empty
// world, against the same resolved pointer called from C++: both miss, so the
// ratio is the wrapper's own cost.
//
// BM_RaycastFromScript: over the grid of 10,000 boxes, a 2-unit ray that meets
// one box, so the whole script path shows (wrapper, binding, the collider's
// script object), against Physics2DManager::Raycast called natively.

#include <benchmark/benchmark.h>

#include <limits>

#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Physics2D/Physics2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueryBenchmarkSupport.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    // The engine assembly, the 2D module and a fresh, empty 2D world.
    void StartWithEmptyWorld()
    {
        EngineScriptingAPIBench::StartEngineAssemblyOnce();
        InitializeModule_Physics2D();
        CleanupPhysicsManager2D();
        InitializePhysicsManager2D();
    }

    // From the gap above row 50 down into the box at (12, 50) and out again:
    // it meets that box only.
    const Vector2f kOrigin(10.5F, 50.6F);
    const Vector2f kDirection(1.0F, -0.25F);
    const float kDistance = 2.0F;

    bool MeetsOneBox()
    {
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        return GetPhysicsManager2D()->RaycastAll(kOrigin, kDirection, kDistance, -5, -kInfinity, kInfinity, false, hits) == 1;
    }
}

static void BM_ScriptRaycast2D(benchmark::State& state)
{
    StartWithEmptyWorld();
    const ZuvevEngine::Vector2 origin(1.0F, 2.0F);
    const ZuvevEngine::Vector2 direction(0.0F, -1.0F);
    ZuvevEngine::Physics2D::Raycast(origin, direction);   // the first call looks the binding up
    for (auto _ : state)
        benchmark::DoNotOptimize(ZuvevEngine::Physics2D::Raycast(origin, direction));
}
BENCHMARK(BM_ScriptRaycast2D);

static void BM_ScriptRaycast2D_Baseline(benchmark::State& state)
{
    StartWithEmptyWorld();
    typedef int (*RaycastFunction)(const Vector2f*, const Vector2f*, float, int, float, float, ScriptingRaycastHit2D*);
    RaycastFunction raycast = Vu2Rid::InternalCall<RaycastFunction>(
        "ZuvevEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,System.Int32,"
        "System.Single,System.Single,ZuvevEngine.RaycastHit2D&)");
    const Vector2f origin(1.0F, 2.0F);
    const Vector2f direction(0.0F, -1.0F);
    for (auto _ : state)
    {
        ScriptingRaycastHit2D hit{};
        raycast(&origin, &direction, kInfinity, -5, -kInfinity, kInfinity, &hit);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ScriptRaycast2D_Baseline);

static void BM_RaycastFromScript(benchmark::State& state)
{
    StartWithEmptyWorld();
    BoxGrid2D grid;
    const ZuvevEngine::Vector2 origin(kOrigin.x, kOrigin.y);
    const ZuvevEngine::Vector2 direction(kDirection.x, kDirection.y);
    if (!MeetsOneBox() || !ZuvevEngine::Physics2D::Raycast(origin, direction, kDistance, -5).get_collider())
        state.SkipWithError("the ray should meet one box");
    for (auto _ : state)
        benchmark::DoNotOptimize(ZuvevEngine::Physics2D::Raycast(origin, direction, kDistance, -5));
}
BENCHMARK(BM_RaycastFromScript);

static void BM_RaycastFromScript_Baseline(benchmark::State& state)
{
    StartWithEmptyWorld();
    BoxGrid2D grid;
    Physics2DManager& manager = *GetPhysicsManager2D();
    if (!MeetsOneBox())
        state.SkipWithError("the ray should meet one box");
    for (auto _ : state)
    {
        RaycastHit2D hit;
        benchmark::DoNotOptimize(manager.Raycast(kOrigin, kDirection, kDistance, -5, -kInfinity, kInfinity, false, &hit, 1));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastFromScript_Baseline);
