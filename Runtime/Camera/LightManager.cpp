#include "Runtime/Camera/LightManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Light.h"

namespace
{
    LightManager* s_LightManager = nullptr;
}

void LightManager::InitializeClass()
{
    if (s_LightManager == nullptr)
        s_LightManager = ZUVEV_NEW(LightManager, kMemRenderer)();
}

void LightManager::CleanupClass()
{
    if (s_LightManager == nullptr)
        return;
    // Lights still listed would keep links into the destroyed list.
    Lights& lights = s_LightManager->m_Lights;
    while (!lights.empty())
        Lights::erase(lights.front());
    ZUVEV_DELETE(s_LightManager, kMemRenderer);
    s_LightManager = nullptr;
}

LightManager& GetLightManager()
{
    // Lights made before the class initialisation (tests, tools) still find
    // a list.
    LightManager::InitializeClass();
    return *s_LightManager;
}

void LightManager::AddLight(Light& light) { m_Lights.push_back(light.GetListNode()); }

void LightManager::RemoveLight(Light& light) { Lights::erase(light.GetListNode()); }
