// Log entries delivered to one main-thread listener as the engine's log
// callback delivers them (two new managed strings, then
// Application.CallLogCallback found in the engine's class table and invoked
// through the runtime), against the same two strings and a direct call of
// the listener's delegate.

#include <benchmark/benchmark.h>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace ApplicationBench
{
    int s_Delivered = 0;

    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        static void Received(System::String*, System::String*, ZuvevEngine::LogType) { ++s_Delivered; }
    };
}
VU2RID_DESCRIBE(ApplicationBench::Listener) { VU2RID_METHOD(Received); }

namespace
{
    constexpr int kEntries = 1000;
    const char kMessage[] = "Player spawned at (12.5, 3.0)";
    const char kStackTrace[] = "Game.Spawner:Update()\n";

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("ApplicationBench.dll");
        Vu2Rid::RegisterClass<ApplicationBench::Listener>(image, "Game", "Listener");
    }

    ZuvevEngine::LogCallback* StartWithListener()
    {
        static ZuvevEngine::LogCallback* s_Listener = [] {
            // The engine's class table comes from the MonoManager's assemblies;
            // the listener's class derives from nothing of theirs.
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            auto* listener = Vu2Rid::NewDelegate<ZuvevEngine::LogCallback, &ApplicationBench::Listener::Received>();
            ZuvevEngine::Application::s_LogCallbackHandler = listener;
            return listener;
        }();
        return s_Listener;
    }
}

static void BM_LogCallbackDispatch(benchmark::State& state)
{
    StartWithListener();
    ScriptingMethodVu2Rid callLogCallback = GetCoreScriptingClasses().callLogCallback;
    if (callLogCallback.IsNull())
    {
        state.SkipWithError("Application.CallLogCallback is not in the class table");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kEntries; ++i)
        {
            ScriptingInvocation invocation(callLogCallback);
            ScriptingArguments& arguments = invocation.Arguments();
            arguments.AddString(kMessage);
            arguments.AddString(kStackTrace);
            arguments.AddInt(LogType_Log);
            arguments.AddBoolean(true);
            invocation.Invoke();
        }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LogCallbackDispatch);

static void BM_LogCallbackDispatch_Baseline(benchmark::State& state)
{
    ZuvevEngine::LogCallback* listener = StartWithListener();
    for (auto _ : state)
        for (int i = 0; i < kEntries; ++i)
        {
            auto* message = reinterpret_cast<System::String*>(scripting_string_new(kMessage));
            auto* stackTrace = reinterpret_cast<System::String*>(scripting_string_new(kStackTrace));
            listener->Invoke(message, stackTrace, ZuvevEngine::LogType::Log);
        }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LogCallbackDispatch_Baseline);
