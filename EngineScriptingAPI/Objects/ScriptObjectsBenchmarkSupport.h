#pragma once
// For benchmarks of script code over engine objects: once per process, the
// runtime with every internal call registered, the object life cycle, and a
// MonoManager over the engine assembly, so that the engine's class table
// comes from the assembly and the engine makes wrappers of its own objects.
// The benchmark executables start no test fixture, hence this apart from
// ScriptObjectsTestSupport.h. Main thread; call before the first iteration.

#include <string>
#include <vector>

#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace EngineScriptingAPIBench
{
    // images: further assemblies the manager opens after the engine assembly
    // (their registrations queued before); only the first call's count.
    inline void StartEngineAssemblyOnce(const std::vector<std::string>& images = {})
    {
        static const bool s_Started = [&images] {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            std::vector<std::string> names = {ZuvevEngine::kAssemblyName};
            names.insert(names.end(), images.begin(), images.end());
            manager->SetAssemblyNames(names);
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            return true;
        }();
        (void)s_Started;
    }
}
