#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    // Constant-initialized, so the slots are null before any static constructor runs.
    ManagerContext gContext = {};

    const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
        "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
        "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager", "BuildSettings",
        "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface", "NavMeshAreas",
        "Physics2DSettings", "ZuvevAdsSettings", "ClusterInputManager", "RuntimeInitializeOnLoadManager",
        "CloudWebServicesManager", "ZuvevAnalyticsManager", "ZuvevConnectSettings", "SceneSettings",
        "RenderSettings", "LightmapSettings", "NavMeshSettings",
    };

    bool IsSlot(int slot)
    {
        const bool valid = (unsigned)slot < (unsigned)ManagerContext::kManagerCount;
        AssertMsg(valid, "Manager context slot out of range");
        return valid;
    }
}

void ManagerContext::InitializeClasses()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        m_ManagerClassIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        m_ManagerClassIDs[slot] = Object::StringToClassID(kSlotClassNames[slot]);
}

ManagerContext& GetManagerContext()
{
    return gContext;
}

void ManagerContextInitializeClasses()
{
    gContext.InitializeClasses();
}

const char* GetManagerContextSlotClassName(int slot)
{
    return (unsigned)slot < (unsigned)ManagerContext::kManagerCount ? kSlotClassNames[slot] : "";
}

Object* GetManagerFromContext(int slot)
{
    return IsSlot(slot) ? gContext.m_Managers[slot] : nullptr;
}

Object* GetManagerPtrFromContext(int slot)
{
    return GetManagerFromContext(slot);
}

Object* GetGameManagerIfExists(int slot)
{
    return GetManagerFromContext(slot);
}

bool IsManagerContextAvailable(int slot)
{
    return GetManagerFromContext(slot) != nullptr;
}

void SetManagerPtrInContext(int slot, Object* manager)
{
    if (IsSlot(slot))
        gContext.m_Managers[slot] = manager;
}
