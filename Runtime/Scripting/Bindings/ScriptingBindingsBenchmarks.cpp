#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

namespace
{
    void StartOnce()
    {
        static const bool s_Started = (TestEngineImage::StartRuntime(), RegisterAllInternalCalls(), true);
        (void)s_Started;
    }

    // A transform with its wrapper, made once per process over a MonoManager.
    struct TransformBench
    {
        Transform* transform = nullptr;
        ScriptingObjectPtr wrapper = nullptr;
    };
    TransformBench& GetTransformBench()
    {
        static TransformBench bench = [] {
            StartOnce();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            TransformBench made;
            made.transform = &CreateGameObject("Moved", "Transform", nullptr).GetComponentTransform();
            made.transform->SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
            made.wrapper = Scripting::ScriptingWrapperFor(made.transform);
            return made;
        }();
        return bench;
    }
}

// Transform.position through the pointer the script side resolved once.
static void BM_InternalCall(benchmark::State& state)
{
    TransformBench& bench = GetTransformBench();
    auto* const getPosition = Vu2Rid::InternalCall<void (*)(ReadOnlyScriptingObjectOfType<Transform>, Vector3f*)>(
        "ZuvevEngine.Transform::INTERNAL_get_position(ZuvevEngine.Vector3&)");
    Vector3f position;
    for (auto _ : state)
    {
        getPosition(bench.wrapper, &position);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_InternalCall);

static void BM_InternalCall_Baseline(benchmark::State& state)
{
    Transform* transform = GetTransformBench().transform;
    Vector3f position;
    for (auto _ : state)
    {
        position = transform->GetPosition();
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_InternalCall_Baseline);

// Random.value through the pointer the script side resolved once.
static void BM_RandomValue(benchmark::State& state)
{
    StartOnce();
    float (*const value)() = Vu2Rid::InternalCall<float (*)()>("ZuvevEngine.Random::get_value()");
    GetScriptingRand().Seed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(value());
}
BENCHMARK(BM_RandomValue);

// One inline xorshift128 step and the same conversion, on a local state.
static void BM_RandomValue_Baseline(benchmark::State& state)
{
    uint32_t x = 1, y = 1812433254U, z = 1900727105U, w = 1208447044U;
    for (auto _ : state)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ (t ^ (t >> 8));
        benchmark::DoNotOptimize((float)(w & 0x7FFFFFU) * 1.19209304e-7F);
    }
}
BENCHMARK(BM_RandomValue_Baseline);

