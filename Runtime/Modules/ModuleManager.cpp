#include "Runtime/Modules/ModuleManager.h"

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"

static RuntimeStatic<ModuleManager> s_ModuleManager(kMemManager, 16, kRuntimeStaticInitializeOnFirstAccess, "Modules", "ModuleManager");

ModuleManager& ModuleManager::Get()
{
    return *s_ModuleManager;
}

void ModuleManager::Load()
{
    if (m_Loaded)
        return;
    RegisterStaticallyLinkedModules();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    m_PostLoadCallbacks.Invoke();
    m_Loaded = true;
}

void ModuleManager::InvokeSetup()
{
    Load();
    m_SetupCallbacks.Invoke();
}

void ModuleManager::InvokeCleanupAllModules()
{
    Load();
    m_CleanupCallbacks.Invoke();
}
