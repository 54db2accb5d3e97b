#pragma once
// For tests of script code over engine objects: the runtime started with
// every internal call registered, and the engine's class table built from
// the engine assembly, so that the engine makes wrappers of its own objects.
// Kept apart from the assembly's common support because the engine headers
// it needs bring engine types into the global namespace.

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace EngineScriptingAPITest
{
    class ScriptObjects : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
    };
}
