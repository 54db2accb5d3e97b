#pragma once
// For the UI framework's benchmarks: the managed runtime with the engine
// assembly, the UI image and the test images loaded, the component and
// canvas stand-ins, the internal calls registered and the managers a script
// component needs, once per process.

#include <utility>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Scripting/Bindings/CanvasBindingsStandIn.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/Graphics/GraphicsTestClasses.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace UIFrameworkTest
{
    inline void StartBenchmarkRuntimeOnce()
    {
        static const bool started = [] {
            RegisterComponentStandIns();
            RegisterCanvasStandIn();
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
}
