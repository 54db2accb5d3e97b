#pragma once
// For benchmarks of script code over engine objects: once per process, the
// runtime with every internal call registered, the object life cycle, and a
// MonoManager over the engine assembly, so that the engine's class table
// comes from the assembly and the engine makes wrappers of its own objects.
// The benchmark executables start no test fixture, hence this apart from
// ScriptObjectsTestSupport.h. Main thread; call before the first iteration.

#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace EngineScriptingAPIBench
{
    inline void StartEngineAssemblyOnce()
    {
        static const bool s_Started = [] {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            return true;
        }();
        (void)s_Started;
    }
}
