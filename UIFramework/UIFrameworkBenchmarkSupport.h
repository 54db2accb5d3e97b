#pragma once
// For the UI framework's benchmarks: the managed runtime with the engine
// assembly, the UI image and the test image loaded, the internal calls
// registered and the managers a script component needs, once per process.

#include <utility>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace UIFrameworkTest
{
    inline void StartBenchmarkRuntimeOnce()
    {
        static const bool started = [] {
            Vu2Rid::StartRuntimeForTests();
            RegisterImagesOnce();
            RegisterAllInternalCalls();
            EnsureManagerClassesRegistered();
            EnsureObjectLifecycleInitialized();
            auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", ZuvevEngine::UI::kAssemblyName, kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            // Adding a behaviour schedules its Start.
            for (auto [classID, slot] : {std::pair{TimeManager::GetClassIDStatic(), int(ManagerContext::kTimeManager)},
                                         std::pair{DelayedCallManager::GetClassIDStatic(), int(ManagerContext::kDelayedCallManager)}})
                SetManagerPtrInContext(slot, Object::Produce(classID, 0, kMemManager, kCreateObjectDefault));
            return true;
        }();
        (void)started;
    }
}
