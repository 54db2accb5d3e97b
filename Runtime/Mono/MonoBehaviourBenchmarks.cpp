#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"

// A script class whose Update only counts, so that both sides measure the
// way to the method rather than its body.
namespace UpdateBench
{
    inline long& Updates()
    {
        static long updates = 0;
        return updates;
    }

    class Counter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Counter, ZuvevEngine::MonoBehaviour)
    public:
        void Update() { ++Updates(); }
    };
}

VU2RID_DESCRIBE(UpdateBench::Counter)
{
    VU2RID_METHOD(Update);
}

namespace
{
    const int kComponents = 10000;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-UpdateBench.dll");
        Vu2Rid::RegisterClass<UpdateBench::Counter>(image, "", "Counter");
    }

    // The runtime with the engine assembly and the bench assembly, a script
    // manager over both, and 10,000 active game objects with an enabled
    // Counter each (awake and started, so a frame only calls Update). Made
    // once per process and kept: both sides use the same script objects.
    std::vector<MonoBehaviour*>& Components()
    {
        static std::vector<MonoBehaviour*> components;
        if (!components.empty())
            return components;
        Vu2Rid::QueueImageRegistration(RegisterBenchImage);
        Vu2Rid::StartRuntimeForTests();
        EnsureObjectLifecycleInitialized();
        ManagerContextInitializeClasses();
        Object* manager = Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
        MonoManager* monoManager = static_cast<MonoManager*>(manager);
        SetManagerPtrInContext(ManagerContext::kMonoManager, monoManager);
        monoManager->SetAssemblyNames({ "ZuvevEngine.dll", "Assembly-UpdateBench.dll" });
        monoManager->AwakeFromLoad(kDefaultAwakeFromLoad);

        ScriptingClassPtr klass = scripting_class_from_fullname("", "", "Counter");
        for (int i = 0; i < kComponents; ++i)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Bench", true, 0, "Transform", nullptr);
            std::string error;
            Zuvev::Component* added = AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), klass, &error);
            if (added != nullptr)
                components.push_back(static_cast<MonoBehaviour*>(added));
        }
        // The first frame runs the delayed Start of each.
        GetBehaviourManager().Update();
        return components;
    }

    // The update list calls Update on every component through its cache.
    void BM_UpdateList(benchmark::State& state)
    {
        const std::vector<MonoBehaviour*>& components = Components();
        if (components.size() != kComponents)
        {
            state.SkipWithError("the script components were not made");
            return;
        }
        BehaviourManager& updates = GetBehaviourManager();
        const long before = UpdateBench::Updates();
        for (auto _ : state)
            updates.Update();
        if (UpdateBench::Updates() - before != static_cast<long>(state.iterations()) * kComponents)
            state.SkipWithError("not every Update ran");
        state.SetItemsProcessed(state.iterations() * kComponents);
    }
    BENCHMARK(BM_UpdateList);

    // The same methods on the same script objects, found beforehand and
    // invoked in a plain loop over a vector.
    void BM_UpdateList_Baseline(benchmark::State& state)
    {
        const std::vector<MonoBehaviour*>& components = Components();
        std::vector<std::pair<ScriptingMethodVu2Rid, ScriptingObjectPtr> > calls;
        for (MonoBehaviour* component : components)
            calls.emplace_back(component->GetMethod(kUpdate), component->GetInstance());
        ScriptingArguments arguments;
        for (auto _ : state)
        {
            for (const auto& call : calls)
            {
                ScriptingExceptionPtr exception = nullptr;
                benchmark::DoNotOptimize(scripting_method_invoke(call.first, call.second, arguments, &exception));
            }
        }
        state.SetItemsProcessed(state.iterations() * kComponents);
    }
    BENCHMARK(BM_UpdateList_Baseline);
}
