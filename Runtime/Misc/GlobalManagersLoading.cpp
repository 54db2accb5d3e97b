#include "Runtime/Misc/GlobalManagersLoading.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // Loads the manager of a slot and places it there when it has the slot's
    // class; answers whether it did. A slot whose class is not registered is
    // never filled.
    bool LoadManagerIntoSlot(const std::string& managersPath, int slot)
    {
        const int classID = GetManagerContext().m_ManagerClassIDs[slot];
        const int instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(managersPath, slot + 1);
        Object* object = PPtr<Object>(instanceID);
        if (object == nullptr || classID == -1 || !Object::IsDerivedFromClassID(object->GetClassID(), classID))
            object = nullptr;
        SetManagerPtrInContext(slot, object);
        return object != nullptr;
    }

    std::string FailedToLoadText(int slot)
    {
        return Format("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with "
                      "mismatching\r\neditor and platform support versions.",
                      GetManagerContextSlotClassName(slot), slot);
    }

    const int kFirstManagers[] = {
        ManagerContext::kPlayerSettings, ManagerContext::kInputManager, ManagerContext::kBuildSettings,
        ManagerContext::kGraphicsSettings, ManagerContext::kQualitySettings,
        ManagerContext::kRuntimeInitializeOnLoadManager,
    };
}

std::string PlayerLoadSettingsAndInput(const std::string& managersPath)
{
    for (int slot : kFirstManagers)
    {
        if (!LoadManagerIntoSlot(managersPath, slot))
            return FailedToLoadText(slot);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& managersPath, const std::string& assetsPath, unsigned mask)
{
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        if ((mask & (1u << slot)) == 0 || context.m_ManagerClassIDs[slot] == -1)
            continue;
        // Code reaches the tag manager through GetTagManager, which expects it.
        if (!LoadManagerIntoSlot(managersPath, slot) && slot == ManagerContext::kTagManager)
            return FailedToLoadText(slot);
    }

    PersistentManager& persistent = GetPersistentManager();
    PreloadData* preload = PPtr<PreloadData>(persistent.GetInstanceIDFromPathAndFileID(assetsPath, 1));
    if (preload == nullptr)
        return "PreloadData is missing. It should always be there.";

    dynamic_array<int> instanceIDs(kMemTempAlloc);
    preload->GetInstanceIDArray(instanceIDs);
    LoadProgress progress;
    persistent.LoadObjectsThreaded(instanceIDs.data(), (int)instanceIDs.size(), progress);
    persistent.IntegrateAllThreadedObjects();
    if (persistent.LoadFileCompletely(assetsPath) != 0)
        return "PlayerInitEngineGraphics: Loading game manager assets failed";
    persistent.DoneLoadingManagers();
    return std::string();
}
