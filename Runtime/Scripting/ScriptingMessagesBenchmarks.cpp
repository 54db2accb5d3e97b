#include <benchmark/benchmark.h>

#include <string>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMessages.h"

namespace SendMessageBench
{
    // A receiver that takes the message's argument.
    class Counter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Counter, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Count;
        void Ping(System::Object*) { ++m_Count; }
    };
}
VU2RID_DESCRIBE(SendMessageBench::Counter)
{
    VU2RID_FIELD(m_Count);
    VU2RID_METHOD(Ping);
}

namespace
{
    const int kReceivers = 8;

    struct Bench
    {
        Zuvev::GameObject* target = nullptr;
        ScriptingObjectPtr instances[kReceivers] = {};
        ScriptingObjectPtr argument = nullptr;
        ScriptingMethodVu2Rid ping;
    };

    // A game object with 8 script components, made once per process.
    Bench& GetBench()
    {
        static Bench bench = [] {
            // Registered at once, after the engine assembly its receiver derives from.
            Vu2Rid::StartRuntimeForTests();
            Vu2Rid::QueueImageRegistration([] {
                Vu2Rid::RegisterClass<SendMessageBench::Counter>(Vu2Rid::RegisterImage("Assembly-SendMessageBench.dll"), "", "Counter");
            });
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-SendMessageBench.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);

            Bench made;
            ScriptingClassPtr counter = scripting_class_from_fullname("", "", "Counter");
            made.target = &CreateGameObjectWithHideFlags("Bench", true, 0, "Transform", nullptr);
            for (int i = 0; i < kReceivers; ++i)
            {
                std::string error;
                auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(*made.target, MonoBehaviour::GetClassIDStatic(), counter, &error));
                made.instances[i] = behaviour->GetInstance();
            }
            made.argument = made.instances[0];
            made.ping = scripting_class_get_method_from_name(counter, "Ping", 1);
            return made;
        }();
        return bench;
    }
}

// By name to each of the 8 script components, through the per-class memo of the method.
static void BM_SendScriptingMessage(benchmark::State& state)
{
    Bench& bench = GetBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(Scripting::SendScriptingMessage(*bench.target, "Ping", bench.argument));
}
BENCHMARK(BM_SendScriptingMessage);

// The same 8 methods, found beforehand, invoked directly with the same argument.
static void BM_SendScriptingMessage_Baseline(benchmark::State& state)
{
    Bench& bench = GetBench();
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
    {
        for (ScriptingObjectPtr instance : bench.instances)
        {
            ScriptingArguments arguments;
            arguments.AddObject(bench.argument);
            benchmark::DoNotOptimize(scripting_method_invoke(bench.ping, instance, arguments, &exception));
        }
    }
}
BENCHMARK(BM_SendScriptingMessage_Baseline);
