#include "UIFramework/EventSystem/RaycasterManager.h"

namespace ZuvevEngine::EventSystems
{
    RaycasterManager::RaycasterList* RaycasterManager::s_Raycasters = nullptr;

    RaycasterManager::RaycasterList* RaycasterManager::GetRaycasters()
    {
        if (__builtin_expect(s_Raycasters == nullptr, 0))
            s_Raycasters = RaycasterList::New();
        return s_Raycasters;
    }

    void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
    {
        RaycasterList* raycasters = GetRaycasters();
        if (!raycasters->Contains(baseRaycaster))
            raycasters->Add(baseRaycaster);
    }

    void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
    {
        GetRaycasters()->Remove(baseRaycaster);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::RaycasterManager)
{
    VU2RID_STATIC_FIELD(s_Raycasters);
    VU2RID_METHOD(AddRaycaster);
    VU2RID_METHOD(RemoveRaycasters);
    VU2RID_METHOD(GetRaycasters);
}
