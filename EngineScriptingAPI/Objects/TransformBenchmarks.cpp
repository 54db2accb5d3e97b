// Transform.position read and written by script code through a held wrapper
// (the property, its by-reference internal call through the kept pointer,
// the engine transform behind the wrapper) against Transform::GetPosition and
// SetPosition called directly, on the same transform at depth 2.

#include <benchmark/benchmark.h>

#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    struct PositionBench
    {
        Transform* transform = nullptr;
        ZuvevEngine::Transform* wrapper = nullptr;
    };

    // Root, middle and the moved leaf, made once per process over a
    // MonoManager of the engine assembly, so the engine makes the wrapper.
    PositionBench& GetPositionBench()
    {
        static PositionBench bench = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();

            Transform& root = CreateGameObject("Root", "Transform", nullptr).GetComponentTransform();
            Transform& middle = CreateGameObject("Middle", "Transform", nullptr).GetComponentTransform();
            Transform& leaf = CreateGameObject("Leaf", "Transform", nullptr).GetComponentTransform();
            root.SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
            middle.SetParent(&root, Transform::kKeepLocalValues);
            middle.SetLocalPosition(Vector3f(0.0F, 1.0F, 0.0F));
            leaf.SetParent(&middle, Transform::kKeepLocalValues);
            PositionBench made;
            made.transform = &leaf;
            made.wrapper = reinterpret_cast<ZuvevEngine::Transform*>(Scripting::ScriptingWrapperFor(&leaf));
            // The first calls look the bindings up.
            made.wrapper->set_position(made.wrapper->get_position());
            return made;
        }();
        return bench;
    }
}

static void BM_ScriptTransformPosition(benchmark::State& state)
{
    ZuvevEngine::Transform* transform = GetPositionBench().wrapper;
    float step = 0.5F;
    for (auto _ : state)
    {
        ZuvevEngine::Vector3 position = transform->get_position();
        position.x += step;
        step = -step;
        transform->set_position(position);
    }
    benchmark::DoNotOptimize(transform->get_position());
}
BENCHMARK(BM_ScriptTransformPosition);

static void BM_ScriptTransformPosition_Baseline(benchmark::State& state)
{
    Transform* transform = GetPositionBench().transform;
    float step = 0.5F;
    for (auto _ : state)
    {
        Vector3f position = transform->GetPosition();
        position.x += step;
        step = -step;
        transform->SetPosition(position);
    }
    benchmark::DoNotOptimize(transform->GetPosition());
}
BENCHMARK(BM_ScriptTransformPosition_Baseline);
