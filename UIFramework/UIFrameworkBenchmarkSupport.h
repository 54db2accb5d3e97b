#pragma once
// For the UI framework's benchmarks: the managed runtime with the engine
// assembly, the UI image and the test images loaded, the component and
// canvas stand-ins, the internal calls registered and the managers a script
// component needs, once per process.

#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "EngineScriptingAPI/UI/UIVertex.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Graphics/GraphicsTestClasses.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace UIFrameworkTest
{
    inline void StartBenchmarkRuntimeOnce()
    {
        static const bool started = [] {
            Vu2Rid::StartRuntimeForTests();
            RegisterImagesOnce();
            RegisterTestImageOnce(GraphicsTests::RegisterGraphicsTestImage);
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", ZuvevEngine::UI::kAssemblyName, kAssemblyName, GraphicsTests::kGraphicsTestImage});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            // Adding a behaviour schedules its Start.
            for (auto [classID, slot] : {std::pair{TimeManager::GetClassIDStatic(), int(ManagerContext::kTimeManager)},
                                         std::pair{DelayedCallManager::GetClassIDStatic(), int(ManagerContext::kDelayedCallManager)}})
                SetManagerPtrInContext(slot, Object::Produce(classID, 0, kMemManager, kCreateObjectDefault));
            return true;
        }();
        (void)started;
    }

    // The measured loop of a graphic's mesh population into the helper;
    // skipped with an error when it allocates managed memory or draws other
    // than the expected vertex count.
    inline void MeasurePopulateMesh(benchmark::State& state, ZuvevEngine::UI::Graphic* graphic, ZuvevEngine::UI::VertexHelper* helper,
                                    int32_t expectedVertices)
    {
        graphic->OnPopulateMesh(helper);
        const uint64_t allocations = vu2rid_gc_allocation_count();
        for (auto _ : state)
        {
            graphic->OnPopulateMesh(helper);
            benchmark::DoNotOptimize(helper);
        }
        if (vu2rid_gc_allocation_count() != allocations)
            state.SkipWithError("managed memory was allocated");
        if (helper->get_currentVertCount() != expectedVertices)
            state.SkipWithError("the graphic drew another vertex count");
    }

    // What the baselines write a mesh into: the vertex helper's six channels and its indices.
    struct BaselineMesh
    {
        std::vector<ZuvevEngine::Vector3> positions;
        std::vector<ZuvevEngine::Color32> colors;
        std::vector<ZuvevEngine::Vector2> uv0, uv1;
        std::vector<ZuvevEngine::Vector3> normals;
        std::vector<ZuvevEngine::Vector4> tangents;
        std::vector<int32_t> indices;

        void Clear()
        {
            positions.clear();
            colors.clear();
            uv0.clear();
            uv1.clear();
            normals.clear();
            tangents.clear();
            indices.clear();
        }
        void Add(const ZuvevEngine::UIVertex& v)
        {
            positions.push_back(v.position);
            colors.push_back(v.color);
            uv0.push_back(v.uv0);
            uv1.push_back(v.uv1);
            normals.push_back(v.normal);
            tangents.push_back(v.tangent);
        }
        // The triangles (a, a + 1, a + 2) and (a + 2, a + 3, a) of a quad from a.
        void AddQuadIndices(int32_t a) { indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 3, a}); }
    };
}
