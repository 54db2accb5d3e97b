// A module library as a feature area builds one: its registration function is
// the only thing in it, and nothing in the program calls it by name.
#include "Runtime/Modules/ModuleManager.h"

namespace
{
    void InitializeModule_Animation() {}
}

void RegisterModule_Animation()
{
    ModuleManager::Get().GetSetupCallbacks().Register(&InitializeModule_Animation);
}
