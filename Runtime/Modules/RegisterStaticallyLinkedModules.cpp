#include "Runtime/Modules/ModuleManager.h"

// Each module defines its registration function in its own library. The
// references are weak so that an executable without a module still links;
// a module library must be linked whole for its function to be found
// (engine_module_library does that for the player).
#define DECLARE_MODULE(name) extern void RegisterModule_##name() __attribute__((weak));
#define REGISTER_MODULE(name)                               \
    if (&RegisterModule_##name != nullptr)                  \
    {                                                       \
        RegisterModule_##name();                            \
        ModuleManager::Get().AddRegisteredModule(#name);    \
    }

DECLARE_MODULE(Animation)
DECLARE_MODULE(Audio)
DECLARE_MODULE(ParticleSystem)
DECLARE_MODULE(ParticlesLegacy)
DECLARE_MODULE(Physics)
DECLARE_MODULE(Physics2D)
DECLARE_MODULE(TextRendering)
DECLARE_MODULE(UI)
DECLARE_MODULE(IMGUI)

void RegisterStaticallyLinkedModulesGranular()
{
    REGISTER_MODULE(Animation)
    REGISTER_MODULE(Audio)
    REGISTER_MODULE(ParticleSystem)
    REGISTER_MODULE(ParticlesLegacy)
    REGISTER_MODULE(Physics)
    REGISTER_MODULE(Physics2D)
    REGISTER_MODULE(TextRendering)
    REGISTER_MODULE(UI)
    REGISTER_MODULE(IMGUI)
}

void RegisterStaticallyLinkedModules()
{
    RegisterStaticallyLinkedModulesGranular();
}
