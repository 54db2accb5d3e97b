#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    void StartOnce()
    {
        static const bool s_Started = (Vu2Rid::StartRuntimeForTests(), RegisterAllInternalCalls(), true);
        (void)s_Started;
    }

    // A transform with its wrapper, made once per process over a MonoManager.
    struct TransformBench
    {
        Transform* transform = nullptr;
        ScriptingObjectPtr wrapper = nullptr;
    };
    // The object life cycle and a MonoManager over the engine assembly, once per process.
    void StartWithMonoManager()
    {
        static const bool s_Started = [] {
            StartOnce();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            return true;
        }();
        (void)s_Started;
    }

    TransformBench& GetTransformBench()
    {
        static TransformBench bench = [] {
            StartWithMonoManager();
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


namespace
{
    // A game object with 8 components whose fifth is a camera with its
    // wrapper made, and the camera's System.Type.
    struct ComponentBench
    {
        Zuvev::GameObject* gameObject = nullptr;
        ScriptingObjectPtr wrapper = nullptr;
        ScriptingObjectPtr cameraType = nullptr;
        ScriptingObjectPtr cameraWrapper = nullptr;
    };
    ComponentBench& GetComponentBench()
    {
        static ComponentBench bench = [] {
            StartWithMonoManager();
            ComponentBench made;
            made.gameObject = &CreateGameObject("Holder", "Transform", "Rigidbody2D", "CircleCollider2D", "HingeJoint2D", "Camera", "PolygonCollider2D",
                                                "BoxCollider2D", "EdgeCollider2D", nullptr);
            made.wrapper = Scripting::ScriptingWrapperFor(made.gameObject);
            made.cameraType = scripting_class_get_object(scripting_class_from_fullname("", "ZuvevEngine", "Camera"));
            made.cameraWrapper = Scripting::ScriptingWrapperFor(&made.gameObject->GetComponentAtIndex(4));
            return made;
        }();
        return bench;
    }

    // Fails the run when the loop allocated managed memory or missed the camera.
    void CheckComponentBench(benchmark::State& state, uint64_t allocationsBefore, ScriptingObjectPtr found)
    {
        ComponentBench& bench = GetComponentBench();
        if (bench.gameObject->GetComponentCount() != 8 || bench.gameObject->GetComponentAtIndex(4).GetClassID() != 20)
            state.SkipWithError("the fifth of 8 components is not the camera");
        else if (found != bench.cameraWrapper)
            state.SkipWithError("the camera's wrapper was not found");
        else if (vu2rid_gc_allocation_count() != allocationsBefore)
            state.SkipWithError("managed memory was allocated");
    }
}

// GameObject.GetComponent<Camera>() through the pointer the script side resolved once.
static void BM_ComponentFastPath(benchmark::State& state)
{
    ComponentBench& bench = GetComponentBench();
    auto* const fastPath = Vu2Rid::InternalCall<void (*)(ReadOnlyScriptingObjectOfType<Zuvev::GameObject>, ScriptingObjectPtr, void*)>(
        "ZuvevEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
    ScriptingObjectPtr record[2] = {nullptr, nullptr};
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        fastPath(bench.wrapper, bench.cameraType, &record[1]);
        benchmark::DoNotOptimize(record[0]);
    }
    CheckComponentBench(state, allocations, record[0]);
}
BENCHMARK(BM_ComponentFastPath);

// The same work done directly: the type to its class and class ID (through
// the manager of its slot, which each call must look up as the binding does),
// the component query, the existing wrapper.
static void BM_ComponentFastPath_Baseline(benchmark::State& state)
{
    ComponentBench& bench = GetComponentBench();
    ScriptingObjectPtr found = nullptr;
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        ScriptingClassPtr klass = scripting_class_from_systemtypeinstance(bench.cameraType);
        const int classID = GetMonoManagerPtr()->ClassIDForScriptingClass(klass);
        found = Scripting::ScriptingWrapperFor(bench.gameObject->QueryComponentImplementation(classID));
        benchmark::DoNotOptimize(found);
    }
    CheckComponentBench(state, allocations, found);
}
BENCHMARK(BM_ComponentFastPath_Baseline);
