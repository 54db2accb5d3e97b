#pragma once
// The registry of the optional feature modules: each registers its set-up,
// clean-up and internal-call registration functions here, and the engine runs
// them at start-up and shut-down without knowing the modules. Main thread only.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"

class ModuleManager
{
public:
    // Created on first call.
    static ModuleManager& Get();

    // Once only: registers the statically linked modules, runs the pending
    // runtime initialisers (statics the modules registered) and the post-load callbacks.
    void Load();
    // Load, then every set-up callback in registration order (each call runs them again).
    void InvokeSetup();
    // Load, then every clean-up callback in registration order.
    void InvokeCleanupAllModules();

    bool IsLoaded() const { return m_Loaded; }

    CallbackArray<>& GetSetupCallbacks() { return m_SetupCallbacks; }
    // Collected only: the player registers its internal calls through its own generated list.
    CallbackArray<>& GetInternalCallRegistrationCallbacks() { return m_InternalCallRegistrationCallbacks; }
    CallbackArray<>& GetCleanupCallbacks() { return m_CleanupCallbacks; }
    CallbackArray<>& GetPostLoadCallbacks() { return m_PostLoadCallbacks; }

    // The names of the modules whose registration function ran, in module order.
    const dynamic_array<const char*>& GetRegisteredModules() const { return m_RegisteredModules; }
    // Called by RegisterStaticallyLinkedModules for each module it registers.
    void AddRegisteredModule(const char* name) { m_RegisteredModules.push_back(name); }

private:
    CallbackArray<> m_SetupCallbacks;
    CallbackArray<> m_InternalCallRegistrationCallbacks;
    CallbackArray<> m_CleanupCallbacks;
    CallbackArray<> m_PostLoadCallbacks;
    dynamic_array<const char*> m_RegisteredModules{kMemManager};
    bool m_Loaded = false;
};

// Calls the registration function of every statically linked module, in the
// fixed module order. A module not linked into the executable is skipped.
void RegisterStaticallyLinkedModules();
void RegisterStaticallyLinkedModulesGranular();
