#include <benchmark/benchmark.h>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace InvocationBench
{
    class Target : public System::Object
    {
        VU2RID_CLASS(Target, System::Object)
    public:
        void Empty() {}
    };
}

VU2RID_DESCRIBE(InvocationBench::Target) { VU2RID_METHOD(Empty); }

namespace
{
    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("InvocationBench.dll");
        Vu2Rid::RegisterClass<InvocationBench::Target>(image, "InvocationBench", "Target");
    }

    void StartRuntime()
    {
        static bool s_Started = (Vu2Rid::QueueImageRegistration(RegisterBenchImage), Vu2Rid::StartRuntimeForTests(), true);
        (void)s_Started;
    }

    ScriptingMethodVu2Rid EmptyMethod()
    {
        return scripting_class_get_method_from_name(Vu2Rid::ClassOf<InvocationBench::Target>(), "Empty", 0);
    }
}

// A prepared call of an empty script method: the exception slot and the log test on top of the backend call.
static void BM_InvokeNoArgs(benchmark::State& state)
{
    StartRuntime();
    ScriptingObjectPtr target = scripting_object_new(Vu2Rid::ClassOf<InvocationBench::Target>());
    ScriptingInvocationNoArgs invocation(EmptyMethod());
    invocation.object = target;
    for (auto _ : state)
        benchmark::DoNotOptimize(invocation.Invoke());
}
BENCHMARK(BM_InvokeNoArgs);

static void BM_InvokeNoArgs_Baseline(benchmark::State& state)
{
    StartRuntime();
    ScriptingObjectPtr target = scripting_object_new(Vu2Rid::ClassOf<InvocationBench::Target>());
    ScriptingMethodVu2Rid method = EmptyMethod();
    ScriptingArguments arguments;
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scripting_method_invoke(method, target, arguments, &exception));
}
BENCHMARK(BM_InvokeNoArgs_Baseline);
