// Pointer-down dispatched from an object 8 levels below the top of its
// hierarchy, 4 other behaviours on every level, to one handler at the top:
// ExecuteEvents.ExecuteHierarchy (pooled lists, the engine's component
// lists, interface tests, an interface call) against the same walk in C++
// over the engine's component lists (each component's class and a
// behaviour's enabled state tested, the handler called directly).

#include <benchmark/benchmark.h>

#include <string>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/EventSystem/ExecuteEvents.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace
{
    constexpr int kLevels = 8;
    constexpr int kOthersPerLevel = 4;

    struct HierarchyBench
    {
        Zuvev::GameObject* leaf = nullptr;
        ZuvevEngine::GameObject* leafWrapper = nullptr;
        ZuvevEngine::EventSystems::PointerEventData* data = nullptr;
        ScriptingClassPtr handlerClass = nullptr;
    };

    MonoBehaviour* AddScript(Zuvev::GameObject& gameObject, ScriptingClassPtr klass)
    {
        std::string error;
        return static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), klass, &error));
    }

    // The runtime, the images and the hierarchy, once per process.
    HierarchyBench& GetBench()
    {
        static HierarchyBench bench = [] {
            Vu2Rid::StartRuntimeForTests();
            UIFrameworkTest::RegisterImagesOnce();
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", ZuvevEngine::UI::kAssemblyName, UIFrameworkTest::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            // Adding a behaviour schedules its Start.
            for (auto [classID, slot] : {std::pair{TimeManager::GetClassIDStatic(), int(ManagerContext::kTimeManager)},
                                         std::pair{DelayedCallManager::GetClassIDStatic(), int(ManagerContext::kDelayedCallManager)}})
                SetManagerPtrInContext(slot, Object::Produce(classID, 0, kMemManager, kCreateObjectDefault));

            HierarchyBench made;
            made.handlerClass = scripting_class_from_fullname("", UIFrameworkTest::kNamespace, "CountingDownHandler");
            ScriptingClassPtr idle = scripting_class_from_fullname("", UIFrameworkTest::kNamespace, "IdleBehaviour");
            Zuvev::GameObject* parent = nullptr;
            for (int level = 0; level <= kLevels; ++level)
            {
                Zuvev::GameObject& go = CreateGameObject(("Level" + std::to_string(level)).c_str(), "Transform", nullptr);
                if (parent != nullptr)
                    go.GetComponentTransform().SetParent(&parent->GetComponentTransform());
                for (int i = 0; i < kOthersPerLevel; ++i)
                    AddScript(go, idle);
                if (level == 0)
                    AddScript(go, made.handlerClass);
                parent = &go;
            }
            made.leaf = parent;
            made.leafWrapper = reinterpret_cast<ZuvevEngine::GameObject*>(Scripting::ScriptingWrapperFor(made.leaf));
            // A static: the collector scans the program's static data.
            made.data = Vu2Rid::New<ZuvevEngine::EventSystems::PointerEventData>(nullptr);
            return made;
        }();
        return bench;
    }

    // Fails the run when the loop allocated managed memory or a pointer-down went astray.
    void Check(benchmark::State& state, uint64_t allocationsBefore, int64_t callsBefore)
    {
        if (int64_t(state.iterations()) != UIFrameworkTest::CountingDownHandler::s_Calls - callsBefore)
            state.SkipWithError("the handler did not receive every pointer-down");
        else if (vu2rid_gc_allocation_count() != allocationsBefore)
            state.SkipWithError("managed memory was allocated");
    }
}

static void BM_ExecuteHierarchy(benchmark::State& state)
{
    HierarchyBench& bench = GetBench();
    using ZuvevEngine::EventSystems::ExecuteEvents;
    auto* const function = ExecuteEvents::get_pointerDownHandler();
    ExecuteEvents::ExecuteHierarchy<ZuvevEngine::EventSystems::IPointerDownHandler>(bench.leafWrapper, bench.data, function);
    const uint64_t allocations = vu2rid_gc_allocation_count();
    const int64_t calls = UIFrameworkTest::CountingDownHandler::s_Calls;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecuteEvents::ExecuteHierarchy<ZuvevEngine::EventSystems::IPointerDownHandler>(bench.leafWrapper, bench.data, function));
    Check(state, allocations, calls);
}
BENCHMARK(BM_ExecuteHierarchy);

static void BM_ExecuteHierarchy_Baseline(benchmark::State& state)
{
    HierarchyBench& bench = GetBench();
    const int32_t monoBehaviourID = MonoBehaviour::GetClassIDStatic();
    const uint64_t allocations = vu2rid_gc_allocation_count();
    const int64_t calls = UIFrameworkTest::CountingDownHandler::s_Calls;
    for (auto _ : state)
    {
        Zuvev::GameObject* handled = nullptr;
        for (Transform* t = &bench.leaf->GetComponentTransform(); t != nullptr && handled == nullptr; t = t->GetParent())
        {
            Zuvev::GameObject& go = t->GetGameObject();
            if (!go.IsActive())
                continue;
            for (int i = 0, count = go.GetComponentCount(); i < count; ++i)
            {
                Zuvev::Component& component = go.GetComponentAtIndex(i);
                if (component.GetClassID() != monoBehaviourID)
                    continue;
                auto& behaviour = static_cast<MonoBehaviour&>(component);
                if (behaviour.GetClass() != bench.handlerClass || !behaviour.GetEnabled())
                    continue;
                reinterpret_cast<UIFrameworkTest::CountingDownHandler*>(behaviour.GetInstance())->OnPointerDown(bench.data);
                handled = &go;
            }
        }
        benchmark::DoNotOptimize(handled);
    }
    Check(state, allocations, calls);
}
BENCHMARK(BM_ExecuteHierarchy_Baseline);
