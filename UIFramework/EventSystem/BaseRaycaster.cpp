#include "UIFramework/EventSystem/BaseRaycaster.h"

#include "EngineScriptingAPI/Camera/Camera.h"
#include "UIFramework/EventSystem/RaycasterManager.h"

namespace ZuvevEngine::EventSystems
{
    void BaseRaycaster::OnEnable()
    {
        Super::OnEnable();
        RaycasterManager::AddRaycaster(this);
    }

    void BaseRaycaster::OnDisable()
    {
        RaycasterManager::RemoveRaycasters(this);
        Super::OnDisable();
    }

    void RegisterRaycasterClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BaseRaycaster>(image, nameSpace, "BaseRaycaster");
        Vu2Rid::RegisterListOnce<BaseRaycaster*>();
        Vu2Rid::RegisterClass<RaycasterManager>(image, nameSpace, "RaycasterManager");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::BaseRaycaster)
{
    VU2RID_VIRTUAL(Raycast);
    VU2RID_VIRTUAL(get_eventCamera);
    VU2RID_VIRTUAL(get_priority);
    VU2RID_VIRTUAL(get_sortOrderPriority);
    VU2RID_VIRTUAL(get_renderOrderPriority);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
}
