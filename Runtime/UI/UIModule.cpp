// The UI module's registration. The canvas classes register through the
// class table and their internal calls through the bindings' own list, so
// the module's three functions have nothing to do; registering them tells the
// player the module is linked.
#include "Runtime/Modules/ModuleManager.h"

namespace
{
    void RegisterModuleICalls_UI() {}
    void InitializeModule_UI() {}
    void CleanupModule_UI() {}
}

void RegisterModule_UI()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_UI);
    modules.GetSetupCallbacks().Register(&InitializeModule_UI);
    modules.GetCleanupCallbacks().Register(&CleanupModule_UI);
}
