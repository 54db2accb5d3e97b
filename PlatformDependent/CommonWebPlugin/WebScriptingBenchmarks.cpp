#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "PlatformDependent/CommonWebPlugin/WebScripting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMessages.h"

namespace SendMessageQueueBench
{
    // Counts the messages it receives.
    class Sink : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Sink, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Count;
        void Receive(System::String*) { ++m_Count; }
    };
}
VU2RID_DESCRIBE(SendMessageQueueBench::Sink)
{
    VU2RID_FIELD(m_Count);
    VU2RID_METHOD(Receive);
}

namespace
{
    const int kThreads = 8;
    const int kSendsPerThread = 10000;

    // One game object "Sink" with one receiving script component, made once per process.
    void EnsureBenchScene()
    {
        static const bool s_Made = [] {
            Vu2Rid::QueueImageRegistration([] {
                Vu2Rid::RegisterClass<SendMessageQueueBench::Sink>(Vu2Rid::RegisterImage("Assembly-SendMessageQueueBench.dll"), "", "Sink");
            });
            Vu2Rid::StartRuntimeForTests();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-SendMessageQueueBench.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            Zuvev::GameObject& sink = CreateGameObjectWithHideFlags("Sink", true, 0, "Transform", nullptr);
            std::string error;
            AddComponent(sink, MonoBehaviour::GetClassIDStatic(), scripting_class_from_fullname("", "", "Sink"), &error);
            return true;
        }();
        (void)s_Made;
    }

    // The message texts of one thread, made before timing starts.
    const std::vector<std::string>& Payloads(int thread)
    {
        static std::vector<std::vector<std::string>> payloads = [] {
            std::vector<std::vector<std::string>> made(kThreads);
            for (int t = 0; t < kThreads; ++t)
                for (int i = 0; i < kSendsPerThread; ++i)
                    made[t].push_back(std::to_string(t) + ":" + std::to_string(i));
            return made;
        }();
        return payloads[thread];
    }

    template<class Send>
    void SendFromThreads(Send send)
    {
        std::vector<std::thread> senders;
        senders.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t)
            senders.emplace_back([t, &send] {
                for (const std::string& payload : Payloads(t))
                    send(payload.c_str());
            });
        for (std::thread& sender : senders)
            sender.join();
    }
}

// 8 threads x 10,000 sends through the queue, then one drain on the main thread.
static void BM_SendMessageQueue(benchmark::State& state)
{
    EnsureBenchScene();
    for (auto _ : state)
    {
        SendFromThreads([](const char* payload) { ZuvevSendMessage("Sink", "Receive", payload); });
        WebScripting::Get().ProcessSendMessages();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kSendsPerThread);
}
BENCHMARK(BM_SendMessageQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same sends into a mutex-guarded vector of the three strings, then a
// delivery's work in a plain loop: the path lookup, a script string, the send.
static void BM_SendMessageQueue_Baseline(benchmark::State& state)
{
    EnsureBenchScene();
    struct Plain
    {
        std::string objectName;
        std::string methodName;
        std::string message;
    };
    std::mutex mutex;
    std::vector<Plain> queued;
    for (auto _ : state)
    {
        SendFromThreads([&](const char* payload) {
            Plain message{"Sink", "Receive", payload};
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back(std::move(message));
        });
        for (const Plain& message : queued)
        {
            Transform* transform = FindActiveTransformWithPath(message.objectName.c_str());
            ScriptingObjectPtr argument = scripting_string_as_object(scripting_string_new(message.message.c_str(), unsigned(message.message.size())));
            Scripting::SendScriptingMessage(*transform->GetGameObjectPtr(), message.methodName.c_str(), argument);
        }
        queued.clear();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kSendsPerThread);
}
BENCHMARK(BM_SendMessageQueue_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
