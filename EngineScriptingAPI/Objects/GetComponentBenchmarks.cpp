// The generic GetComponent<T> as script code calls it (the wrapper, its kept
// internal call, the result from the slot on its stack) against the engine's
// fast-path binding called through its resolved pointer with the same type
// object. Both run over the engine assembly's own classes, on a game object
// of eight components whose first behaviour (the camera) is the third.

#include <benchmark/benchmark.h>

#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    struct GetComponentBench
    {
        Zuvev::GameObject* gameObject = nullptr;
        ZuvevEngine::GameObject* wrapper = nullptr;
        System::Type* behaviourType = nullptr;
        ZuvevEngine::Component* camera = nullptr;
    };

    // The engine assembly started, then the game object, once per process.
    GetComponentBench& GetBench()
    {
        static GetComponentBench bench = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();

            GetComponentBench made;
            made.gameObject = &CreateGameObject("Holder", "Transform", "Rigidbody2D", "Camera", "CircleCollider2D", "HingeJoint2D",
                                                "PolygonCollider2D", "BoxCollider2D", "EdgeCollider2D", nullptr);
            made.wrapper = ZuvevEngine::Detail::Wrapper<ZuvevEngine::GameObject>(Scripting::ScriptingWrapperFor(made.gameObject));
            made.behaviourType = ZuvevEngine::Detail::TypeOfT<ZuvevEngine::Behaviour>();
            made.camera = ZuvevEngine::Detail::Wrapper<ZuvevEngine::Component>(Scripting::ScriptingWrapperFor(&made.gameObject->GetComponentAtIndex(2)));
            // The first call resolves the internal call.
            made.wrapper->GetComponent<ZuvevEngine::Behaviour>();
            return made;
        }();
        return bench;
    }

    // Fails the run when the loop allocated managed memory or missed the camera.
    void Check(benchmark::State& state, uint64_t allocationsBefore, System::Object* found)
    {
        GetComponentBench& bench = GetBench();
        if (bench.gameObject->GetComponentCount() != 8 || bench.gameObject->GetComponentAtIndex(2).GetClassID() != 20)
            state.SkipWithError("the third of 8 components is not the camera");
        else if (found == nullptr || found != bench.camera)
            state.SkipWithError("the camera's wrapper was not found");
        else if (vu2rid_gc_allocation_count() != allocationsBefore)
            state.SkipWithError("managed memory was allocated");
    }
}

static void BM_GenericGetComponent(benchmark::State& state)
{
    GetComponentBench& bench = GetBench();
    ZuvevEngine::GameObject* const gameObject = bench.wrapper;
    ZuvevEngine::Behaviour* found = nullptr;
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        found = gameObject->GetComponent<ZuvevEngine::Behaviour>();
        benchmark::DoNotOptimize(found);
    }
    Check(state, allocations, found);
}
BENCHMARK(BM_GenericGetComponent);

static void BM_GenericGetComponent_Baseline(benchmark::State& state)
{
    GetComponentBench& bench = GetBench();
    auto* const fastPath = Vu2Rid::InternalCall<void (*)(ReadOnlyScriptingObjectOfType<Zuvev::GameObject>, ScriptingObjectPtr, void*)>(
        "ZuvevEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
    const ScriptingObjectPtr gameObject = ZuvevEngine::Detail::Handle(bench.wrapper);
    const ScriptingObjectPtr type = ZuvevEngine::Detail::Handle(bench.behaviourType);
    ScriptingObjectPtr slots[2] = {nullptr, nullptr};
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        fastPath(gameObject, type, &slots[1]);
        benchmark::DoNotOptimize(slots[0]);
    }
    Check(state, allocations, ZuvevEngine::Detail::Wrapper<System::Object>(slots[0]));
}
BENCHMARK(BM_GenericGetComponent_Baseline);
