#include <benchmark/benchmark.h>

#include <cstring>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/MeshBindingsTestClasses.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    const uint32_t kVertexCount = 65535;
    const int kStride = 32;

    typedef ReadOnlyScriptingObjectOfType<Mesh> MeshArgument;

    // A mesh of 65,535 vertices (the most SetVertices takes) whose positions
    // share a stride-32 stream with normals and texture coordinates, its
    // wrapper, and a list of as many positions; made once per process over a
    // MonoManager.
    struct MeshBench
    {
        Mesh* mesh = nullptr;
        ScriptingObjectPtr wrapper = nullptr;
        MeshBindingsTestClasses::Vector3List* positions = nullptr;
        ScriptingGCHandle handles[2] = {};
    };

    MeshBench& GetMeshBench()
    {
        static MeshBench bench = [] {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);

            MeshBench made;
            made.wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Mesh>());
            Vu2Rid::InternalCall<void (*)(ScriptingObjectOfType<Mesh>)>("ZuvevEngine.Mesh::Internal_Create(ZuvevEngine.Mesh)")(made.wrapper);
            made.mesh = static_cast<Mesh*>(Scripting::GetCachedPtrFromScriptingWrapper(made.wrapper));
            const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
            made.mesh->ResizeVertices(kVertexCount, channels, channels, VertexLayouts::kVertexChannelsDefault);
            made.positions = MeshBindingsTestClasses::Vector3List::New((int32_t)kVertexCount);
            for (uint32_t i = 0; i < kVertexCount; ++i)
                made.positions->Add(ZuvevEngine::Vector3{(float)i, 1.0F, -(float)i});
            made.handles[0] = scripting_gchandle_new(made.wrapper);
            made.handles[1] = scripting_gchandle_new(static_cast<ScriptingObjectPtr>(made.positions));
            return made;
        }();
        return bench;
    }

    void CopyStrided(uint8_t* to, int toStride, const uint8_t* from, int fromStride, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(to + (size_t)i * toStride, from + (size_t)i * fromStride, sizeof(Vector3f));
    }
}

// Mesh.vertices: the access check, a new Vector3 array and the strided copy.
static void BM_MeshGetVertices(benchmark::State& state)
{
    MeshBench& bench = GetMeshBench();
    auto* const getVertices = Vu2Rid::InternalCall<ScriptingArrayPtr (*)(MeshArgument)>("ZuvevEngine.Mesh::get_vertices()");
    for (auto _ : state)
        benchmark::DoNotOptimize(getVertices(bench.wrapper));
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
// Both sides allocate 768 KiB a call: the warm-up grows the collected heap
// first, so that its growth is not measured on whichever side runs first.
BENCHMARK(BM_MeshGetVertices)->MinWarmUpTime(0.2);

static void BM_MeshGetVertices_Baseline(benchmark::State& state)
{
    MeshBench& bench = GetMeshBench();
    const VertexData& vertexData = bench.mesh->GetVertexData();
    ScriptingClassPtr vector3 = GetCoreScriptingClasses().vector3;
    for (auto _ : state)
    {
        ScriptingArrayPtr array = scripting_array_new(vector3, sizeof(Vector3f), kVertexCount);
        CopyStrided(static_cast<uint8_t*>(scripting_array_element_ptr(array, 0, sizeof(Vector3f))), sizeof(Vector3f),
                    vertexData.GetChannelDataPtr(kShaderChannelVertex), kStride, kVertexCount);
        benchmark::DoNotOptimize(array);
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_MeshGetVertices_Baseline)->MinWarmUpTime(0.2);

// Mesh.SetVertices from a list of as many vertices: written into the same
// stride-32 stream, which an unchanged count keeps.
static void BM_MeshSetVertices(benchmark::State& state)
{
    MeshBench& bench = GetMeshBench();
    auto* const setVertices = Vu2Rid::InternalCall<void (*)(MeshArgument, ScriptingObjectPtr)>("ZuvevEngine.Mesh::SetVerticesInternal(System.Object)");
    for (auto _ : state)
    {
        setVertices(bench.wrapper, static_cast<ScriptingObjectPtr>(bench.positions));
        benchmark::ClobberMemory();
    }
    if (bench.mesh->GetVertexData().GetChannelStride(kShaderChannelVertex) != kStride)
        state.SkipWithError("the layout changed");
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_MeshSetVertices);

static void BM_MeshSetVertices_Baseline(benchmark::State& state)
{
    MeshBench& bench = GetMeshBench();
    const VertexData& vertexData = bench.mesh->GetVertexData();
    for (auto _ : state)
    {
        CopyStrided(vertexData.GetChannelDataPtr(kShaderChannelVertex), kStride,
                    static_cast<const uint8_t*>(scripting_array_element_ptr(bench.positions->_items.array, 0, sizeof(Vector3f))),
                    sizeof(Vector3f), kVertexCount);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_MeshSetVertices_Baseline);
