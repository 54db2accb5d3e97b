#pragma once
// ZuvevEngine.EventSystems.RaycasterManager: the enabled raycasters, in the
// order they were enabled, without duplicates. Main thread.

#include "UIFramework/EventSystem/BaseRaycaster.h"

namespace ZuvevEngine::EventSystems
{
    class RaycasterManager : public System::Object
    {
        VU2RID_CLASS(RaycasterManager, System::Object)
    public:
        typedef System::Collections::Generic::List<BaseRaycaster*> RaycasterList;

        static RaycasterList* s_Raycasters;

        static void AddRaycaster(BaseRaycaster* baseRaycaster);
        static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
        // The registry itself: callers walk it and leave it unchanged.
        static RaycasterList* GetRaycasters();
    };
}
